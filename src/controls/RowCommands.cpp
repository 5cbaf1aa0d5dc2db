/*
 * Implements the helpers shared by the grid and the tree list: the row-command context menu,
 * clipboard access, tab-separated copy and paste, the dispatch of spreadsheet keys, the immediate
 * end of an edit on Return, and a tree widget's export table. Clipboard reads and writes go to an
 * installed TClipboard seam when there is one, otherwise to the application clipboard.
 * ListExportText gets its table from ListTable, which takes the columns in the order ShownColumns
 * gives.
 */
#include "controls/RowCommands.h"

#include "base/Clipboard.h"
#include "base/Dialogs.h"
#include "base/TextFile.h"

#include <QAbstractItemDelegate>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

// The menu is parented to owner, and each action is connected with owner as its context object, so
// a command is no longer called once owner is destroyed. The object name lets a caller find an
// action by its text.
QMenu* CreateRowMenu(QWidget* owner, const TRowCommands& commands)
{
    auto* menu = new QMenu(owner);
    const auto add = [&](const QString& text, const std::function<void()>& command) {
        QAction* action = menu->addAction(text);
        action->setObjectName(text);
        QObject::connect(action, &QAction::triggered, owner, command);
    };
    add(u"粘贴数据"_s, commands.PasteData);
    menu->addSeparator();
    add(u"插入一行"_s, commands.InsertRow);
    add(u"上移一行"_s, commands.MoveRowUp);
    add(u"下移一行"_s, commands.MoveRowDown);
    menu->addSeparator();
    add(u"删除该行"_s, commands.DeleteRow);
    add(u"删除全部"_s, commands.ClearRows);
    menu->addSeparator();
    add(u"导出Excel"_s, commands.ExportList);
    return menu;
}

// SplitPastedText does the cutting, with MaxPastedCell as the cap on each cell's length.
QList<QStringList> ClipboardCells(QStringView text, qsizetype maxLines, qsizetype maxCells)
{
    return SplitPastedText(text, maxLines, maxCells, MaxPastedCell);
}

// Returns an empty string when neither a seam nor an application clipboard is available.
QString ClipboardText()
{
    if (const TClipboard* seam = InstalledClipboard())
        return seam->Text();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void SetClipboardText(const QString& text)
{
    if (TClipboard* seam = InstalledClipboard())
        seam->SetText(text);
    else if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QList<QStringList> ClipboardCells(qsizetype maxLines, qsizetype maxCells)
{
    return ClipboardCells(ClipboardText(), maxLines, maxCells);
}

// For example, the lines [a, b] and [c] become "a\tb\nc".
void CopyCells(const QList<QStringList>& lines)
{
    QStringList joined;
    joined.reserve(lines.size());
    for (const QStringList& cells : lines)
        joined.append(cells.join(u'\t'));
    SetClipboardText(joined.join(u'\n'));
}

// The checks run in a fixed order, Paste, then Copy, then Delete, so a key matching several
// sequences runs only the first.
bool SpreadsheetKey(const QKeyEvent* event, const std::function<void()>& paste, const std::function<void()>& copy,
                    const std::function<void()>& clear)
{
    if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Delete))
        clear();
    else
        return false;
    return true;
}

// Ignores anything that is not a key press on a widget. On Return or Enter it emits commitData
// before closeEditor, so the text is stored before the editor goes away, and returns true so the
// key goes no further.
bool EndEditOnReturn(QAbstractItemDelegate* delegate, QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    return true;
}

// Walks the header sections by visual position and maps each to its logical column, so a column
// dragged to the front comes first. Hidden columns are skipped.
QList<int> ShownColumns(const QTreeWidget& tree)
{
    QList<int> columns;
    const QHeaderView* header = tree.header();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!tree.isColumnHidden(c))
            columns.append(c);
    }
    return columns;
}

QString ListExportText(const QTreeWidget& tree, const std::function<QString(int row, int column)>& cellText)
{
    QStringList captions;
    const QList<QStringList> rows = ListTable(tree, captions, cellText);
    return TabText(captions, rows);
}

// captions is cleared and refilled as an output. Only top-level items are read, one row each.
QList<QStringList> ListTable(const QTreeWidget& tree, QStringList& captions,
                             const std::function<QString(int row, int column)>& cellText)
{
    const QList<int> columns = ShownColumns(tree);
    captions.clear();
    for (int c : columns)
        captions.append(tree.headerItem()->text(c));
    QList<QStringList> rows;
    for (int r = 0; r < tree.topLevelItemCount(); ++r) {
        QStringList& cells = rows.emplace_back();
        const QTreeWidgetItem* item = tree.topLevelItem(r);
        for (int c : columns)
            cells.append(cellText ? cellText(r, c) : item->text(c));
    }
    return rows;
}

QString AskExportFile(QWidget*, const QString& defaultSuffix, const QString& filter)
{
    // Through the dialog seam, like every modal box of the program.
    return Dialogs().SaveFileName(filter, defaultSuffix);
}
