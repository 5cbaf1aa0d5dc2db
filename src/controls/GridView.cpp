/*
 * Implements TGridView, a QTableWidget whose column 0 holds fixed row numbers and whose later
 * columns hold editable text, along with its delegate and the CSV writer SaveGridCSV. Model
 * signals for inserted or removed rows and inserted columns renumber column 0 and reapply the
 * caption, so numbers and headers follow the table's size. The row commands first store any open
 * editor's text, then move texts between existing rows through CopyRow, SwapRows and EmptyRow
 * without changing the row count. Spreadsheet keys reach CellKey from keyPressEvent outside
 * editing, and from the delegate's event filter through EditorKey while an editor is open.
 */
#include "controls/GridView.h"

#include "base/Dialogs.h"
#include "base/TextFile.h"
#include "controls/RowCommands.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyledItemDelegate>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Default height in pixels of each row section; the minimum section size of 1 allows rows lower
// than this.
constexpr int RowHeight = 18;
// Only this many caption parts are used. A caption with eight parts still leaves column 7 with an
// empty header.
constexpr int CaptionColumns = 7;

} // namespace

// Draws the row-number column as fixed cells and keeps the open editor known.
class TGridViewDelegate final : public QStyledItemDelegate {
public:
    // The grid is both the delegate's QObject parent and its m_grid. The friend declaration in
    // TGridView gives the delegate access to m_editor and EditorKey.
    explicit TGridViewDelegate(TGridView* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Builds the editor as the base delegate does and records it in the grid's m_editor so that
    // CommitEditing can find it. m_editor is a QPointer, so it becomes null once that editor is
    // destroyed.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_grid->m_editor = editor;
        return editor;
    }

protected:
    // Sees every event of an open editor. A key press that EditorKey takes is swallowed before the
    // editor gets it. Otherwise Return or Enter ends the edit at once through EndEditOnReturn, and
    // only the remaining events reach the base filter.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_grid->EditorKey(static_cast<QKeyEvent*>(event)))
            return true;
        return EndEditOnReturn(this, object, event) || QStyledItemDelegate::eventFilter(object, event);
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    TGridView* m_grid;
};

// Restyles only column 0. The button brush and the active ButtonText colour make the number cells
// look like header cells.
void TGridViewDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() != 0)
        return;
    // The numbers' cells are disabled so that they never become current; they
    // are drawn as fixed cells, not greyed out.
    option->state |= QStyle::State_Enabled;
    option->backgroundBrush = option->palette.button();
    option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Active, QPalette::ButtonText));
}

// The vertical header is hidden because column 0 shows the row numbers in its place.
TGridView::TGridView(QWidget* parent) : QTableWidget(parent)
{
    setItemDelegate(new TGridViewDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setShowGrid(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // CurrentChanged opens an editor whenever the current cell moves, so an editor is open nearly
    // all the time. That is why the spreadsheet keys must also be caught inside the editor,
    // through EditorKey.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);

    // Each insertion or removal renumbers every row. A newly added row gets a fresh number item in
    // column 0.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { NumberRows(); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { NumberRows(); });
    // New columns need header items from ApplyCaption. When the first column arrives, rows that
    // already exist also need their number items.
    connect(model(), &QAbstractItemModel::columnsInserted, this, [this] {
        ApplyCaption();
        NumberRows();
    });

    // The seven lambdas fill TRowCommands in declaration order: PasteData, InsertRow, MoveRowUp,
    // MoveRowDown, DeleteRow, ClearRows, ExportList. Swapping two of them would bind a menu text
    // to the wrong command.
    RowMenu = CreateRowMenu(this, {[this] { PasteData(); }, [this] { InsertRow(); }, [this] { MoveRowUp(); },
                                   [this] { MoveRowDown(); }, [this] { DeleteRow(); }, [this] { ClearRows(); },
                                   [this] { ExportList(); }});
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The click point is mapped from viewport to screen coordinates; an empty menu is not shown.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!RowMenu->isEmpty())
            RowMenu->popup(viewport()->mapToGlobal(pos));
    });
}

// Relabels the existing columns at once. Columns added later get their labels through the
// columnsInserted connection.
void TGridView::SetCaption(const QString& caption)
{
    m_caption = caption;
    ApplyCaption();
}

// Labels columns by position from the '|'-separated parts. For the caption "No|Name|Size" on five
// columns, the headers read No, Name, Size, empty, empty.
void TGridView::ApplyCaption()
{
    const QStringList parts = m_caption.split(u'|');
    for (int c = 0; c < columnCount(); ++c) {
        // Every column gets a header item: without one the header shows numbers.
        const QString text = c < CaptionColumns && c < parts.size() ? parts[c] : QString();
        if (QTableWidgetItem* item = horizontalHeaderItem(c))
            item->setText(text);
        else
            setHorizontalHeaderItem(c, new QTableWidgetItem(text));
    }
}

