// The size merge tool and the backup and restore dialogs driven as a user
// drives them, alone and from the main window's menus: every box, file and
// folder dialog answered through the seams, the files read back by another
// program, and a database of 50 MB copied with the window alive.

#include "app/UnitMain.h"
#include "common/FileBytes.h"
#include "common/ModalDialogs.h"
#include "common/WindowSandbox.h"
#include "controls/GridView.h"
#include "controls/TreeList.h"
#include "data/DbSchema.h"
#include "data/UnitBLL.h"
#include "tools/DbBackup.h"
#include "tools/UnitBackData.h"
#include "tools/UnitRestoreData.h"
#include "tools/UnitToolMerge.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every stamped backup name below comes from this fixed time. As the tests expect them, 14:03
// gives 20241225143 and one minute later gives 20241225144.
const QDateTime ClockTime(QDate(2024, 12, 25), QTime(14, 3));

// QVERIFY only returns from this helper. A failed open marks the test failed, but the caller still
// runs on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Hidden files are listed too, so a leftover hidden file also breaks the comparisons of folder
// contents. Sorting by name keeps the list order stable.
QStringList Files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The rows of a statement on a database file as another program reads them.
QStringList Python(const QString& path, const QString& sql)
{
    QString failure;
    const QStringList rows = SqliteRows(path, sql, &failure);
    if (!failure.isEmpty()) {
        qWarning("%s", qPrintable(failure));
        return {u"python failed"_s};
    }
    return rows;
}

