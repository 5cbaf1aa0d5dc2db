/*
 * Shows the stock catalog in a checkable table and lets the user tick the rows to take. TPickModel
 * holds one TStockTable from TStockCatalog::Pick, looks up each shown field's position in that
 * table once, and keeps one tick per row. TfrmYLSel builds the search bar, the table and the
 * status line around the model. Every edit of the search text and every click on the filter box
 * fetches a new table and resets the model, which clears all ticks, so Picked() reflects only
 * ticks made since the last reload.
 */
#include "stock/UnitYLSel.h"

#include "base/Dialogs.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <numeric>

using namespace Qt::StringLiterals;

// The picker's rows with their ticks; columns in the order shown.
class TPickModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Field names in display order. Index c here is column c of the view, of Captions() and of the
    // sample widths in the constructor, so the three lists must change together.
    static const QStringList& Fields()
    {
        static const QStringList fields = {u"cateName"_s, u"ylCode"_s, u"ylName"_s, u"color"_s, u"length"_s,
                                           u"width"_s,    u"houdu"_s,  u"price"_s,  u"kcl"_s,   u"ylID"_s};
        return fields;
    }
    static const QStringList& Captions()
    {
        static const QStringList captions = {u"物料类别"_s, u"代码"_s, u"名称/规格"_s, u"颜色"_s,     u"长度"_s,
                                             u"宽度"_s,     u"厚度"_s, u"单价"_s,      u"当前库存"_s, QString()};
        return captions;
    }

    // Swaps the rows inside a model reset so that views drop stale indexes. It looks up each
    // field's table position once into m_columns and starts every row unticked, so a reload
    // forgets earlier ticks.
    void SetTable(TStockTable table)
    {
        beginResetModel();
        m_table = std::move(table);
        m_columns.clear();
        for (const QString& field : Fields())
            m_columns.append(m_table.Column(field));
        m_ticked.fill(false, m_table.Rows.size());
        endResetModel();
    }
    const TStockTable& Table() const { return m_table; }
    // value() returns false for a row outside the list, so such a row reads as unticked.
    bool Ticked(int row) const { return m_ticked.value(row); }
    // Sets every tick at once and repaints only the check column. An empty table emits nothing,
    // because index(-1, 0) would be invalid.
    void TickAll(bool on)
    {
        m_ticked.fill(on);
        if (!m_ticked.isEmpty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_table.Rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(Fields().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole) {
            // A view column past m_columns gets -1, and a table row shorter than the looked-up
            // position gives empty text instead of a read past its end.
            const int c = m_columns.value(index.column(), -1);
            const QStringList& row = m_table.Rows[index.row()];
            return c >= 0 && c < row.size() ? row[c] : QString();
        }
        // Only the first column carries the tick box, which matches flags().
        if (role == Qt::CheckStateRole && index.column() == 0)
            return m_ticked[index.row()] ? Qt::Checked : Qt::Unchecked;
        // Stock quantity is right-aligned so that its digits line up.
        if (role == Qt::TextAlignmentRole && Fields()[index.column()] == u"kcl"_s)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Only tick changes on column 0 are accepted; the view also sets no edit triggers, so the
        // text stays read-only.
        if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
            return false;
        m_ticked[index.row()] = value.toInt() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return Captions().value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    // m_ticked always has one entry per row of m_table: SetTable refills it, and TickAll and
    // setData change entries in place.
    TStockTable m_table;
    QList<int> m_columns;
    QList<bool> m_ticked;
};

TfrmYLSel::TfrmYLSel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"选择原料"_s);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* keyLabel = new QLabel(u"名称/规格："_s, this);
    txtKey = new QLineEdit(this);
    txtKey->setObjectName(u"txtKey"_s);
    keyLabel->setBuddy(txtKey);
    CheckBox1 = new QCheckBox(u"仅显示原材"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    Button1 = new QPushButton(u"全选"_s, this);
    Button1->setObjectName(u"Button1"_s);
    BitBtn2 = new QPushButton(u"反选"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    BitBtn1 = new QPushButton(u"确定(&O)"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    // With autoDefault off and no default button, Enter typed in the search box presses none of
    // these buttons, so IsOK can only come from a click on 确定.
    for (QPushButton* b : {Button1, BitBtn2, BitBtn1})
        b->setAutoDefault(false);
    bar->addWidget(keyLabel);
    bar->addWidget(txtKey, 1);
    bar->addWidget(CheckBox1);
    bar->addStretch();
    bar->addWidget(Button1);
    bar->addWidget(BitBtn2);
    bar->addWidget(BitBtn1);
    layout->addLayout(bar);

    m_model = new TPickModel(this);
    lstYL = new QTableView(this);
    lstYL->setObjectName(u"lstYL"_s);
    lstYL->setModel(m_model);
    lstYL->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstYL->setSelectionMode(QAbstractItemView::SingleSelection);
    lstYL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstYL->setShowGrid(true);
    lstYL->verticalHeader()->hide();
    // Rows of one height: a stock of thousands scrolls without measuring each.
    lstYL->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstYL->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    lstYL->horizontalHeader()->setStretchLastSection(false);
    layout->addWidget(lstYL, 1);

    auto* status = new QStatusBar(this);
    StatusPanel = new QLabel(status);
    status->addWidget(StatusPanel, 1);
    status->setSizeGripEnabled(false);
    layout->addWidget(status);

    // Widths from the captions and typical values, not from every row.
    const QFontMetrics fm = fontMetrics();
    const int widths[] = {fm.horizontalAdvance(u"物料类别物料"_s),
                          fm.horizontalAdvance(u"20261212093000"_s),
                          fm.horizontalAdvance(u"浮法白玻 5mm 超白钢化"_s),
                          fm.horizontalAdvance(u"颜色颜色"_s),
                          fm.horizontalAdvance(u"10000.5"_s),
                          fm.horizontalAdvance(u"10000.5"_s),
                          fm.horizontalAdvance(u"厚度厚"_s),
                          fm.horizontalAdvance(u"1000.00"_s),
                          fm.horizontalAdvance(u"当前库存"_s),
                          fm.horizontalAdvance(u"Y00000"_s)};
    // Each column gets its sample width plus 24 pixels of padding; the same 24 per column appears
    // again in the window width below.
    for (int c = 0; c < int(std::size(widths)); ++c)
        lstYL->setColumnWidth(c, widths[c] + 24);

    // Each keystroke and each click on the filter reloads through RunCommand, which resets the
    // model and clears the ticks made so far.
    connect(txtKey, &QLineEdit::textChanged, this, [this] { RunCommand([this] { Reload(); }); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { RunCommand([this] { Reload(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { m_model->TickAll(true); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { m_model->TickAll(false); });
    // IsOK marks a confirmed choice; closing the dialog any other way leaves it false.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        IsOK = true;
        accept();
    });

    // The window width is the sum of the column samples, plus 24 of padding for each of the ten
    // columns, plus 60, capped at 1100. For example, samples summing to 700 give min(1100, 60 +
    // 700 + 240) = 1000.
    resize(std::min(1100, 60 + std::accumulate(std::begin(widths), std::end(widths), 0) + 24 * 10), 560);
    // Materials and remnants, whatever the tick, when the picker opens.
    m_model->SetTable(TStockCatalog::Pick(QString(), false));
    StatusPanel->setText(u"共计 "_s + QString::number(m_model->rowCount()) + u" 种原料"_s);
}

void TfrmYLSel::Reload()
{
    // The current search text and the 仅显示原材 box choose the rows, and the status line then counts
    // the rows returned.
    m_model->SetTable(TStockCatalog::Pick(txtKey->text(), CheckBox1->isChecked()));
    StatusPanel->setText(u"共计 "_s + QString::number(m_model->rowCount()) + u" 种原料"_s);
}

// Walks the rows top to bottom and reads each ticked row's values by field name from the table,
// not from the view, so the result does not depend on column order.
QList<TfrmYLSel::TPicked> TfrmYLSel::Picked() const
{
    QList<TPicked> picked;
    const TStockTable& t = m_model->Table();
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->Ticked(r))
            picked.append({t.Text(r, u"ylID"_s), t.Text(r, u"ylName"_s), t.Text(r, u"length"_s), t.Text(r, u"width"_s),
                           t.Text(r, u"price"_s), t.Text(r, u"kcl"_s)});
    return picked;
}

int TfrmYLSel::ItemCount() const
{
    return m_model->rowCount();
}

void TfrmYLSel::SetTicked(int row, bool on)
{
    // Goes through setData, so the view is told of the change exactly as after a click on the box.
    m_model->setData(m_model->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}
