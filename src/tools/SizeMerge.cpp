/*
 * Adds up the quantities of equal sizes in a cell table. WholeNumber turns one cell into an int32
 * and throws TInputError, naming the 1-based row and the column, when the cell is blank or not an
 * integer. MergeSizes reads rows until a blank length or width, and folds rows with the same pair
 * into one entry, found through a hash keyed by the packed pair.
 */
#include "tools/SizeMerge.h"

#include "data/UnitBLL.h"
#include "optimizer/NumText.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

int32_t WholeNumber(const TCellTable& table, int row, int column, const QString& name)
{
    const QString text = table.Cell(row, column);
    // A blank quantity in a row whose sizes are filled ends here, since only a blank length or
    // width stops the loop.
    if (text.trimmed().isEmpty())
        throw TInputError(u"合并前第 %1 行没有填写%2。"_s.arg(row + 1).arg(name));
    const std::optional<int32_t> value = TextToInt(text.toStdString());
    if (!value)
        throw TInputError(u"合并前第 %1 行的%2：“%3” 不是有效的整数。"_s.arg(row + 1).arg(name, QuotedValue(text)));
    return *value;
}

} // namespace

QList<TMergedSize> MergeSizes(const TCellTable& table)
{
    QList<TMergedSize> merged;
    QHash<quint64, qsizetype> at; // the size's place in merged
    for (int row = 0; row < table.RowCount(); ++row) {
        // Blanks are what a spreadsheet leaves in an empty cell: the list ends there too.
        if (table.Cell(row, 1).trimmed().isEmpty() || table.Cell(row, 2).trimmed().isEmpty())
            break;
        const int32_t length = WholeNumber(table, row, 1, u"长度"_s);
        const int32_t width = WholeNumber(table, row, 2, u"宽度"_s);
        const int32_t count = WholeNumber(table, row, 3, u"数量"_s);
        // Length goes in the high 32 bits and width in the low, both as unsigned bits, so each
        // exact pair has its own key; 300×200 and 200×300 differ.
        const quint64 key = (quint64(quint32(length)) << 32) | quint32(width);
        const auto found = at.constFind(key);
        if (found != at.cend()) {
            merged[*found].Count += count;
        } else {
            at.insert(key, merged.size());
            merged.append({length, width, count});
        }
    }
    return merged;
}
