#pragma once

// The first worksheet of a spreadsheet file as texts, for importing lists.
// The format is told by the file's first bytes, never by its name: Excel
// 97-2003 (through libfreexl), Excel 2007 and later (.xlsx, through minizip),
// anything else csv or tab-separated text. Our own list exports are GBK text
// named ".xls", so the name says nothing.
//
// Cells read as a spreadsheet shows them, without its formatting: numbers as
// their shortest text (1200, 612.5, 0.3), dates (with a time or not) as
// yyyy-MM-dd, a time of day alone as its number, booleans as TRUE and FALSE,
// errors as their code (#DIV/0!), formulas as the value the file keeps for
// them. Text files give their cells as written.
//
// What libfreexl cannot tell in an .xls: formula cells come back empty (it
// skips the value the file keeps), booleans and error cells as 1 or 0, a time
// of day alone as hh:mm:ss.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The used rows of the first worksheet, each row's cells as texts by column
// (column 0 first; a row may be shorter than others; empty cells are empty texts).
struct TSheetCells {
    QList<QStringList> Rows;
};

// The first line of every read error; a short reason follows on a second line.
inline constexpr QStringView SheetReadFailed = u"数据导入失败！请检查数据格式是否正确？";

// Beyond these a file is refused rather than read: they bound what a hostile
// file can make us allocate. Cells count every text of the result, the empty
// ones before a filled cell included.
constexpr qint64 SheetMaxBytes = 200 * 1024 * 1024; // the file, and each file in a workbook's zip unpacked
constexpr qsizetype SheetMaxRows = 1048576;
constexpr qsizetype SheetMaxColumns = 16384;
constexpr qsizetype XlsMaxRows = 65536;
constexpr qsizetype XlsMaxColumns = 256;
constexpr qsizetype SheetMaxCells = 5000000;

// False with error = SheetReadFailed, a line break and the reason for a file
// that cannot be read (missing, empty, truncated, a zip that holds no
// workbook, protected by a password, no spreadsheet at all); out is then
// empty. A readable sheet without cells gives no rows.
bool ReadSheetFile(const QString& path, TSheetCells* out, QString* error);
// The same from a file's bytes (an .xls goes through a temporary file, as
// libfreexl reads only files).
bool ReadSheetBytes(const QByteArray& bytes, TSheetCells* out, QString* error);
