/*
 * Builds the rows labels are printed from, one per label, out of the part list, the cutting plan's
 * layouts and remnants, a spreadsheet or pasted text. Every builder passes each row through Row,
 * so later code can read any field from 0 to 7 without a size check. FieldNames gives the eight
 * field names, and FieldColumn and FieldValue turn an object's content back into a column.
 * PartRows feeds FromParts; the other builders each take their source directly.
 */
#include "labels/LabelRows.h"

#include "base/CellTable.h"
#include "base/Clipboard.h"
#include "data/UnitBLL.h"
#include "optimizer/NumText.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace LabelRows {

namespace {

// Pads short rows with empty strings and drops cells past the eighth: {"a", "b"} becomes eight
// cells, the last six empty.
QStringList Row(QStringList cells)
{
    cells.resize(Fields);
    return cells;
}

QString Number(double value)
{
    return QString::fromStdString(FloatText(value));
}

} // namespace

const QStringList& FieldNames()
{
    // Built once, on the first call; field i is column i - 1, so 字段1 is column 0.
    static const QStringList names = [] {
        QStringList n;
        for (int i = 1; i <= Fields; ++i)
            n.append(u"字段"_s + QString::number(i));
        return n;
    }();
    return names;
}

int FieldColumn(const QString& name)
{
    // The match is exact, spaces included: " 字段1" gives -1.
    return int(FieldNames().indexOf(name));
}

QList<QStringList> PartRows(const TCellTable& parts)
{
    QList<QStringList> rows;
    for (int r = 0; r < parts.RowCount(); ++r) {
        const QString length = parts.Cell(r, EleCol::Length);
        const QString width = parts.Cell(r, EleCol::Width);
        // A row with both length and width blank ends the list, even when rows below it hold data.
        if (length.trimmed().isEmpty() && width.trimmed().isEmpty())
            break;
        rows.append({parts.Cell(r, EleCol::Name), length, width, parts.Cell(r, EleCol::Count)});
    }
    return rows;
}

QList<QStringList> FromParts(const QList<QStringList>& partRows, QString* error)
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < partRows.size(); ++i) {
        const QStringList& part = partRows[i];
        const QString quantity = part.value(3);
        bool ok = false;
        // The text is trimmed, so " 3 " counts as 3. An empty box or "2.5" stops with the error; a
        // negative count passes and adds no rows.
        const int count = quantity.trimmed().toInt(&ok);
        if (!ok) {
            *error = u"第 %1 行的数量“%2”不是整数！"_s.arg(i + 1).arg(quantity);
            return rows;
        }
        for (int n = 0; n < count; ++n)
            rows.append(Row(part.mid(0, 4)));
    }
    return rows;
}

QList<QStringList> FromLayouts(const TD2RSchame& plan, const TD2Rslt& summary)
{
    QList<QStringList> rows;
    // Stops at the shorter of plan and EleCuts, so a layout with no cut list is left out.
    for (size_t i = 0; i < plan.size() && i < summary.EleCuts.size(); ++i) {
        const QString layout = QString::number(i + 1);
        const QString sheet = QString::fromStdString(plan[i].Name);
        // Example: a layout cut on 2 sheets with a part of Count 3 and a part of Count 1 gives 8
        // rows: 3 + 1 for the first sheet, then the same 4 again.
        for (int32_t sheetNo = 0; sheetNo < plan[i].Count; ++sheetNo)
            for (const TEleCut& cut : summary.EleCuts[i]) {
                const QStringList row = Row({QString::fromStdString(cut.Name), Number(cut.Length), Number(cut.Width),
                                             QString(), layout, sheet, QString::number(cut.No)});
                for (int32_t piece = 0; piece < cut.Count; ++piece)
                    rows.append(row);
            }
    }
    return rows;
}

QList<QStringList> FromRemnants(const TD2Rslt& summary)
{
    QList<QStringList> rows;
    for (const TBinSize& bin : summary.Bins) {
        // A DbID of "-1" leaves field 5 empty.
        const QString stockId = bin.DbID == "-1" ? QString() : QString::fromStdString(bin.DbID);
        const QStringList row =
            Row({QString::fromStdString(bin.Name), Number(bin.Length), Number(bin.Width), QString(), stockId});
        for (int32_t piece = 0; piece < bin.Count; ++piece)
            rows.append(row);
    }
    return rows;
}

QList<QStringList> FromSheet(const QList<QStringList>& sheetRows)
{
    QList<QStringList> rows;
    for (const QStringList& cells : sheetRows) {
        bool blank = true;
        // Only the first four cells decide whether a row is blank, so a row with data only from
        // field 5 on ends the rows.
        for (int c = 0; c < 4 && blank; ++c)
            blank = cells.value(c).trimmed().isEmpty();
        if (blank)
            break;
        rows.append(Row(cells.mid(0, Fields)));
    }
    return rows;
}

QList<QStringList> PasteLines(const QString& text)
{
    constexpr qsizetype Unbounded = std::numeric_limits<qsizetype>::max();
    // No limit on the number of lines, on the cells per line or on the length of a cell.
    return SplitPastedText(text, Unbounded, Unbounded, Unbounded);
}

QString FieldValue(const QString& content, const QStringList& row)
{
    const int column = FieldColumn(content);
    // An unknown name gives an empty string; so does a row too short for the column, because
    // value() returns a default past the end.
    return column < 0 ? QString() : row.value(column).trimmed();
}

} // namespace LabelRows
