/*
 * Writes a TSheet in the format the path's extension picks. For .xlsx it drives libxlsxwriter: it
 * builds the workbook in a temporary file beside the target, sets paper, columns and rows, merges,
 * writes the cells with formats from TFormats, and places the pictures. It then closes the
 * workbook, reads the bytes back and hands them to SaveWhole. The temporary file is removed
 * whether or not closing succeeded.
 */
#include "base/TextFile.h"
#include "reports/LayoutReport.h"
#include "reports/XlsWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUuid>

#include <xlsxwriter.h>

#include <cmath>

using namespace Qt::StringLiterals;

bool WriteSheetFile(const QString& path, const TSheet& sheet, QString* error)
{
    if (path.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return WriteXlsxSheet(path, sheet, error);
    return SaveWhole(path, XlsBytes(sheet), error);
}

namespace {

// One format per look in use: libxlsxwriter styles cells, not ranges.
class TFormats {
public:
    TFormats(lxw_workbook* book, const TSheet& sheet) : m_book(book), m_font(sheet.FontName.toUtf8()) {}
    // Looks are compared field by field, so cells with equal size, weight, alignment and border
    // share one format. The formats belong to the workbook and live until it is closed.
    lxw_format* Of(const TCellLook& look)
    {
        // A handful of looks: a list is quicker than a hash.
        for (const auto& [known, format] : m_made)
            if (known == look)
                return format;
        lxw_format* f = workbook_add_format(m_book);
        format_set_font_name(f, m_font.constData());
        format_set_font_size(f, look.Points);
        if (look.Bold)
            format_set_bold(f);
        if (look.Align == THAlign::Centre)
            format_set_align(f, LXW_ALIGN_CENTER);
        else if (look.Align == THAlign::Right)
            format_set_align(f, LXW_ALIGN_RIGHT);
        if (look.Border)
            format_set_border(f, LXW_BORDER_THIN);
        m_made.append({look, f});
        return f;
    }

private:
    lxw_workbook* m_book;
    QByteArray m_font;
    QList<std::pair<TCellLook, lxw_format*>> m_made;
};

} // namespace

bool WriteXlsxSheet(const QString& path, const TSheet& sheet, QString* error)
{
    // The writer makes the file itself: it is made beside the target under a
    // name of its own and then saved over the target whole.
    const QFileInfo target(path);
    // The temporary file goes in the target's folder, so a missing folder is reported before
    // anything is written.
    if (!QFileInfo(target.absolutePath()).isDir()) {
        if (error)
            *error = u"无法保存文件 %1：文件夹不存在"_s.arg(path);
        return false;
    }
    // A fresh UUID keeps the temporary name from clashing with other files in the folder; the
    // leading dot hides it on Unix-like systems.
    const QString temp =
        QDir(target.absolutePath()).filePath(u".kavo-"_s + QUuid::createUuid().toString(QUuid::Id128) + u".xlsx"_s);
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook* book = workbook_new(tempName.constData());
    if (!book) {
        if (error)
            *error = u"无法保存文件 %1：无法在该文件夹中写入"_s.arg(path);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.Name.toUtf8().constData());
    if (!ws) // a name the format refuses keeps the default
        ws = workbook_add_worksheet(book, nullptr);
    TFormats formats(book, sheet);
    worksheet_set_paper(ws, 9); // A4
    if (sheet.FitToPagesWide > 0)
        worksheet_fit_to_pages(ws, uint16_t(sheet.FitToPagesWide), 0);

    for (const auto& [col, width] : sheet.ColumnWidths)
        worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), width, nullptr);
    for (const auto& [row, points] : sheet.RowHeights)
        worksheet_set_row(ws, lxw_row_t(row), std::min(points, 409.0), nullptr);
    // Merged first: merging writes blanks over the range, the cells then go over them.
    for (const TSheetRange& m : sheet.Merges)
        worksheet_merge_range(ws, lxw_row_t(m.FirstRow), lxw_col_t(m.FirstCol), lxw_row_t(m.LastRow),
                              lxw_col_t(m.LastCol), "", nullptr);
    for (const TSheetCell& c : sheet.Cells) {
        const auto row = lxw_row_t(c.Row);
        const auto col = lxw_col_t(c.Col);
        // Every cell, blank or not, is written with its format, so empty cells still show their
        // borders.
        lxw_format* f = formats.Of(c.Look);
        if (const auto* text = std::get_if<QString>(&c.Value))
            worksheet_write_string(ws, row, col, text->toUtf8().constData(), f);
        else if (const auto* number = std::get_if<double>(&c.Value))
            worksheet_write_number(ws, row, col, *number, f);
        else
            worksheet_write_blank(ws, row, col, f);
    }
    for (const TSheetPicture& p : sheet.Pictures) {
        lxw_image_options options = {};
        // The PNG may hold more pixels than are shown; its header says how many.
        QBuffer png;
        png.setData(p.Png);
        const QSize pixels = QImageReader(&png, "png").size();
        if (pixels.isEmpty())
            continue;
        // Worked: a PNG of 1200 × 800 pixels shown at 600 × 400 gets a scale of 0.5 both ways. A
        // PNG whose header can't be read is left out rather than divided by zero.
        options.x_scale = double(p.Width) / pixels.width();
        options.y_scale = double(p.Height) / pixels.height();
        worksheet_insert_image_buffer_opt(ws, lxw_row_t(p.Row), lxw_col_t(p.Col),
                                          reinterpret_cast<const unsigned char*>(p.Png.constData()),
                                          size_t(p.Png.size()), &options);
    }

    // Closing is what writes the file; only after it can the bytes be read.
    const lxw_error closed = workbook_close(book);
    QFile file(temp);
    const bool read = closed == LXW_NO_ERROR && file.open(QIODevice::ReadOnly);
    const QByteArray bytes = read ? file.readAll() : QByteArray();
    file.close();
    // The temporary file is removed on success and failure alike, and the target is only ever
    // written through SaveWhole.
    QFile::remove(temp);
    if (!read) {
        if (error)
            *error = u"无法保存文件 %1：%2"_s.arg(path, QString::fromUtf8(lxw_strerror(closed)));
        return false;
    }
    return SaveWhole(path, bytes, error);
}
