/*
 * Implements TTreeList, a QTreeWidget used as a table of text cells whose columns are described by
 * TColumnDef entries: caption, width, visibility, alignment, read-only flag, and a kind such as
 * choice, tick or currency. Its delegate picks the editor for each column kind, draws tick and
 * currency cells, and reports each new editor through EditorOpening, which sets m_editor,
 * m_editIndex and m_editCommitted. commitData and closeEditor use that state to emit CellEdited
 * after a committed edit and to move on after Enter or Tab. Row commands and spreadsheet keys move
 * texts between existing rows; the menu commands other than export end by moving to column 0.
 */
#include "controls/TreeList.h"

#include "base/Dialogs.h"
#include "base/TextFile.h"
#include "controls/RowCommands.h"
#include "optimizer/NumText.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Every row reports this height through the delegate's sizeHint, and uniform row heights apply it
// to all rows.
constexpr int RowHeight = 18;

// A default-constructed definition returned for indexes outside m_columns, so Column always
// returns a valid reference. Being a function-local static, it is built on first use.
const TColumnDef& DefaultColumn()
{
    static const TColumnDef column;
    return column;
}

} // namespace

// The editors and the drawing of the typed columns.
class TTreeListDelegate final : public QStyledItemDelegate {
public:
    explicit TTreeListDelegate(TTreeList* list) : QStyledItemDelegate(list), m_list(list) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QRect TickRect(const QStyleOptionViewItem& option) const;
    TTreeList* m_list;
};

// Read-only and tick columns get no editor; tick cells toggle through editorEvent instead. A
// choice column gets a combo box filled with its choices, and any other kind a frameless line edit
// aligned like the column. EditorOpening runs before the editor is returned, so the list knows the
// editor and its index before setEditorData fills it.
QWidget* TTreeListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const TColumnDef& column = m_list->Column(index.column());
    if (column.ReadOnly || column.Kind == TColumnKind::Tick)
        return nullptr;
    // Announced before the editor reads the cell, so that a cell the owner
    // fills now is what the editor shows.
    emit m_list->EditingStarted(index.row(), index.column());
    QWidget* editor;
    if (column.Kind == TColumnKind::Choice) {
        auto* combo = new QComboBox(parent);
        combo->addItems(column.Choices);
        editor = combo;
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment(column.Align);
        editor = edit;
    }
    m_list->EditorOpening(editor, index);
    return editor;
}

// A text that is none of the choices makes findText return -1, which leaves the combo box with no
// entry selected.
void TTreeListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = m_list->Cell(index.row(), index.column());
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(combo->findText(text));
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(text);
}

// Writes through the list's SetCell, not through the model passed in.
void TTreeListDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A text that is none of the choices stays until one is picked.
        if (combo->currentIndex() >= 0)
            m_list->SetCell(index.row(), index.column(), combo->currentText());
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        m_list->SetCell(index.row(), index.column(), edit->text());
    }
}

// For a multi-cell paste, the editor's text is stored and the editor closed first. The clipboard
// is then pasted at the index that was current at the key press, and the key is swallowed.
bool TTreeListDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Rows from a spreadsheet pasted into an open editor go to the cells, as
    // outside it; a single value stays the editor's own paste.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        const QString text = ClipboardText();
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid() && (text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r'))) {
            m_list->CommitEditing();
            m_list->PasteAt(current.row(), current.column());
            return true;
        }
    }
    return EndEditOnReturn(this, object, event) || QStyledItemDelegate::eventFilter(object, event);
}

// Keeps the base class's width but fixes every row's height at RowHeight.
QSize TTreeListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
}

// Alignment and text come from the column definition and DisplayText rather than from the item, so
// currency cells show formatted while the stored text stays as it is; tick cells show no text. A
// read-only column 0 gets the button background, like a fixed number column.
void TTreeListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const TColumnDef& column = m_list->Column(index.column());
    option->displayAlignment = column.Align;
    option->text = column.Kind == TColumnKind::Tick ? QString() : m_list->DisplayText(index.row(), index.column());
    if (index.column() == 0 && column.ReadOnly)
        option->backgroundBrush = option->palette.button();
}

// The indicator's size comes from the style's metrics and is centred in the cell. Without a widget
// or style the rectangle is empty, so no click hits it.
QRect TTreeListDelegate::TickRect(const QStyleOptionViewItem& option) const
{
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (!style)
        return {};
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget));
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
}