// Writes 1-based numbers into column 0. A missing number item is created with Qt::NoItemFlags, so
// it can't be selected, edited or made current; existing items keep their flags and only get new
// text. With no columns there is no column 0, so nothing is written.
void TGridView::NumberRows()
{
    if (columnCount() == 0)
        return;
    for (int r = 0; r < rowCount(); ++r) {
        QTableWidgetItem* number = item(r, 0);
        if (!number) {
            number = new QTableWidgetItem;
            number->setFlags(Qt::NoItemFlags);
            setItem(r, 0, number);
        }
        number->setText(QString::number(r + 1));
    }
}

// A cell without an item, including any position outside the table, reads as an empty string.
QString TGridView::Cell(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

// Column 0 and out-of-range positions are ignored, so row commands never overwrite the numbers.
// Emptying a cell that has no item creates none; only non-empty text creates an item.
void TGridView::SetCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 1 || column >= columnCount())
        return;
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
    else if (!text.isEmpty())
        setItem(row, column, new QTableWidgetItem(text));
}

// Cuts the clipboard to the rows from the current one down and the columns from the current one
// rightward, so nothing is written past the table's edge. For example, on 10 rows and 5 columns
// with current cell (8, 3), at most 2 lines of 2 cells are taken. Cells that IsEditable rejects
// are skipped but still use up their place.
void TGridView::PasteData()
{
    CommitEditing();
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0 || column < 0)
        return;
    const QList<QStringList> lines = ClipboardCells(rowCount() - row, columnCount() - column);
    for (int i = 0; i < lines.size(); ++i) {
        for (int j = 0; j < lines[i].size(); ++j)
            if (IsEditable(row + i, column + j))
                SetCell(row + i, column + j, lines[i][j]);
    }
}

// True for an in-range data cell that has no item yet, or whose item has ItemIsEditable. Column 0
// is never editable.
bool TGridView::IsEditable(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 1 || column >= columnCount())
        return false;
    const QTableWidgetItem* cell = item(row, column);
    return !cell || cell->flags().testFlag(Qt::ItemIsEditable);
}

// Copies the bounding rectangle of the selected cells, or the current cell alone when none is
// selected. Unselected cells inside the rectangle are copied too. For example, selecting (2,1) and
// (3,2) gives two lines of two cells: rows 2 to 3, columns 1 to 2.
void TGridView::CopySelectedCells() const
{
    QModelIndexList cells = selectedIndexes();
    if (cells.isEmpty() && currentIndex().isValid())
        cells.append(currentIndex());
    if (cells.isEmpty())
        return;
    // The start values lie outside every valid index, so the first cell sets all four bounds.
    int top = rowCount(), bottom = -1, left = columnCount(), right = -1;
    for (const QModelIndex& cell : cells) {
        top = std::min(top, cell.row());
        bottom = std::max(bottom, cell.row());
        left = std::min(left, cell.column());
        right = std::max(right, cell.column());
    }
    QList<QStringList> lines;
    for (int r = top; r <= bottom; ++r) {
        QStringList line;
        for (int c = left; c <= right; ++c)
            line.append(Cell(r, c));
        lines.append(line);
    }
    CopyCells(lines);
}

// Empties each selected cell that IsEditable accepts, or the current cell when nothing is
// selected. The numbers and items lacking ItemIsEditable stay as they are.
void TGridView::EmptySelectedCells()
{
    CommitEditing();
    QModelIndexList cells = selectedIndexes();
    if (cells.isEmpty() && currentIndex().isValid())
        cells.append(currentIndex());
    for (const QModelIndex& cell : cells)
        if (IsEditable(cell.row(), cell.column()))
            SetCell(cell.row(), cell.column(), QString());
}

// Maps Paste, Copy and Delete to PasteData, CopySelectedCells and EmptySelectedCells. Any other
// key returns false, so the caller passes it on.
bool TGridView::CellKey(QKeyEvent* event)
{
    return SpreadsheetKey(
        event, [this] { PasteData(); }, [this] { CopySelectedCells(); }, [this] { EmptySelectedCells(); });
}

