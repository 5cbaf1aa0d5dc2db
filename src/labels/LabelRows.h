#pragma once

// The rows of data labels are printed from, one label per row, eight fields
// each ("字段1" to "字段8"), from each source the label window offers.

#include "optimizer/D2Records.h"
#include "results/UnitD2RectDisp.h"

#include <QList>
#include <QString>
#include <QStringList>

class TCellTable;

namespace LabelRows {

inline constexpr int Fields = 8;

// "字段1" to "字段8".
const QStringList& FieldNames();
// The column (from 0) a field name stands for, or -1.
int FieldColumn(const QString& name);

// The part list's rows from the top down to the first whose length and width
// are both empty: name, length, width and quantity as typed.
QList<QStringList> PartRows(const TCellTable& parts);

// A row per piece in the order of the part list: name, length, width,
// quantity. A quantity that is not a whole number stops there with error set;
// the rows before it stay.
QList<QStringList> FromParts(const QList<QStringList>& partRows, QString* error);

// A row per piece in the order of the plan: every layout as many times as
// sheets are cut with it, its parts in order, each as many times as it is on
// the sheet. Name, length, width, then (field 5 on) the layout number, the
// sheet name and the part's number in the part list.
QList<QStringList> FromLayouts(const TD2RSchame& plan, const TD2Rslt& summary);

// A row per remnant piece of the plan: name, length, width, and in field 5
// the stock id of the sheet it is cut from (empty for sheets not from stock).
QList<QStringList> FromRemnants(const TD2Rslt& summary);

// A row per spreadsheet row from the first, up to the first row whose first
// four cells are blank: its first eight cells.
QList<QStringList> FromSheet(const QList<QStringList>& sheetRows);

// Clipboard text as lines of cells, as the lists split it (SplitPastedText),
// with no limit on lines, cells or their length.
QList<QStringList> PasteLines(const QString& text);

// The text an object naming a field shows for row: the row's cell, trimmed,
// when the content names a field and the cell is not blank; else nothing.
QString FieldValue(const QString& content, const QStringList& row);

} // namespace LabelRows
