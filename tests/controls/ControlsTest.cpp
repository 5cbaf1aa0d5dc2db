// The list and grid controls, driven as the user works with them: clicks,
// typing, the clipboard and the row menu.

#include "common/RecordingDialogs.h"
#include "controls/GridView.h"
#include "controls/RowCommands.h"
#include "controls/TreeList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The sheet list's columns by position: number, priority (hidden), name,
// remark (hidden), length, width, price, quantity, stock id (hidden).
enum SheetColumn { No, Prio, Name, Demo, Length, Width, Price, Count, DbId, SheetColumns };

// The definitions must stay in the order of the SheetColumn enum, because every test addresses a
// column by its enum value. Priority, remark and stock id start hidden. Priority is a choice
// between two texts, price is a currency column, and the number column is read-only.
QList<TColumnDef> SheetColumnDefs()
{
    // Shared by the length, width, price and quantity columns.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {.Caption = u"序号"_s, .Width = 40, .Align = Qt::AlignCenter, .ReadOnly = true},
        {.Caption = u"优先"_s, .Kind = TColumnKind::Choice, .Visible = false, .Choices = {u"普通"_s, u"优先"_s}},
        {.Caption = u"名称"_s},
        {.Caption = u"备注"_s, .Visible = false},
        {.Caption = u"长"_s, .Align = right},
        {.Caption = u"宽"_s, .Align = right},
        {.Caption = u"单价"_s, .Kind = TColumnKind::Currency, .Align = right},
        {.Caption = u"可用量"_s, .Align = right},
        {.Caption = QString(), .Visible = false},
    };
}

// The part list's columns: number, name, remark (hidden), length, width,
// quantity, grain tick.
enum PartColumn { PartName = 1, PartLength = 3, PartWidth = 4, PartGrain = 6 };

// Seven columns, of which PartColumn names only the four the tests address: remark (2) is hidden
// and quantity is 5. The grain tick stores "0" when ticked and "1" when cleared. A click on an
// empty tick cell therefore gives "0" first, as tickColumn expects.
QList<TColumnDef> PartColumnDefs()
{
    return {
        {.Caption = u"序号"_s, .Width = 40, .Align = Qt::AlignCenter, .ReadOnly = true},
        {.Caption = u"名称"_s},
        {.Caption = u"备注"_s, .Visible = false},
        {.Caption = u"长"_s},
        {.Caption = u"宽"_s},
        {.Caption = u"数量"_s},
        {.Caption = u"有纹路"_s, .Kind = TColumnKind::Tick, .TickOn = u"0"_s, .TickOff = u"1"_s},
    };
}

// Built, sized and shown so that clicks and keys reach real cells. Every caller QVERIFYs the
// result, so a window that never becomes active fails the test instead of sending input nowhere.
// The list is freed with the pointer at the end of each test.
std::unique_ptr<TTreeList> ShownList(const QList<TColumnDef>& columns, int rows)
{
    auto list = std::make_unique<TTreeList>();
    list->SetColumns(columns);
    list->SetRowCount(rows);
    list->resize(900, 400);
    list->show();
    if (!QTest::qWaitForWindowActive(list.get()))
        return nullptr;
    return list;
}

// A distinct text in every cell from column 1 on, so that moved rows can be told apart.
QString Original(int row, int column)
{
    // For example, row 2, column 5 gives "r2c5". Column 0 is left alone because the row numbers
    // are the controls' own.
    return u"r%1c%2"_s.arg(row).arg(column);
}

// A shown grid of 5 rows and 3 data columns filled with Original, one cell of
// it read-only and holding "fixed"; null when the window did not come up.
std::unique_ptr<TGridView> ShownGrid(int fixedRow, int fixedColumn)
{
    // Column 0 holds the row numbers, and columns 1 to 3 are the data columns.
    auto grid = std::make_unique<TGridView>();
    grid->setColumnCount(4);
    grid->setRowCount(5);
    grid->resize(400, 300);
    grid->show();
    if (!QTest::qWaitForWindowActive(grid.get()))
        return nullptr;
    // The cells are filled only once the window is up, and after the last row exists.
    for (int r = 0; r < 5; ++r)
        for (int c = 1; c < 4; ++c)
            grid->SetCell(r, c, Original(r, c));
    // This item replaces the one SetCell put there. Without the editable flag the cell can be
    // neither typed into nor pasted over, which gridPaste and gridKeys check.
    auto* fixed = new QTableWidgetItem(u"fixed"_s);
    fixed->setFlags(fixed->flags() & ~Qt::ItemIsEditable);
    grid->setItem(fixedRow, fixedColumn, fixed);
    return grid;
}

// The columns count includes column 0, so the filled columns run from 1 to columns - 1 on every
// row. For example, PartGrain + 1 fills columns 1 to 6.
void FillAll(TCellTable& table, int columns)
{
    for (int r = 0; r < table.RowCount(); ++r)
        for (int c = 1; c < columns; ++c)
            table.SetCell(r, c, Original(r, c));
}

// scrollTo comes first because a row outside the viewport, such as row 400 of a 500-row list, has
// a visual rectangle off the viewport, and the click would miss it.
template <typename View> void ClickCell(View& view, int row, int column, Qt::KeyboardModifiers modifiers = {})
{
    const QModelIndex index = view.model()->index(row, column);
    view.scrollTo(index);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.visualRect(index).center());
}

// Clicks given as "row,column" separated by blanks; "+" before one holds
// Shift, "^" Control.
template <typename View> void ClickCells(View& view, const QString& clicks)
{
    // Taken by value so that the prefix can be cut off. For example, "+1,6" is a Shift click on
    // row 1, column 6, and "0,4" is a plain click.
    for (QString click : clicks.split(u' ', Qt::SkipEmptyParts)) {
        Qt::KeyboardModifiers modifiers;
        if (click.startsWith(u'+'))
            modifiers = Qt::ShiftModifier;
        else if (click.startsWith(u'^'))
            modifiers = Qt::ControlModifier;
        // At most one modifier per click, and its sign is removed only when one was recognised.
        if (modifiers)
            click.remove(0, 1);
        const QStringList parts = click.split(u',');
        ClickCell(view, parts[0].toInt(), parts[1].toInt(), modifiers);
    }
}

