// The settings dialog opened as the main window opens it and driven as a user
// drives it: numbers checked before anything is stored, and the advanced
// controls shown on demand.

#include "common/WindowSandbox.h"
#include "controls/GridView.h"
#include "data/UnitBLL.h"
#include "data/UnitData.h"
#include "data/UnitSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A number box, or the "修改为" cell of a list's row count.
struct Field {
    // Set only for a plain number box, in which case grid stays null and row stays -1.
    QLineEdit* edit = nullptr;
    TGridView* grid = nullptr;
    // Row of the grid that holds the row count; the typed value goes into column 2 of that row.
    int row = -1;
    // The widget expected to hold focus after the dialog refuses the value: the box itself, or
    // else the whole grid.
    QWidget* Widget() const { return edit ? static_cast<QWidget*>(edit) : grid; }
};

// By the name of the box, or rawRC / eleRC for the row counts.
Field FieldOf(TfrmSettings& d, const QString& name)
{
    // Sheet rows are row 7 of GridView1 and part rows are row 5 of GridView2, both on the dialog's
    // second page.
    if (name == u"rawRC"_s)
        return {nullptr, d.GridView1, 7};
    if (name == u"eleRC"_s)
        return {nullptr, d.GridView2, 5};
    // A name missing from this map gives QMap::value's null pointer, so the Field comes back with
    // no box and no grid.
    const QMap<QString, QLineEdit*> boxes = {{u"txtWch"_s, d.txtWch},           {u"txtBinL"_s, d.txtBinL},
                                             {u"txtBinW"_s, d.txtBinW},         {u"txtBladeWidth"_s, d.txtBladeWidth},
                                             {u"txtedgeTop"_s, d.txtedgeTop},   {u"txtEdgB"_s, d.txtEdgB},
                                             {u"txtedgeLeft"_s, d.txtedgeLeft}, {u"txtedgeRight"_s, d.txtedgeRight}};
    // Only edit is given here; grid keeps its null default and row keeps -1.
    return {boxes.value(name)};
}

// Types over what the field holds. A box that is hidden is shown first with
// "显示高级参数"; a row count is typed into its cell on the second page.
void Enter(TfrmSettings& d, const Field& f, const QString& text)
{
    if (f.edit) {
        // Boxes sit on the first page, and a widget on a tab that is not current never reports
        // itself visible, so the page is switched before the check below.
        d.Pages->setCurrentIndex(0);
        // chkAdvanced toggles, so it is clicked only when the box is hidden; a box that is already
        // shown is not hidden again.
        if (!f.edit->isVisible())
            d.chkAdvanced->click();
        // A failed QVERIFY here returns from Enter alone; the test records the failure but the
        // caller's steps carry on.
        QVERIFY(f.edit->isVisible());
        f.edit->setFocus();
        f.edit->selectAll();
        // Select-all then Delete empties the box the way a user would. An empty text leaves it
        // empty, which is how the tests ask for a fallback.
        QTest::keyClick(f.edit, Qt::Key_Delete);
        QTest::keyClicks(f.edit, text);
        return;
    }
    // The row-count grids sit on the second page.
    d.Pages->setCurrentIndex(1);
    // Making the cell current is what lets the refusal test check currentRow afterwards.
    f.grid->setCurrentCell(f.row, 2);
    f.grid->editItem(f.grid->item(f.row, 2));
    QLineEdit* editor = nullptr;
    // The open cell editor is taken to be a visible QLineEdit under the viewport; if several are
    // visible, the last one found is used.
    for (QLineEdit* e : f.grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    QVERIFY(editor);
    editor->selectAll();
    // insert replaces the selected text, so an empty text clears the cell.
    editor->insert(text);
}

void Save(TfrmSettings& d)
{
    // The OK button is found by its object name, not by a field of the dialog.
    QTest::mouseClick(d.findChild<QPushButton*>(u"btnOK"_s), Qt::LeftButton);
}

// The controls "显示高级参数" shows.
QList<QWidget*> Advanced(TfrmSettings& d)
{
    // Controls checked together: all hidden while the advanced box is unticked, all shown once it
    // is ticked.
    return {d.optPrioCut, d.grpFirCut, d.grpLayOut, d.lblBladeWidth, d.txtBladeWidth, d.grpEdge, d.chkWenLu};
}

// Writes straight through TBLL, bypassing the dialog's checks. The texts start from a default
// TD2RPrm, so only the one column differs from the defaults.
void StorePrm(const QString& column, const QString& text)
{
    QMap<QString, QString> texts = TBLL::PrmTexts(TD2RPrm{});
    texts[column] = text;
    QVERIFY(TBLL().SavePrm(texts));
}

// As the database holds it, not as it is read.
QString StoredSearch()
{
    const auto q = OpenQuery(u"SELECT Search FROM fxPrm"_s);
    // Gives an empty string if the query is not active or finds no row.
    return q->isActive() && q->next() ? q->value(0).toString() : QString();
}

} // namespace