// Draws a tick cell in two steps: background and selection through CE_ItemViewItem, then the
// indicator. The indicator is on when the cell's text equals TickOn; any other text shows as off.
// Earlier check states are cleared first so that exactly one of On and Off is set.
void TTreeListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TColumnDef& column = m_list->Column(index.column());
    if (column.Kind != TColumnKind::Tick) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (!style)
        return;
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    QStyleOptionViewItem tick = cell;
    tick.rect = TickRect(cell);
    tick.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    tick.state |= m_list->Cell(index.row(), index.column()) == column.TickOn ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &tick, painter, widget);
}

// Handles input itself only for editable tick columns; every other column goes to the base class.
// A left-button release inside the indicator without Shift or Control toggles the cell, and so do
// Space and Select. Returning false for other clicks leaves them to the view, which selects the
// cell.
bool TTreeListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    const TColumnDef& column = m_list->Column(index.column());
    if (column.Kind != TColumnKind::Tick || column.ReadOnly)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // With Shift or Control the click extends the selection instead.
        if (mouse->button() != Qt::LeftButton || !TickRect(option).contains(mouse->position().toPoint()) ||
            (mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
            return false;
        // Press and double click are taken so that only the release toggles.
        if (event->type() == QEvent::MouseButtonRelease)
            m_list->ToggleTick(index);
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        m_list->ToggleTick(index);
        return true;
    }
    default:
        return false;
    }
}

// Edit triggers leave out CurrentChanged, so moving around opens no editor; typing, a double click
// or the edit key does.
TTreeList::TTreeList(QWidget* parent) : QTreeWidget(parent)
{
    setItemDelegate(new TTreeListDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells, not rows, as in a spreadsheet: copying and emptying act on them.
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);

    RowMenu = CreateRowMenu(this, {[this] { PasteData(); }, [this] { InsertRow(); }, [this] { MoveRowUp(); },
                                   [this] { MoveRowDown(); }, [this] { DeleteRow(); }, [this] { ClearRows(); },
                                   [this] { ExportList(); }});
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!RowMenu->isEmpty())
            RowMenu->popup(viewport()->mapToGlobal(pos));
    });
}

// Replaces the definitions and the column count, then applies captions, widths and visibility.
// Existing items are not touched. SetRowCount reads columnCount(), so rows built after this call
// get texts for every column.
void TTreeList::SetColumns(const QList<TColumnDef>& columns)
{
    m_columns = columns;
    setColumnCount(int(columns.size()));
    QStringList captions;
    for (const TColumnDef& column : columns)
        captions.append(column.Caption);
    setHeaderLabels(captions);
    for (int c = 0; c < columns.size(); ++c) {
        setColumnWidth(c, columns[c].Width);
        setColumnHidden(c, !columns[c].Visible);
    }
}

// Out-of-range indexes, including -1 from an invalid index, get the shared default definition.
const TColumnDef& TTreeList::Column(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : DefaultColumn();
}

// Indexes outside the definitions are ignored; otherwise the definition and the header item are
// updated together.
void TTreeList::SetColumnCaption(int column, const QString& caption)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].Caption = caption;
    headerItem()->setText(column, caption);
}

// Updates the definition's Visible flag and the view's hidden state together; IsColumnVisible
// reads only the view.
void TTreeList::SetColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].Visible = visible;
    setColumnHidden(column, !visible);
}

bool TTreeList::IsColumnVisible(int column) const
{
    return column >= 0 && column < columnCount() && !isColumnHidden(column);
}

// Rebuilds the rows from scratch. clear() removes the old items, and m_editor is dropped along
// with them. Row k gets its 1-based number in column 0 and empty texts elsewhere, and every item
// is made editable. n <= 0 leaves the list empty.
void TTreeList::SetRowCount(int n)
{
    clear();
    m_editor = nullptr;
    if (n <= 0)
        return;
    QList<QTreeWidgetItem*> items;
    items.reserve(n);
    for (int k = 1; k <= n; ++k) {
        auto* item = new QTreeWidgetItem;
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setText(0, QString::number(k));
        for (int c = 1; c < columnCount(); ++c)
            item->setText(c, QString());
        items.append(item);
    }
    addTopLevelItems(items);
}

int TTreeList::RowCount() const
{
    return topLevelItemCount();
}

// A missing row or a negative column reads as an empty string.
QString TTreeList::Cell(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && column >= 0 ? item->text(column) : QString();
}

// Writes only to an existing row and an in-range column. Column 0 is not excluded here, unlike
// TGridView::SetCell.
void TTreeList::SetCell(int row, int column, const QString& text)
{
    if (QTreeWidgetItem* item = topLevelItem(row); item && column >= 0 && column < columnCount())
        item->setText(column, text);
}

