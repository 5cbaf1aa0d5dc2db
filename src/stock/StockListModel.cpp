/*
 * Shows a TStockTable through a fixed list of columns, each matched to a table column by name when
 * SetTable runs. Stored gives a cell's raw text and Shown gives the text to display for its kind;
 * data, headerData and flags serve views from these, and nothing is editable. Sheet walks the
 * header's visible sections in visual order and writes the same texts into a TSheet, with captions
 * on row 0, numeric kinds parsed into numbers, and column widths taken from text length.
 */
#include "stock/StockListModel.h"

#include "optimizer/NumText.h"

#include <QHeaderView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Roughly the characters a spreadsheet needs to show the text: Chinese
// characters take two.
int SheetChars(const QString& text)
{
    // Code points at 0x2E80 and above count two and others count one: "长度12" gives 2+2+1+1 = 6.
    int n = 0;
    for (const QChar c : text)
        n += c.unicode() >= 0x2E80 ? 2 : 1;
    return n;
}

std::optional<double> Number(const QString& text)
{
    return TextToFloat(text.toStdString());
}

bool IsNumeric(TStockListModel::TKind kind)
{
    using K = TStockListModel::TKind;
    return kind == K::RowNumber || kind == K::Number || kind == K::Currency;
}

} // namespace

TStockListModel::TStockListModel(QList<TColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
    m_fields.fill(-1, m_columns.size());
}

void TStockListModel::SetTable(TStockTable table)
{
    // The reset covers both the table and the field indices, so a view never sees one without the
    // other.
    beginResetModel();
    m_table = std::move(table);
    // Looked up once: data() runs for every cell painted.
    for (qsizetype c = 0; c < m_columns.size(); ++c)
        m_fields[c] = m_columns[c].Field.isEmpty() ? -1 : m_table.Column(m_columns[c].Field);
    endResetModel();
}

int TStockListModel::Find(const QString& field, const QString& text) const
{
    const int c = m_table.Column(field);
    // An empty text never matches, even where the column holds empty cells; the first matching row
    // wins.
    if (c < 0 || text.isEmpty())
        return -1;
    for (qsizetype row = 0; row < m_table.Rows.size(); ++row)
        if (m_table.Rows[row].value(c) == text)
            return int(row);
    return -1;
}

int TStockListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.Rows.size());
}

int TStockListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString TStockListModel::Stored(int row, int column) const
{
    const int field = m_fields[column];
    // value() gives an empty text for a row shorter than the field index.
    return field < 0 ? QString() : m_table.Rows[row].value(field);
}

QString TStockListModel::Shown(int row, int column) const
{
    const QString text = Stored(row, column);
    switch (m_columns[column].Kind) {
    case TKind::RowNumber:
        // The row number ignores the stored text and counts from 1 in model order.
        return QString::number(row + 1);
    case TKind::Currency:
        // A price that parses is shown with two decimals, e.g. "12.5" as "12.50"; any other text
        // is shown as stored.
        if (const auto value = Number(text))
            return QString::fromStdString(FixedText(*value, 2));
        return text;
    case TKind::Check:
        // The check column shows no text; its tick comes from CheckStateRole in data.
        return {};
    case TKind::Text:
    case TKind::Number:
        break;
    }
    return text;
}

QVariant TStockListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const TKind kind = m_columns[index.column()].Kind;
    switch (role) {
    case Qt::DisplayRole:
        return Shown(index.row(), index.column());
    case Qt::CheckStateRole:
        // Only "1" ticks; an empty or any other text shows unticked.
        if (kind == TKind::Check)
            return Stored(index.row(), index.column()) == u"1"_s ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (IsNumeric(kind))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TStockListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return m_columns[section].Caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Without Qt::ItemIsUserCheckable, the view cannot toggle the tick.
Qt::ItemFlags TStockListModel::flags(const QModelIndex& index) const
{
    // The tick shows the stored flag; changing it goes through the edit dialog.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

TSheet TStockListModel::Sheet(const QHeaderView& header) const
{
    TSheet sheet;
    const int rows = rowCount();
    int col = 0;
    // Visual order follows columns the user has moved; hidden sections are skipped, and col counts
    // only the columns written.
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        if (column < 0 || column >= columnCount() || header.isSectionHidden(column))
            continue;
        const TKind kind = m_columns[column].Kind;
        TSheetCell caption;
        caption.Col = col;
        caption.Value = m_columns[column].Caption;
        caption.Look.Bold = true;
        int chars = SheetChars(m_columns[column].Caption);
        sheet.Cells.append(caption);
        for (int row = 0; row < rows; ++row) {
            // In the sheet a tick becomes the text 是 or 否 instead of the empty display text.
            const QString text =
                kind == TKind::Check ? (Stored(row, column) == u"1"_s ? u"是"_s : u"否"_s) : Shown(row, column);
            // An empty text leaves its cell out of the sheet entirely.
            if (text.isEmpty())
                continue;
            TSheetCell cell;
            // Row 0 holds the captions, so table row r goes to sheet row r + 1.
            cell.Row = row + 1;
            cell.Col = col;
            // Codes stay texts: "0012" or a 14-digit stamp is no quantity.
            const auto value = IsNumeric(kind) ? Number(text) : std::nullopt;
            if (value)
                cell.Value = *value;
            else
                cell.Value = text;
            chars = std::max(chars, SheetChars(text));
            sheet.Cells.append(cell);
        }
        // Adds two characters of margin and keeps the result between 6 and 60: a longest text of 3
        // gives 6, one of 70 gives 60.
        sheet.ColumnWidths[col] = std::clamp(chars + 2, 6, 60);
        ++col;
    }
    return sheet;
}