// Each row's cells are joined with '|'. A query that did not run leaves isActive false and gives
// an empty list.
QStringList Rows(const QString& sql)
{
    const auto q = OpenQuery(sql);
    QStringList rows;
    while (q->isActive() && q->next()) {
        QStringList cells;
        for (int c = 0; c < q->record().count(); ++c)
            cells.append(q->value(c).toString());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// On failure the statement text itself becomes the message.
void Sql(const QString& sql)
{
    QVERIFY2(ExecStatement(sql), qPrintable(sql));
}

// Each material row differs only by its name. The tests read the newest one with last() of Names,
// which is ordered by ylID.
QString Material(const QString& name)
{
    return u"INSERT INTO fxYlinfo(cateID,ylName,length,width,kcl) VALUES(1,'%1',2440,1830,7)"_s.arg(name);
}

const QString Names = u"SELECT ylName FROM fxYlinfo ORDER BY ylID"_s;

// Clicking a hidden or disabled button fails the check first, so a test cannot pass by pressing
// something a user could not reach.
void Click(QAbstractButton* button)
{
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->text()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Each key to whatever has the focus when it arrives, as a keyboard sends them.
void Keys(const QString& text)
{
    for (const QChar key : text) {
        if (key == u'\t')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    }
}

// The row is scrolled into view first so that its visual rectangle lies inside the viewport. The
// check at the end confirms that the click landed on the wanted cell.
void ClickCell(TGridView* grid, int row, int column)
{
    grid->scrollToItem(grid->item(row, 0));
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    // Where the mouse is: an editor open in the cell takes the click.
    QWidget* target = grid->viewport()->childAt(at);
    QTest::mouseClick(target ? target : grid->viewport(), Qt::LeftButton, {},
                      target ? target->mapFrom(grid->viewport(), at) : at);
    QCOMPARE(grid->currentRow(), row);
    QCOMPARE(grid->currentColumn(), column);
}

// The cells of columns 1 to 3 that hold something, as "row,column=text"
// with rows counted from 1 as the grid shows them.
QStringList Filled(const TGridView* grid)
{
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 1; c <= 3; ++c)
            if (const QString text = grid->Cell(r, c); !text.isEmpty())
                cells.append(u"%1,%2=%3"_s.arg(r + 1).arg(c).arg(text));
    return cells;
}

// The result rows down to the first empty one, as "length|width|quantity".
QStringList Results(const TfrmToolMerge& w)
{
    QStringList rows;
    for (int r = 0; r < w.sg2->rowCount() && !w.sg2->Cell(r, 1).isEmpty(); ++r)
        rows.append(w.sg2->Cell(r, 1) + u'|' + w.sg2->Cell(r, 2) + u'|' + w.sg2->Cell(r, 3));
    return rows;
}

QStringList Headers(const TGridView* grid)
{
    QStringList captions;
    for (int c = 0; c < grid->columnCount(); ++c)
        captions.append(grid->horizontalHeaderItem(c)->text());
    return captions;
}

// Whether a widget's own drawing shows a clearly red pixel.
bool DrawsRed(QWidget* w)
{
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

// Every text of a window's labels, group boxes and buttons shows whole.
void CaptionsWhole(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>())
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    for (QGroupBox* box : window->findChildren<QGroupBox*>())
        QVERIFY2(box->width() >= box->fontMetrics().horizontalAdvance(box->title()), qPrintable(box->title()));
    for (QPushButton* button : window->findChildren<QPushButton*>())
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    QVERIFY(window->width() <= 1366 && window->height() <= 768 - 60);
}

} // namespace

// init and cleanup give every test a new sandbox, a new clock and a new temporary folder, so
// dialog answers and files never carry over from one test to the next.
class ToolWindowsTest : public QObject {
    Q_OBJECT
private:
    // Holds the home folder with its database, the clipboard and the recorded dialogs that the
    // windows under test use.
    std::unique_ptr<TWindowSandbox> m_box;
    std::unique_ptr<TFixedClock> m_clock;
    // A second folder outside home, used for backups, exports and files handed to the restore
    // dialog.
    std::unique_ptr<QTemporaryDir> m_elsewhere;

    QString Home(const QString& name) const { return QDir(m_box->Home.Path()).filePath(name); }
    QString Elsewhere(const QString& name) const { return m_elsewhere->filePath(name); }
    QByteArray Database() const { return ReadBytes(m_box->Home.DatabasePath()); }
    TRecordingDialogs& Dialogs() { return m_box->Dialogs; }

    // The result of the wait for activation is not checked, so a window that never becomes active
    // still runs the test.
    template <class T> std::unique_ptr<T> Open()
    {
        auto w = std::make_unique<T>();
        w->show();
        w->activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(w.get());
        return w;
    }
    // The sandbox clipboard is filled before Button4 is clicked, so the grid's paste reads this
    // text.
    void Paste(TfrmToolMerge& w, const QString& text)
    {
        m_box->Clipboard.Content = text;
        Click(w.Button4);
    }

private slots:
    void init()
    {
        m_box = std::make_unique<TWindowSandbox>();
        m_clock = std::make_unique<TFixedClock>(ClockTime);
        m_elsewhere = std::make_unique<QTemporaryDir>();
    }
    // Releases the members in the reverse order of init.
    void cleanup()
    {
        m_elsewhere.reset();
        m_clock.reset();
        m_box.reset();
    }

    // The input grid has 1999 numbered rows and the result grid has 999. Column 0 must be wide
    // enough to show its largest row number.
    void theMergeToolShowsTwoNumberedGrids()
    {
        auto w = Open<TfrmToolMerge>();
        QCOMPARE(w->windowTitle(), u"相同尺寸合并工具"_s);
        QCOMPARE(w->lblNote->text(),
                 u"例如：300*200需12张，300*200需13张两条相同尺寸，通过本工具可合并为300*200需25张。"_s);
        QVERIFY(DrawsRed(w->lblNote));
        const QStringList captions = {u"序号"_s, u"长度"_s, u"宽度"_s, u"数量"_s};
        const struct {
            TGridView* grid;
            int rows;
        } grids[] = {{w->sg1, 1999}, {w->sg2, 999}};
        for (const auto& g : grids) {
            QCOMPARE(Headers(g.grid), captions);
            QCOMPARE(g.grid->rowCount(), g.rows);
            QCOMPARE(g.grid->Cell(0, 0), u"1"_s);
            QCOMPARE(g.grid->Cell(g.rows - 1, 0), QString::number(g.rows));
            for (int c = 0; c < 4; ++c)
                QVERIFY(g.grid->columnWidth(c) >= g.grid->horizontalHeader()->sectionSizeHint(c));
            QVERIFY(g.grid->columnWidth(0) > g.grid->fontMetrics().horizontalAdvance(QString::number(g.rows)));
        }
        CaptionsWhole(w.get());

        // The results take no typing and no paste.
        ClickCell(w->sg2, 0, 1);
        Keys(u"12"_s);
        m_box->Clipboard.Content = u"1\t2\t3"_s;
        QTest::keySequence(w->sg2, QKeySequence::Paste);
        QCOMPARE(Filled(w->sg2), QStringList());
    }

    // The cases cover CR LF and plain LF line endings, an empty middle row that ends the merge,
    // and an empty clipboard that gives no results.
    void mergingPastedSizes_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("merged");
        QTest::newRow("the tool's example")
            << u"300\t200\t12\r\n300\t200\t13\r\n200\t300\t1\r\n"_s << QStringList{u"300|200|25"_s, u"200|300|1"_s};
        QTest::newRow("lines ended by LF")
            << u"300\t200\t12\n300\t200\t13\n200\t300\t1"_s << QStringList{u"300|200|25"_s, u"200|300|1"_s};
        QTest::newRow("a blank row stops the merge")
            << u"300\t200\t1\r\n\t\t\r\n300\t200\t5\r\n"_s << QStringList{u"300|200|1"_s};
        QTest::newRow("nothing to merge") << QString() << QStringList();
    }
    void mergingPastedSizes()
    {
        QFETCH(QString, clipboard);
        QFETCH(QStringList, merged);
        auto w = Open<TfrmToolMerge>();
        Paste(*w, clipboard);
        Click(w->Button2);
        QCOMPARE(Results(*w), merged);
        // Each result row fills exactly three cells, so nothing is left in the rows below the
        // results.
        QCOMPARE(Filled(w->sg2).size(), 3 * merged.size());
        QCOMPARE(Dialogs().Errors, QStringList());
    }

    // The tool opens ready for typing in the first cell.
    void typedSizesAreMergedWithoutLeavingTheCell()
    {
        auto w = Open<TfrmToolMerge>();
        for (const QString& cell : {u"300"_s, u"200"_s, u"12"_s, u"300"_s})
            Keys(cell + u'\t');
        QCOMPARE(w->sg1->currentRow(), 1);
        ClickCell(w->sg1, 1, 2);
        // There is no tab after 13, so that quantity is still in the open editor. The merge must
        // take in that editor's text or the sum would be 12.
        Keys(u"200\t13"_s);
        // The last quantity is still in its editor when "计算" is clicked.
        Click(w->Button2);
        QCOMPARE(Dialogs().Errors, QStringList());
        QCOMPARE(Results(*w), QStringList{u"300|200|25"_s});
    }

    // row and column give the 0-based cell that is clicked, while the expected cells count rows
    // from 1. The cell holding "keep" in row 1, column 3 shows which cells the paste left alone.
    void pastingStartsAtTheSelectedCell_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("filled");
        const QStringList rows5to7 = {u"5,1=1"_s, u"5,2=2"_s, u"5,3=3"_s, u"6,1=4"_s, u"6,2=5"_s,
                                      u"6,3=6"_s, u"7,1=7"_s, u"7,2=8"_s, u"7,3=9"_s};
        // Starting at row index 4, the three lines fill rows 5 to 7 with three cells each.
        QTest::newRow("three rows at column 1, row 5")
            << 4 << 1 << u"1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n"_s << (QStringList{u"1,3=keep"_s} + rows5to7);
        QTest::newRow("lines ended by CR")
            << 4 << 1 << u"1\t2\t3\r4\t5\t6\r7\t8\t9"_s << (QStringList{u"1,3=keep"_s} + rows5to7);
        QTest::newRow("an empty line keeps its row") << 0 << 3 << u"1\n\n3"_s << QStringList{u"1,3=1"_s, u"3,3=3"_s};
        QTest::newRow("an empty line keeps what its row held")
            << 0 << 3 << u"\n5"_s << QStringList{u"1,3=keep"_s, u"2,3=5"_s};
        QTest::newRow("cells right of the grid are dropped")
            << 1 << 2 << u"1\t2\t3\t4"_s << QStringList{u"1,3=keep"_s, u"2,2=1"_s, u"2,3=2"_s};
        // The grid ends at row 1999, so a paste starting at row 1998 fits two lines and drops the
        // third.
        QTest::newRow("lines below the grid are dropped")
            << 1997 << 1 << u"a\nb\nc"_s << QStringList{u"1,3=keep"_s, u"1998,1=a"_s, u"1999,1=b"_s};
        QTest::newRow("no text on the clipboard") << 4 << 1 << QString() << QStringList{u"1,3=keep"_s};
    }
    void pastingStartsAtTheSelectedCell()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, filled);
        auto w = Open<TfrmToolMerge>();
        w->sg1->SetCell(0, 3, u"keep"_s);
        ClickCell(w->sg1, row, column);
        Paste(*w, clipboard);
        QCOMPARE(Filled(w->sg1), filled);
    }

    // The second merge meets an invalid quantity in row 2 and reports it. The results of the first
    // merge, 12 + 13 = 25, stay as they were.
    void aCellThatIsNoNumberKeepsTheResults()
    {
        auto w = Open<TfrmToolMerge>();
        Paste(*w, u"300\t200\t12\n300\t200\t13"_s);
        Click(w->Button2);
        w->sg1->SetCell(1, 3, u"13张"_s);
        w->sg1->SetCell(2, 1, u"500"_s);
        w->sg1->SetCell(2, 2, u"400"_s);
        w->sg1->SetCell(2, 3, u"1"_s);
        Click(w->Button2);
        QCOMPARE(Dialogs().Errors, QStringList{u"合并前第 2 行的数量：“13张” 不是有效的整数。"_s});
        QCOMPARE(Results(*w), QStringList{u"300|200|25"_s});
    }

    // Button1 clears the lengths, widths and results but keeps the quantities. A merge after that
    // finds no length in row 1, gives no results and raises no error.
    void clearingAllKeepsTheQuantitiesTyped()
    {
        auto w = Open<TfrmToolMerge>();
        Paste(*w, u"300\t200\t12\n400\t200\t13"_s);
        Click(w->Button2);
        Click(w->Button1);
        QCOMPARE(Filled(w->sg1), (QStringList{u"1,3=12"_s, u"2,3=13"_s}));
        QCOMPARE(Filled(w->sg2), QStringList());
        Click(w->Button2);
        QCOMPARE(Filled(w->sg2), QStringList());
        QCOMPARE(Filled(w->sg1), (QStringList{u"1,3=12"_s, u"2,3=13"_s}));
        QCOMPARE(Dialogs().Errors, QStringList());
    }

    // The export as a spreadsheet reads it: GBK, CR LF, a comma after every
    // cell, down to the first empty row.
    void theExportWritesTheResultRows()
    {
        auto w = Open<TfrmToolMerge>();
        Dialogs().Files = {Elsewhere(u"empty.csv"_s)};
        Click(w->Button3);
        QCOMPARE(Dialogs().FileDialogs, QStringList{u"csv(Excel文件) (*.csv)"_s});
        QCOMPARE(Dialogs().Suffixes, QStringList{u"csv"_s});
        QVERIFY(QFile::exists(Elsewhere(u"empty.csv"_s)));
        QCOMPARE(ReadBytes(Elsewhere(u"empty.csv"_s)), QByteArray());

        Paste(*w, u"300\t200\t12\r\n300\t200\t13\r\n200\t300\t1\r\n"_s);
        Click(w->Button2);
        Write(Elsewhere(u"merged.csv"_s), "an older export, longer than the new one");
        Dialogs().Files = {Elsewhere(u"merged.csv"_s)};
        Click(w->Button3);
        QCOMPARE(ReadBytes(Elsewhere(u"merged.csv"_s)), QByteArray("300,200,25,\r\n200,300,1,\r\n"));

        // Cancelled, or a folder that is not there: nothing written, the reason shown.
        Click(w->Button3);
        Dialogs().Files = {Elsewhere(u"missing/merged.csv"_s)};
        Click(w->Button3);
        QCOMPARE(Dialogs().Errors.size(), 1);
        QCOMPARE(Files(m_elsewhere->path()), (QStringList{u"empty.csv"_s, u"merged.csv"_s}));
    }

    // 1500 different lengths make the result grid grow past its 999 rows. The repeated 1001x100
    // adds 5 to the first row's 1 % 7 + 1 = 2, giving 7 in its first slot.
    void moreThan999SizesAreAllKept()
    {
        auto w = Open<TfrmToolMerge>();
        QString clipboard;
        QByteArray expected;
        for (int i = 1; i <= 1500; ++i) {
            clipboard += u"%1\t100\t%2\n"_s.arg(1000 + i).arg(i % 7 + 1);
            expected += QByteArray::number(1000 + i) + ",100," + QByteArray::number(i % 7 + 1) + ",\r\n";
        }
        clipboard += u"1001\t100\t5\n"_s; // the first size again
        expected.replace("1001,100,2,", "1001,100,7,");
        Paste(*w, clipboard);
        Click(w->Button2);
        QCOMPARE(w->sg2->rowCount(), 1500);
        QCOMPARE(w->sg2->Cell(1499, 0), u"1500"_s);
        Dialogs().Files = {Elsewhere(u"all.csv"_s)};
        Click(w->Button3);
        QVERIFY(ReadBytes(Elsewhere(u"all.csv"_s)) == expected);
        // Fewer again: the grid is back to its rows.
        Click(w->Button1);
        QCOMPARE(w->sg2->rowCount(), 999);
        QVERIFY(!(w->sg2->item(998, 1)->flags() & Qt::ItemIsEditable));
    }

    // The proposed target is a stamped .bak name in the home folder, shown with native separators.
    void theBackupProposesAStampedNameInTheProgramFolder()
    {
        auto w = Open<TfrmBackData>();
        QCOMPARE(w->windowTitle(), u"数据备份"_s);
        QCOMPARE(w->grpPath->title(), u"备份路径"_s);
        QCOMPARE(w->lblPath->text(), u"备份到："_s);
        QCOMPARE(w->lblProgress->text(), u"备份进度："_s);
        QCOMPARE(w->btnView->text(), u"浏览(&V)"_s);
        QCOMPARE(w->btnOK->text(), u"备份(&B)"_s);
        QCOMPARE(w->btnClose->text(), u"关闭(&C)"_s);
        QCOMPARE(w->txtPath->text(), Native(Home(u"20241225143.bak"_s)));
        QCOMPARE(w->prsBar->value(), 0);
        CaptionsWhole(w.get());
        Click(w->btnClose);
        QVERIFY(!w->isVisible());
    }

    // Moving the clock by 60 seconds changes the stamp's last digit to 144. The first folder
    // dialog starts in home and the second starts in the folder chosen before. The second has no
    // answer queued, which empties the path, so backing up then only shows a notice.
    void browsingChoosesAFolderOrEmptiesThePath()
    {
        auto w = Open<TfrmBackData>();
        m_clock->Time = ClockTime.addSecs(60);
        Dialogs().Folders = {m_elsewhere->path()};
        Click(w->btnView);
        QCOMPARE(Dialogs().FolderDialogs, QStringList{m_box->Home.Path()});
        QCOMPARE(w->txtPath->text(), Native(Elsewhere(u"20241225144.bak"_s)));
        Click(w->btnView);
        QCOMPARE(Dialogs().FolderDialogs.last(), m_elsewhere->path());
        QCOMPARE(w->txtPath->text(), QString());
        Click(w->btnOK);
        QCOMPARE(Dialogs().Infos, QStringList{u"请选择备份位置!"_s});
        QCOMPARE(Files(m_elsewhere->path()), QStringList());
    }

    // Spaces around the typed path are trimmed, since the backup still lands at the target. The
    // second database's rows are read back and compared with the live rows.
    void aBackupAsksBeforeItReplacesAFile()
    {
        Sql(Material(u"第一次"_s));
        auto w = Open<TfrmBackData>();
        const QString target = Elsewhere(u"20241225143.bak"_s);
        w->txtPath->setText(u"  "_s + target + u" "_s);
        Click(w->btnOK);
        QCOMPARE(Dialogs().Infos, QStringList{u"数据备份成功!"_s});
        QCOMPARE(Python(target, Names), Rows(Names));
        QCOMPARE(Dialogs().Asks, QStringList());

        Sql(Material(u"第二次"_s));
        const QByteArray first = ReadBytes(target);
        // Refusing to replace leaves the first backup's bytes untouched and adds no success
        // notice.
        Dialogs().Answers = {false};
        Click(w->btnOK);
        QCOMPARE(Dialogs().Asks, QStringList{u"文件 %1 已经存在，要用这次的备份替换它吗？"_s.arg(Native(target))});
        QCOMPARE(Dialogs().Infos.size(), 1);
        QVERIFY(ReadBytes(target) == first);

        Dialogs().Answers = {true};
        Click(w->btnOK);
        QCOMPARE(Dialogs().Infos.size(), 2);
        QCOMPARE(Dialogs().Infos.last(), u"数据备份成功!"_s);
        QCOMPARE(Python(target, Names).last(), u"第二次"_s);
        // After the replacement the folder still holds only the one backup, with no other file
        // left beside it.
        QCOMPARE(Files(m_elsewhere->path()), QStringList{u"20241225143.bak"_s});
    }

    // The failure notice starts with a fixed line and then names the missing folder. The database
    // bytes and the home folder stay unchanged, and the database still accepts writes afterwards.
    void aBackupToAMissingFolderFailsAndTheDatabaseWorksOn()
    {
        const QByteArray database = Database();
        auto w = Open<TfrmBackData>();
        w->txtPath->setText(Native(Home(u"没有的文件夹/20241225143.bak"_s)));
        Click(w->btnOK);
        QCOMPARE(Dialogs().Infos.size(), 1);
        QCOMPARE(Dialogs().Infos.front().section(u'\n', 0, 0), u"备份失败，请检查备份路径是否存在？"_s);
        QVERIFY(Dialogs().Infos.front().contains(Native(Home(u"没有的文件夹"_s))));
        QVERIFY(Database() == database);
        QCOMPARE(Files(m_box->Home.Path()), QStringList{u"KAVODB.mdb"_s});
        Sql(Material(u"之后"_s));
        QCOMPARE(Rows(Names).last(), u"之后"_s);
        // The dialog is usable again.
        QVERIFY(w->btnOK->isEnabled() && w->btnClose->isEnabled() && w->txtPath->isEnabled());
    }

    // The restore path starts empty. Confirming with no path gives a notice, and a cancelled file
    // dialog keeps the path chosen before.
    void theRestoreDialogTakesAFile()
    {
        auto w = Open<TfrmRestoreData>();
        QCOMPARE(w->windowTitle(), u"数据还原"_s);
        QCOMPARE(w->grpPath->title(), u"数据文件位置"_s);
        QCOMPARE(w->lblPath->text(), u"数据路径："_s);
        QCOMPARE(w->lblProgress->text(), u"还原进度："_s);
        QCOMPARE(w->btnOK->text(), u"还原(&R)"_s);
        QCOMPARE(w->btnClose->text(), u"关闭(&C)"_s);
        QCOMPARE(w->txtPath->text(), QString());
        CaptionsWhole(w.get());

        Click(w->btnOK);
        QCOMPARE(Dialogs().Infos, QStringList{u"请选择数据文件!"_s});
        Dialogs().Files = {Elsewhere(u"a.bak"_s)};
        Click(w->btnView);
        QCOMPARE(Dialogs().FileDialogs, QStringList{u"备份文件 (*.bak)"_s});
        QCOMPARE(w->txtPath->text(), Native(Elsewhere(u"a.bak"_s)));
        Click(w->btnView); // cancelled
        QCOMPARE(w->txtPath->text(), Native(Elsewhere(u"a.bak"_s)));
    }

    // A null byte array means no file is written. QByteArray("") is empty but not null, so it
    // writes a zero-byte file.
    void aRefusedFileLeavesTheDatabaseAsItWas_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: no such file
        QTest::addColumn<bool>("foreign");     // a database of another program instead
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file that is not there") << u"missing.bak"_s << QByteArray() << false << u"不存在"_s;
        QTest::newRow("an empty file") << u"empty.bak"_s << QByteArray("") << false
                                       << u"文件是空的（0 字节），不是数据备份"_s;
        QTest::newRow("a text file") << u"sizes.bak"_s << QByteArray("300,200,25,\r\n") << false
                                     << u"这不是数据备份文件（不是 SQLite 数据库）"_s;
        QTest::newRow("another program's database") << u"other.bak"_s << QByteArray() << true << u"缺少表 fxPrm"_s;
    }
    void aRefusedFileLeavesTheDatabaseAsItWas()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, foreign);
        QFETCH(QString, reason);
        const QString file = Elsewhere(name);
        // The inner block closes the other connection before removeDatabase, so no QSqlDatabase
        // handle is still in use when it is removed.
        if (foreign) {
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
                other.setDatabaseName(file);
                QVERIFY(other.open());
                QVERIFY(QSqlQuery(other).exec(u"CREATE TABLE orders(id INTEGER, item TEXT)"_s));
            }
            QSqlDatabase::removeDatabase(u"other"_s);
        } else if (!bytes.isNull()) {
            Write(file, bytes);
        }
        Sql(Material(u"现有的"_s));
        const QByteArray database = Database();
        auto w = Open<TfrmRestoreData>();
        w->txtPath->setText(Native(file));
        Click(w->btnOK);
        // Every refusal gives exactly one two-line notice with a fixed first line and the reason
        // second. It neither marks the dialog restored, changes the database, nor leaves a file in
        // home.
        QCOMPARE(Dialogs().Infos.size(), 1);
        const QStringList lines = Dialogs().Infos.front().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], u"数据还原失败，请检查路径是否存在？"_s);
        QVERIFY2(lines[1].contains(reason), qPrintable(lines[1]));
        QVERIFY(!w->Restored);
        QVERIFY(Database() == database);
        QCOMPARE(Files(m_box->Home.Path()), QStringList{u"KAVODB.mdb"_s});
        QCOMPARE(Rows(Names).last(), u"现有的"_s);
    }

    // The live rows are backed up, changed and then restored from that backup. The restore first
    // saves the changed data as a stamped safety copy in home, so two notices appear, and that
    // copy holds exactly the changed rows.
    void aBackupRestoredGivesBackItsRows()
    {
        Sql(Material(u"备份前"_s));
        const QString backup = Elsewhere(u"20241225143.bak"_s);
        {
            auto w = Open<TfrmBackData>();
            Dialogs().Folders = {m_elsewhere->path()};
            Click(w->btnView);
            Click(w->btnOK);
        }
        Sql(u"DELETE FROM fxYlinfo"_s);
        Sql(Material(u"备份后"_s));
        const QStringList changed = Rows(Names);
        auto w = Open<TfrmRestoreData>();
        Dialogs().Files = {backup};
        Click(w->btnView);
        Click(w->btnOK);
        const QString safety = Home(u"还原前自动备份-20241225143.bak"_s);
        QCOMPARE(Dialogs().Infos,
                 (QStringList{u"数据备份成功!"_s, u"数据还原成功!\n还原前的数据已保存为 "_s + Native(safety)}));
        QVERIFY(w->Restored);
        QCOMPARE(Rows(Names), Python(backup, Names));
        QVERIFY(Rows(Names).contains(u"备份前"_s));
        QCOMPARE(Python(safety, Names), changed);
    }

    // Each entry is found by object name, its top-level menu is looked up through the menu bar,
    // and triggering it must open a dialog with the expected title whose parent is the main
    // window.
    void theMenusOpenTheTools()
    {
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const struct {
            const char* action;
            QString menu;
            QString entry;
            QString title;
        } entries[] = {{"N7", u"数据(&D)"_s, u"数据备份"_s, u"数据备份"_s},
                       {"N8", u"数据(&D)"_s, u"数据还原"_s, u"数据还原"_s},
                       {"M1", u"工具(&T)"_s, u"尺寸合并工具"_s, u"相同尺寸合并工具"_s}};
        for (const auto& e : entries) {
            QAction* action = w.findChild<QAction*>(QString::fromLatin1(e.action));
            QVERIFY2(action && action->isEnabled(), e.action);
            QCOMPARE(action->text(), e.entry);
            QMenu* menu = nullptr;
            for (QAction* top : w.menuBar()->actions())
                if (top->menu() && top->menu()->actions().contains(action))
                    menu = top->menu();
            QVERIFY2(menu && menu->title() == e.menu, e.action);
            const bool shown = WithDialog<QDialog>([action] { action->trigger(); },
                                                   [&](QDialog& d) {
                                                       QCOMPARE(d.windowTitle(), e.title);
                                                       QCOMPARE(d.parentWidget(), static_cast<QWidget*>(&w));
                                                   });
            QVERIFY2(shown, e.action);
        }
        QVERIFY(Dialogs().Infos.isEmpty());
    }

    // The main window reads what the restored database holds: the
    // parameters, the lists' captions and row counts; the rows typed stay.
    void aRestoreFromTheMenuRefreshesTheMainWindow()
    {
        Sql(u"UPDATE fxPrm SET wucha=4"_s);
        Sql(u"UPDATE DispSet SET eleName='片名', eleRC=300"_s);
        const QString backup = Elsewhere(u"settings.bak"_s);
        TDbBackup::Backup(backup);
        Sql(u"UPDATE fxPrm SET wucha=0"_s);
        Sql(u"UPDATE DispSet SET eleName='名称', eleRC=500"_s);

        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.SetPrm.wucha, 0);
        QCOMPARE(w.treeEle->RowCount(), 500);
        w.treeEle->SetCell(0, EleCol::Length, u"1200"_s);
        const bool shown = WithDialog<TfrmRestoreData>([&w] { w.findChild<QAction*>(u"N8"_s)->trigger(); },
                                                       [&](TfrmRestoreData& d) {
                                                           d.txtPath->setText(Native(backup));
                                                           Click(d.btnOK);
                                                           Click(d.btnClose);
                                                       });
        QVERIFY(shown);
        QCOMPARE(Dialogs().Infos.size(), 1);
        QVERIFY(Dialogs().Infos.front().startsWith(u"数据还原成功!"_s));
        QCOMPARE(w.SetPrm.wucha, 4);
        QCOMPARE(w.treeEle->RowCount(), 300);
        QCOMPARE(w.treeEle->headerItem()->text(EleCol::Name), u"片名"_s);
        QCOMPARE(w.treeEle->Cell(0, EleCol::Length), u"1200"_s);
        QCOMPARE(w.ShowItems[1]->text(), u"显示片名"_s);
    }

    // A workshop's database of 50 MB: the bar climbs step by step and the
    // window answers all along, both ways.
    void a50MegabyteDatabaseKeepsTheWindowAlive()
    {
        // 38000 rows, each carrying 1000 hex characters from 500 random bytes, push the database
        // past 50 MB.
        Sql(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 38000) "
            "INSERT INTO fxYlinfo(cateID,ylName,length,width,kcl,bz) "
            "SELECT 1, '料' || i, 2440, 1830, 1, hex(randomblob(500)) FROM n"_s);
        const qint64 size = QFileInfo(m_box->Home.DatabasePath()).size();
        QVERIFY(size > 50'000'000);

        // Time between two turns of the event loop while a dialog copies.
        struct TWatch {
            QElapsedTimer clock;
            qint64 last = 0;
            qint64 longest = 0;
            int turns = 0;
            QList<int> values;
        };
        // A zero-interval timer fires once per turn of the event loop. While the dialog copies, it
        // records the longest gap between two turns. The bar's values are logged at the same time.
        // Both connections use the timer as context, so they end when the timer is destroyed on
        // return.
        const auto watch = [](TCopyDialog& d, TWatch& seen, const std::function<void()>& run) {
            QTimer ticker;
            ticker.setInterval(0);
            QObject::connect(&ticker, &QTimer::timeout, &ticker, [&seen, &d] {
                if (!d.IsCopying())
                    return;
                const qint64 now = seen.clock.elapsed();
                seen.longest = std::max(seen.longest, now - seen.last);
                seen.last = now;
                ++seen.turns;
            });
            QObject::connect(d.prsBar, &QProgressBar::valueChanged, &ticker,
                             [&seen](int value) { seen.values.append(value); });
            ticker.start();
            seen.clock.start();
            run();
            return seen.clock.elapsed();
        };

        const QString backup = Elsewhere(u"big.bak"_s);
        TWatch backingUp;
        qint64 backupMs = 0;
        {
            auto w = Open<TfrmBackData>();
            w->txtPath->setText(backup);
            backupMs = watch(*w, backingUp, [&w] { Click(w->btnOK); });
        }
        QCOMPARE(Dialogs().Infos, QStringList{u"数据备份成功!"_s});
        // One row is deleted after the backup, so the count of 38000 after the restore shows that
        // the backup's rows came back.
        Sql(u"DELETE FROM fxYlinfo WHERE ylName='料1'"_s);

        TWatch restoring;
        qint64 restoreMs = 0;
        {
            auto w = Open<TfrmRestoreData>();
            w->txtPath->setText(backup);
            restoreMs = watch(*w, restoring, [&w] { Click(w->btnOK); });
        }
        QCOMPARE(Dialogs().Infos.size(), 2);
        QVERIFY(Dialogs().Infos.last().startsWith(u"数据还原成功!"_s));
        QCOMPARE(Rows(u"SELECT count(*) FROM fxYlinfo"_s), QStringList{u"38000"_s});

        qInfo("%.1f MB: backup %lld ms (longest pause %lld ms, %d turns), restore %lld ms (longest pause %lld ms, %d "
              "turns)",
              double(size) / 1e6, backupMs, backingUp.longest, backingUp.turns, restoreMs, restoring.longest,
              restoring.turns);
        // Each bar must rise in more than 50 steps without going down, reach 100 and then return
        // to 0 as its last value.
        for (const TWatch* seen : {&backingUp, &restoring}) {
            // The bar climbs in many steps and is back at 0 at the end.
            QVERIFY(seen->values.size() > 50);
            QCOMPARE(seen->values.last(), 0);
            QVERIFY(std::is_sorted(seen->values.begin(), seen->values.end() - 1));
            QVERIFY(seen->values.size() >= 2 && seen->values[seen->values.size() - 2] == 100);
            QVERIFY(seen->turns > 50);
            // Generous for a loaded machine; a copy in one piece would stop the loop for all of it.
            QVERIFY2(seen->longest < 500, qPrintable(QString::number(seen->longest)));
        }
        QVERIFY(backupMs < 30000 && restoreMs < 60000);
    }
};

// Creates the application object and runs every private slot above as a test case.
QTEST_MAIN(ToolWindowsTest)
#include "ToolWindowsTest.moc"