// Only currency columns are reformatted, and a text that TextToFloat can't read is shown as
// stored. The sign is written apart from the absolute value, so a negative amount gets a single
// leading minus before the two-decimal number and the unit.
QString TTreeList::DisplayText(int row, int column) const
{
    const QString text = Cell(row, column);
    if (Column(column).Kind != TColumnKind::Currency)
        return text;
    const auto value = TextToFloat(text.toStdString());
    if (!value)
        return text;
    const QString number = QString::fromStdString(FixedText(std::abs(*value), 2));
    return (*value < 0 ? u"-"_s : QString()) % number % u"/㎡"_s;
}

// Returns the topmost selected row, not the current index's row, or -1 when nothing is selected.
// The row commands therefore do nothing without a selection.
int TTreeList::CurrentRow() const
{
    int first = -1;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (first < 0 || index.row() < first)
            first = index.row();
    }
    return first;
}

// NoUpdate moves the current index to column 0 of its row and leaves the selection as it is.
void TTreeList::FocusColumnZero()
{
    const QModelIndex current = currentIndex();
    if (current.isValid())
        selectionModel()->setCurrentIndex(model()->index(current.row(), 0), QItemSelectionModel::NoUpdate);
}

// Pastes from the topmost selected row and the current index's column, which can lie in a
// different row.
void TTreeList::PasteData()
{
    CommitEditing();
    const int startRow = CurrentRow();
    const QModelIndex focused = currentIndex();
    if (startRow < 0 || !focused.isValid())
        return;
    PasteAt(startRow, focused.column());
    FocusColumnZero();
}

// Walks the columns from the pasted column's visual position to the end, skipping read-only ones.
// Every such column of each pasted row is emptied, but only the shown ones receive clipboard
// cells, left to right. For example, with shown columns 2 and 3 and hidden column 4, the line
// "x\ty" sets 2 to x and 3 to y and empties 4. Line count is capped at the rows left; RowsPasted
// reports the start row and the number of lines.
void TTreeList::PasteAt(int row, int column)
{
    // A pasted line stands for the whole rest of the row: nothing of the row
    // it replaces may stay behind in a hidden or tick column. Column 0 focused
    // means the whole row.
    QList<int> replaced;
    QList<int> filled;
    for (int v = column == 0 ? 0 : header()->visualIndex(column); v < header()->count(); ++v) {
        const int c = header()->logicalIndex(v);
        if (Column(c).ReadOnly)
            continue;
        replaced.append(c);
        if (!isColumnHidden(c))
            filled.append(c);
    }
    const QList<QStringList> lines = ClipboardCells(RowCount() - row, filled.size());
    for (int i = 0; i < lines.size(); ++i) {
        for (int c : replaced)
            SetCell(row + i, c, QString());
        for (int j = 0; j < lines[i].size(); ++j)
            SetCell(row + i, filled[j], lines[i][j]);
    }
    if (!lines.isEmpty())
        emit RowsPasted(row, int(lines.size()));
}

// Same shift as in TGridView: texts from the current row down move one row lower, the last row's
// texts are lost, and the current row is emptied.
void TTreeList::InsertRow()
{
    CommitEditing();
    const int row = CurrentRow();
    if (row < 0)
        return;
    for (int r = RowCount() - 1; r > row; --r)
        CopyRow(*this, r - 1, r);
    EmptyRow(*this, row);
    FocusColumnZero();
}

// The current index stays in its row rather than following the moved texts; only its column
// changes to 0, even on the first row.
void TTreeList::MoveRowUp()
{
    CommitEditing();
    const int row = CurrentRow();
    if (row < 0)
        return;
    if (row > 0)
        SwapRows(*this, row, row - 1);
    FocusColumnZero();
}

// On the last row nothing is swapped, but the focus still moves to column 0.
void TTreeList::MoveRowDown()
{
    CommitEditing();
    const int row = CurrentRow();
    if (row < 0)
        return;
    if (row < RowCount() - 1)
        SwapRows(*this, row, row + 1);
    FocusColumnZero();
}

// Pulls the rows below up by one and empties the last row; the row count never changes.
void TTreeList::DeleteRow()
{
    CommitEditing();
    const int row = CurrentRow();
    if (row < 0)
        return;
    for (int r = row; r < RowCount() - 1; ++r)
        CopyRow(*this, r + 1, r);
    EmptyRow(*this, RowCount() - 1);
    FocusColumnZero();
}

// Empties every cell except column 0 in all rows, then moves the focus to column 0.
void TTreeList::ClearRows()
{
    CommitEditing();
    for (int r = 0; r < RowCount(); ++r)
        EmptyRow(*this, r);
    FocusColumnZero();
}

