/*
 * Builds the layout report's worksheet. Pictures asks Picture for each layout in plan order.
 * Picture draws the layout at twice the shown pixels and packs it as a palette PNG, together with
 * the size it is shown at. Sheet places the summary, the sheet-type list and one picture per row
 * below them. RowPoints links the two: Picture uses it to cap a picture at the tallest row, and
 * Sheet uses it to size each picture's row.
 */
#include "reports/LayoutReport.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace LayoutReport {

double RowPoints(int pixels)
{
    // Pixels to inches to millimetres to points (2.86 points to the millimetre).
    return pixels / 96.0 * 2.86 * 25.4;
}

TSheetPicture Picture(int index, const TD2RGene& layout, const TD2Rslt& summary, const TShowSet& switches,
                      const TD2RPrm& prm)
{
    TSheetPicture shown;
    // int(96 / 25.4) is int(3.78), which is 3; the max keeps it from ever being 0.
    const int pixelsPerMm = std::max(1, int(96 / 25.4));
    QImage image = TD2Result::LayoutPicture(index, layout, summary, switches, prm, PictureWidth, pixelsPerMm, nullptr,
                                            PicturePixelRatio);
    if (image.isNull())
        return shown;
    // Pixels are counted as at 96 per inch, whatever the screen, so that
    // every reader sizes the picture alike.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    shown.Width = PictureWidth;
    // The image holds PicturePixelRatio pixels for each one shown, so 1200 image rows are shown as
    // 600.
    shown.Height = int(std::lround(image.height() / PicturePixelRatio));
    // Too tall for a row: the height becomes the most a row holds, int(409 / 0.757) = 540, and the
    // width shrinks in the same ratio. So a picture shown 1080 high is halved in width.
    if (RowPoints(shown.Height) > HighestRow) {
        const int height = std::max(1, int(HighestRow / RowPoints(1)));
        shown.Width = std::max(1, int(std::lround(double(shown.Width) * height / shown.Height)));
        shown.Height = height;
    }
    // The drawing has few colours: a palette makes the file far smaller.
    const QImage few = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QBuffer buffer(&shown.Png);
    buffer.open(QIODevice::WriteOnly);
    few.save(&buffer, "PNG");
    return shown;
}

std::optional<QList<TSheetPicture>> Pictures(const TD2RSchame& plan, const TD2Rslt& summary, const TShowSet& switches,
                                             const TD2RPrm& prm, const std::function<bool(int, int)>& progress)
{
    QList<TSheetPicture> pictures;
    const int total = int(plan.size());
    for (int i = 0; i < total; ++i) {
        // The check comes before each layout, so stopping after some pictures throws away those
        // already drawn. An empty plan gives an empty list without asking progress at all.
        if (progress && !progress(i, total))
            return std::nullopt;
        pictures.append(Picture(i, plan[size_t(i)], summary, switches, prm));
    }
    return pictures;
}

std::optional<TSheet> Sheet(const QList<QStringList>& summaryRows, QList<TSheetPicture> pictures)
{
    // Rows 0 to 2 hold the totals quoted below, and each row from 3 on is one sheet type, so fewer
    // than three rows means there is no plan.
    if (summaryRows.size() < 3)
        return std::nullopt;
    const auto text = [&](int row, int col) {
        const QStringList& cells = summaryRows[row];
        return col < cells.size() ? cells[col] : QString();
    };
    // Worked: five summary rows give k = 2. The sheet types go in rows 6 and 7, the picture
    // heading in row 8, and pictures from row 9; rows 0 to 8 are bordered.
    const int k = int(summaryRows.size()) - 3; // sheet types used
    TSheet sheet;
    const int bordered = 7 + k; // rows 0 to 6 + k, through "切割排版图"
    for (int r = 0; r < bordered; ++r)
        for (int c = 0; c < 4; ++c)
            sheet.At(r, c).Look.Border = true;
    for (int c = 0; c < 4; ++c)
        sheet.ColumnWidths[c] = 18;
    // The pictures are as wide as the four columns: printed, they take the page's width.
    sheet.FitToPagesWide = 1;

    const auto put = [&](int row, int col, const TCellValue& value) { sheet.At(row, col).Value = value; };
    const auto heading = [&](int row, const QString& caption, double points) {
        for (int c = 0; c < 4; ++c) {
            sheet.At(row, c).Look.Bold = true;
            sheet.At(row, c).Look.Points = points;
        }
        put(row, 0, caption);
        sheet.Merges.append({row, 0, row, 3});
    };
    heading(0, u"[卡沃]软件排版图"_s, 16);
    sheet.At(0, 0).Look.Align = THAlign::Centre;
    // A 16-point title in a row of the default height would be clipped.
    sheet.RowHeights[0] = 22.5;
    heading(1, u"报表汇总"_s, sheet.DefaultPoints);

    put(2, 0, u"成品面积："_s);
    put(2, 1, text(0, 1));
    put(2, 2, u"原材面积："_s);
    put(2, 3, text(0, 3));
    put(3, 0, u"净出材率："_s);
    put(3, 1, text(0, 5));
    put(3, 2, u"原材用量："_s);
    put(3, 3, text(1, 1));
    for (int r : {2, 3})
        for (int c : {0, 2})
            sheet.At(r, c).Look.Align = THAlign::Right;

    heading(4, u"原材列表"_s, sheet.DefaultPoints);
    put(5, 0, u"原材名称"_s);
    put(5, 1, u"原材尺寸"_s);
    put(5, 2, u"切割张数"_s);
    for (int j = 0; j < k; ++j) {
        put(6 + j, 0, text(3 + j, 0));
        put(6 + j, 1, text(3 + j, 1));
        bool isNumber = false;
        // A count that parses as a number is stored as one, so the spreadsheet can sum it;
        // otherwise its text is kept.
        const double count = text(3 + j, 2).toDouble(&isNumber);
        put(6 + j, 2, isNumber ? TCellValue(count) : TCellValue(text(3 + j, 2)));
    }
    for (int r = 5; r < 6 + k; ++r)
        for (int c = 0; c < 3; ++c)
            sheet.At(r, c).Look.Align = THAlign::Centre;
    heading(6 + k, u"切割排版图"_s, sheet.DefaultPoints);

    int row = 7 + k;
    for (TSheetPicture& picture : pictures) {
        // A layout with no picture takes no row, so the pictures after it move up.
        if (picture.Png.isEmpty())
            continue;
        picture.Row = row;
        picture.Col = 0;
        sheet.RowHeights[row] = RowPoints(picture.Height);
        sheet.Pictures.append(std::move(picture));
        ++row;
    }
    return sheet;
}

} // namespace LayoutReport