class SettingsDialogTest : public QObject {
    Q_OBJECT
private:
    // A fresh sandbox for each test and each data row, made in init and dropped in cleanup; its
    // Dialogs lists record the info and error messages the dialog shows.
    std::unique_ptr<TWindowSandbox> m_box;

    // Opens the dialog modally and runs the steps once it shows; closes it if
    // they left it open. Whether the settings were saved.
    bool Run(const std::function<void(TfrmSettings&)>& steps)
    {
        TfrmSettings dialog;
        // A zero-delay timer fires only once exec has started its event loop, so the steps run
        // while the dialog is modal and showing.
        QTimer::singleShot(0, this, [&] {
            // The guard also runs when a failed QCOMPARE or QVERIFY returns early from the lambda,
            // so exec always returns and the test cannot hang on an open dialog.
            auto close = qScopeGuard([&dialog] {
                if (dialog.isVisible())
                    dialog.reject();
            });
            QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(&dialog));
            steps(dialog);
        });
        dialog.exec();
        // Read after exec returns, so it reflects the last save attempt made by the steps.
        return dialog.Saved;
    }

private slots:
    void init() { m_box = std::make_unique<TWindowSandbox>(); }
    void cleanup() { m_box.reset(); }

    void aNumberThatCannotBeHeldIsNamedAndNothingIsStored_data()
    {
        // field is a name FieldOf accepts, text is what gets typed, and message is the single info
        // message the dialog must show.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString tolerance = u"“切割误差”必须是 0 到 10 之间的整数。"_s;
        const QString kerf = u"“刀口损耗”必须是 0 到 100 之间的数值。"_s;
        const QString rawRows = u"“原材表格行数”必须是 1 到 10000 之间的整数。"_s;
        QTest::newRow("tolerance with a fraction") << u"txtWch"_s << u"1.5"_s << tolerance;
        QTest::newRow("tolerance too large") << u"txtWch"_s << u"11"_s << tolerance;
        QTest::newRow("tolerance below 0") << u"txtWch"_s << u"-1"_s << tolerance;
        QTest::newRow("remnant length") << u"txtBinL"_s << u"100001"_s
                                        << u"“余料可再利用尺寸（长）”必须是 0 到 100000 之间的整数。"_s;
        QTest::newRow("remnant width with a unit")
            << u"txtBinW"_s << u"300mm"_s << u"“余料可再利用尺寸（宽）”必须是 0 到 100000 之间的整数。"_s;
        QTest::newRow("kerf too large") << u"txtBladeWidth"_s << u"100.5"_s << kerf;
        QTest::newRow("kerf below 0") << u"txtBladeWidth"_s << u"-0.5"_s << kerf;
        QTest::newRow("top trim") << u"txtedgeTop"_s << u"1001"_s
                                  << u"“板料周边损耗（上）”必须是 0 到 1000 之间的整数。"_s;
        QTest::newRow("bottom trim") << u"txtEdgB"_s << u"x"_s
                                     << u"“板料周边损耗（下）”必须是 0 到 1000 之间的整数。"_s;
        QTest::newRow("left trim") << u"txtedgeLeft"_s << u"-5"_s
                                   << u"“板料周边损耗（左）”必须是 0 到 1000 之间的整数。"_s;
        QTest::newRow("right trim") << u"txtedgeRight"_s << u"2.5"_s
                                    << u"“板料周边损耗（右）”必须是 0 到 1000 之间的整数。"_s;
        QTest::newRow("sheet rows by the million") << u"rawRC"_s << u"5000000"_s << rawRows;
        QTest::newRow("no sheet rows") << u"rawRC"_s << u"0"_s << rawRows;
        QTest::newRow("part rows with a fraction")
            << u"eleRC"_s << u"2.5"_s << u"“零件表格行数”必须是 1 到 10000 之间的整数。"_s;
    }
    void aNumberThatCannotBeHeldIsNamedAndNothingIsStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const bool saved = Run([&](TfrmSettings& d) {
            // Changes in both tables besides the refused box.
            d.TrackBar1->setValue(40);
            d.GridView2->item(2, 2)->setText(u"长度"_s);
            const Field f = FieldOf(d, field);
            Enter(d, f, text);
            Save(d);
            QCOMPARE(m_box->Dialogs.Infos, QStringList{message});
            QVERIFY(m_box->Dialogs.Errors.isEmpty());
            QVERIFY(d.isVisible());
            // The dialog turns to the refused field's page: page 0 for a box, page 1 for a row
            // count.
            QCOMPARE(d.Pages->currentIndex(), f.edit ? 0 : 1);
            QCOMPARE(d.focusWidget(), f.Widget());
            if (f.grid)
                QCOMPARE(f.grid->currentRow(), f.row);
            // Both stores still equal their defaults, so the slider and grid edits were held back
            // too.
            QCOMPARE(TBLL().ReadPrm(), TD2RPrm{});
            QCOMPARE(TBLL().ReadConfig(), TConfig{});

            // Emptied, the box takes its fallback and the rest is stored.
            Enter(d, f, QString());
            Save(d);
            QVERIFY(!d.isVisible());
        });
        QVERIFY(saved);
        // last(), because the first info message is the refusal.
        QCOMPARE(m_box->Dialogs.Infos.last(), u"设置成功！"_s);
        QCOMPARE(TBLL().ReadPrm().OptTm, 40);
        QCOMPARE(TBLL().ReadConfig().eleLength, u"长度"_s);
    }

    void aRefusedAdvancedBoxIsShownAgain()
    {
        StorePrm(u"EdgR"_s, u"5000"_s); // stored before the dialog checked it
        Run([&](TfrmSettings& d) {
            // An out-of-range hidden value makes the dialog open with the advanced box ticked.
            QVERIFY(d.chkAdvanced->isChecked());
            // Unticking hides the bad box; the refused save must then tick it again, show the box
            // and focus it.
            d.chkAdvanced->click();
            Save(d);
            QCOMPARE(m_box->Dialogs.Infos, QStringList{u"“板料周边损耗（右）”必须是 0 到 1000 之间的整数。"_s});
            QVERIFY(d.chkAdvanced->isChecked());
            QVERIFY(d.txtedgeRight->isVisible());
            QCOMPARE(d.focusWidget(), static_cast<QWidget*>(d.txtedgeRight));
        });
        // The refusal left the stored value untouched.
        QCOMPARE(TBLL().ReadPrm().EdgR, 5000);
    }

    void numbersAtTheEdgesOfTheirRangesAreStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // column is a key of PrmTexts or ConfigTexts; stored is the text expected under that key
        // after saving.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::newRow("largest tolerance") << u"txtWch"_s << u"10"_s << u"wucha"_s << u"10"_s;
        QTest::newRow("tolerance with a sign and blanks") << u"txtWch"_s << u" +3 "_s << u"wucha"_s << u"3"_s;
        QTest::newRow("empty tolerance") << u"txtWch"_s << u""_s << u"wucha"_s << u"0"_s;
        QTest::newRow("no remnant length") << u"txtBinL"_s << u"0"_s << u"BinL"_s << u"0"_s;
        // The fallback is not the previously stored value: BinL held 250 and an empty box stores
        // 100. Likewise wucha 3 becomes 0, rawRC 80 becomes 50 and eleRC 900 becomes 500.
        QTest::newRow("empty remnant length") << u"txtBinL"_s << u""_s << u"BinL"_s << u"100"_s;
        QTest::newRow("largest remnant width") << u"txtBinW"_s << u"100000"_s << u"BinW"_s << u"100000"_s;
        QTest::newRow("kerf with a fraction") << u"txtBladeWidth"_s << u"2.5"_s << u"Blade"_s << u"2.5"_s;
        QTest::newRow("largest kerf") << u"txtBladeWidth"_s << u"100"_s << u"Blade"_s << u"100"_s;
        QTest::newRow("largest trim") << u"txtedgeLeft"_s << u"1000"_s << u"EdgL"_s << u"1000"_s;
        QTest::newRow("most sheet rows") << u"rawRC"_s << u"10000"_s << u"rawRC"_s << u"10000"_s;
        QTest::newRow("empty sheet rows") << u"rawRC"_s << u""_s << u"rawRC"_s << u"50"_s;
        QTest::newRow("one part row") << u"eleRC"_s << u"1"_s << u"eleRC"_s << u"1"_s;
        QTest::newRow("empty part rows") << u"eleRC"_s << u""_s << u"eleRC"_s << u"500"_s;
    }
    void numbersAtTheEdgesOfTheirRangesAreStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        // Not the fallbacks, so that an emptied box visibly takes its fallback.
        TD2RPrm prm;
        // Starting values that differ from every fallback listed in the data rows.
        prm.wucha = 3;
        prm.BinL = 250;
        QVERIFY(TBLL().SavePrm(TBLL::PrmTexts(prm)));
        TConfig config;
        config.rawRC = 80;
        config.eleRC = 900;
        QVERIFY(TBLL().SaveConfig(TBLL::ConfigTexts(config)));

        const bool saved = Run([&](TfrmSettings& d) {
            Enter(d, FieldOf(d, field), text);
            Save(d);
        });
        QVERIFY(saved);
        QCOMPARE(m_box->Dialogs.Infos, QStringList{u"设置成功！"_s});
        QMap<QString, QString> texts = TBLL::PrmTexts(TBLL().ReadPrm());
        // Merging both maps lets column name a key from either store.
        texts.insert(TBLL::ConfigTexts(TBLL().ReadConfig()));
        QCOMPARE(texts.value(column), stored);
    }

    void theAdvancedBoxShowsTheHiddenControlsAndGrowsTheDialog()
    {
        Run([](TfrmSettings& d) {
            QVERIFY(d.chkAdvanced->isVisible());
            QVERIFY(!d.chkAdvanced->isChecked());
            for (QWidget* w : Advanced(d))
                QVERIFY2(!w->isVisible(), w->metaObject()->className());
            // Kept so that unticking later can be checked to restore this exact size.
            const QSize plain = d.size();
            // Opened at the foot of the screen, it grows upwards.
            const QRect area = d.screen()->availableGeometry();
            // The frame's bottom edge lands on the last row of the available area, because
            // bottom() is inclusive; for example, bottom 727 and height 300 give y = 428, so the
            // frame spans rows 428 to 727.
            d.move(d.x(), area.bottom() - d.frameGeometry().height() + 1);

            d.chkAdvanced->click();
            // Still inside the area after growing, so the extra height had to go upwards.
            QVERIFY(area.contains(d.frameGeometry()));
            for (QWidget* w : Advanced(d))
                QVERIFY2(w->isVisible(), w->metaObject()->className());
            QVERIFY(d.height() > plain.height());
            QVERIFY(d.height() < 650); // a 1366 x 768 screen holds it
            QVERIFY(d.width() < 1366);
            // Equal minimum and maximum mean the dialog has a fixed size.
            QCOMPARE(d.minimumSize(), d.maximumSize());
            // Every control shown fits: the dialog is no smaller than it asks for.
            QVERIFY(d.height() >= d.layout()->minimumSize().height());
            QVERIFY(d.width() >= d.layout()->minimumSize().width());

            d.chkAdvanced->click();
            for (QWidget* w : Advanced(d))
                QVERIFY(!w->isVisible());
            // Hiding the controls again returns the dialog to exactly its plain size.
            QCOMPARE(d.size(), plain);

            // It belongs to the first page.
            d.Pages->setCurrentIndex(1);
            // The advanced box is shown only while the first page is current.
            QVERIFY(!d.chkAdvanced->isVisible());
            d.Pages->setCurrentIndex(0);
            QVERIFY(d.chkAdvanced->isVisible());
        });
    }

    void hiddenValuesAreStoredAsTheyAre()
    {
        // A stored Blade of 4 makes the dialog open ticked (see the kerf row below), so the click
        // in the steps hides the box.
        StorePrm(u"Blade"_s, u"4"_s);
        const bool saved = Run([](TfrmSettings& d) {
            d.chkAdvanced->click(); // hidden again
            QVERIFY(!d.txtBladeWidth->isVisible());
            d.TrackBar1->setValue(60);
            Save(d);
        });
        QVERIFY(saved);
        // The hidden box was neither checked nor reset; its stored value is kept as it was.
        QCOMPARE(TBLL().ReadPrm().Blade, 4.0);
        QCOMPARE(TBLL().ReadPrm().OptTm, 60);
    }

    // Chosen like any drop-down list, with or without the advanced controls.
    void theSearchIsChosenStoredAndShownAgain()
    {
        const auto choose = [](TfrmSettings& d, const QString& option) {
            QVERIFY(d.cboSearch->isVisible());
            // mapTo(&d, QPoint()) gives the combo's top-left corner in the dialog's coordinates,
            // so the whole combo must lie inside the dialog.
            QVERIFY(d.rect().contains(QRect(d.cboSearch->mapTo(&d, QPoint()), d.cboSearch->size())));
            QVERIFY(d.cboSearch->width() >= d.cboSearch->minimumSizeHint().width());
            d.cboSearch->setFocus();
            // With the two options in the order checked below, End selects the last one (深度搜索) and
            // Home selects the first.
            QTest::keyClick(d.cboSearch, option == u"深度搜索"_s ? Qt::Key_End : Qt::Key_Home);
            QCOMPARE(d.cboSearch->currentText(), option);
        };
        const bool deep = Run([&](TfrmSettings& d) {
            QCOMPARE(d.cboSearch->currentText(), u"标准搜索"_s);
            QStringList labels;
            // Exactly one visible label is tied to the combo as its buddy.
            for (const QLabel* label : d.findChildren<QLabel*>())
                if (label->buddy() == d.cboSearch && label->isVisible())
                    labels << label->text();
            QCOMPARE(labels, QStringList{u"优化方式："_s});
            QStringList options;
            for (int i = 0; i < d.cboSearch->count(); ++i)
                options << d.cboSearch->itemText(i);
            QCOMPARE(options, (QStringList{u"标准搜索"_s, u"深度搜索"_s}));
            QVERIFY(!d.chkAdvanced->isChecked());
            choose(d, u"深度搜索"_s);
            Save(d);
        });
        QVERIFY(deep);
        QCOMPARE(TBLL().ReadPrm().Search, uint8_t(1));
        // The choice's index is what the database holds: 1 for deep, 0 for standard.
        QCOMPARE(StoredSearch(), u"1"_s);

        const bool standard = Run([&](TfrmSettings& d) {
            // Reopening shows the stored choice; this time it is changed with the advanced
            // controls shown.
            QCOMPARE(d.cboSearch->currentText(), u"深度搜索"_s);
            d.chkAdvanced->click();
            choose(d, u"标准搜索"_s);
            Save(d);
        });
        QVERIFY(standard);
        QCOMPARE(StoredSearch(), u"0"_s);
        // A third opening confirms that the standard choice was stored and is read back.
        Run([](TfrmSettings& d) { QCOMPARE(d.cboSearch->currentText(), u"标准搜索"_s); });
    }

    void theAdvancedBoxStartsTickedWhenAHiddenValueIsInForce_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("defaults") << u"OptTm"_s << u"10"_s << false;
        // The same column can go either way: PriCut 2 ticks the box while PriCut 3 does not, so
        // the stored value decides, not just which column was set.
        QTest::newRow("fewest layouts first") << u"PriCut"_s << u"2"_s << true;
        QTest::newRow("lowest price first") << u"PriCut"_s << u"3"_s << false;
        QTest::newRow("first cut across") << u"FirCut"_s << u"2"_s << true;
        QTest::newRow("vertical strips") << u"LayOut"_s << u"3"_s << true;
        QTest::newRow("kerf") << u"Blade"_s << u"4"_s << true;
        QTest::newRow("top trim") << u"EdgT"_s << u"5"_s << true;
        QTest::newRow("bottom trim") << u"EdgB"_s << u"5"_s << true;
        QTest::newRow("left trim") << u"EdgL"_s << u"5"_s << true;
        QTest::newRow("right trim") << u"EdgR"_s << u"5"_s << true;
        QTest::newRow("grain") << u"WenLu"_s << u"1"_s << true;
        // Values whose controls stay visible without the advanced box (tolerance, remnant size,
        // bell, search) never tick it.
        QTest::newRow("tolerance") << u"wucha"_s << u"2"_s << false;
        QTest::newRow("remnant size") << u"BinL"_s << u"300"_s << false;
        QTest::newRow("bell") << u"lingyin"_s << u"1"_s << false;
        QTest::newRow("deep search") << u"Search"_s << u"1"_s << false;
    }
    void theAdvancedBoxStartsTickedWhenAHiddenValueIsInForce()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        // Every other column keeps its default, since StorePrm starts from a default TD2RPrm.
        StorePrm(column, stored);
        Run([&](TfrmSettings& d) {
            QCOMPARE(d.chkAdvanced->isChecked(), ticked);
            // Each advanced control's visibility matches the box's starting state.
            for (QWidget* w : Advanced(d))
                QCOMPARE(w->isVisible(), ticked);
        });
    }
};

// QTEST_MAIN builds the QApplication the dialogs need; the moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SettingsDialogTest)
#include "SettingsDialogTest.moc"