// The path is chosen with an xls suffix, but the file receives the tab-separated ExportText
// written through WriteGbkFile. A cancelled dialog writes nothing, and a failure shows the error
// text.
void TTreeList::ExportList()
{
    CommitEditing();
    const QString path = AskExportFile(this, u"xls"_s, u"逗号文件 (*.xls)"_s);
    if (path.isEmpty())
        return;
    QString error;
    if (!ExportTo(path, &error))
        ShowError(error);
}

QList<int> TTreeList::VisibleColumns() const
{
    return ShownColumns(*this);
}

// Uses DisplayText for every cell, so currency cells are exported formatted as on screen.
QString TTreeList::ExportText() const
{
    return ListExportText(*this, [this](int row, int column) { return DisplayText(row, column); });
}

bool TTreeList::ExportTo(const QString& path, QString* error) const
{
    return WriteGbkFile(path, ExportText(), error);
}

// Acts only while a tracked editor exists with a valid index. commitData sets m_editCommitted, so
// the following closeEditor emits CellEdited for that cell; NoHint leaves the current cell where
// it is.
void TTreeList::CommitEditing()
{
    if (!m_editor || !m_editIndex.isValid())
        return;
    QWidget* editor = m_editor;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Called by the delegate for each editor it creates. Clearing the committed flag keeps a previous
// edit's commit from counting for this one.
void TTreeList::EditorOpening(QWidget* editor, const QModelIndex& index)
{
    m_editor = editor;
    m_editIndex = index;
    m_editCommitted = false;
}

// Any text other than TickOn counts as off, so the first toggle of such a cell sets TickOn.
// CellEdited is emitted at once, since no editor is involved.
void TTreeList::ToggleTick(const QModelIndex& index)
{
    const TColumnDef& column = Column(index.column());
    const bool ticked = Cell(index.row(), index.column()) == column.TickOn;
    SetCell(index.row(), index.column(), ticked ? column.TickOff : column.TickOn);
    emit CellEdited(index.row(), index.column());
}

// Marks the edit committed only for the tracked editor, so commits from any other editor never
// lead to CellEdited.
void TTreeList::commitData(QWidget* editor)
{
    QTreeWidget::commitData(editor);
    if (editor && editor == m_editor)
        m_editCommitted = true;
}

// Takes and clears the tracking state before the base call, so the next editor starts from a clean
// state. The index is held as a persistent index. Forward and backward hints reach the base class
// as NoHint, so it opens no editor, and NextEditable then picks the next current cell.
// SubmitModelCache, which EndEditOnReturn sends, also skips tick columns. CellEdited comes last,
// and only after a commit.
void TTreeList::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool ours = editor && editor == m_editor;
    const QPersistentModelIndex index = ours ? m_editIndex : QPersistentModelIndex();
    const bool committed = ours && m_editCommitted;
    if (ours) {
        m_editor = nullptr;
        m_editCommitted = false;
    }
    // Enter and Tab move on without opening the next cell's editor: typing
    // there starts it.
    const bool forward = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::SubmitModelCache;
    const bool back = hint == QAbstractItemDelegate::EditPreviousItem;
    QTreeWidget::closeEditor(editor, forward || back ? QAbstractItemDelegate::NoHint : hint);
    if ((forward || back) && index.isValid()) {
        // Return passes a tick column, which takes no typing; Tab stops on it.
        const QModelIndex next = NextEditable(index, forward, hint == QAbstractItemDelegate::SubmitModelCache);
        if (next.isValid())
            setCurrentIndex(next);
    }
    if (committed && index.isValid())
        emit CellEdited(index.row(), index.column());
}

// Editable means neither read-only nor hidden; tick columns count as editable.
bool TTreeList::IsEditable(int column) const
{
    return !Column(column).ReadOnly && !isColumnHidden(column);
}

// Steps through the shown columns in visual order, wrapping to the next or previous row at either
// end, and returns the first editable cell, skipping ticks when asked. Past the first or last row
// it returns an invalid index. For example, with shown columns [0, 2, 3], where 0 is read-only,
// going forward from (1, 3) wraps to row 2, skips 0, and gives (2, 2).
QModelIndex TTreeList::NextEditable(const QModelIndex& from, bool forward, bool skipTicks) const
{
    const QList<int> columns = VisibleColumns();
    int row = from.row();
    int v = int(columns.indexOf(from.column()));
    for (;;) {
        v += forward ? 1 : -1;
        if (v < 0 || v >= columns.size()) {
            row += forward ? 1 : -1;
            if (row < 0 || row >= RowCount())
                return {};
            v = forward ? 0 : int(columns.size()) - 1;
        }
        if (v >= 0 && v < columns.size() && IsEditable(columns[v]) &&
            !(skipTicks && Column(columns[v]).Kind == TColumnKind::Tick))
            return model()->index(row, columns[v]);
        // Without this check, the loop would never end when no column is shown.
        if (columns.isEmpty())
            return {};
    }
}

