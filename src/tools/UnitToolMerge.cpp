/*
 * The size merge dialog. Sizes are typed or pasted into sg1, Button2 runs MergeSizes over them,
 * and ShowMerged writes the result into the read-only sg2, which Button3 exports as CSV. An
 * exception from the merge leaves ShowMerged uncalled, so the old results stay. The column widths
 * and height of each grid are fixed from its font, and the layout fixes the dialog's size.
 */
#include "tools/UnitToolMerge.h"

#include "base/Dialogs.h"
#include "controls/GridView.h"
#include "controls/RowCommands.h"
#include "tools/SizeMerge.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The widths the tool always had, wider where this font needs more room for
// a caption or the longest number.
void SizeColumns(TGridView* grid, const QString& longestNumber)
{
    // These are the least widths of the number, length, width and quantity columns; each grows to
    // its header's hint or to its widest text plus 12 pixels.
    const int widths[] = {31, 64, 64, 64};
    const QFontMetrics metrics = grid->fontMetrics();
    // The total starts with both frame edges and the vertical scroll bar, so the fixed width
    // leaves room for that bar and needs no horizontal one.
    int total = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < 4; ++c) {
        // Column 0 is measured on the longest row number, e.g. "1999" for the input grid; the
        // other columns on "99999".
        const int number = metrics.horizontalAdvance(c == 0 ? longestNumber : u"99999"_s) + 12;
        const int width = std::max({widths[c], grid->horizontalHeader()->sectionSizeHint(c), number});
        grid->setColumnWidth(c, width);
        total += width;
    }
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFixedWidth(total);
}

TGridView* Grid(const QString& name, int rows, int rowHeight, QWidget* parent)
{
    auto* grid = new TGridView(parent);
    grid->setObjectName(name);
    grid->setColumnCount(4);
    grid->setRowCount(rows);
    grid->SetCaption(u"序号|长度|宽度|数量"_s);
    // Rows are at least the font height plus 4, so a large font is not clipped.
    grid->verticalHeader()->setDefaultSectionSize(std::max(rowHeight, grid->fontMetrics().height() + 4));
    SizeColumns(grid, QString::number(rows));
    // Twenty rows are visible whatever the row count; the rest scroll.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() +
                         20 * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth());
    return grid;
}

} // namespace

TfrmToolMerge::TfrmToolMerge(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"相同尺寸合并工具"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    lblNote = new QLabel(u"例如：300*200需12张，300*200需13张两条相同尺寸，通过本工具可合并为300*200需25张。"_s, this);
    lblNote->setStyleSheet(u"color: red"_s);

    sg1 = Grid(u"sg1"_s, InputRows, 16, this);
    sg2 = Grid(u"sg2"_s, ResultRows, 18, this);
    // Results are read, selected and copied, never typed over or pasted into.
    sg2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg2->RowMenu->clear();
    // This fills every result cell with an empty, non-editable item.
    ShowMerged({});
    // Column 1 is the first size column; column 0 holds the row number.
    sg1->setCurrentCell(0, 1);

    Button1 = new QPushButton(u"全部清空"_s, this);
    Button4 = new QPushButton(u"从Excel粘贴"_s, this);
    Button2 = new QPushButton(u"计算"_s, this);
    Button3 = new QPushButton(u"导出结果"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button4->setObjectName(u"Button4"_s);
    Button2->setObjectName(u"Button2"_s);
    Button3->setObjectName(u"Button3"_s);
    for (QPushButton* b : {Button1, Button4, Button2, Button3})
        b->setAutoDefault(false); // Enter belongs to the grid's editor
    connect(Button1, &QPushButton::clicked, this, [this] { RunCommand([this] { Button1Click(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { RunCommand([this] { Button4Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { RunCommand([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { RunCommand([this] { Button3Click(); }); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Button1, Button4, Button2, Button3})
        buttons->addWidget(b);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblNote, 0, 0, 1, 2);
    layout->addWidget(new QLabel(u"合并前："_s, this), 1, 0);
    layout->addWidget(new QLabel(u"合并后："_s, this), 1, 1);
    layout->addWidget(sg1, 2, 0);
    layout->addWidget(sg2, 2, 1);
    layout->addLayout(buttons, 3, 0, 1, 2);
    // The dialog takes the size of its fixed grids and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmToolMerge::showEvent(QShowEvent* event)
{
    // The base handler runs first, so the window is shown before focus and editing start on it.
    QDialog::showEvent(event);
    // Typing starts in the first cell, as in a spreadsheet just opened.
    sg1->setFocus();
    // This opens the editor on cell (0, 1), chosen in the constructor.
    sg1->edit(sg1->currentIndex());
}

void TfrmToolMerge::SetResult(int row, int column, const QString& text)
{
    QTableWidgetItem* cell = sg2->item(row, column);
    if (!cell) {
        // Items are made on their first write with only the enabled and selectable flags, so they
        // stay uneditable whatever the edit triggers.
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        sg2->setItem(row, column, cell);
    }
    cell->setText(text);
}

void TfrmToolMerge::Button1Click()
{
    // Committing first writes a value still in an open editor before the clearing, so it does not
    // land afterwards.
    sg1->CommitEditing();
    for (int r = 0; r < sg1->rowCount(); ++r) {
        sg1->SetCell(r, 1, QString());
        sg1->SetCell(r, 2, QString());
    }
    // Quantities left without their sizes would be exported as lines of their own.
    ShowMerged({});
}

void TfrmToolMerge::Button4Click()
{
    sg1->CommitEditing();
    // With no current cell, pasting starts at row 0; it never starts in column 0, the row numbers.
    const int row = std::max(sg1->currentRow(), 0);
    const int column = std::max(sg1->currentColumn(), 1);
    // The clipboard is cut to the rows and columns left from that cell, e.g. from row 1990 of 1999
    // only 9 lines.
    const QList<QStringList> lines = ClipboardCells(sg1->rowCount() - row, sg1->columnCount() - column);
    for (int i = 0; i < lines.size(); ++i) {
        // A line that is a single empty field, such as a blank line, leaves its row as it was.
        if (lines[i] == QStringList{QString()})
            continue;
        for (int j = 0; j < lines[i].size(); ++j)
            sg1->SetCell(row + i, column + j, lines[i][j]);
    }
}

void TfrmToolMerge::Button2Click()
{
    // Committing first makes the text of an open editor part of the merge.
    sg1->CommitEditing();
    ShowMerged(MergeSizes(*sg1));
}

void TfrmToolMerge::ShowMerged(const QList<TMergedSize>& sizes)
{
    // At least ResultRows rows are kept, and more when more sizes are merged. Rows past the result
    // are emptied, so a shorter merge leaves no old lines.
    const int rows = std::max(ResultRows, int(sizes.size()));
    sg2->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const bool filled = r < sizes.size();
        SetResult(r, 1, filled ? QString::number(sizes[r].Length) : QString());
        SetResult(r, 2, filled ? QString::number(sizes[r].Width) : QString());
        SetResult(r, 3, filled ? QString::number(sizes[r].Count) : QString());
    }
}

void TfrmToolMerge::Button3Click()
{
    const QString path = Dialogs().SaveFileName(u"csv(Excel文件) (*.csv)"_s, u"csv"_s);
    if (path.isEmpty())
        return;
    QString error;
    // Export stops at the first empty row, so the blank tail of the grid is not written.
    if (!SaveGridCSV(sg2, 3, path, &error, TCsvRows::UntilEmpty))
        ShowError(error);
}