// Entries are matched by their shown text. Null is returned when none matches, so callers that
// trigger the result at once rely on the entry being in the menu.
QAction* Entry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The first key goes to the list (it opens the editor), the rest to whatever
// has the focus then, as a keyboard would send them.
void Type(QWidget* list, const QString& text)
{
    // The first key is sent as a Latin-1 character to the list, whose handling of that key opens
    // the editor. The rest go to the focus widget of that moment, which by then is the editor.
    QTest::keyClick(list, text.at(0).toLatin1());
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

// Enter ends an editor through a queued call: let it run.
void PressKey(Qt::Key key)
{
    // Without processEvents the queued commit would still be pending when the test reads the cell.
    QTest::keyClick(QApplication::focusWidget(), key);
    QCoreApplication::processEvents();
}

// Every key to whatever has the focus at that moment, "\n" as Return and
// "\t" as Tab, all before the event loop runs again: keys typed quickly, or
// while the window was busy, arrive together like this.
void Keys(const QString& keys)
{
    // Each key is sent to the widget holding the focus when that key is sent. After a Return has
    // moved the current cell, the next character therefore goes wherever the focus went, with no
    // event processing in between.
    for (const QChar key : keys) {
        if (key == u'\n')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (key == u'\t')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    }
    // Events are processed only once, after the last key.
    QCoreApplication::processEvents();
}

QByteArray Gbk(const QString& text)
{
    // The expected bytes of an export, encoded the way the tests compare the written files.
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QByteArray FileBytes(const QString& path)
{
    // Empty when the file cannot be opened, so a file that was never written fails the comparison
    // against any non-empty expectation.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each row given as the original row it should hold now; -1 for an empty row.
QList<int> RowsFromText(const QString& text)
{
    // The text counts rows from 1 and the result from 0. For example, "1 - 2" gives {0, -1, 1}.
    QList<int> rows;
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts))
        rows.append(part == u"-"_s ? -1 : part.toInt() - 1);
    return rows;
}

template <typename Table> void CompareRows(const Table& table, int columns, const QList<int>& expected)
{
    // Only the first expected.size() rows and columns 1 to columns - 1 are checked. A -1 row must
    // be empty in every one of those columns.
    for (int r = 0; r < expected.size(); ++r)
        for (int c = 1; c < columns; ++c)
            QCOMPARE(table.Cell(r, c), expected[r] < 0 ? QString() : Original(expected[r], c));
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    // Cases for ClipboardCells(text, maxLines, maxCells), which splits clipboard text into lines
    // of cells.
    void clipboardCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("maxCells");
        QTest::addColumn<QList<QStringList>>("cells");
        const QString x255 = QString(255, u'x');
        // CR LF, a lone LF and a lone CR each end a line, and a break at the very end adds no
        // further line.
        QTest::newRow("spreadsheet rows")
            << u"a\t1\r\nb\t2\r\n"_s << 9 << 9 << QList<QStringList>{{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}};
        QTest::newRow("last line without break") << u"a\r\nb"_s << 9 << 9 << QList<QStringList>{{u"a"_s}, {u"b"_s}};
        QTest::newRow("line feeds") << u"a\nb\tc\n"_s << 9 << 9 << QList<QStringList>{{u"a"_s}, {u"b"_s, u"c"_s}};
        QTest::newRow("lone carriage returns") << u"a\rxb\r"_s << 9 << 9 << QList<QStringList>{{u"a"_s}, {u"xb"_s}};
        QTest::newRow("mixed line ends") << u"a\r\nb\nc\rd"_s << 9 << 9
                                         << QList<QStringList>{{u"a"_s}, {u"b"_s}, {u"c"_s}, {u"d"_s}};
        // The lone CR ends "a", and the CR LF right after it ends an empty line, so there are
        // three lines.
        QTest::newRow("lone CR before CR LF")
            << u"a\r\r\nb"_s << 9 << 9 << QList<QStringList>{{u"a"_s}, {u""_s}, {u"b"_s}};
        QTest::newRow("empty lines between")
            << u"a\n\n\nb\n"_s << 9 << 9 << QList<QStringList>{{u"a"_s}, {u""_s}, {u""_s}, {u"b"_s}};
        QTest::newRow("two tabs give an empty cell")
            << u"a\t\tb"_s << 9 << 9 << QList<QStringList>{{u"a"_s, u""_s, u"b"_s}};
        QTest::newRow("tab at the end of a line")
            << u"a\t\nb"_s << 9 << 9 << QList<QStringList>{{u"a"_s, u""_s}, {u"b"_s}};
        QTest::newRow("empty line") << u"\r\nb"_s << 9 << 9 << QList<QStringList>{{u""_s}, {u"b"_s}};
        // A lone break still gives one empty line, while no text gives no lines at all.
        QTest::newRow("only a line break") << u"\n"_s << 9 << 9 << QList<QStringList>{{u""_s}};
        QTest::newRow("no text") << u""_s << 9 << 9 << QList<QStringList>{};
        // maxLines keeps the first lines and drops the rest, and 0 keeps none. maxCells cuts each
        // line on its own.
        QTest::newRow("lines past the limit") << u"1\n2\r\n3\n4"_s << 2 << 9 << QList<QStringList>{{u"1"_s}, {u"2"_s}};
        QTest::newRow("no line wanted") << u"1\n2"_s << 0 << 9 << QList<QStringList>{};
        QTest::newRow("cells past the limit")
            << u"a\tb\tc\nd\te"_s << 9 << 2 << QList<QStringList>{{u"a"_s, u"b"_s}, {u"d"_s, u"e"_s}};
        // The 300-character cell is cut to 255, and the 255-character one is kept whole.
        QTest::newRow("long cells cut") << QString(300, u'x') + u"\t"_s + x255 + u"\ny"_s << 9 << 9
                                        << QList<QStringList>{{x255, x255}, {u"y"_s}};
        // The emoji takes two UTF-16 units at positions 255 and 256. Cutting at 255 would keep
        // only its first half, so the cell ends after the 254 x's, and the "z" beyond it goes too.
        QTest::newRow("no half of a surrogate pair")
            << QString(254, u'x') + u"😀z"_s << 9 << 9 << QList<QStringList>{{QString(254, u'x')}};
    }
    void clipboardCells()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLines);
        QFETCH(int, maxCells);
        QFETCH(QList<QStringList>, cells);
        QCOMPARE(ClipboardCells(text, maxLines, maxCells), cells);
    }

    // A negative count is expected to give no rows, as zero does.
    void setRowCount_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("five") << 5;
        QTest::newRow("none") << 0;
        QTest::newRow("negative") << -2;
    }
    // The list is never shown: row counts and cells work without a window.
    void setRowCount()
    {
        QFETCH(int, rows);
        TTreeList list;
        list.SetColumns(SheetColumnDefs());
        list.SetRowCount(3);
        FillAll(list, SheetColumns);
        // The rows are filled first, so that the test shows that resizing leaves every remaining
        // row empty, not just the new ones.
        list.SetRowCount(rows);
        QCOMPARE(list.RowCount(), qMax(rows, 0));
        for (int r = 0; r < list.RowCount(); ++r) {
            // Row numbers are read through DisplayText and must run from 1 to the new count.
            QCOMPARE(list.DisplayText(r, No), QString::number(r + 1));
            for (int c = 1; c < SheetColumns; ++c)
                QCOMPARE(list.Cell(r, c), QString());
        }
    }

    // The list and the grid share one row menu layout of ten actions, three of them separators.
    void rowMenuEntries()
    {
        TTreeList list;
        TGridView grid;
        const QStringList expected = {u"粘贴数据"_s, u""_s,         u"插入一行"_s, u"上移一行"_s, u"下移一行"_s,
                                      u""_s,         u"删除该行"_s, u"删除全部"_s, u""_s,         u"导出Excel"_s};
        for (const QMenu* menu : {list.RowMenu, grid.RowMenu}) {
            QStringList shown;
            for (const QAction* action : menu->actions()) {
                // Separators are exactly the actions without text. Each entry's object name equals
                // its text, so an entry can be found by either.
                QCOMPARE(action->isSeparator(), action->text().isEmpty());
                QCOMPARE(action->objectName(), action->text());
                shown.append(action->text());
            }
            QCOMPARE(shown, expected);
        }
    }

    // The clipboard's lines and cells land from the focused cell on, in the
    // visible columns only; what does not fit is dropped.
    void paste_data()
    {
        // row and column give the focused cell, and clipboard is the text put on the clipboard
        // before pasting.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("changed"); // "row,column,text"
        // From Name (2), the hidden remark (3) is skipped, so the second cell lands in Length (4)
        // and the third in Width (5), on two rows.
        QTest::newRow("spreadsheet rows into the name column")
            << 2 << int(Name) << u"Float Glass 5\t2440\t1830\r\nClear Glass 8\t3300\t2140\r\n"_s
            << QStringList{u"2,2,Float Glass 5"_s, u"2,4,2440"_s, u"2,5,1830"_s,
                           u"3,2,Clear Glass 8"_s, u"3,4,3300"_s, u"3,5,2140"_s};
        // Pasting from the number column starts at Name, because Prio (1) is hidden. The second
        // cell again skips the remark.
        QTest::newRow("from the number column into the first visible data column")
            << 0 << int(No) << u"A\t1"_s << QStringList{u"0,2,A"_s, u"0,4,1"_s};
        // The list has 10 rows, so from row 7 only three of the ten lines fit: rows 7, 8 and 9.
        // RowsPasted then reports (7, 3).
        QTest::newRow("ten lines into the last three rows")
            << 7 << int(Length) << u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n"_s
            << QStringList{u"7,4,1"_s, u"8,4,2"_s, u"9,4,3"_s};
        // Price (6) and Count (7) take the first two cells. The only column after them is the
        // hidden stock id, so "8" and "9" are dropped.
        QTest::newRow("surplus cells past the last column")
            << 1 << int(Price) << u"9.5\t7\t8\t9"_s << QStringList{u"1,6,9.5"_s, u"1,7,7"_s};
        // The empty middle cell skips the remark and empties Length instead of leaving its old
        // text.
        QTest::newRow("empty cells empty the cell")
            << 4 << int(Name) << u"B\t\t600"_s << QStringList{u"4,2,B"_s, u"4,4,"_s, u"4,5,600"_s};
        QTest::newRow("line feeds end lines")
            << 5 << int(Name) << u"a\nb\tc\n"_s << QStringList{u"5,2,a"_s, u"6,2,b"_s, u"6,4,c"_s};
    }
    // Each case runs twice, once through the menu entry and once through Ctrl+V, against a freshly
    // filled, shown list of 10 rows.
    void paste()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, changed);
        // A pasted row is emptied from the focused column on, hidden columns
        // included, before its cells land.
        QHash<QPair<int, int>, QString> expected;
        QSet<int> pastedRows;
        // The text is everything after the second comma, so a pasted value could itself hold
        // commas.
        for (const QString& change : changed) {
            const QStringList parts = change.split(u',');
            expected.insert({parts[0].toInt(), parts[1].toInt()}, parts.mid(2).join(u','));
            pastedRows.insert(parts[0].toInt());
        }
        // From the number column the emptying starts at column 1, the hidden priority, since
        // hidden columns are emptied too.
        const int firstReplaced = column == No ? 1 : column;

        // The menu ends with column 0 focused; Ctrl+V keeps the focused cell.
        for (const bool byKey : {false, true}) {
            const auto list = ShownList(SheetColumnDefs(), 10);
            QVERIFY(list);
            FillAll(*list, SheetColumns);
            // Pasting must not fire CellEdited at all. It fires one RowsPasted with the first row
            // and the number of rows pasted.
            QSignalSpy edited(list.get(), &TTreeList::CellEdited);
            QSignalSpy pasted(list.get(), &TTreeList::RowsPasted);
            ClickCell(*list, row, column);
            // Set after the click, so the clipboard holds this text when the paste runs.
            QApplication::clipboard()->setText(clipboard);
            if (byKey) {
                QTest::keySequence(list.get(), QKeySequence::Paste);
            } else {
                QAction* paste = Entry(list->RowMenu, u"粘贴数据"_s);
                QVERIFY(paste);
                paste->trigger();
            }

            for (int r = 0; r < list->RowCount(); ++r) {
                QCOMPARE(list->Cell(r, No), QString::number(r + 1));
                for (int c = 1; c < SheetColumns; ++c) {
                    // A cell the paste did not write is empty on a pasted row from firstReplaced
                    // on. Everywhere else it keeps its Original text.
                    const QString kept = pastedRows.contains(r) && c >= firstReplaced ? QString() : Original(r, c);
                    QCOMPARE(list->Cell(r, c), expected.value({r, c}, kept));
                }
            }
            QCOMPARE(list->currentIndex().row(), row);
            QCOMPARE(list->currentIndex().column(), byKey ? column : int(No));
            QVERIFY(!list->IsEditing());
            QCOMPARE(edited.size(), 0);
            // For the two-line spreadsheet case this is one signal, (2, 2).
            QCOMPARE(pasted, (QList<QVariantList>{{row, int(pastedRows.size())}}));
        }
    }

    // A pasted line replaces its row from the focused column on: neither the
    // hidden remark nor the grain tick of the row it replaced stay behind.
    void pasteReplacesRow_data()
    {
        // column is where the paste starts, on row 1 of three rows.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("widthFirst"); // the width column moved before the length
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("row"); // name|remark|length|width|quantity|grain afterwards
        // The remark and the grain of the replaced row are both emptied, because the line ends
        // before reaching them.
        QTest::newRow("from the name") << int(PartName) << false << u"Door\t800\t600\t2"_s << u"Door||800|600|2|"_s;
        // From Width (4): name, remark and length keep their old texts, width and quantity take
        // the two cells, and the grain is emptied.
        QTest::newRow("from the width, the cells left of it kept")
            << int(PartWidth) << false << u"600\t5"_s << u"old|remark|1|600|5|"_s;
        // From column 0 the first cell lands in the name and the second skips the hidden remark
        // into the length.
        QTest::newRow("from the number column") << 0 << false << u"Door\t800"_s << u"Door||800|||"_s;
        // A fifth cell reaches the tick column and stores "0" there.
        QTest::newRow("grain pasted too")
            << int(PartName) << false << u"Door\t800\t600\t2\t0"_s << u"Door||800|600|2|0"_s;
        // With width shown before length, the second cell (600) goes to the width and the third
        // (800) to the length: the cells follow the visual order, not the logical one.
        QTest::newRow("in the order shown") << int(PartName) << true << u"Door\t600\t800"_s << u"Door||800|600||"_s;
    }
    // Every cell of all three rows starts as old/remark/1/2/3/0. Only row 1, where the paste
    // starts, may change.
    void pasteReplacesRow()
    {
        QFETCH(int, column);
        QFETCH(bool, widthFirst);
        QFETCH(QString, clipboard);
        QFETCH(QString, row);
        const auto list = ShownList(PartColumnDefs(), 3);
        QVERIFY(list);
        // Moving the width section to the length's visual position puts the width column before
        // the length column on screen.
        if (widthFirst)
            list->header()->moveSection(list->header()->visualIndex(PartWidth),
                                        list->header()->visualIndex(PartLength));
        const QStringList old = {u"old"_s, u"remark"_s, u"1"_s, u"2"_s, u"3"_s, u"0"_s};
        for (int r = 0; r < 3; ++r)
            for (int c = 1; c <= PartGrain; ++c)
                list->SetCell(r, c, old[c - 1]);
        ClickCell(*list, 1, column);
        QApplication::clipboard()->setText(clipboard);
        Entry(list->RowMenu, u"粘贴数据"_s)->trigger();
        for (int r = 0; r < 3; ++r) {
            QStringList cells;
            for (int c = 1; c <= PartGrain; ++c)
                cells.append(list->Cell(r, c));
            QCOMPARE(cells.join(u'|'), r == 1 ? row : old.join(u'|'));
        }
    }

    // Delete empties the selected cells the user may edit, never the row
    // numbers, and announces each row it changed once.
    void deleteKey_data()
    {
        // clicks uses the ClickCells syntax.
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QStringList>("emptied"); // "row,column"
        QTest::addColumn<QStringList>("edited");  // "row,column" of each CellEdited
        QTest::newRow("one cell") << u"1,3"_s << QStringList{u"1,3"_s} << QStringList{u"1,3"_s};
        // The selection runs from column 0 to the tick. The hidden remark (2) and the row numbers
        // stay, and each row reports its first emptied column, 1.
        QTest::newRow("from the row numbers to the tick")
            << u"0,0 +1,6"_s << QStringList{u"0,1"_s, u"0,3"_s, u"0,4"_s, u"0,5"_s, u"0,6"_s,
                                            u"1,1"_s, u"1,3"_s, u"1,4"_s, u"1,5"_s, u"1,6"_s}
            << QStringList{u"0,1"_s, u"1,1"_s};
        // Selected from bottom right to top left. The signals still come in row order, each
        // carrying the leftmost emptied column, 3.
        QTest::newRow("selected leftwards")
            << u"2,5 +1,3"_s << QStringList{u"1,3"_s, u"1,4"_s, u"1,5"_s, u"2,3"_s, u"2,4"_s, u"2,5"_s}
            << QStringList{u"1,3"_s, u"2,3"_s};
        QTest::newRow("cells apart") << u"0,4 ^2,1"_s << QStringList{u"0,4"_s, u"2,1"_s}
                                     << QStringList{u"0,4"_s, u"2,1"_s};
        // Row 3's length is emptied before the keys, so deleting it changes nothing and no signal
        // fires.
        QTest::newRow("an empty cell") << u"3,3"_s << QStringList{} << QStringList{};
        QTest::newRow("the row number") << u"2,0"_s << QStringList{} << QStringList{};
    }
    // Four shown part rows, the tick column filled with text like the others.
    void deleteKey()
    {
        QFETCH(QString, clicks);
        QFETCH(QStringList, emptied);
        QFETCH(QStringList, edited);
        const auto list = ShownList(PartColumnDefs(), 4);
        QVERIFY(list);
        FillAll(*list, PartGrain + 1);
        list->SetCell(3, PartLength, QString());
        ClickCells(*list, clicks);
        // The current index is kept so that the test can show that Delete neither moves it nor
        // opens an editor.
        const QModelIndex current = list->currentIndex();
        QSignalSpy spy(list.get(), &TTreeList::CellEdited);
        QTest::keyClick(list.get(), Qt::Key_Delete);

        QVERIFY(!list->IsEditing());
        QCOMPARE(list->currentIndex(), current);
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(list->Cell(r, No), QString::number(r + 1));
            for (int c = 1; c <= PartGrain; ++c) {
                // Row 3's length was emptied before the key, so it is expected empty in every
                // case.
                const bool empty = emptied.contains(u"%1,%2"_s.arg(r).arg(c)) || (r == 3 && c == PartLength);
                QCOMPARE(list->Cell(r, c), empty ? QString() : Original(r, c));
            }
        }
        QStringList heard;
        for (const QVariantList& args : spy)
            heard.append(u"%1,%2"_s.arg(args[0].toInt()).arg(args[1].toInt()));
        QCOMPARE(heard, edited);
    }

    // Ctrl+C puts the selected rectangle on the clipboard; pasted elsewhere
    // with Ctrl+V and copied from there, the same text comes back.
    void copyAndPaste_data()
    {
        // copied is the clipboard text Ctrl+C must produce, and target is a selection of the same
        // shape, or empty to skip the paste.
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<bool>("widthFirst");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("target"); // the clicks selecting where it is pasted
        // Cells are separated by tabs and lines by a line feed, with no break after the last line.
        // The hidden remark (2) is left out.
        QTest::newRow("two rows, name to tick")
            << u"0,1 +1,6"_s << false << u"r0c1\tr0c3\tr0c4\tr0c5\tr0c6\nr1c1\tr1c3\tr1c4\tr1c5\tr1c6"_s
            << u"3,1 +4,6"_s;
        // With the width moved before the length, the copied cells follow the visual order: width,
        // then length.
        QTest::newRow("in the order shown") << u"0,4 +1,3"_s << true << u"r0c4\tr0c3\nr1c4\tr1c3"_s << u"4,4 +5,3"_s;
        QTest::newRow("one cell") << u"2,5"_s << false << u"r2c5"_s << u"5,5"_s;
        // The two Ctrl-clicked cells, (0,5) and (1,3), are copied as their bounding rectangle:
        // rows 0 to 1, columns 3 to 5.
        QTest::newRow("cells apart: their rectangle")
            << u"0,5 ^1,3"_s << false << u"r0c3\tr0c4\tr0c5\nr1c3\tr1c4\tr1c5"_s << u"2,3 +3,5"_s;
        // The number column copies its shown number "2". target is empty, so nothing is pasted.
        QTest::newRow("with the row numbers") << u"1,0 +1,1"_s << false << u"2\tr1c1"_s << QString();
    }
    void copyAndPaste()
    {
        QFETCH(QString, clicks);
        QFETCH(bool, widthFirst);
        QFETCH(QString, copied);
        QFETCH(QString, target);
        const auto list = ShownList(PartColumnDefs(), 6);
        QVERIFY(list);
        if (widthFirst)
            list->header()->moveSection(list->header()->visualIndex(PartWidth),
                                        list->header()->visualIndex(PartLength));
        FillAll(*list, PartGrain + 1);
        ClickCells(*list, clicks);
        // Cleared first, so that text left from an earlier test cannot pass the comparison.
        QApplication::clipboard()->clear();
        QTest::keySequence(list.get(), QKeySequence::Copy);
        QVERIFY(!list->IsEditing());
        QCOMPARE(QApplication::clipboard()->text(), copied);
        if (target.isEmpty())
            return;

        // Only the first click of target is made before pasting, so the paste starts at its
        // top-left cell. The full target selection is clicked afterwards to copy the pasted block
        // back.
        ClickCells(*list, target.section(u' ', 0, 0));
        QTest::keySequence(list.get(), QKeySequence::Paste);
        ClickCells(*list, target);
        QApplication::clipboard()->clear();
        QTest::keySequence(list.get(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), copied);
        QVERIFY(!list->IsEditing());
    }

    // The list is never shown and nothing is clicked, so there is no current cell. Pasting then
    // writes no cell at all.
    void pasteWithoutSelection()
    {
        TTreeList list;
        list.SetColumns(SheetColumnDefs());
        list.SetRowCount(3);
        QApplication::clipboard()->setText(u"x\ty"_s);
        list.PasteData();
        for (int r = 0; r < 3; ++r)
            for (int c = 1; c < SheetColumns; ++c)
                QCOMPARE(list.Cell(r, c), QString());
    }

    // A clipboard text far larger than the list pastes at once: only what fits
    // is split out, every cell cut to 255 characters.
    void pasteHugeText_data()
    {
        // unit is repeated a whole number of times up to 50 million characters, and rows is how
        // many rows from the top must be filled.
        QTest::addColumn<QString>("unit"); // repeated to 50 million characters
        QTest::addColumn<int>("rows");     // the rows filled from the top
        QTest::addColumn<QStringList>("cells");
        const QString y255 = QString(255, u'y');
        // Each 18-character line fills one row, so all 500 rows take the same cells. The remark,
        // quantity and grain stay empty.
        QTest::newRow("many lines") << u"Float 5\t2440\t1830\n"_s << 500
                                    << QStringList{u"Float 5"_s, u""_s, u"2440"_s, u"1830"_s, u""_s, u""_s};
        // Without any line break this is a single line. Each cell is cut to 255, the remark is
        // skipped, and the cells past the grain column are dropped.
        QTest::newRow("one line of long cells")
            << QString(300, u'y') + u"\t"_s << 1 << QStringList{y255, u""_s, y255, y255, y255, y255};
        // A single 50-million-character cell becomes 255 z's in the name, and nothing else is
        // filled.
        QTest::newRow("one cell") << u"z"_s << 1 << QStringList{QString(255, u'z'), u""_s, u""_s, u""_s, u""_s, u""_s};
    }
    void pasteHugeText()
    {
        QFETCH(QString, unit);
        QFETCH(int, rows);
        QFETCH(QStringList, cells);
        const auto list = ShownList(PartColumnDefs(), 500);
        QVERIFY(list);
        ClickCell(*list, 0, PartName);
        // For the first case this is 50,000,000 / 18 = 2,777,777 copies of the line.
        QApplication::clipboard()->setText(unit.repeated(50'000'000 / unit.size()));
        QElapsedTimer timer;
        timer.start();
        Entry(list->RowMenu, u"粘贴数据"_s)->trigger();
        // A paste taking 5000 ms or more fails, and the failure message gives the time it took.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(u"%1 ms"_s.arg(timer.elapsed())));
        // Cleared so that the huge text does not stay on the clipboard for the tests that follow.
        QApplication::clipboard()->clear();
        for (int r = 0; r < list->RowCount(); ++r) {
            QStringList row;
            for (int c = 1; c <= PartGrain; ++c)
                row.append(list->Cell(r, c));
            // QStringList(cells.size()) stands for a row of six empty cells.
            QCOMPARE(row, r < rows ? cells : QStringList(cells.size()));
        }
    }

    // Row commands on five filled rows; the hidden id column moves with its row.
    void rowCommands_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("click");
        // shiftClick extends the selection from click with a Shift click in the width column.
        QTest::addColumn<int>("shiftClick"); // -1: a single row selected
        QTest::addColumn<QString>("rows");   // the original row each row holds afterwards
        QTest::newRow("delete the first") << u"删除该行"_s << 0 << -1 << u"2 3 4 5 -"_s;
        QTest::newRow("delete the last") << u"删除该行"_s << 4 << -1 << u"1 2 3 4 -"_s;
        // With rows 1 to 3 selected, only row 1, the current one, is deleted. The rows below move
        // up and an empty row fills the end.
        QTest::newRow("delete the first of a selection") << u"删除该行"_s << 1 << 3 << u"1 3 4 5 -"_s;
        QTest::newRow("move the first of a selection") << u"下移一行"_s << 0 << 2 << u"2 1 3 4 5"_s;
        // The row count stays 5: an inserted empty row pushes the last row out.
        QTest::newRow("insert into a full list") << u"插入一行"_s << 1 << -1 << u"1 - 2 3 4"_s;
        QTest::newRow("insert at the last row") << u"插入一行"_s << 4 << -1 << u"1 2 3 4 -"_s;
        // Moving up from the first row, or down from the last, changes nothing.
        QTest::newRow("up from the first") << u"上移一行"_s << 0 << -1 << u"1 2 3 4 5"_s;
        QTest::newRow("up") << u"上移一行"_s << 2 << -1 << u"1 3 2 4 5"_s;
        QTest::newRow("down from the last") << u"下移一行"_s << 4 << -1 << u"1 2 3 4 5"_s;
        QTest::newRow("down") << u"下移一行"_s << 1 << -1 << u"1 3 2 4 5"_s;
        // Clearing empties every row but keeps the row count.
        QTest::newRow("clear") << u"删除全部"_s << 2 << -1 << u"- - - - -"_s;
    }
    // The selection and the current row are recorded before the command, to show that the command
    // leaves both as they were.
    void rowCommands()
    {
        QFETCH(QString, entry);
        QFETCH(int, click);
        QFETCH(int, shiftClick);
        QFETCH(QString, rows);
        const auto list = ShownList(SheetColumnDefs(), 5);
        QVERIFY(list);
        FillAll(*list, SheetColumns);
        ClickCell(*list, click, Name);
        if (shiftClick >= 0)
            ClickCell(*list, shiftClick, Width, Qt::ShiftModifier);
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        const int current = list->currentIndex().row();
        QAction* action = Entry(list->RowMenu, entry);
        QVERIFY(action);
        action->trigger();

        // The comparison covers every column up to the hidden stock id, so that id must move with
        // its row.
        CompareRows(*list, SheetColumns, RowsFromText(rows));
        for (int r = 0; r < 5; ++r)
            QCOMPARE(list->Cell(r, No), QString::number(r + 1));
        QCOMPARE(list->selectionModel()->selectedIndexes(), selected);
        QCOMPARE(list->currentIndex().row(), current);
        // After any row command the current column is the number column.
        QCOMPARE(list->currentIndex().column(), int(No));
    }

    // The list is never shown and no cell is current, so none of these commands changes any row.
    void commandsWithoutSelection()
    {
        TTreeList list;
        list.SetColumns(SheetColumnDefs());
        list.SetRowCount(4);
        FillAll(list, SheetColumns);
        for (const QString& entry : {u"插入一行"_s, u"上移一行"_s, u"下移一行"_s, u"删除该行"_s}) {
            Entry(list.RowMenu, entry)->trigger();
            CompareRows(list, SheetColumns, RowsFromText(u"1 2 3 4"_s));
        }
    }

    // Typing into a cell and leaving it with a key: the text is stored, the
    // owner hears of it, and the next editable visible cell becomes current.
    void typing_data()
    {
        // typed replaces the cell's "old" text, key ends the editor, stored tells whether the text
        // is kept, and nextRow and nextColumn give the expected current cell.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("nextRow");
        QTest::addColumn<int>("nextColumn");
        // From Name (2) the next cell skips the hidden remark and lands on Length (4).
        QTest::newRow("enter over the hidden remark")
            << 0 << int(Name) << u"Float"_s << int(Qt::Key_Return) << true << 0 << int(Length);
        QTest::newRow("tab") << 1 << int(Length) << u"2440"_s << int(Qt::Key_Tab) << true << 1 << int(Width);
        // From Count (7) only hidden or read-only columns follow, so keypad Enter moves to the
        // next row's Name.
        QTest::newRow("enter at the last column")
            << 1 << int(Count) << u"3"_s << int(Qt::Key_Enter) << true << 2 << int(Name);
        // Escape drops the typed text and leaves the current cell where it was.
        QTest::newRow("escape") << 2 << int(Width) << u"99"_s << int(Qt::Key_Escape) << false << 2 << int(Width);
    }
    void typing()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(bool, stored);
        QFETCH(int, nextRow);
        QFETCH(int, nextColumn);
        const auto list = ShownList(SheetColumnDefs(), 5);
        QVERIFY(list);
        // The cell holds "old" beforehand. A stored result of exactly typed shows that the first
        // key replaced the old text instead of adding to it.
        list->SetCell(row, column, u"old"_s);
        QSignalSpy edited(list.get(), &TTreeList::CellEdited);
        ClickCell(*list, row, column);
        Type(list.get(), typed);
        QVERIFY(list->IsEditing());
        PressKey(Qt::Key(key));

        QVERIFY(!list->IsEditing());
        QCOMPARE(list->Cell(row, column), stored ? typed : u"old"_s);
        QCOMPARE(edited.size(), stored ? 1 : 0);
        if (stored)
            QCOMPARE(edited.first(), (QVariantList{row, column}));
        QCOMPARE(list->currentIndex(), list->model()->index(nextRow, nextColumn));
        // The next cell is current but not yet being edited: typing starts it.
        Type(list.get(), u"7"_s);
        PressKey(Qt::Key_Escape);
    }

    // Rows filled as a user does: each text ended by Return (or Tab), which
    // also passes the tick column at the end of the row.
    void enterThroughRows_data()
    {
        // keys are sent in one go through Keys, starting on row 0's name.
        QTest::addColumn<QString>("keys");
        // Return passes the tick column at the end of a row; Tab stops on it.
        QTest::newRow("return") << u"a\n800\n600\n2\nb\n900\n700\n3\nc\n"_s;
        // The empty cell between the two tabs is the tick column: the first Tab stops on it and
        // the second moves on to the next row.
        QTest::newRow("tab") << u"a\t800\t600\t2\t\tb\t900\t700\t3\t\tc\t"_s;
    }
    void enterThroughRows()
    {
        QFETCH(QString, keys);
        const auto list = ShownList(PartColumnDefs(), 4);
        QVERIFY(list);
        ClickCell(*list, 0, PartName);
        Keys(keys);
        const QList<QStringList> expected = {
            {u"a"_s, u""_s, u"800"_s, u"600"_s, u"2"_s, u""_s},
            {u"b"_s, u""_s, u"900"_s, u"700"_s, u"3"_s, u""_s},
            {u"c"_s, u""_s, u""_s, u""_s, u""_s, u""_s},
            {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
        };
        for (int r = 0; r < expected.size(); ++r) {
            QStringList row;
            for (int c = 1; c <= PartGrain; ++c)
                row.append(list->Cell(r, c));
            QCOMPARE(row, expected[r]);
        }
        // Both key strings end with the length of row 2 current, with no editor open.
        QCOMPARE(list->currentIndex(), list->model()->index(2, int(PartLength)));
        QVERIFY(!list->IsEditing());
    }

    // Spreadsheet rows pasted while a cell is being typed go to the cells;
    // a single value goes into the text being typed.
    void pasteIntoAnOpenEditor()
    {
        // Four shown part rows, nothing filled beforehand.
        const auto list = ShownList(PartColumnDefs(), 4);
        QVERIFY(list);
        ClickCell(*list, 1, PartName);
        // The "x" opens an editor on row 1's name. The multi-line paste below must close it and
        // write the cells instead of the typed text.
        Keys(u"x"_s);
        QVERIFY(list->IsEditing());
        QApplication::clipboard()->setText(u"门\t800\t600\n窗\t500\t400\n"_s);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
        QVERIFY(!list->IsEditing());
        QCOMPARE(list->Cell(1, PartName), u"门"_s);
        // Width receives 600 because the hidden remark is skipped and 800 goes to the length.
        QCOMPARE(list->Cell(1, PartWidth), u"600"_s);
        QCOMPARE(list->Cell(2, PartName), u"窗"_s);

        ClickCell(*list, 0, PartName);
        // A single value pasted into an open editor is inserted after "y". Return then stores
        // "y镜", and the rows below keep the earlier paste.
        Keys(u"y"_s);
        QApplication::clipboard()->setText(u"镜"_s);
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
        Keys(u"\n"_s);
        QCOMPARE(list->Cell(0, PartName), u"y镜"_s);
        QCOMPARE(list->Cell(1, PartName), u"门"_s);
    }

    // Any list exports as the editable ones do: the columns shown, in the
    // order shown.
    void plainListsExportTheirShownColumns()
    {
        // ListExportText works on a plain QTreeWidget as well. It expects a header line, an empty
        // line, then one CR LF-ended line per item.
        QTreeWidget tree;
        tree.setHeaderLabels({u"原料名称"_s, u"长"_s, u"宽"_s, u"DbID"_s});
        tree.addTopLevelItem(new QTreeWidgetItem(QStringList{u"白玻"_s, u"600"_s, u"400"_s, u"17"_s}));
        tree.addTopLevelItem(new QTreeWidgetItem(QStringList{u"超白"_s, u"1200"_s, u"300"_s, u"-1"_s}));
        // The hidden id column is left out of the export.
        tree.setColumnHidden(3, true);
        // The width header moves to visual position 1, so 宽 comes before 长 in every exported line.
        tree.header()->moveSection(2, 1);
        QCOMPARE(ListExportText(tree), u"原料名称\t宽\t长\r\n\r\n白玻\t400\t600\r\n超白\t300\t1200\r\n"_s);
    }

    // Without an editor the keys move between the visible cells.
    void keysWithoutEditor()
    {
        // Three shown sheet rows, starting on the width of row 0.
        const auto list = ShownList(SheetColumnDefs(), 3);
        QVERIFY(list);
        ClickCell(*list, 0, Width);
        // The steps show that Return and Tab move right, Left from Length skips the hidden remark,
        // Left reaches the read-only number column, and Right from it skips the hidden priority.
        const QList<QPair<Qt::Key, int>> steps = {
            {Qt::Key_Return, Price}, {Qt::Key_Left, Width}, {Qt::Key_Left, Length},
            {Qt::Key_Left, Name},    {Qt::Key_Left, No},    {Qt::Key_Right, Name},
            {Qt::Key_Right, Length}, {Qt::Key_Tab, Width},  {Qt::Key_Backtab, Length},
        };
        for (const auto& [key, column] : steps) {
            QTest::keyClick(list.get(), key);
            QCOMPARE(list->currentIndex(), list->model()->index(0, column));
            QVERIFY(!list->IsEditing());
        }
        // Down keeps the column and moves to the next row.
        QTest::keyClick(list.get(), Qt::Key_Down);
        QCOMPARE(list->currentIndex(), list->model()->index(1, int(Length)));
    }

    void commitEditing()
    {
        // Three shown sheet rows, each cell starting empty.
        const auto list = ShownList(SheetColumnDefs(), 3);
        QVERIFY(list);
        QSignalSpy edited(list.get(), &TTreeList::CellEdited);
        ClickCell(*list, 1, Length);
        Type(list.get(), u"1200"_s);
        // Until the commit, the typed text lives only in the editor, and the cell still reads
        // empty.
        QCOMPARE(list->Cell(1, Length), QString());
        list->CommitEditing();
        QCOMPARE(list->Cell(1, Length), u"1200"_s);
        QVERIFY(!list->IsEditing());
        QCOMPARE(edited.size(), 1);
        // A second commit with no editor open must not fire CellEdited again.
        list->CommitEditing();
        QCOMPARE(edited.size(), 1);

        // A row command takes the text still being typed along.
        ClickCell(*list, 0, Name);
        Type(list.get(), u"Float"_s);
        // The row command first stores the "Float" still being typed in row 0. Moving that row
        // down then swaps it with row 1, whose length 1200 ends up in row 0.
        Entry(list->RowMenu, u"下移一行"_s)->trigger();
        QVERIFY(!list->IsEditing());
        QCOMPARE(list->Cell(0, Name), QString());
        QCOMPARE(list->Cell(1, Name), u"Float"_s);
        QCOMPARE(list->Cell(1, Length), QString());
        QCOMPARE(list->Cell(0, Length), u"1200"_s);
        QCOMPARE(edited.size(), 2);
    }

    // The owner fills a cell of the row before the editor opens, and the
    // editor shows what it filled.
    void editingStarted_data()
    {
        // column is the cell worked on in row 2, how is the way the editor is asked for, and opens
        // tells whether it should open.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        QTest::newRow("F2 on the quantity") << int(Count) << u"F2"_s << true;
        QTest::newRow("double click on the name") << int(Name) << u"double click"_s << true;
        QTest::newRow("typing on the length") << int(Length) << u"typing"_s << true;
        // F2 on the read-only number column neither fires EditingStarted nor opens an editor.
        QTest::newRow("F2 on the row number") << int(No) << u"F2"_s << false;
    }
    void editingStarted()
    {
        QFETCH(int, column);
        QFETCH(QString, how);
        QFETCH(bool, opens);
        const auto list = ShownList(SheetColumnDefs(), 4);
        QVERIFY(list);
        const int row = 2;
        list->SetCell(row, Length, u"2440"_s);
        QList<QPair<int, int>> started;
        bool editorAlreadyOpen = false;
        // The handler records each signal, notes whether an editor was already open at that
        // moment, and fills an empty quantity. For the quantity case the editor then has to show
        // the filled "999999".
        connect(list.get(), &TTreeList::EditingStarted, list.get(), [&](int r, int c) {
            started.append({r, c});
            editorAlreadyOpen = list->IsEditing();
            if (list->Cell(r, Count).isEmpty())
                list->SetCell(r, Count, u"999999"_s);
        });
        ClickCell(*list, row, column);
        const QPoint centre = list->visualRect(list->model()->index(row, column)).center();
        if (how == u"F2"_s)
            QTest::keyClick(list.get(), Qt::Key_F2);
        else if (how == u"double click"_s)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        else
            QTest::keyClick(list.get(), Qt::Key_5);

        if (!opens) {
            QVERIFY(started.isEmpty());
            QVERIFY(!list->IsEditing());
            return;
        }
        QCOMPARE(started, (QList<QPair<int, int>>{{row, column}}));
        QVERIFY(!editorAlreadyOpen);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        if (column == Count)
            QCOMPARE(editor->text(), u"999999"_s);
        // Return stores the editor's text. The quantity filled by the handler must survive this in
        // every case that opens an editor.
        PressKey(Qt::Key_Return);
        QCOMPARE(list->Cell(row, Count), u"999999"_s);
        QCOMPARE(list->Cell(row, Length), how == u"typing"_s ? u"5"_s : u"2440"_s);
    }

    void choiceColumn()
    {
        // Three shown sheet rows, with the normally hidden priority column shown first.
        const auto list = ShownList(SheetColumnDefs(), 3);
        QVERIFY(list);
        list->SetColumnVisible(Prio, true);
        QVERIFY(list->IsColumnVisible(Prio));
        list->SetCell(0, Prio, u"普通"_s);
        QSignalSpy edited(list.get(), &TTreeList::CellEdited);
        ClickCell(*list, 0, Prio);
        QTest::keyClick(list.get(), Qt::Key_F2);
        // F2 on a choice column opens a combo box that cannot be typed into, preset to the stored
        // text.
        auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
        QVERIFY(combo);
        QVERIFY(!combo->isEditable());
        QCOMPARE(combo->currentText(), u"普通"_s);
        // Down selects the second choice. Return stores it, fires one CellEdited and moves to the
        // next editable visible column, Name.
        QTest::keyClick(combo, Qt::Key_Down);
        PressKey(Qt::Key_Return);
        QCOMPARE(list->Cell(0, Prio), u"优先"_s);
        QCOMPARE(edited.size(), 1);
        QCOMPARE(list->currentIndex(), list->model()->index(0, int(Name)));
    }

    void tickColumn()
    {
        const auto list = ShownList(PartColumnDefs(), 3);
        QVERIFY(list);
        QSignalSpy edited(list.get(), &TTreeList::CellEdited);
        // A click on the box toggles it: empty to "0", "0" to "1", and "1" back to "0". The shown
        // text equals the stored one, and each toggle fires one CellEdited.
        const QStringList afterEachClick = {u"0"_s, u"1"_s, u"0"_s};
        for (const QString& expected : afterEachClick) {
            ClickCell(*list, 1, PartGrain);
            QCOMPARE(list->Cell(1, PartGrain), expected);
            QCOMPARE(list->DisplayText(1, PartGrain), expected);
        }
        QCOMPARE(edited.size(), 3);
        QCOMPARE(edited.last(), (QVariantList{1, int(PartGrain)}));
        QVERIFY(!list->IsEditing());

        // A click beside the box only selects; the space bar toggles then.
        const QRect cell = list->visualRect(list->model()->index(2, PartGrain));
        // The click falls 2 pixels in from the cell's left edge, at half its height, off the box.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(2, cell.height() / 2));
        QCOMPARE(list->Cell(2, PartGrain), QString());
        QCOMPARE(list->currentIndex(), list->model()->index(2, PartGrain));
        // Space toggles the current tick cell from empty to "0", firing a fourth CellEdited.
        QTest::keyClick(list.get(), Qt::Key_Space);
        QCOMPARE(list->Cell(2, PartGrain), u"0"_s);
        QCOMPARE(edited.size(), 4);
        // A letter key opens no editor on a tick cell and leaves its value alone.
        QTest::keyClick(list.get(), Qt::Key_A);
        QVERIFY(!list->IsEditing());
        QCOMPARE(list->Cell(2, PartGrain), u"0"_s);
    }

    void currencyDisplay_data()
    {
        // stored is the text typed into the price, and shown is what DisplayText gives for it.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Currency cells show two decimals followed by "/㎡".
        QTest::newRow("decimals added") << u"35.5"_s << u"35.50/㎡"_s;
        QTest::newRow("whole number") << u"12"_s << u"12.00/㎡"_s;
        // 0.125 rounds up to 0.13, and -2.5 keeps its sign.
        QTest::newRow("rounded half away from zero") << u"0.125"_s << u"0.13/㎡"_s;
        QTest::newRow("negative") << u"-2.5"_s << u"-2.50/㎡"_s;
        // The blanks stay in the stored text but not in the shown one.
        QTest::newRow("blanks around") << u" 8 "_s << u"8.00/㎡"_s;
        QTest::newRow("empty") << u""_s << u""_s;
        // Text that is not a number is shown as it is stored, and an empty cell shows nothing.
        QTest::newRow("not a number") << u"12a"_s << u"12a"_s;
    }
    void currencyDisplay()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        const auto list = ShownList(SheetColumnDefs(), 2);
        QVERIFY(list);
        ClickCell(*list, 0, Price);
        // Type needs a first key to open the editor, so the empty case types "x" and erases it
        // with Backspace before Return.
        Type(list.get(), stored.isEmpty() ? u"x"_s : stored);
        if (stored.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        PressKey(Qt::Key_Return);
        QCOMPARE(list->Cell(0, Price), stored);
        QCOMPARE(list->DisplayText(0, Price), shown);
        // The same text in the non-currency length column is shown unformatted.
        QCOMPARE(list->DisplayText(0, Length), QString());
        list->SetCell(0, Length, stored);
        QCOMPARE(list->DisplayText(0, Length), stored);
    }

    // The export holds the visible columns in the order shown.
    void exportText_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        // Row 0 shows the formatted price, while the hidden priority, remark and id are left out.
        // Row 1 is exported as empty cells after its number.
        const QString rows = u"1\t白玻\t2440\t1830\t35.50/㎡\t999999\r\n2\t\t\t\t\t\r\n"_s;
        // The export starts with the shown captions, then an empty line, with CR LF after every
        // line.
        QTest::newRow("as defined") << u""_s << u"序号\t名称\t长\t宽\t单价\t可用量\r\n\r\n"_s + rows;
        QTest::newRow("remark shown") << u"show remark"_s
                                      << u"序号\t名称\t备注\t长\t宽\t单价\t可用量\r\n\r\n"
                                         u"1\t白玻\t5mm\t2440\t1830\t35.50/㎡\t999999\r\n2\t\t\t\t\t\t\r\n"_s;
        QTest::newRow("width moved before length")
            << u"move width"_s
            << u"序号\t名称\t宽\t长\t单价\t可用量\r\n\r\n1\t白玻\t1830\t2440\t35.50/㎡\t999999\r\n2\t\t\t\t\t\r\n"_s;
        // SetColumnCaption changes the header text in the export.
        QTest::newRow("renamed") << u"rename"_s << u"序号\t玻璃\t长\t宽\t单价\t可用量\r\n\r\n"_s + rows;
    }
    void exportText()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        // The list is never shown. Row 0 takes one value per column from 1 to 8, in enum order.
        TTreeList list;
        list.SetColumns(SheetColumnDefs());
        list.SetRowCount(2);
        const QStringList row = {u"优先"_s, u"白玻"_s, u"5mm"_s, u"2440"_s, u"1830"_s, u"35.5"_s, u"999999"_s, u"17"_s};
        for (int c = 1; c < SheetColumns; ++c)
            list.SetCell(0, c, row[c - 1]);
        if (change == u"show remark"_s)
            list.SetColumnVisible(Demo, true);
        else if (change == u"move width"_s)
            list.header()->moveSection(list.header()->visualIndex(Width), list.header()->visualIndex(Length));
        else if (change == u"rename"_s)
            list.SetColumnCaption(Name, u"玻璃"_s);

        QTemporaryDir dir;
        const QString path = dir.filePath(u"list.xls"_s);
        QVERIFY(list.ExportTo(path));
        const QByteArray bytes = FileBytes(path);
        // The whole file must equal the expected text encoded with Gbk.
        QCOMPARE(bytes, Gbk(expected));
        QVERIFY(bytes.contains("\xb0\xd7\xb2\xa3")); // 白玻 in GBK
    }

    void exportEmptyList()
    {
        // A list with columns but no rows exports only its header line and the empty line after
        // it.
        TTreeList list;
        list.SetColumns(SheetColumnDefs());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"empty.xls"_s);
        QVERIFY(list.ExportTo(path));
        QCOMPARE(FileBytes(path), Gbk(u"序号\t名称\t长\t宽\t单价\t可用量\r\n\r\n"_s));
    }

    void exportListThroughDialog()
    {
        // The dialogs object answers the save dialog with the queued file name.
        TRecordingDialogs dialogs;
        const auto list = ShownList(SheetColumnDefs(), 1);
        QVERIFY(list);
        list->SetCell(0, Name, u"白玻"_s);
        QTemporaryDir dir;
        dialogs.Files.push_back(dir.filePath(u"sheets.xls"_s));
        Entry(list->RowMenu, u"导出Excel"_s)->trigger();
        // The save dialog is asked for the "xls" suffix with the xls filter, and the written file
        // matches ExportText encoded.
        QCOMPARE(dialogs.Suffixes, QStringList{u"xls"_s});
        QCOMPARE(dialogs.FileDialogs, QStringList{u"逗号文件 (*.xls)"_s});
        QCOMPARE(FileBytes(dir.filePath(u"sheets.xls"_s)), Gbk(list->ExportText()));
        QVERIFY(dialogs.Errors.isEmpty());

        // Cancelled: nothing written, nothing said.
        list->ExportList();
        QCOMPARE(dialogs.FileDialogs.size(), 2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"sheets.xls"_s});
        QVERIFY(dialogs.Errors.isEmpty());

        // A folder that does not exist: the error box.
        dialogs.Files.push_back(dir.filePath(u"missing/sheets.xls"_s));
        // Saving into a folder that does not exist fails with exactly one error message, which
        // names the file.
        list->ExportList();
        QCOMPARE(dialogs.Errors.size(), 1);
        QVERIFY(dialogs.Errors.first().contains(u"missing/sheets.xls"_s));
    }

    void gridCaption_data()
    {
        // caption is split at "|" into column headers.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("settings grid") << u"序|当前名称|修改为|是否显示"_s << 4
                                       << QStringList{u"序"_s, u"当前名称"_s, u"修改为"_s, u"是否显示"_s};
        // Columns beyond the caption's parts get empty headers.
        QTest::newRow("fewer parts than columns") << u"a|b"_s << 4 << QStringList{u"a"_s, u"b"_s, u""_s, u""_s};
        // Only the first seven parts become headers, even though the grid has nine columns.
        QTest::newRow("only seven columns are headed")
            << u"1|2|3|4|5|6|7|8|9"_s << 9
            << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u""_s, u""_s};
        QTest::newRow("no caption") << u""_s << 3 << QStringList{u""_s, u""_s, u""_s};
    }
    void gridCaption()
    {
        QFETCH(QString, caption);
        QFETCH(int, columns);
        QFETCH(QStringList, headers);
        // Set before and after the columns exist: the settings dialog does either.
        for (const bool captionFirst : {true, false}) {
            TGridView grid;
            // The caption is set through the property before the columns exist, or through
            // SetCaption after them. Both must give the same headers.
            if (captionFirst)
                grid.setProperty("Caption", caption);
            grid.setColumnCount(columns);
            grid.setRowCount(2);
            if (!captionFirst)
                grid.SetCaption(caption);
            QCOMPARE(grid.Caption(), caption);
            QStringList shown;
            for (int c = 0; c < columns; ++c)
                shown.append(grid.model()->headerData(c, Qt::Horizontal).toString());
            QCOMPARE(shown, headers);
        }
    }

    void gridRowNumbers()
    {
        // A shown grid of three rows and four columns, grown to five rows afterwards.
        TGridView grid;
        grid.setColumnCount(4);
        grid.setRowCount(3);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setRowCount(5);
        for (int r = 0; r < 5; ++r) {
            QCOMPARE(grid.Cell(r, 0), QString::number(r + 1));
            // Each row is 18 pixels high, including the two rows added after showing.
            QCOMPARE(grid.rowHeight(r), 18);
        }
        // The numbers are fixed: clicking them neither selects nor edits.
        ClickCell(grid, 1, 2);
        // A click and a double click on the number of row 3 leave (1, 2) current and the number
        // unchanged.
        ClickCell(grid, 3, 0);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(3, 0)).center());
        QCOMPARE(grid.currentRow(), 1);
        QCOMPARE(grid.currentColumn(), 2);
        QCOMPARE(grid.Cell(3, 0), u"4"_s);
    }

    void gridTyping()
    {
        TGridView grid;
        grid.setColumnCount(4);
        grid.setRowCount(3);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        ClickCell(grid, 0, 2);
        // The grid's editor is already open on the clicked cell, so the keys go straight to the
        // focus widget with no first key to open it.
        QTest::keyClicks(QApplication::focusWidget(), u"abc"_s);
        // Tab stores "abc" and moves the current cell to column 3.
        PressKey(Qt::Key_Tab);
        QCOMPARE(grid.Cell(0, 2), u"abc"_s);
        QCOMPARE(grid.currentColumn(), 3);
        QTest::keyClicks(QApplication::focusWidget(), u"x"_s);
        grid.CommitEditing();
        QCOMPARE(grid.Cell(0, 3), u"x"_s);

        // Return stores the text; what is typed next starts the cell afresh,
        // however quickly it follows.
        ClickCell(grid, 1, 1);
        // After the Return, "x" replaces the stored "abc" instead of being added to it, although
        // no events ran between the keys.
        Keys(u"abc\nx\n"_s);
        QCOMPARE(grid.Cell(1, 1), u"x"_s);
    }

    void gridPaste_data()
    {
        // Cases on the five-row grid from ShownGrid(4, 1), whose cell (4, 1) is read-only.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("changed"); // "row,column,text"
        QTest::newRow("block") << 1 << 1 << u"a\tb\r\nc\td\r\n"_s
                               << QStringList{u"1,1,a"_s, u"1,2,b"_s, u"2,1,c"_s, u"2,2,d"_s};
        // Cells past column 3 and lines past row 4 are dropped.
        QTest::newRow("cells past the last column") << 0 << 2 << u"a\tb\tc"_s << QStringList{u"0,2,a"_s, u"0,3,b"_s};
        QTest::newRow("lines past the last row") << 3 << 3 << u"a\r\nb\r\nc"_s << QStringList{u"3,3,a"_s, u"4,3,b"_s};
        QTest::newRow("a single value") << 2 << 2 << u"x"_s << QStringList{u"2,2,x"_s};
        // "b" falls on the read-only cell and is not written. "c" still lands in (4, 2), where it
        // belongs in the block.
        QTest::newRow("a read-only cell kept") << 3 << 1 << u"a\nb\tc"_s << QStringList{u"3,1,a"_s, u"4,2,c"_s};
    }
    // Unlike the list, the grid leaves the other cells of a pasted row as they were, so every cell
    // not written keeps its Original text.
    void gridPaste()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, changed);
        QHash<QPair<int, int>, QString> expected;
        for (const QString& change : changed) {
            const QStringList parts = change.split(u',');
            expected.insert({parts[0].toInt(), parts[1].toInt()}, parts[2]);
        }
        // Ctrl+V reaches the editor open on the focused cell first.
        for (const bool byKey : {false, true}) {
            const auto shown = ShownGrid(4, 1);
            QVERIFY(shown);
            TGridView& grid = *shown;
            ClickCell(grid, row, column);
            QApplication::clipboard()->setText(clipboard);
            if (byKey)
                QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
            else
                Entry(grid.RowMenu, u"粘贴数据"_s)->trigger();
            // A single value pasted through Ctrl+V may still sit in the open editor, so the commit
            // comes before the cells are read.
            grid.CommitEditing();
            for (int r = 0; r < 5; ++r) {
                QCOMPARE(grid.Cell(r, 0), QString::number(r + 1));
                for (int c = 1; c < 4; ++c)
                    QCOMPARE(grid.Cell(r, c), expected.value({r, c}, r == 4 && c == 1 ? u"fixed"_s : Original(r, c)));
            }
        }
    }

    // The editor is always open in the grid: with several cells selected the
    // keys act on the cells, on a single one the editor's text keys do the same.
    void gridKeys()
    {
        const auto shown = ShownGrid(1, 2);
        QVERIFY(shown);
        TGridView& grid = *shown;
        // Sends a standard key sequence to the focus widget, the open editor, and lets queued work
        // finish.
        const auto key = [](QKeySequence::StandardKey sequence) {
            QTest::keySequence(QApplication::focusWidget(), sequence);
            QCoreApplication::processEvents();
        };

        ClickCells(grid, u"0,1 +1,3"_s);
        key(QKeySequence::Copy);
        // The copy includes the read-only cell's "fixed" text.
        QCOMPARE(QApplication::clipboard()->text(), u"r0c1\tr0c2\tr0c3\nr1c1\tfixed\tr1c3"_s);
        // Delete empties every editable selected cell and leaves the read-only one as it is.
        key(QKeySequence::Delete);
        grid.CommitEditing();
        for (int c = 1; c < 4; ++c) {
            QCOMPARE(grid.Cell(0, c), QString());
            QCOMPARE(grid.Cell(1, c), c == 2 ? u"fixed"_s : QString());
        }
        ClickCell(grid, 3, 1);
        // Pasting the 2 × 3 block at (3, 1) puts the copied "fixed" text into the ordinary cell
        // (4, 2).
        key(QKeySequence::Paste);
        grid.CommitEditing();
        QCOMPARE(grid.Cell(3, 2), u"r0c2"_s);
        QCOMPARE(grid.Cell(4, 2), u"fixed"_s);
        QCOMPARE(grid.Cell(4, 3), u"r1c3"_s);

        // One cell, its editor open, then closed by Return.
        ClickCell(grid, 2, 3);
        key(QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), u"r2c3"_s);
        key(QKeySequence::Delete);
        grid.CommitEditing();
        QCOMPARE(grid.Cell(2, 3), QString());
        ClickCell(grid, 2, 2);
        // Return closes the editor on (2, 2). From then on Copy and Delete act on the cell itself,
        // without a commit, and the cell next to it is left alone.
        PressKey(Qt::Key_Return);
        key(QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), u"r2c2"_s);
        key(QKeySequence::Delete);
        QCOMPARE(grid.Cell(2, 2), QString());
        QCOMPARE(grid.Cell(2, 1), u"r2c1"_s);
    }

    void gridRowCommands_data()
    {
        // entry is triggered with the current cell in column 2 of row. currentAfter is the current
        // row expected afterwards.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("currentAfter");
        // Unlike the list, the grid's current cell moves with a row moved up or down.
        QTest::newRow("up carries the current cell") << u"上移一行"_s << 2 << u"1 3 2 4"_s << 1;
        QTest::newRow("up from the first") << u"上移一行"_s << 0 << u"1 2 3 4"_s << 0;
        QTest::newRow("down carries the current cell") << u"下移一行"_s << 1 << u"1 3 2 4"_s << 2;
        QTest::newRow("down from the last") << u"下移一行"_s << 3 << u"1 2 3 4"_s << 3;
        // Deleting and inserting keep four rows: delete adds an empty row at the end, and insert
        // pushes the last row out.
        QTest::newRow("delete") << u"删除该行"_s << 1 << u"1 3 4 -"_s << 1;
        QTest::newRow("insert") << u"插入一行"_s << 1 << u"1 - 2 3"_s << 1;
        QTest::newRow("clear") << u"删除全部"_s << 1 << u"- - - -"_s << 1;
    }
    void gridRowCommands()
    {
        QFETCH(QString, entry);
        QFETCH(int, row);
        QFETCH(QString, rows);
        QFETCH(int, currentAfter);
        // A shown grid of four rows, with columns 1 to 3 filled with Original.
        TGridView grid;
        grid.setColumnCount(4);
        grid.setRowCount(4);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        for (int r = 0; r < 4; ++r)
            for (int c = 1; c < 4; ++c)
                grid.SetCell(r, c, Original(r, c));
        ClickCell(grid, row, 2);
        Entry(grid.RowMenu, entry)->trigger();
        CompareRows(grid, 4, RowsFromText(rows));
        for (int r = 0; r < 4; ++r)
            QCOMPARE(grid.Cell(r, 0), QString::number(r + 1));
        QCOMPARE(grid.currentRow(), currentAfter);
        QCOMPARE(grid.currentColumn(), 2);
    }

    void gridCommandKeepsTypedText()
    {
        TGridView grid;
        grid.setColumnCount(3);
        grid.setRowCount(3);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        // The open editor takes "typed" without a commit. The row command must still carry it
        // along with the row it moves.
        ClickCell(grid, 0, 1);
        QTest::keyClicks(QApplication::focusWidget(), u"typed"_s);
        Entry(grid.RowMenu, u"下移一行"_s)->trigger();
        QCOMPARE(grid.Cell(0, 1), QString());
        QCOMPARE(grid.Cell(1, 1), u"typed"_s);
    }

    void saveGridCsv_data()
    {
        // columns is how many data columns are written, from column 1. untilEmpty stops at the
        // first row that is empty in those columns.
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("untilEmpty");
        QTest::addColumn<QString>("expected");
        // Every cell is followed by a comma and every row by CR LF. Row 0 is full, row 1 empty,
        // and row 2 holds only column 3.
        const QString tail = u",,,\r\n,,x,\r\n"_s; // an empty row, then a last one
        // A cell holding a comma is quoted, and the number column is not written.
        QTest::newRow("all data columns") << 3 << false << u"名称,\"1,5\",x,\r\n"_s + tail;
        // Only column 1 is written, so the second and third rows are lone commas.
        QTest::newRow("first data column") << 1 << false << u"名称,\r\n,\r\n,\r\n"_s;
        QTest::newRow("down to the first empty row") << 3 << true << u"名称,\"1,5\",x,\r\n"_s;
        // Counted over the columns written: in the first alone the second row is empty.
        QTest::newRow("first column, down to the first empty row") << 1 << true << u"名称,\r\n"_s;
    }
    void saveGridCsv()
    {
        QFETCH(int, columns);
        QFETCH(bool, untilEmpty);
        QFETCH(QString, expected);
        // The grid is never shown. It has three rows, of which row 1 is left empty.
        TGridView grid;
        grid.setColumnCount(4);
        grid.setRowCount(3);
        grid.SetCell(0, 1, u"名称"_s);
        grid.SetCell(0, 2, u"1,5"_s);
        grid.SetCell(0, 3, u"x"_s);
        grid.SetCell(2, 3, u"x"_s);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"grid.csv"_s);
        // Called with a null fourth argument, SaveGridCSV must report success and write the
        // expected GBK bytes.
        QVERIFY(SaveGridCSV(&grid, columns, path, nullptr, untilEmpty ? TCsvRows::UntilEmpty : TCsvRows::All));
        QCOMPARE(FileBytes(path), Gbk(expected));
        QVERIFY(FileBytes(path).startsWith("\xc3\xfb\xb3\xc6,")); // 名称 in GBK
    }

    void gridExportThroughDialog()
    {
        TRecordingDialogs dialogs;
        // A shown two-row grid whose only filled cell, (1, 2), holds a comma.
        TGridView grid;
        grid.setColumnCount(3);
        grid.setRowCount(2);
        grid.SetCell(1, 2, u"a,b"_s);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        QTemporaryDir dir;
        dialogs.Files.push_back(dir.filePath(u"captions.csv"_s));
        Entry(grid.RowMenu, u"导出Excel"_s)->trigger();
        // The grid asks for the "csv" suffix with the csv filter.
        QCOMPARE(dialogs.Suffixes, QStringList{u"csv"_s});
        QCOMPARE(dialogs.FileDialogs, QStringList{u"逗号文件 (*.csv)"_s});
        // Both data columns are written for every row, the comma-holding cell quoted. The text is
        // plain ASCII, so the bytes are compared directly.
        QCOMPARE(FileBytes(dir.filePath(u"captions.csv"_s)), QByteArray(",,\r\n,\"a,b\",\r\n"));
        QVERIFY(dialogs.Errors.isEmpty());

        QString error;
        // Without a folder to write into, ExportTo fails and fills the error text given to it.
        QVERIFY(!grid.ExportTo(dir.filePath(u"missing/captions.csv"_s), &error));
        QVERIFY(!error.isEmpty());
    }
};

// Runs the slots above in the order they are declared, under an application object, since the
// widgets need one.
QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