// Tab and Backtab, through MoveNext and MovePrevious, go to the next editable cell across rows and
// stay put at either end. Left and Right step one shown column in visual order, read-only ones
// included, and stop at the edges. Other moves, or no current index, go to the base class.
QModelIndex TTreeList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return QTreeWidget::moveCursor(action, modifiers);
    switch (action) {
    case MoveNext:
    case MovePrevious: {
        const QModelIndex next = NextEditable(current, action == MoveNext);
        return next.isValid() ? next : current;
    }
    case MoveLeft:
    case MoveRight: {
        const QList<int> columns = VisibleColumns();
        const int v = int(columns.indexOf(current.column())) + (action == MoveRight ? 1 : -1);
        return v >= 0 && v < columns.size() ? model()->index(current.row(), columns[v]) : current;
    }
    default:
        return QTreeWidget::moveCursor(action, modifiers);
    }
}

// The current cell stands in for an empty selection, unless its column is hidden.
QModelIndexList TTreeList::SelectedCells() const
{
    QModelIndexList cells = selectedIndexes();
    if (cells.isEmpty() && currentIndex().isValid() && !isColumnHidden(currentIndex().column()))
        cells.append(currentIndex());
    return cells;
}

// The bounds use visual positions, so the copied rectangle follows the on-screen order. Hidden
// columns inside it are left out, because only shown columns are taken.
void TTreeList::CopySelectedCells() const
{
    const QModelIndexList cells = SelectedCells();
    if (cells.isEmpty())
        return;
    int top = RowCount(), bottom = -1, left = header()->count(), right = -1;
    for (const QModelIndex& cell : cells) {
        const int v = header()->visualIndex(cell.column());
        top = std::min(top, cell.row());
        bottom = std::max(bottom, cell.row());
        left = std::min(left, v);
        right = std::max(right, v);
    }
    QList<int> columns;
    for (int c : VisibleColumns())
        if (const int v = header()->visualIndex(c); v >= left && v <= right)
            columns.append(c);
    QList<QStringList> lines;
    for (int r = top; r <= bottom; ++r) {
        QStringList line;
        for (int c : columns)
            line.append(Cell(r, c));
        lines.append(line);
    }
    CopyCells(lines);
}

// Empties each selected editable cell that holds text, and emits CellEdited once per changed row,
// naming its leftmost emptied column in visual order. Cells already empty are skipped, so nothing
// is emitted when nothing changed.
void TTreeList::EmptySelectedCells()
{
    QMap<int, int> firstCleared; // row -> the leftmost column shown that was emptied
    for (const QModelIndex& cell : SelectedCells()) {
        const int r = cell.row(), c = cell.column();
        if (!IsEditable(c) || Cell(r, c).isEmpty())
            continue;
        SetCell(r, c, QString());
        const auto found = firstCleared.find(r);
        if (found == firstCleared.end())
            firstCleared.insert(r, c);
        else if (header()->visualIndex(c) < header()->visualIndex(*found))
            *found = c;
    }
    for (auto it = firstCleared.cbegin(); it != firstCleared.cend(); ++it)
        emit CellEdited(it.key(), it.value());
}

// The paste captures the current index, so it starts at that cell rather than at the topmost
// selected row as PasteData does. Without a current index, no key is taken.
bool TTreeList::CellKey(QKeyEvent* event)
{
    // Taken before the base class, where Ctrl+C copies one cell and Delete
    // would open an editor.
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    return SpreadsheetKey(
        event, [this, current] { PasteAt(current.row(), current.column()); }, [this] { CopySelectedCells(); },
        [this] { EmptySelectedCells(); });
}

// Enter is consumed even when no editable cell follows; in that case the current cell stays where
// it is.
void TTreeList::keyPressEvent(QKeyEvent* event)
{
    if (state() != EditingState && CellKey(event)) {
        event->accept();
        return;
    }
    // Enter outside an editor moves on as it does inside one.
    if (state() != EditingState && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        const QModelIndex next = NextEditable(currentIndex(), true, true);
        if (next.isValid())
            setCurrentIndex(next);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
