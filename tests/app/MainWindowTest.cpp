// The real main window, driven as a user drives it: fresh program folder,
// projects opened and saved, lists typed and pasted into, settings changed,
// drawings switched and zoomed.

#include "app/QtChinese.h"
#include "app/UnitMain.h"
#include "common/FileBytes.h"
#include "common/SheetFacts.h"
#include "common/WindowSandbox.h"
#include "controls/GridView.h"
#include "controls/TreeList.h"
#include "data/UnitBLL.h"
#include "data/UnitSettings.h"
#include "project/FileType.h"
#include "project/UnitFileOpt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include <memory>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Blade and bottom edge are nonzero. The status bar test compares them with the stored settings,
// which are zero, and expects 3.5 and 10 to be reported.
TD2RPrm JobPrm()
{
    TD2RPrm prm;
    prm.Blade = 3.5;
    prm.EdgB = 10;
    prm.BinL = 200;
    prm.BinW = 200;
    return prm;
}

// A project of three sheet types, two parts and a plan of one 2440 x 1830
// layout that leaves part 2 partly uncut.
void WriteJob(const QString& path, bool withUncut = false)
{
    // The second sheet row carries DbID "17" and the flag shown as 优先 in the list. The opening
    // test reads both back from row 1.
    const TD2RRawArr sheets = {{1, "白玻", "-1", "", 35, 2440, 1830, 10, 0},
                               {2, "超白", "17", "库存", 80, 3300, 2440, 2, 1},
                               {3, "茶玻", "-1", "", 0, 1830, 1220, 5, 0}};
    // With withUncut the window part's count goes from 1 to 9. The plan places one, so 8 remain
    // uncut, which the uncut list and the exports expect.
    const TD2REleArr parts = {{1, "门", "左", 800, 600, 2, 1}, {2, "窗", "", 1000, 500, withUncut ? 9 : 1, 1}};
    TD2RGene g;
    g.Name = "白玻";
    g.DbID = "-1";
    g.Length = 2440;
    g.Width = 1830;
    g.Count = 1;
    g.Price = 35;
    // The second door starts at x 803.5, which is 800 plus the 3.5 blade. The window starts at y
    // 603.5, which is 600 plus 3.5.
    g.Eles = {{0, 1, "门", "左", 0, 0, 800, 600},
              {0, 1, "门", "左", 803.5, 0, 800, 600},
              {1, 2, "窗", "", 0, 603.5, 1000, 500}};
    // These are the remnants left by the cuts. 1607 is 803.5 + 800 + 3.5, leaving 2440 − 1607 =
    // 833. 1003.5 is 1000 + 3.5, leaving a width of 1436.5. 1107 is 603.5 + 500 + 3.5, leaving
    // 1830 − 1107 = 723.
    g.Rects = {{1607, 0, 833, 600}, {1003.5, 603.5, 1436.5, 500}, {0, 1107, 2440, 723}};
    // 960000 + 500000 = 1460000 of the sheet's 2440 × 1830 = 4465200 gives 32.7%. That is the
    // figure the thumbnail caption and the result list show.
    g.EleArea = 2 * 800 * 600 + 1000 * 500;
    // MaxBin is set to the area of the largest remnant, the last rectangle.
    g.MaxBin = 2440 * 723;
    TD2File::SaveProject(sheets, parts, path, {g}, JobPrm());
}

// A project of one sheet type and a plan of three different layouts, the
// first cut twice.
void WriteThreeLayouts(const QString& path)
{
    const TD2RRawArr sheets = {{1, "白玻", "-1", "", 35, 2440, 1830, 10, 0}};
    const TD2REleArr parts = {
        {1, "门", "左", 800, 600, 4, 1}, {2, "窗", "", 1000, 500, 2, 1}, {3, "柜", "", 1200, 900, 1, 1}};
    // Only EleArea is derived here, by summing the element areas. Rects and MaxBin stay at their
    // defaults.
    const auto layout = [](int count, const TD2REleLay& eles) {
        TD2RGene g;
        g.Name = "白玻";
        g.DbID = "-1";
        g.Length = 2440;
        g.Width = 1830;
        g.Count = count;
        g.Price = 35;
        g.Eles = eles;
        for (const TRectEle& e : eles)
            g.EleArea += e.Length * e.Width;
        return g;
    };
    // The first layout is cut twice, so the plan uses 2 + 1 + 1 = 4 sheets. The report checks this
    // as "4 张" in D4 and 4 in C7.
    const TD2RSchame plan = {layout(2, {{0, 1, "门", "左", 0, 0, 800, 600}, {0, 1, "门", "左", 803.5, 0, 800, 600}}),
                             layout(1, {{1, 2, "窗", "", 0, 0, 1000, 500}, {1, 2, "窗", "", 0, 503.5, 1000, 500}}),
                             layout(1, {{2, 3, "柜", "", 0, 0, 1200, 900}})};
    TD2File::SaveProject(sheets, parts, path, plan, JobPrm());
}

