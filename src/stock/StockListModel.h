#pragma once

// The read-only lists of the stock window over a stock table: numbered rows,
// ticks and prices drawn from the texts the database returned, and the
// worksheet of what a list shows.

#include "reports/Sheet.h"
#include "stock/StockCatalog.h"

#include <QAbstractTableModel>

class QHeaderView;

class TStockListModel final : public QAbstractTableModel {
public:
    enum class TKind {
        RowNumber, // counted from 1 in display order
        Text,
        Number,
        Currency, // two decimals
        Check,    // ticked for "1"
    };
    struct TColumn {
        QString Caption;
        QString Field; // the table's column; none for the row number
        TKind Kind = TKind::Text;
    };

    explicit TStockListModel(QList<TColumn> columns, QObject* parent = nullptr);

    void SetTable(TStockTable table);
    const TStockTable& Table() const { return m_table; }
    const QList<TColumn>& Columns() const { return m_columns; }
    // The row holding text in the table's column; -1 when none does.
    int Find(const QString& field, const QString& text) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The columns the header shows, in its order: the captions in bold on the
    // first row, every row below, numbers as numbers, widths to fit.
    TSheet Sheet(const QHeaderView& header) const;

private:
    QString Stored(int row, int column) const;
    QString Shown(int row, int column) const;

    QList<TColumn> m_columns;
    QList<int> m_fields; // the table's column of each list column; -1 for none
    TStockTable m_table;
};
