// The settings dialog opened as the main window opens it and driven as a user
// drives it: the advanced controls shown on demand.

#include "GridView.h"
#include "UnitBLL.h"
#include "UnitSettings.h"
#include "WindowSandbox.h"

#include <QApplication>
#include <QCheckBox>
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
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

void Save(TfrmSettings& d)
{
    QTest::mouseClick(d.findChild<QPushButton*>(u"btnOK"_s), Qt::LeftButton);
}

// The controls "显示高级参数" shows.
QList<QWidget*> Advanced(TfrmSettings& d)
{
    return {d.optPrioCut, d.grpFirCut, d.grpLayOut, d.lblBladeWidth, d.txtBladeWidth, d.grpEdge, d.chkWenLu};
}

void StorePrm(const QString& column, const QString& text)
{
    QMap<QString, QString> texts = TBLL::PrmTexts(TD2RPrm{});
    texts[column] = text;
    QVERIFY(TBLL().SavePrm(texts));
}

} // namespace

class SettingsDialogTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TWindowSandbox> m_box;

    // Opens the dialog modally and runs the steps once it shows; closes it if
    // they left it open. Whether the settings were saved.
    bool Run(const std::function<void(TfrmSettings&)>& steps)
    {
        TfrmSettings dialog;
        QTimer::singleShot(0, this, [&] {
            auto close = qScopeGuard([&dialog] {
                if (dialog.isVisible())
                    dialog.reject();
            });
            QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(&dialog));
            steps(dialog);
        });
        dialog.exec();
        return dialog.Saved;
    }

private slots:
    void init() { m_box = std::make_unique<TWindowSandbox>(); }
    void cleanup() { m_box.reset(); }

    void theAdvancedBoxShowsTheHiddenControlsAndGrowsTheDialog()
    {
        Run([](TfrmSettings& d) {
            QVERIFY(d.chkAdvanced->isVisible());
            QVERIFY(!d.chkAdvanced->isChecked());
            for (QWidget* w : Advanced(d))
                QVERIFY2(!w->isVisible(), w->metaObject()->className());
            const QSize plain = d.size();
            // Opened at the foot of the screen, it grows upwards.
            const QRect area = d.screen()->availableGeometry();
            d.move(d.x(), area.bottom() - d.frameGeometry().height() + 1);

            d.chkAdvanced->click();
            QVERIFY(area.contains(d.frameGeometry()));
            for (QWidget* w : Advanced(d))
                QVERIFY2(w->isVisible(), w->metaObject()->className());
            QVERIFY(d.height() > plain.height());
            QVERIFY(d.height() < 650); // a 1366 x 768 screen holds it
            QVERIFY(d.width() < 1366);
            QCOMPARE(d.minimumSize(), d.maximumSize());
            // Every control shown fits: the dialog is no smaller than it asks for.
            QVERIFY(d.height() >= d.layout()->minimumSize().height());
            QVERIFY(d.width() >= d.layout()->minimumSize().width());

            d.chkAdvanced->click();
            for (QWidget* w : Advanced(d))
                QVERIFY(!w->isVisible());
            QCOMPARE(d.size(), plain);

            // It belongs to the first page.
            d.Pages->setCurrentIndex(1);
            QVERIFY(!d.chkAdvanced->isVisible());
            d.Pages->setCurrentIndex(0);
            QVERIFY(d.chkAdvanced->isVisible());
        });
    }

    void hiddenValuesAreStoredAsTheyAre()
    {
        StorePrm(u"Blade"_s, u"4"_s);
        const bool saved = Run([](TfrmSettings& d) {
            d.chkAdvanced->click(); // hidden again
            QVERIFY(!d.txtBladeWidth->isVisible());
            d.TrackBar1->setValue(60);
            Save(d);
        });
        QVERIFY(saved);
        QCOMPARE(TBLL().ReadPrm().Blade, 4.0);
        QCOMPARE(TBLL().ReadPrm().OptTm, 60);
    }

    void theAdvancedBoxStartsTickedWhenAHiddenValueIsInForce_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("defaults") << u"OptTm"_s << u"10"_s << false;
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
        QTest::newRow("tolerance") << u"wucha"_s << u"2"_s << false;
        QTest::newRow("remnant size") << u"BinL"_s << u"300"_s << false;
        QTest::newRow("bell") << u"lingyin"_s << u"1"_s << false;
    }
    void theAdvancedBoxStartsTickedWhenAHiddenValueIsInForce()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        StorePrm(column, stored);
        Run([&](TfrmSettings& d) {
            QCOMPARE(d.chkAdvanced->isChecked(), ticked);
            for (QWidget* w : Advanced(d))
                QCOMPARE(w->isVisible(), ticked);
        });
    }
};

QTEST_MAIN(SettingsDialogTest)
#include "SettingsDialogTest.moc"