// Types into the current cell of a list as a user does: the first key opens
// the editor, the rest go to it, Return stores the text.
void Type(TTreeList* list, const QString& text)
{
    // Focus goes to the list first so that the first key reaches it and opens its editor. Every
    // later key goes to the focus widget, which by then is that editor.
    list->setFocus();
    for (qsizetype i = 0; i < text.size(); ++i) {
        QWidget* target = i == 0 ? static_cast<QWidget*>(list) : QApplication::focusWidget();
        // Each character is sent through toLatin1, so only plain ASCII text can be typed this way.
        QTest::keyClick(target, text[i].toLatin1());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the editor commits and closes through a queued call
}

// This lookup matches the visible text of the entries, and returns null when no entry has that
// text.
QAction* MenuEntry(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TWindowSandbox> m_box;
    std::unique_ptr<TfrmMain> m_win;

    // The result of waiting for activation is ignored. A window that never becomes active does not
    // fail the test here; it only makes later focus-dependent steps unreliable.
    TfrmMain& Start()
    {
        m_win = std::make_unique<TfrmMain>();
        m_win->show();
        m_win->activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(m_win.get());
        return *m_win;
    }
    // The old window is destroyed before the sandbox reconnects, and a new one is started after.
    // What the new window shows can only come from what the old one stored.
    TfrmMain& Restart()
    {
        m_win.reset();
        m_box->Reconnect();
        return Start();
    }
    // Every call rewrites the same file in the sandbox home. A later call with a different
    // withUncut replaces the job an earlier call wrote.
    QString Job(bool withUncut = false)
    {
        const QString path = m_box->Home.Path() + u"/作业 一.FBL"_s;
        WriteJob(path, withUncut);
        return path;
    }

private slots:
    void init() { m_box = std::make_unique<TWindowSandbox>(); }
    // The window goes before the sandbox it was started inside.
    void cleanup()
    {
        m_win.reset();
        m_box.reset();
    }

    void startsWithTheDefaultsOfAFreshDatabase()
    {
        TfrmMain& w = Start();
        // A fresh database gives 50 sheet rows and 500 part rows. The sheet list numbers its rows
        // from 1, so row 49 shows "50".
        QCOMPARE(w.treeRaw->RowCount(), 50);
        QCOMPARE(w.treeEle->RowCount(), 500);
        QCOMPARE(w.treeRaw->Cell(49, 0), u"50"_s);
        // 240 pixels, or what the columns need in this font: every caption
        // and the longest numbers show whole.
        QCOMPARE(w.Splitter1->sizes().front(), std::max(240, w.pnlLeft->minimumWidth()));
        // In both lists the visible columns must fit the viewport together. Each column must also
        // be at least as wide as its header's size hint. Right-aligned columns after the first
        // must be wider than "999999" plus 4 pixels.
        for (TTreeList* list : {w.treeRaw, w.treeEle}) {
            int shown = 0;
            for (int c = 0; c < list->columnCount(); ++c) {
                if (!list->IsColumnVisible(c))
                    continue;
                shown += list->columnWidth(c);
                QVERIFY(list->columnWidth(c) >= list->header()->sectionSizeHint(c));
                if (c > 0 && list->Column(c).Align & Qt::AlignRight)
                    QVERIFY(list->columnWidth(c) > list->fontMetrics().horizontalAdvance(u"999999"_s) + 4);
            }
            QVERIFY2(shown <= list->viewport()->width(),
                     qPrintable(u"%1 > %2"_s.arg(shown).arg(list->viewport()->width())));
        }
        QVERIFY(w.treeEle->IsColumnVisible(EleCol::Grain));
        QVERIFY(!w.treeRaw->IsColumnVisible(RawCol::Demo));
        QCOMPARE(w.SelLayout, -1);
        // SetPrm must equal default-constructed parameters; they are the stored settings of a
        // fresh database.
        QCOMPARE(w.SetPrm, TD2RPrm{});
        QVERIFY(w.ShowItems[0]->isChecked());
        QVERIFY(!w.ShowItems[2]->isChecked());
        QCOMPARE(w.windowTitle().contains(u"卡沃"_s), true);
        // The project file type is registered with the desktop.
        QVERIFY(QFile::exists(TFileType::DesktopEntryPath(u"FBL"_s)));
        QVERIFY(m_box->Dialogs.Infos.isEmpty());
        QVERIFY(m_box->Dialogs.Errors.isEmpty());
        // The tool bar's commands are all there and enabled.
        QVERIFY(w.tlLabel->isEnabled());
        QVERIFY(w.tlOpt->isEnabled());
        QVERIFY(w.tlWuLiao->isEnabled());
        QVERIFY(w.tlNew->isEnabled());
    }

    void qtsOwnButtonsSpeakChinese()
    {
        QTranslator* chinese = InstallQtChinese(*QCoreApplication::instance());
        QVERIFY(chinese);
        // The guard runs even when a QCOMPARE below returns early from the test.
        auto remove = qScopeGuard([chinese] { // the other tests see Qt as it was
            QCoreApplication::removeTranslator(chinese);
            delete chinese;
        });
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), u"确定"_s);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), u"取消"_s);
    }

    void aRefusedFileTypeRegistrationIsReportedAndStartUpGoesOn()
    {
        // A plain file is created where the applications folder would go. This makes file type
        // registration fail, and exactly one error box must result while start-up still fills the
        // lists.
        QFile blocker(m_box->Xdg.filePath(u"applications"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TfrmMain& w = Start();
        QCOMPARE(m_box->Dialogs.Errors.size(), 1);
        QCOMPARE(w.treeRaw->RowCount(), 50);
    }

    void opensAProjectNamedOnTheCommandLineInPieces()
    {
        const QString path = Job();
        TfrmMain& w = Start();
        // The home path holds "作业 一.FBL". Splitting it at the blank gives two arguments, which
        // OpenCommandLine must join back into the path.
        w.OpenCommandLine(path.split(u' ')); // a path with a blank arrives as two arguments
        QCOMPARE(w.FileName, path);
        QCOMPARE(w.StatusPanel[1]->text(), path);
        QCOMPARE(w.treeRaw->Cell(1, RawCol::Name), u"超白"_s);
        QCOMPARE(w.treeRaw->Cell(1, RawCol::Prio), u"优先"_s);
        QCOMPARE(w.treeRaw->Cell(1, RawCol::DbID), u"17"_s);
        QCOMPARE(w.treeEle->Cell(0, EleCol::Length), u"800"_s);
        QCOMPARE(w.CurRaw.size(), size_t(3));
        QCOMPARE(w.CurSchame.size(), size_t(1));
        QCOMPARE(w.RunPrm.Blade, 3.5);
        QCOMPARE(w.lstGrapSmall->count(), 1);
        // 32.7% is the element area over the sheet area, worked out where WriteJob sets EleArea.
        QCOMPARE(w.lstGrapSmall->item(0)->text(), u"图[1]32.7%"_s);
        QCOMPARE(w.SelLayout, 0);
        QCOMPARE(w.treeResult->topLevelItem(0)->text(5), u"32.7%"_s);
        // The three remnant rows come from the three Rects written by WriteJob.
        QCOMPARE(w.treeBin->topLevelItemCount(), 3);

        // A name that is no file: nothing is loaded, the name is kept.
        TfrmMain& other = Restart();
        // The joined name loses its outer blanks but keeps the one between the pieces, giving "no
        // such.FBL". No file is read, so the window has no sheets.
        other.OpenCommandLine({u"  no"_s, u"such.FBL "_s});
        QCOMPARE(other.FileName, u"no such.FBL"_s);
        QVERIFY(other.CurRaw.empty());
    }

    void newThenSaveAsksForANameAndWritesTheLastInput()
    {
        TfrmMain& w = Start();
        w.OpenProject(Job());
        w.treeEle->SetCell(0, EleCol::Name, u"edited"_s); // the lists are not what is saved
        w.tlNewClick();
        QVERIFY(w.FileName.isEmpty());
        QVERIFY(w.StatusPanel[1]->text().isEmpty());
        QVERIFY(w.treeEle->Cell(0, EleCol::Name).isEmpty());
        QCOMPARE(w.lstGrapSmall->count(), 0);
        QCOMPARE(w.treeResult->topLevelItemCount(), 0);

        const QString saved = m_box->Home.Path() + u"/new.FBL"_s;
        // Dialogs.Files queues the answers for the next file dialogs, and FileDialogs records
        // every dialog shown. One queued name plus one dialog means the save asked exactly once.
        m_box->Dialogs.Files.push_back(saved);
        w.tlSave->trigger();
        QCOMPARE(m_box->Dialogs.FileDialogs.size(), 1);
        QCOMPARE(w.FileName, saved);
        QCOMPARE(w.StatusPanel[1]->text(), saved);
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("BladeWidth=\"3.5\"")); // the parameters of the last input
        // After New, the lists and the plan are written empty, each pair of tags on its own CRLF
        // line.
        QVERIFY(bytes.contains("<RLST>\r\n</RLST>\r\n<ELST>\r\n</ELST>\r\n<FYS>\r\n</FYS>"));

        // Saving again writes at once, without asking.
        w.tlSave->trigger();
        QCOMPARE(m_box->Dialogs.FileDialogs.size(), 1);
        // A cancelled dialog changes nothing.
        w.tlNewClick();
        // The queue is empty now, so this dialog gets no name, as when the user cancels. It is
        // still counted, and the file name stays empty.
        w.N3->trigger();
        QCOMPARE(m_box->Dialogs.FileDialogs.size(), 2);
        QVERIFY(w.FileName.isEmpty());
    }

    void openingEmptiesTheRowsBelowTheFile()
    {
        TfrmMain& w = Start();
        // Ten rows are typed, and the job holds only three sheets and two parts. Opening it must
        // clear rows 3 to 9 of the sheet list and the grains typed below part row 2.
        for (int r = 0; r < 10; ++r) {
            w.treeRaw->SetCell(r, RawCol::Name, u"typed %1"_s.arg(r + 1));
            w.treeRaw->SetCell(r, RawCol::Length, u"1000"_s);
            w.treeEle->SetCell(r, EleCol::Grain, u"0"_s);
        }
        m_box->Dialogs.Files.push_back(Job());
        w.tlOpenFile->trigger();
        QCOMPARE(w.treeRaw->Cell(2, RawCol::Name), u"茶玻"_s);
        QVERIFY(w.treeRaw->Cell(3, RawCol::Name).isEmpty());
        QVERIFY(w.treeRaw->Cell(9, RawCol::Length).isEmpty());
        // Grain "1" comes from the last field of the job's parts. Row 2 was typed "0" before
        // opening and must be empty afterwards.
        QCOMPARE(w.treeEle->Cell(1, EleCol::Grain), u"1"_s);
        QVERIFY(w.treeEle->Cell(2, EleCol::Grain).isEmpty());
    }

    // A file that cannot be read whole, or does not fit the lists, is
    // refused over a loaded job: lists, job, plan, file name, status and the
    // job's file on disk stay as they were, and a save still writes the job.
    void aFileThatCannotBeOpenedChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // "-" stands for the notice that the file holds no project. An empty string means one
        // error box. Any other text is the information box expected word for word.
        QTest::addColumn<QString>("info"); // the message box expected, else an error box
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n";
        const QByteArray root = "<KAVO BladeWidth=\"0\" EdgL=\"0\" EdgR=\"0\" EdgT=\"0\" EdgB=\"0\" BinL=\"100\" "
                                "BinW=\"100\" wucha=\"0\">\r\n";
        // Builds n identical sheet rows. The length is passed as raw text so that a bad number or
        // a huge value can be slipped in.
        const auto sheets = [](int n, const QByteArray& length = "2440") -> QByteArray {
            QByteArray out = "<RLST>\r\n";
            for (int i = 0; i < n; ++i)
                out += "<RW XH=\"1\" RN=\"a\" DM=\"\" RL=\"" + length +
                       "\" RW=\"1830\" RC=\"1\" PRC=\"0\" PRI=\"0\" DBID=\"-1\"/>\r\n";
            return out + "</RLST>\r\n";
        };
        const auto parts = [](int n) -> QByteArray {
            QByteArray out = "<ELST>\r\n";
            for (int i = 0; i < n; ++i)
                out += "<ELE XH=\"1\" EN=\"b\" DM=\"\" EL=\"500\" EW=\"400\" EC=\"1\" XZ=\"1\"/>\r\n";
            return out + "</ELST>\r\n";
        };
        const QByteArray noPlan = "<FYS>\r\n</FYS>\r\n</KAVO>\r\n";
        const QByteArray layout = "<FYS>\r\n<FPB RI=\"0\" RN=\"a\" RL=\"2440\" RW=\"1830\" RC=\"1\" EA=\"200000\" "
                                  "MB=\"0\" DBID=\"-1\" PRC=\"0\">\r\n<ELS>\r\n";
        const QByteArray layoutEnd = "</ELS>\r\n<RCTLST>\r\n</RCTLST>\r\n</FPB>\r\n</FYS>\r\n</KAVO>\r\n";

        QTest::newRow("not XML") << QByteArray("<KAVO <RLST>") << QString();
        QTest::newRow("a list missing") << head + root + sheets(1) + "</KAVO>\r\n" << QString();
        QTest::newRow("a number that does not convert")
            << head + root + sheets(1, "24x0") + parts(1) + noPlan << QString();
        // 51 sheets is one more than the 50 rows of the sheet list, and 501 parts is one more than
        // the 500 rows of the part list. Each of these gets its own message, not an error box.
        QTest::newRow("more sheets than rows")
            << head + root + sheets(51) + parts(1) + noPlan << TD2File::SheetRowsMessage;
        QTest::newRow("more parts than rows")
            << head + root + sheets(1) + parts(501) + noPlan << TD2File::PartRowsMessage;
        // The document type declares an entity. The file is refused even though the rest of it is
        // well formed.
        QTest::newRow("a document type") << head + "<!DOCTYPE KAVO [<!ENTITY a \"aaaa\">]>\r\n" + root + sheets(1) +
                                                parts(1) + noPlan
                                         << QString();
        QTest::newRow("a sheet a million metres long")
            << head + root + sheets(1, "1e9") + parts(1) + noPlan << QString();
        QTest::newRow("a tolerance of a metre")
            << head + QByteArray(root).replace("wucha=\"0\"", "wucha=\"1000\"") + sheets(1) + parts(1) + noPlan
            << QString();
        // The part is placed at x 2000 and is 500 long, so it reaches 2500 on a 2440 sheet.
        QTest::newRow("a part off its sheet")
            << head + root + sheets(1) + parts(1) + layout +
                   "<EL EI=\"0\" XH=\"1\" EN=\"b\" DM=\"\" PX=\"2000\" PY=\"0\" EL=\"500\" EW=\"400\"/>\r\n" + layoutEnd
            << QString();
        QTest::newRow("a layout cut -35 times")
            << head + root + sheets(1) + parts(1) + QByteArray(layout).replace("RC=\"1\" EA", "RC=\"-35\" EA") +
                   layoutEnd
            << QString();
        // An empty file, and one holding only the XML declaration, both count as holding no
        // project.
        QTest::newRow("empty") << QByteArray() << u"-"_s;
        QTest::newRow("only a declaration") << head << u"-"_s;
    }
    void aFileThatCannotBeOpenedChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, info);
        TfrmMain& w = Start();
        const QString job = Job();
        QVERIFY(w.OpenProject(job));
        // The cell is typed after opening, so the lists no longer match the job. The check below
        // then shows that a refused file keeps typed text too, and that saving writes the job
        // rather than the lists.
        w.treeEle->SetCell(5, EleCol::Name, u"typed after opening"_s);
        const QString before = w.treeRaw->ExportText() + w.treeEle->ExportText();
        const TD2RRawArr raws = w.CurRaw;
        const TD2REleArr eles = w.CurEle;
        const TD2RPrm prm = w.RunPrm;
        const TD2RSchame plan = w.CurSchame;
        const QString status = w.StatusPanel[0]->text();
        const QByteArray onDisk = ReadBytes(job);
        // Any message raised while opening the good job is dropped, so only the refused file's
        // messages are compared.
        m_box->Dialogs.Infos.clear();

        const QString bad = m_box->Home.Path() + u"/bad.FBL"_s;
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        m_box->Dialogs.Files.push_back(bad);
        w.tlOpenFile->trigger();

        if (info == u"-"_s) {
            QCOMPARE(m_box->Dialogs.Infos, QStringList{u"文件中没有项目："_s + bad});
            QVERIFY(m_box->Dialogs.Errors.isEmpty());
        } else if (info.isEmpty()) {
            QCOMPARE(m_box->Dialogs.Errors.size(), 1);
            // The error must fit on a single line.
            QVERIFY(!m_box->Dialogs.Errors.front().contains(u'\n'));
        } else {
            QCOMPARE(m_box->Dialogs.Infos, QStringList{info});
        }
        QCOMPARE(w.treeRaw->ExportText() + w.treeEle->ExportText(), before);
        QCOMPARE(w.CurRaw, raws);
        QCOMPARE(w.CurEle, eles);
        QCOMPARE(w.RunPrm, prm);
        QCOMPARE(w.CurSchame, plan);
        QCOMPARE(w.FileName, job);
        QCOMPARE(w.StatusPanel[1]->text(), job);
        QCOMPARE(w.StatusPanel[0]->text(), status);
        QCOMPARE(w.lstGrapSmall->count(), 1);
        // Saving goes to the job's file and writes the job, not the bad file's.
        w.tlSave->trigger();
        QCOMPARE(ReadBytes(job), onDisk);
        QCOMPARE(ReadBytes(bad), bytes);
    }

    // Thumbnails are painted as they come into view: a plan of twenty
    // thousand layouts took over a gigabyte of pictures when each was made
    // at once.
    void aPlanOfManyLayoutsOpensWithoutAPictureEach()
    {
        // The lengths cycle through 1000 to 1999, so the 20000 layouts do not all have the same
        // size.
        TD2RSchame plan(20000);
        for (size_t i = 0; i < plan.size(); ++i) {
            TD2RGene& g = plan[i];
            g.Name = "白玻";
            g.DbID = "-1";
            g.Length = 1000 + double(i % 1000);
            g.Width = 800;
            g.Count = 1;
            g.Eles = {{0, 1, "门", "", 0, 0, 500, 400}};
            g.EleArea = 500 * 400;
        }
        const QString path = m_box->Home.Path() + u"/many.FBL"_s;
        // One sheet type and one part, each with a count of 20000, so that every layout has its
        // sheet and its part.
        TD2File::SaveProject({{1, "白玻", "-1", "", 0, 2000, 800, 20000, 0}}, {{1, "门", "", 500, 400, 20000, 1}}, path,
                             plan, TD2RPrm{});
        TfrmMain& w = Start();
        // ru_maxrss is the peak resident size in kilobytes, so dividing by 1024 gives megabytes.
        // The bound covers opening the plan and scrolling to its end.
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        QVERIFY(w.OpenProject(path));
        QCOMPARE(w.lstGrapSmall->count(), 20000);
        // Scrolling to the bottom brings the last thumbnails into view, and processEvents lets
        // them be painted before memory is measured again.
        w.lstGrapSmall->scrollToBottom();
        QApplication::processEvents();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const long grownMb = (after.ru_maxrss - before.ru_maxrss) / 1024;
        QVERIFY2(grownMb < 400, qPrintable(QString::number(grownMb)));
    }

    // The remnant and uncut lists go to a spreadsheet as tab-separated GBK
    // text: the captions shown, an empty line, a line per row; never the
    // stock id.
    void theResultListsExportAsTabSeparatedText()
    {
        TfrmMain& w = Start();
        QVERIFY(w.OpenProject(Job(true)));
        const QString bins = m_box->Home.Path() + u"/余料.xls"_s;
        const QString uncut = m_box->Home.Path() + u"/未切割.xls"_s;
        // The two queued names are taken in order, the first by the remnant export and the second
        // by the uncut export.
        m_box->Dialogs.Files = {bins, uncut};
        w.popExpBin->trigger();
        w.popExpNoCut->trigger();
        QCOMPARE(m_box->Dialogs.Suffixes, (QStringList{u"xls"_s, u"xls"_s}));
        // GB18030 covers GBK, so this decoder reads the exported bytes. Its error flag is checked
        // only after all the decodes.
        QStringDecoder gbk("GB18030");
        QCOMPARE(
            QString(gbk.decode(ReadBytes(bins))),
            u"原料名称\t长\t宽\t数量\r\n\r\n白玻\t833\t600\t1\r\n白玻\t1436.5\t500\t1\r\n白玻\t2440\t723\t1\r\n"_s);
        // 8 is the 9 asked for minus the 1 the plan places.
        QCOMPARE(QString(gbk.decode(ReadBytes(uncut))), u"零件名称\t长\t宽\t数量\r\n\r\n窗\t1000\t500\t8\r\n"_s);
        QVERIFY(!gbk.hasError());
        // Or as a workbook, read back by another program.
        const QString book = m_box->Home.Path() + u"/余料.xlsx"_s;
        m_box->Dialogs.Files = {book};
        w.popExpBin->trigger();
        // openpyxl reads the workbook back. It reports 4 rows, with 白玻 in A2 and 1436.5 in B3. The
        // workbook therefore has the caption row followed directly by the three remnants, without
        // the empty line the text file has.
        QProcess python;
        python.start(u"/usr/bin/python3"_s, {u"-c"_s,
                                             u"import openpyxl,sys\n"
                                             "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                             "print(ws.max_row, ws['A1'].value, ws['A2'].value, ws['B3'].value)"_s,
                                             book});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), u"4 原料名称 白玻 1436.5"_s);

        // The cut sizes in layout order, from the export menu.
        const QString cuts = m_box->Home.Path() + u"/切割尺寸.xls"_s;
        m_box->Dialogs.Files = {cuts};
        QVERIFY(w.tlExcel->isEnabled());
        QVERIFY(w.tlExcel->menu()->actions().contains(w.N18));
        w.N18->trigger();
        // The door row shows 2 per sheet and 2 in all because its layout is cut once. The window
        // row has an empty remark column.
        QCOMPARE(QString(gbk.decode(ReadBytes(cuts))),
                 u"图号\t原材名称\t原材尺寸\t切割张数\t序号\t零件名称\t备注\t长\t宽\t每张数量\t总数量\r\n\r\n"
                 "1\t白玻\t2440×1830\t1\t1\t门\t左\t800\t600\t2\t2\r\n"
                 "1\t白玻\t2440×1830\t1\t2\t窗\t\t1000\t500\t1\t1\r\n"_s);
        // Each list offers its export on a right click.
        QVERIFY(w.treeBin->actions().contains(w.popExpBin));
        QVERIFY(w.treeNoCutEle->actions().contains(w.popExpNoCut));

        // An empty list: the captions and the empty line.
        w.tlNewClick();
        m_box->Dialogs.Files = {bins};
        w.popExpBin->trigger();
        QCOMPARE(QString(gbk.decode(ReadBytes(bins))), u"原料名称\t长\t宽\t数量\r\n\r\n"_s);

        // A folder that is not there: one clear error, no file.
        m_box->Dialogs.Files = {m_box->Home.Path() + u"/none/余料.xls"_s};
        w.popExpBin->trigger();
        QCOMPARE(m_box->Dialogs.Errors.size(), 1);
        QVERIFY(!QFile::exists(m_box->Home.Path() + u"/none/余料.xls"_s));
    }

    // Without a printer "打印" writes the pages to a PDF file: a page per
    // layout, its text readable by another program. With one it previews.
    void printingWithoutAPrinterWritesAPdf()
    {
        TfrmMain& w = Start();
        // With no plan, printing raises one information box and opens no file dialog.
        w.tlPrint->trigger(); // no plan yet
        QCOMPARE(m_box->Dialogs.Infos.size(), 1);
        QVERIFY(m_box->Dialogs.FileDialogs.isEmpty());

        QVERIFY(w.OpenProject(Job()));
        // The layout is duplicated and the result rebuilt, so there are two pages to print.
        w.CurSchame.push_back(w.CurSchame.front()); // two layouts
        w.CurRslt = TD2Result::BuildRslt(w.CurSchame, w.RunPrm, w.CurEle);
        const QString pdf = m_box->Home.Path() + u"/排版图.pdf"_s;
        m_box->Dialogs.Files = {pdf};
        // Built with false, as for the no-printer case described above. Setting Printer later
        // switches the same object to the preview case.
        TScriptedPrinting printing(false);
        w.tlPrint->trigger();
        QCOMPARE(m_box->Dialogs.Suffixes.back(), u"pdf"_s);
        QProcess info;
        info.start(u"pdfinfo"_s, {pdf});
        QVERIFY(info.waitForFinished());
        const QByteArray pages = info.readAllStandardOutput() + info.readAllStandardError();
        // Standard error is appended to the output, so a pdfinfo failure shows in the failure
        // message.
        QVERIFY2(QRegularExpression(u"Pages:\\s+2\\n"_s).match(QString::fromUtf8(pages)).hasMatch(), pages.constData());
        QProcess text;
        text.start(u"pdftotext"_s, {pdf, u"-"_s});
        QVERIFY(text.waitForFinished());
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(words.contains(u"图[1]"_s) && words.contains(u"图[2]"_s) && words.contains(u"白玻 2440×1830"_s),
                 qPrintable(words.left(300)));

        // With a printer: the preview, closed here as a user would.
        printing.Printer = true;
        bool previewed = false;
        // The single shot runs once the preview's own event loop is running. It records whether
        // the active modal window has the preview's title and closes it, so trigger returns.
        QTimer::singleShot(0, this, [&previewed] {
            QWidget* dialog = QApplication::activeModalWidget();
            previewed = dialog && dialog->windowTitle() == u"打印排版图"_s;
            if (dialog)
                dialog->close();
        });
        w.tlPrint->trigger();
        QVERIFY(previewed);
    }

    void theLayoutReportInBothFormats_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("Excel 97-2003") << u"排版图.xls"_s;
        QTest::newRow("Excel workbook") << u"排版图.xlsx"_s;
    }

    // The report of a plan of three layouts and one sheet type: the sheet
    // used in row 7, "切割排版图" merged over row 8, borders through row 8,
    // and the pictures in rows 9 to 11, each row as high as its picture;
    // the price total is left out, and the first layout is shown after.
    void theLayoutReportInBothFormats()
    {
        QFETCH(QString, file);
        TfrmMain& w = Start();
        const QString path = m_box->Home.Path() + u"/"_s + file;
        // No plan yet: the message comes after the file dialog, nothing is written.
        m_box->Dialogs.Files = {path};
        // With no plan, the file dialog still comes first. Then comes the message, and nothing is
        // written.
        w.popExportPBT->trigger();
        QCOMPARE(m_box->Dialogs.FileDialogs.size(), 1);
        QCOMPARE(m_box->Dialogs.Infos, QStringList{u"保存Excel文件出现异常！"_s});
        QVERIFY(!QFile::exists(path));

        const QString job = m_box->Home.Path() + u"/三图.FBL"_s;
        WriteThreeLayouts(job);
        QVERIFY(w.OpenProject(job));
        // The result list is made to show the price total. The report must still leave it out,
        // which the cell loop below checks.
        w.Config.rawShowPrice = 1;
        w.OutResult();
        QCOMPARE(w.treeResult->topLevelItem(1)->text(4), u"价格合计："_s);
        // The third thumbnail is selected before exporting. Afterwards the first is selected
        // again, both in the list and in SelLayout.
        w.lstGrapSmall->setCurrentRow(2);
        m_box->Dialogs.Files = {path};
        w.tlExcel->trigger(); // the button itself, not its arrow
        QCOMPARE(m_box->Dialogs.Suffixes.back(), u"xls"_s);
        // The default suffix is xls, but the dialog's filter must also offer xlsx.
        QVERIFY(m_box->Dialogs.FileDialogs.back().contains(u"*.xlsx"_s));
        QCOMPARE(m_box->Dialogs.Infos.size(), 1);
        QCOMPARE(w.lstGrapSmall->currentRow(), 0);
        QCOMPARE(w.SelLayout, 0);

        // SheetFacts reads the file back into JSON. An empty object means it could not be read,
        // and a non-empty warning means the file was not read cleanly.
        const QJsonObject facts = SheetFacts(path);
        QVERIFY(!facts.isEmpty());
        QCOMPARE(facts[u"warnings"_s].toString(), QString());
        const QJsonObject cells = facts[u"cells"_s].toObject();
        const auto row0 = [&](int col) { return w.treeResult->topLevelItem(0)->text(col); };
        const struct {
            const char* cell;
            QJsonValue value;
            const char* align;
            bool bold;
        } expected[] = {
            {"A1", u"[卡沃]软件排版图"_s, "center", true}, {"A2", u"报表汇总"_s, "general", true},
            {"A3", u"成品面积："_s, "right", false},       {"B3", row0(1), "general", false},
            {"C3", u"原材面积："_s, "right", false},       {"D3", row0(3), "general", false},
            {"A4", u"净出材率："_s, "right", false},       {"B4", row0(5), "general", false},
            {"C4", u"原材用量："_s, "right", false},       {"D4", u"4 张"_s, "general", false},
            {"A5", u"原材列表"_s, "general", true},        {"A6", u"原材名称"_s, "center", false},
            {"B6", u"原材尺寸"_s, "center", false},        {"C6", u"切割张数"_s, "center", false},
            {"D6", QJsonValue::Null, "general", false},    {"A7", u"1# 白玻"_s, "center", false},
            {"B7", u"2440×1830"_s, "center", false},       {"C7", 4.0, "center", false},
            {"A8", u"切割排版图"_s, "general", true},
        };
        // Each listed cell is compared on value, alignment and boldness. The cell name goes into
        // the failure message.
        for (const auto& e : expected) {
            const QJsonObject cell = cells[QLatin1String(e.cell)].toObject();
            QVERIFY2(cell[u"value"_s] == e.value, e.cell);
            QVERIFY2(cell[u"align"_s].toString() == QLatin1String(e.align), e.cell);
            QVERIFY2(cell[u"bold"_s].toBool() == e.bold, e.cell);
        }
        QCOMPARE(cells[u"A1"_s][u"size"_s].toDouble(), 16.0);
        QCOMPARE(facts[u"merged"_s].toArray(), (QJsonArray{u"A1:D1"_s, u"A2:D2"_s, u"A5:D5"_s, u"A8:D8"_s}));
        // In every cell of columns A to D up to row 8, the border must be thin and marked auto;
        // every cell outside that area must lack the thin border. No cell anywhere may mention 价格.
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            // The digits after the first character give the row, so "B12" gives 12. This holds
            // only for single-letter columns.
            const int row = QStringView(it.key()).mid(1).toInt();
            const bool bordered = row <= 8 && it.key().front() <= u'D';
            QVERIFY2((it.value()[u"border"_s].toString() == u"thin"_s) == bordered, qPrintable(it.key()));
            QVERIFY2(!bordered || it.value()[u"auto"_s].toBool(), qPrintable(it.key()));
            QVERIFY2(!it.value()[u"value"_s].toString().contains(u"价格"_s), qPrintable(it.key()));
        }
        for (const QString& column : {u"A"_s, u"B"_s, u"C"_s, u"D"_s}) {
            const double width = facts[u"widths"_s][column].toDouble();
            // Each of the four columns must be at least 18 and below 18.75 wide.
            QVERIFY2(width >= 18 && width < 18.75, qPrintable(column));
        }
        // Printed on A4, as wide as the page.
        QCOMPARE(facts[u"page"_s].toObject(), (QJsonObject{{u"pages_wide"_s, 1}, {u"paper"_s, u"A4"_s}}));
        const QJsonArray pictures = facts[u"pictures"_s].toArray();
        QCOMPARE(pictures.size(), 3);
        // Picture i starts in column A of row 9 + i and ends in that same row. Its bottom must be
        // past 0.98 of the row, and the row must be more than 100 high.
        for (int i = 0; i < 3; ++i) {
            const QString row = QString::number(9 + i);
            QCOMPARE(pictures[i][u"from"_s].toString(), u"A"_s + row);
            QVERIFY(pictures[i][u"to"_s].toString().endsWith(row));
            QVERIFY2(pictures[i][u"bottom"_s].toDouble() > 0.98, qPrintable(row));
            QVERIFY(facts[u"heights"_s][row].toDouble() > 100);
        }

        // A folder that is not there: the message with the reason, no file.
        const QString nowhere = m_box->Home.Path() + u"/none/"_s + file;
        m_box->Dialogs.Files = {nowhere};
        w.popExportPBT->trigger();
        QCOMPARE(m_box->Dialogs.Infos.size(), 2);
        QVERIFY(m_box->Dialogs.Infos.back().startsWith(u"保存Excel文件出现异常！\n"_s));
        QVERIFY(!QFile::exists(nowhere));
        // Cancelled: nothing.
        w.popExportPBT->trigger();
        QCOMPARE(m_box->Dialogs.Infos.size(), 2);
    }

    void aProjectWithoutAPlanAndNewLeaveNothingStale()
    {
        TfrmMain& w = Start();
        // Opening a job with uncut parts raises the uncut notice. It is cleared below, so any new
        // notice would come from the project without a plan.
        w.OpenProject(Job(true));
        m_box->Dialogs.Infos.clear();
        const QString bare = m_box->Home.Path() + u"/bare.FBL"_s;
        TD2File::SaveProject(w.CurRaw, w.CurEle, bare, {}, w.RunPrm);
        QVERIFY(w.OpenProject(bare));
        // Nothing of an old plan may remain: no thumbnails, the tab caption without any count,
        // empty result, remnant and uncut lists, no layout selected, and a white drawing.
        const auto nothingShown = [&w] {
            QCOMPARE(w.lstGrapSmall->count(), 0);
            QCOMPARE(w.pgThumbs->tabText(0), u"缩略图"_s);
            QCOMPARE(w.treeResult->topLevelItemCount(), 0);
            QCOMPARE(w.treeBin->topLevelItemCount(), 0);
            QCOMPARE(w.treeNoCutEle->topLevelItemCount(), 0);
            QCOMPARE(w.SelLayout, -1);
            const QImage picture = w.imgPnl->pixmap().toImage();
            QCOMPARE(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::white));
        };
        nothingShown();
        QVERIFY(m_box->Dialogs.Infos.isEmpty()); // no plan is no uncut part

        // The full job is opened again so that New has a result to clear, down to its sheet count,
        // used sheets and remnants.
        w.OpenProject(Job(true));
        QVERIFY(w.CurRslt.RawCount > 0);
        w.tlNewClick();
        nothingShown();
        QCOMPARE(w.CurRslt.RawCount, 0);
        QVERIFY(w.CurRslt.UseRaws.empty());
        QVERIFY(w.CurRslt.Bins.empty());
    }

    void theStatusBarSaysWhichParametersTheNextCalculationUses()
    {
        TfrmMain& w = Start();
        QVERIFY(w.OpenProject(Job()));
        // The tooltip lists only the parameters where the project differs from the stored
        // settings. Blade 3.5 and bottom edge 10 against stored zeros are listed; tolerance and
        // search mode are not, since they match.
        const QString text = w.StatusPanel[0]->toolTip();
        QVERIFY2(text.contains(u"刀口损耗 0（项目中为 3.5）"_s), qPrintable(text));
        QVERIFY2(text.contains(u"板料周边损耗（下） 0（项目中为 10）"_s), qPrintable(text));
        QVERIFY(!text.contains(u"切割误差"_s));
        QVERIFY(!text.contains(u"优化方式"_s));
        // A project made with the stored parameters says nothing.
        const QString same = m_box->Home.Path() + u"/same.FBL"_s;
        // Saved with the stored parameters, the project matches them, so the status panel shows
        // the welcome text.
        TD2File::SaveProject(w.CurRaw, w.CurEle, same, w.CurSchame, w.SetPrm);
        QVERIFY(w.OpenProject(same));
        QCOMPARE(w.StatusPanel[0]->text(), u"欢迎使用《卡沃》系列软件！"_s);
        // Only the search mode differs now, so the tooltip names exactly that one parameter.
        TD2RPrm deep = w.SetPrm;
        deep.Search = 1;
        TD2File::SaveProject(w.CurRaw, w.CurEle, same, w.CurSchame, deep);
        QVERIFY(w.OpenProject(same));
        QCOMPARE(w.StatusPanel[0]->toolTip(),
                 u"项目参数与当前设置不同，下次计算将使用设置中的：优化方式 标准搜索（项目中为 深度搜索）"_s);
    }

    void openingAPlanWithUncutPartsShowsThem()
    {
        TfrmMain& w = Start();
        w.OpenProject(Job(true));
        // A plan with uncut parts brings the uncut list to the front. It holds one row with the 8
        // left over.
        QCOMPARE(w.pgLower->currentWidget(), static_cast<QWidget*>(w.treeNoCutEle));
        QCOMPARE(w.treeNoCutEle->topLevelItemCount(), 1);
        QCOMPARE(w.treeNoCutEle->topLevelItem(0)->text(3), u"8"_s);
        QCOMPARE(m_box->Dialogs.Infos,
                 QStringList{u"提示：当前有未切割尺寸！\n1.原材可用量是否足够用？\n2.未切割尺寸是否大于原材尺寸？"_s});
    }

    void pastingTwoSpreadsheetRowsIntoRowThree()
    {
        TfrmMain& w = Start();
        // Two CRLF lines pasted into row 2 fill rows 2 and 3 and leave row 4 empty. Each line's
        // three fields go to name, length and width.
        m_box->Clipboard.Content = u"Float Glass 5\t2440\t1830\r\n超白 8\t3300\t2440\r\n"_s;
        w.treeRaw->setCurrentItem(w.treeRaw->topLevelItem(2), RawCol::Name);
        MenuEntry(w.treeRaw->RowMenu, u"粘贴数据"_s)->trigger();
        QCOMPARE(w.treeRaw->Cell(2, RawCol::Name), u"Float Glass 5"_s);
        QCOMPARE(w.treeRaw->Cell(2, RawCol::Length), u"2440"_s); // the hidden remark is skipped
        QCOMPARE(w.treeRaw->Cell(3, RawCol::Width), u"2440"_s);
        QVERIFY(w.treeRaw->Cell(2, RawCol::Demo).isEmpty());
        QVERIFY(w.treeRaw->Cell(4, RawCol::Name).isEmpty());
    }

    // Parts pasted from a Linux program (LF) or a spreadsheet (CR LF) land one
    // per row; with the grain default on they have a grain.
    void pastedPartsTakeTheGrainDefault_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wenLu");
        QTest::addColumn<QString>("grain");
        const QString lf = u"门\t800\t600\t2\n窗\t500\t400\t1\n"_s;
        const QString crlf = u"门\t800\t600\t2\r\n窗\t500\t400\t1\r\n"_s;
        QTest::newRow("LF, no default") << lf << u"0"_s << QString();
        QTest::newRow("CR LF, no default") << crlf << u"0"_s << QString();
        QTest::newRow("LF, grain by default") << lf << u"1"_s << u"0"_s;
    }
    void pastedPartsTakeTheGrainDefault()
    {
        QFETCH(QString, text);
        QFETCH(QString, wenLu);
        QFETCH(QString, grain);
        // The grain default is stored before the window starts, so the window reads it when it
        // sets up.
        QVERIFY(ExecStatement(u"UPDATE fxPrm SET WenLu=:v"_s, {{u"v"_s, wenLu}}));
        TfrmMain& w = Start();
        // Row 1 gets grain "0" before pasting. It must end up with what the pasted row brings:
        // empty without the default, "0" with it.
        w.treeEle->SetCell(1, EleCol::Grain, u"0"_s); // a row about to be replaced
        m_box->Clipboard.Content = text;
        w.treeEle->setCurrentItem(w.treeEle->topLevelItem(0), EleCol::Name);
        MenuEntry(w.treeEle->RowMenu, u"粘贴数据"_s)->trigger();
        QCOMPARE(w.treeEle->Cell(0, EleCol::Name), u"门"_s);
        QCOMPARE(w.treeEle->Cell(1, EleCol::Name), u"窗"_s);
        QCOMPARE(w.treeEle->Cell(1, EleCol::Count), u"1"_s);
        QVERIFY(w.treeEle->Cell(2, EleCol::Name).isEmpty());
        QCOMPARE(w.treeEle->Cell(0, EleCol::Grain), grain);
        QCOMPARE(w.treeEle->Cell(1, EleCol::Grain), grain);
        QVERIFY(w.treeEle->Cell(2, EleCol::Grain).isEmpty());
    }

    void typingFillsTheCountAndDropsWhatIsNoNumber()
    {
        TfrmMain& w = Start();
        w.treeEle->SetCell(0, EleCol::Length, u"800"_s);
        w.treeEle->setCurrentItem(w.treeEle->topLevelItem(0), EleCol::Width);
        // The Count cell is filled with 1 as editing begins, even though "6x0" is then refused and
        // the width left empty.
        Type(w.treeEle, u"6x0"_s);
        QCOMPARE(w.treeEle->Cell(0, EleCol::Count), u"1"_s);  // filled when editing began
        QVERIFY(w.treeEle->Cell(0, EleCol::Width).isEmpty()); // "6x0" is no number
        w.treeEle->setCurrentItem(w.treeEle->topLevelItem(0), EleCol::Width);
        Type(w.treeEle, u"600"_s);
        QCOMPARE(w.treeEle->Cell(0, EleCol::Width), u"600"_s);

        w.treeRaw->SetCell(0, RawCol::Width, u"1830"_s);
        w.treeRaw->setCurrentItem(w.treeRaw->topLevelItem(0), RawCol::Length);
        Type(w.treeRaw, u"2440"_s);
        QCOMPARE(w.treeRaw->Cell(0, RawCol::Length), u"2440"_s);
        // A sheet row with both sizes gets the count 999999.
        QCOMPARE(w.treeRaw->Cell(0, RawCol::Count), u"999999"_s);
        // A row without sizes gets no count.
        w.treeRaw->setCurrentItem(w.treeRaw->topLevelItem(1), RawCol::Name);
        Type(w.treeRaw, u"abc"_s);
        QCOMPARE(w.treeRaw->Cell(1, RawCol::Name), u"abc"_s);
        QVERIFY(w.treeRaw->Cell(1, RawCol::Count).isEmpty());
    }

    void settingsThatRebuildTheListsAndSettingsThatDoNot()
    {
        TfrmMain& w = Start();
        w.treeEle->SetCell(0, EleCol::Name, u"typed"_s);
        // The slider alone: only the parameters are read again.
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<TfrmSettings*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->TrackBar1->setValue(40);
            dialog->btnOKClick();
        });
        w.tlSettingClick();
        QCOMPARE(w.SetPrm.OptTm, 40);
        QCOMPARE(m_box->Dialogs.Infos, QStringList{u"设置成功！"_s});
        QCOMPARE(w.treeEle->Cell(0, EleCol::Name), u"typed"_s);

        // A caption changed and the name column hidden: the lists are set up
        // again with the new captions; what was typed is kept.
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<TfrmSettings*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Row 2, column 2 of the grid holds the caption shown over the part length column, as
            // the check on Config.eleLength below confirms.
            dialog->GridView2->item(2, 2)->setText(u"长度"_s);
            dialog->chkEleShowName->click();
            dialog->btnOKClick();
        });
        w.tlSettingClick();
        QCOMPARE(w.Config.eleLength, u"长度"_s);
        QCOMPARE(w.treeEle->headerItem()->text(EleCol::Length), u"长度"_s);
        QVERIFY(!w.treeEle->IsColumnVisible(EleCol::Name));
        QVERIFY(!w.ShowItems[1]->isVisible());
        QCOMPARE(w.ShowCfg.ShowName, 0);
        // The window hides the name column for now, with ShowCfg.ShowName at 0, while the stored
        // show switch keeps 1.
        QCOMPARE(TBLL().ReadShowSet().ShowName, 1); // the stored switch is untouched
        QCOMPARE(w.treeEle->Cell(0, EleCol::Name), u"typed"_s);
    }

    void theLeftPanelWidthIsStoredWhenTheSplitterMoves()
    {
        TfrmMain& w = Start();
        const int wider = w.pnlLeft->minimumWidth() + 40;
        QList<int> sizes = w.Splitter1->sizes();
        // The panel is widened to 40 pixels above its minimum. The same amount is taken from the
        // other pane, so the total stays the same.
        sizes[1] += sizes[0] - wider;
        sizes[0] = wider;
        w.Splitter1->setSizes(sizes);
        // The signal is emitted by hand, as a drag of the handle would emit it. QTRY_COMPARE then
        // waits for the width to be stored.
        emit w.Splitter1->splitterMoved(wider, 1); // as a drag of the handle ends
        QTRY_COMPARE(TBLL().ReadConfig().PnlWidth, w.pnlLeft->width());
        QCOMPARE(w.pnlLeft->width(), wider);
        TfrmMain& again = Restart();
        QCOMPARE(again.Splitter1->sizes().front(), wider);
        // A stored width too narrow for the columns gives way to them.
        QVERIFY(TBLL().SavePnlWidth(100));
        TfrmMain& narrow = Restart();
        QCOMPARE(narrow.Splitter1->sizes().front(), narrow.pnlLeft->minimumWidth());
    }

    void savingSettingsByItsKeyKeepsTheCaptionBeingTyped()
    {
        TfrmMain& w = Start();
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<TfrmSettings*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Closing the dialog on every exit lets tlSettingClick return even if a QVERIFY above
            // returns early.
            auto close = qScopeGuard([dialog] { dialog->close(); }); // never leave the test hanging
            dialog->Pages->setCurrentIndex(1);
            dialog->GridView2->setCurrentCell(2, 2);
            dialog->GridView2->editItem(dialog->GridView2->item(2, 2));
            // The cell editor opened by editItem is the QLineEdit inside the grid's viewport.
            auto* editor = dialog->GridView2->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            editor->selectAll();
            editor->insert(u"长度"_s);
            dialog->btnOKClick(); // as Alt+S does: the editor is still open
        });
        w.tlSettingClick();
        QCOMPARE(TBLL().ReadConfig().eleLength, u"长度"_s);
        QCOMPARE(w.treeEle->headerItem()->text(EleCol::Length), u"长度"_s);
    }

    void aDrawingSwitchSurvivesARestart()
    {
        TfrmMain& w = Start();
        QVERIFY(w.ShowItems[3]->isChecked());
        // The fourth show item starts checked. Triggering it turns the size display off, and the
        // restart shows the switch was stored.
        w.ShowItems[3]->trigger(); // 显示尺寸 off
        QCOMPARE(w.ShowCfg.ShowSize, 0);
        TfrmMain& again = Restart();
        QVERIFY(!again.ShowItems[3]->isChecked());
        QCOMPARE(again.ShowCfg.ShowSize, 0);
    }

    void zoomingRedrawsAtTheNewScale()
    {
        TfrmMain& w = Start();
        w.tlZoomMax->trigger(); // nothing selected: nothing happens
        // Without a plan, zooming leaves the drawing at its 500-pixel width.
        QCOMPARE(w.imgPnl->width(), 500);
        w.OpenProject(Job());
        // A new plan is drawn across its pane first.
        const int start = w.imgPnl->width();
        const int pane = w.scrollPnl->viewport()->width();
        // The first drawing is either the 500 default or within 30 pixels of the pane's viewport
        // width.
        QVERIFY2(start == 500 || (start <= pane && start >= pane - 30), qPrintable(u"%1 %2"_s.arg(start).arg(pane)));
        w.resize(1600, 1000);
        QApplication::processEvents();
        w.OpenProject(Job());
        QVERIFY(w.imgPnl->width() > 500);
        QVERIFY(w.imgPnl->width() <= w.scrollPnl->viewport()->width());
        w.resize(1000, 600);
        QApplication::processEvents();
        w.OpenProject(Job());
        QCOMPARE(w.imgPnl->width(), start);
        // Scale is the sheet length over the drawing width less 10 pixels. At a width of 510 that
        // is 2440 / 500 = 4.88.
        QCOMPARE(w.Scale, 2440.0 / (start - 10));
        const int height = w.imgPnl->height();
        w.tlZoomMax->trigger();
        QCOMPARE(w.imgPnl->width(), int(start * 1.2));
        QCOMPARE(w.Scale, 2440.0 / (int(start * 1.2) - 10));
        QVERIFY(w.imgPnl->height() > height);
        w.tlZoomMin->trigger();
        // Zooming in multiplies the width by 1.2 and zooming out divides by it, both truncated.
        // For a start of 503 that gives 603 and then 502, so the width need not come back to its
        // start.
        QCOMPARE(w.imgPnl->width(), int(int(start * 1.2) / 1.2));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
