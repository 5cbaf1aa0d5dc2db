#pragma once

// What the two list controls share: the row-command menu, the clipboard text
// cut into cells, and the save dialog and file writing of their exports.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class QAbstractItemDelegate;
class QEvent;
class QKeyEvent;
class QMenu;
class QTreeWidget;
class QObject;
class QWidget;

struct TRowCommands {
    std::function<void()> PasteData;
    std::function<void()> InsertRow;
    std::function<void()> MoveRowUp;
    std::function<void()> MoveRowDown;
    std::function<void()> DeleteRow;
    std::function<void()> ClearRows;
    std::function<void()> ExportList;
};

// Moving texts between rows over the data columns 1 to the last, for any list
// with Cell, SetCell and columnCount: rows are never added or removed.
template <class List> void CopyRow(List& list, int from, int to)
{
    for (int c = 1; c < list.columnCount(); ++c)
        list.SetCell(to, c, list.Cell(from, c));
}

template <class List> void EmptyRow(List& list, int row)
{
    for (int c = 1; c < list.columnCount(); ++c)
        list.SetCell(row, c, QString());
}

template <class List> void SwapRows(List& list, int a, int b)
{
    for (int c = 1; c < list.columnCount(); ++c) {
        const QString text = list.Cell(a, c);
        list.SetCell(a, c, list.Cell(b, c));
        list.SetCell(b, c, text);
    }
}

// The menu "粘贴数据", -, "插入一行", "上移一行", "下移一行", -, "删除该行",
// "删除全部", -, "导出Excel"; each action is named by its text.
QMenu* CreateRowMenu(QWidget* owner, const TRowCommands& commands);

// Lines end at CR LF, LF or a lone CR; a line break at the end adds no empty
// line. Cells are separated by tabs, empty cells kept. Only maxLines lines and
// maxCells cells of each are split out, and a cell keeps at most
// MaxPastedCell characters, so that a huge clipboard text costs no more than
// what the target can hold.
constexpr qsizetype MaxPastedCell = 255;
QList<QStringList> ClipboardCells(QStringView text, qsizetype maxLines, qsizetype maxCells);
// The clipboard's text as ClipboardCells; no lines when it holds no text.
QList<QStringList> ClipboardCells(qsizetype maxLines, qsizetype maxCells);

// Puts cells on the clipboard: tabs between cells, LF between lines and none
// after the last, so that a single cell is just its text.
void CopyCells(const QList<QStringList>& lines);

// The spreadsheet keys of both controls: Ctrl+V, Ctrl+C and Delete run their
// command; false for any other key.
bool SpreadsheetKey(const QKeyEvent* event, const std::function<void()>& paste, const std::function<void()>& copy,
                    const std::function<void()>& clear);

// For a delegate's eventFilter: Return or Enter in an editor stores its text
// and closes it at once (hint SubmitModelCache). Qt does so through a queued
// call, and keys arriving before that call ran went into the old editor.
bool EndEditOnReturn(QAbstractItemDelegate* delegate, QObject* object, QEvent* event);

// The columns of a list that are shown, in the order shown.
QList<int> ShownColumns(const QTreeWidget& tree);

// A list as tab-separated text, as the spreadsheet exports write it: the
// captions of the columns shown, an empty line, then one line per row of
// their texts, in the order shown; CR LF after every line. cellText gives a
// cell's text, the item's own text when not given.
QString ListExportText(const QTreeWidget& tree, const std::function<QString(int row, int column)>& cellText = {});
// The same table as captions and rows of texts.
QList<QStringList> ListTable(const QTreeWidget& tree, QStringList& captions,
                             const std::function<QString(int row, int column)>& cellText = {});

// The clipboard's text, through the clipboard seam when one is installed.
QString ClipboardText();
void SetClipboardText(const QString& text);

// The save dialog of an export: the chosen path, empty when cancelled.
QString AskExportFile(QWidget* parent, const QString& defaultSuffix, const QString& filter);
