/*
 * Writes a table of texts as an .xlsx workbook or as tab-separated GBK text, chosen only by the
 * file name's ending. The workbook path builds a sheet with bold captions in row 0 and the data
 * rows one row lower, then passes it to WriteXlsxSheet.
 */
#include "reports/TableFile.h"

#include "base/TextFile.h"
#include "optimizer/NumText.h"

#include "reports/LayoutReport.h"

using namespace Qt::StringLiterals;

bool WriteTableFile(const QString& path, const QStringList& captions, const QList<QStringList>& rows, QString* error)
{
    // Case is ignored, so "LIST.XLSX" also gives a workbook; ".xls" falls through to text.
    if (path.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return WriteXlsxTable(path, captions, rows, error);
    return WriteGbkFile(path, TabText(captions, rows), error);
}

bool WriteXlsxTable(const QString& path, const QStringList& captions, const QList<QStringList>& rows, QString* error)
{
    TSheet sheet;
    for (qsizetype c = 0; c < captions.size(); ++c) {
        TSheetCell& cell = sheet.At(0, int(c));
        cell.Value = captions[c];
        cell.Look.Bold = true;
    }
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QString& text = rows[r][c];
            // Empty texts make no cell, leaving a gap.
            if (text.isEmpty())
                continue;
            // Appended, not looked up: a big list stays linear.
            TSheetCell& cell = sheet.Cells.emplace_back();
            // Row 0 holds the captions, so data row 0 lands on row 1.
            cell.Row = int(r + 1);
            cell.Col = int(c);
            cell.Look.Points = sheet.DefaultPoints;
            // A text TextToFloat accepts is stored as a number, any other as text.
            if (const auto number = TextToFloat(text.toStdString()))
                cell.Value = *number;
            else
                cell.Value = text;
        }
    return WriteXlsxSheet(path, sheet, error);
}
