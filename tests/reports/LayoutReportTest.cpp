// The layout report's pictures and the printed pages, without windows.

#include "reports/LayoutReport.h"
#include "common/QtPrinters.h"
#include "reports/LayoutDocument.h"
#include "results/QtTexts.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TD2RGene Layout(double length, double width)
{
    TD2RGene g;
    g.Name = "白玻";
    g.DbID = "-1";
    g.Length = length;
    g.Width = width;
    g.Count = 2;
    g.Eles = {{0, 1, "门", "左", 0, 0, length / 2, width / 2}, {1, 2, "窗", "", length / 2, 0, length / 4, width / 3}};
    g.EleArea = length * width / 4 + length * width / 12;
    return g;
}

TD2RPrm Prm()
{
    TD2RPrm prm;
    prm.Blade = 3;
    prm.EdgB = 10;
    return prm;
}

} // namespace

// A sheet standing on end would need a row taller than the format's tallest:
// it is shown smaller, keeping its proportions, and its PNG keeps the detail.
TEST(LayoutReport, PicturesFitTheTallestRow)
{
    const struct {
        double Length, Width;
        bool Shrunk;
    } cases[] = {{2440, 1830, false}, {1000, 3300, true}, {300, 6000, true}};
    for (const auto& c : cases) {
        const TD2RGene g = Layout(c.Length, c.Width);
        const TD2Rslt summary =
            TD2Result::BuildRslt({g}, Prm(), {{1, "门", "左", 1, 1, 2, 1}, {2, "窗", "", 1, 1, 2, 1}});
        const TSheetPicture p = LayoutReport::Picture(0, g, summary, TShowSet{}, Prm());
        const QImage png = QImage::fromData(p.Png, "PNG");
        ASSERT_FALSE(png.isNull()) << c.Width;
        EXPECT_LE(LayoutReport::RowPoints(p.Height), LayoutReport::HighestRow) << c.Width;
        EXPECT_EQ(p.Width < LayoutReport::PictureWidth, c.Shrunk) << c.Width;
        // Shown smaller, not cut: the proportions of the drawing stay.
        EXPECT_NEAR(p.Width, p.Height * double(png.width()) / png.height(), 0.5) << c.Width;
        EXPECT_EQ(png.width(), int(LayoutReport::PictureWidth * LayoutReport::PicturePixelRatio)) << c.Width;
    }
}

// A summary list without a plan makes no report; one sheet type puts the
// heading of the pictures in row 8 and the first picture in row 9.
TEST(LayoutReport, SheetRowsFollowTheSheetsUsed)
{
    EXPECT_FALSE(LayoutReport::Sheet({}, {}));
    const TD2RGene g = Layout(2440, 1830);
    const TD2Rslt summary =
        TD2Result::BuildRslt({g, g}, Prm(), {{1, "门", "左", 1, 1, 9, 1}, {2, "窗", "", 1, 1, 9, 1}});
    QList<TSheetPicture> pictures;
    for (int i = 0; i < 2; ++i)
        pictures.append(LayoutReport::Picture(i, g, summary, TShowSet{}, Prm()));
    std::optional<TSheet> sheet = LayoutReport::Sheet(SummaryRows(summary, true), pictures);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(std::get<QString>(sheet->At(7, 0).Value), u"切割排版图"_s);
    ASSERT_EQ(sheet->Pictures.size(), 2);
    EXPECT_EQ(sheet->Pictures[0].Row, 8);
    EXPECT_EQ(sheet->Pictures[1].Row, 9);
    for (const TSheetCell& cell : sheet->Cells) {
        if (const auto* text = std::get_if<QString>(&cell.Value)) {
            EXPECT_FALSE(text->contains(u"价格"_s)) << text->toStdString();
        }
    }
}

// On paper the parts of each layout follow its drawing as a table.
TEST(LayoutDocument, EachPageListsItsPartsUnderTheDrawing)
{
    const TD2RSchame plan = {Layout(2440, 1830), Layout(1830, 2440)};
    const TD2Rslt summary = TD2Result::BuildRslt(plan, Prm(), {{1, "门", "左", 1, 1, 9, 1}, {2, "窗", "", 1, 1, 9, 1}});
    int asked = 0;
    const QByteArray pdf = TLayoutDocument::Pdf(plan, summary, TShowSet{}, Prm(), [&](int done, int total) {
        EXPECT_EQ(done, asked++);
        EXPECT_EQ(total, 2);
        return true;
    });
    EXPECT_EQ(asked, 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"pages.pdf"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    for (int page = 1; page <= 2; ++page) {
        QProcess text;
        text.start(u"pdftotext"_s,
                   {u"-layout"_s, u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), path, u"-"_s});
        ASSERT_TRUE(text.waitForFinished());
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        const qsizetype title = words.indexOf(u"图[%1]"_s.arg(page));
        const qsizetype table = words.indexOf(u"零件名称"_s);
        const qsizetype part = words.indexOf(u"门"_s, table);
        EXPECT_GE(title, 0) << words.toStdString();
        EXPECT_GT(table, title) << words.toStdString();
        EXPECT_GT(part, table) << words.toStdString();
        EXPECT_TRUE(words.contains(u"左"_s)) << words.toStdString(); // the remark
    }

    // Cancelled after the first page: nothing more is drawn.
    int pages = 0;
    TLayoutDocument::Pdf(plan, summary, TShowSet{}, Prm(), [&](int, int) { return pages++ == 0; });
    EXPECT_EQ(pages, 2);
}

// Each page's title ends with its cuts, or says that they cannot be derived.
TEST(LayoutDocument, EachTitleCountsTheCuts)
{
    TD2RGene apart = Layout(2440, 1830);
    // Kerf 3 between the parts: the bottom trim, each part's end, each part's side.
    apart.Eles = {{0, 1, "门", "", 0, 0, 1000, 800}, {1, 2, "窗", "", 1003, 0, 500, 800}};
    // The two of Layout() touch with no room for the kerf.
    const TD2RSchame plan = {apart, Layout(2440, 1830)};
    const TD2Rslt summary = TD2Result::BuildRslt(plan, Prm(), {{1, "门", "", 1, 1, 9, 1}, {2, "窗", "", 1, 1, 9, 1}});
    TShowSet switches;
    switches.ShowCut = 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"cuts.pdf"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(TLayoutDocument::Pdf(plan, summary, switches, Prm()));
    file.close();
    const QStringList expected[2] = {{u"切割次数：5"_s, u"切割总长：7.58米"_s}, {u"无法推出切割顺序"_s}};
    for (int page = 1; page <= 2; ++page) {
        QProcess text;
        text.start(u"pdftotext"_s, {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), path, u"-"_s});
        ASSERT_TRUE(text.waitForFinished());
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString& w : expected[page - 1])
            EXPECT_TRUE(words.contains(w)) << words.toStdString();
        EXPECT_EQ(words.contains(u"切割次数"_s), page == 1) << words.toStdString();
    }
}
