// The label window opened from the main window, by its tool button and by
// its menu entry: it gets the part list down to the first empty row, the
// plan shown and its summary, and the main window keeps its own.

#include "app/UnitMain.h"
#include "common/ModalDialogs.h"
#include "common/WindowSandbox.h"
#include "controls/TreeList.h"
#include "data/UnitBLL.h"
#include "labels/UnitLabelPrint.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Looks one level deep only: each top-level menu of the menu bar, then that menu's entries,
// matched by object name rather than by text. Returns null when nothing matches, which the test
// checks before using the result.
QAction* MenuEntry(const TfrmMain& w, const QString& name)
{
    for (QAction* menu : w.menuBar()->actions())
        if (menu->menu())
            for (QAction* entry : menu->menu()->actions())
                if (entry->objectName() == name)
                    return entry;
    return nullptr;
}

} // namespace

class LabelCommandsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TWindowSandbox> m_box;

private slots:
    // Each test function gets a fresh sandbox and drops it in cleanup, so the message boxes
    // recorded by one test never show up in the next.
    void init() { m_box = std::make_unique<TWindowSandbox>(); }
    void cleanup() { m_box.reset(); }

    void theLabelWindowGetsTheJob()
    {
        auto w = std::make_unique<TfrmMain>();
        w->show();
        // The third row has no length or width, so the part list handed on ends before it. The
        // fourth row comes after that gap and must not be passed on, even though it is complete.
        const struct {
            QString Name, Length, Width, Count;
        } parts[] = {{u"门"_s, u"800"_s, u"600"_s, u"2"_s},
                     {u"窗"_s, u"500"_s, u"400.5"_s, u"1"_s},
                     {u"空行后"_s, {}, {}, u"9"_s},
                     {u"不算"_s, u"100"_s, u"100"_s, u"1"_s}};
        for (int r = 0; r < 4; ++r) {
            w->treeEle->SetCell(r, EleCol::Name, parts[r].Name);
            w->treeEle->SetCell(r, EleCol::Length, parts[r].Length);
            w->treeEle->SetCell(r, EleCol::Width, parts[r].Width);
            w->treeEle->SetCell(r, EleCol::Count, parts[r].Count);
        }
        TD2RGene g;
        g.Name = "白玻";
        g.Length = 2440;
        g.Width = 1830;
        g.Count = 2;
        // Two elements on a layout counted twice. The summary title expected below is 4 with the
        // second option and 3 with the first; that matches 2 elements times 2 against part counts
        // 2 + 1.
        g.Eles = {{0, 1, "门", "", 0, 0, 800, 600}, {0, 2, "窗", "", 0, 603, 500, 400.5}};
        w->CurSchame = {g};
        // The result is built from the plan with default parameters and no part list. The label
        // window only needs a plan to show.
        w->CurRslt = TD2Result::BuildRslt(w->CurSchame, TD2RPrm{}, {});

        QAction* n17 = MenuEntry(*w, u"N17"_s);
        QVERIFY(n17);
        QCOMPARE(n17->text(), u"标签设计打印"_s);
        QVERIFY(w->tlLabel->isEnabled() && n17->isEnabled());
        // The tool button's action and the menu entry go through the same checks. After each one,
        // the main window must still hold its own single layout.
        for (QAction* command : {w->tlLabel, n17}) {
            const bool shown = WithDialog<TfrmLabelPrint>(
                [&] { command->trigger(); },
                [&](TfrmLabelPrint& labels) {
                    QCOMPARE(labels.windowTitle(), u"打印标签"_s);
                    QCOMPARE(labels.PartRows, (QList<QStringList>{{u"门"_s, u"800"_s, u"600"_s, u"2"_s},
                                                                  {u"窗"_s, u"500"_s, u"400.5"_s, u"1"_s}}));
                    QCOMPARE(labels.CurSchame, w->CurSchame);
                    QVERIFY(labels.optEle2->isChecked());
                    QCOMPARE(labels.gpData->title(), u"数据：[4]"_s);
                    labels.optEle1->click();
                    QCOMPARE(labels.gpData->title(), u"数据：[3]"_s);
                    // The label window's changes stay there.
                    labels.CurSchame.clear();
                });
            // The command's text goes into the failure message, so a failure names the command
            // that opened no label window.
            QVERIFY2(shown, qPrintable(command->text()));
            // The label window cleared its own copy of the plan above. Here the main window's plan
            // must still have its one layout.
            QCOMPARE(w->CurSchame.size(), size_t(1));
        }
        // Neither command may raise a message box, whether an information box or an error box.
        QVERIFY(m_box->Dialogs.Infos.isEmpty());
        QVERIFY(m_box->Dialogs.Errors.isEmpty());
    }
};

QTEST_MAIN(LabelCommandsTest)
#include "LabelCommandsTest.moc"