// A paste is taken from the editor only when the clipboard holds a tab or line break, that is,
// several cells. Other keys are taken only when more than one cell is selected, and then only if
// they are spreadsheet keys. A false result leaves the key to the editor.
bool TGridView::EditorKey(QKeyEvent* event)
{
    // Where the editor's own handling comes to the same it is kept, so that
    // text can still be pasted into a caption being typed.
    if (event->matches(QKeySequence::Paste)) {
        const QString text = ClipboardText();
        if (!text.contains(u'\t') && !text.contains(u'\n') && !text.contains(u'\r'))
            return false;
    } else if (selectedIndexes().size() <= 1) {
        return false;
    }
    return CellKey(event);
}

// While an editor is open, the delegate's filter has already offered the key to EditorKey, so
// CellKey is not run a second time here.
void TGridView::keyPressEvent(QKeyEvent* event)
{
    if (state() != EditingState && CellKey(event)) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// Shifts the texts of the current row and those below it down by one, dropping the last row's
// texts, and empties the current row. For example, on 5 rows with row 1 current, rows 1 to 3 move
// to 2 to 4, the old row 4 is lost, and row 1 becomes empty.
void TGridView::InsertRow()
{
    CommitEditing();
    const int row = currentRow();
    if (row < 0)
        return;
    // Copying from the bottom up reads each source row before it is overwritten. Going top-down
    // would spread the current row's texts into every row below.
    for (int r = rowCount() - 1; r > row; --r)
        CopyRow(*this, r - 1, r);
    EmptyRow(*this, row);
}

// Swaps the current row's texts with the row above, and the current cell follows them. Nothing
// happens on the first row or with no current cell.
void TGridView::MoveRowUp()
{
    CommitEditing();
    const int row = currentRow();
    if (row <= 0)
        return;
    SwapRows(*this, row, row - 1);
    setCurrentCell(row - 1, currentColumn());
}

// Does nothing on the last row, since there is no row below to swap with.
void TGridView::MoveRowDown()
{
    CommitEditing();
    const int row = currentRow();
    if (row < 0 || row >= rowCount() - 1)
        return;
    SwapRows(*this, row, row + 1);
    setCurrentCell(row + 1, currentColumn());
}

// Pulls every row below the current one up by one and empties the last row, so the count stays
// fixed. For example, with 5 rows and row 2 current, rows 3 and 4 move to 2 and 3, and row 4
// becomes empty.
void TGridView::DeleteRow()
{
    CommitEditing();
    const int row = currentRow();
    if (row < 0)
        return;
    for (int r = row; r < rowCount() - 1; ++r)
        CopyRow(*this, r + 1, r);
    EmptyRow(*this, rowCount() - 1);
}

// Empties every data cell of every row; the numbers and the row count stay.
void TGridView::ClearRows()
{
    CommitEditing();
    for (int r = 0; r < rowCount(); ++r)
        EmptyRow(*this, r);
}

// An empty path from the dialog means it was cancelled, and nothing is written. A failed write
// shows the error text that ExportTo filled in.
void TGridView::ExportList()
{
    CommitEditing();
    const QString path = AskExportFile(this, u"csv"_s, u"逗号文件 (*.csv)"_s);
    if (path.isEmpty())
        return;
    QString error;
    if (!ExportTo(path, &error))
        ShowError(error);
}

// Writes columns 1 to columnCount() - 1, which is every column except the numbers. All rows are
// written, empty ones too, because the default TCsvRows::All applies.
bool TGridView::ExportTo(const QString& path, QString* error) const
{
    return SaveGridCSV(this, columnCount() - 1, path, error);
}

// Acts only while the view is editing and the recorded editor still exists. commitData stores the
// text in the model, and closeEditor with NoHint closes the editor without moving to another cell.
void TGridView::CommitEditing()
{
    if (!m_editor || state() != EditingState)
        return;
    QWidget* editor = m_editor;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Builds the whole text in memory and writes it in one WriteGbkFile call. A cell containing a
// comma is wrapped in double quotes, and every cell, the last included, is followed by a comma.
// For example, with columns = 2, the texts a and b,c give the line a,"b,c", followed by CR LF.
bool SaveGridCSV(const QTableWidget* grid, int columns, const QString& fileName, QString* error, TCsvRows rows)
{
    QString text;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QString line;
        bool empty = true;
        // Starts at column 1, so column 0 is never written; columns counts the data columns.
        for (int c = 1; c <= columns; ++c) {
            const QTableWidgetItem* cell = grid->item(r, c);
            const QString value = cell ? cell->text() : QString();
            empty = empty && value.isEmpty();
            line += (value.contains(u',') ? u'"' % value % u'"' : value) % u',';
        }
        // With UntilEmpty, the first row whose written cells are all empty ends the export, and
        // rows after it are not written even if they hold text.
        if (empty && rows == TCsvRows::UntilEmpty)
            break;
        text += line % u"\r\n"_s;
    }
    return WriteGbkFile(fileName, text, error);
}
