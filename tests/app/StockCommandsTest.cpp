// The stock and import commands of the main window, driven as a user drives
// them: sheets picked from stock into the sheet list, parts and sheets read
// from a spreadsheet, a plan's sheets and remnants booked, the last booking
// undone.

#include "app/UnitMain.h"
#include "common/ModalDialogs.h"
#include "common/WindowSandbox.h"
#include "controls/TreeList.h"
#include "data/UnitBLL.h"
#include "project/UnitFileOpt.h"
#include "stock/UnitImportYL.h"
#include "stock/UnitWuLiao.h"
#include "stock/UnitYLSel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

TD2RGene Layout(const std::string& dbID, int count)
{
    TD2RGene g;
    g.Name = "白玻 5mm";
    g.DbID = dbID;
    g.Length = 2440;
    g.Width = 1830;
    g.Count = count;
    g.Eles = {{0, 1, "门", "", 0, 0, 1200, 800}};
    g.Rects = {{1203, 0, 1237, 1830}, {0, 803, 1200, 1027}};
    g.EleArea = 1200 * 800;
    return g;
}

} // namespace

class StockCommandsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TWindowSandbox> m_box;
    std::unique_ptr<TfrmMain> m_win;

    TfrmMain& Start()
    {
        m_win = std::make_unique<TfrmMain>();
        m_win->show();
        return *m_win;
    }
    void Sql(const QString& sql)
    {
        QSqlQuery q(TsysData::Current().Connection());
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    QString Value(const QString& sql)
    {
        QSqlQuery q(TsysData::Current().Connection());
        return q.exec(sql) && q.next() ? q.value(0).toString() : u"(none)"_s;
    }
    QStringList Row(TTreeList* list, int row)
    {
        QStringList cells;
        for (int c = 0; c < RawCol::Columns; ++c)
            cells << list->Cell(row, c);
        return cells;
    }
    // A plan of two layouts on material 7 (3 and 2 sheets) and one on a
    // hand-typed sheet, opened in the window.
    void OpenPlan(TfrmMain& w)
    {
        const QString path = m_box->Home.Path() + u"/库存.FBL"_s;
        TD2File::SaveProject(
            {{1, "白玻 5mm", "7", "", 35, 2440, 1830, 20, 0}, {2, "白玻 5mm", "-1", "", 35, 2440, 1830, 9, 0}},
            {{1, "门", "", 1200, 800, 6, 1}}, path, {Layout("7", 3), Layout("-1", 1), Layout("7", 2)}, TD2RPrm{});
        QVERIFY(w.OpenProject(path));
    }

private slots:
    void init()
    {
        m_box = std::make_unique<TWindowSandbox>();
        QVERIFY(TsysData::Current().EnsureOpen());
        Sql(u"INSERT INTO fxYlCate(cateID,cateName) VALUES(1,'浮法玻璃')"_s);
        Sql(u"INSERT INTO fxYlinfo(ylID,cateID,ylCode,ylName,length,width,kcl,price) VALUES"
            "(7,1,'B5','白玻 5mm',2440,1830,20,35),(8,1,'C5','超白 5mm',3300,2440,NULL,NULL),"
            "(9,1,'T','茶玻 8mm',1830,1220,4,60)"_s);
        Sql(u"INSERT INTO fxYuliao(ID,ylID,length,width,kcl) VALUES(50,7,800,600,1)"_s);
    }
    void cleanup()
    {
        m_win.reset();
        m_box.reset();
    }

    // "选择原材" is the sheet list's second menu entry; two ticked items with
    // the second row selected fill rows two and three and nothing else.
    void twoPickedItemsFillTheRowsFromTheSelectedOne()
    {
        TfrmMain& w = Start();
        QCOMPARE(w.treeRaw->RowMenu->actions().value(1)->text(), u"选择原材"_s);
        w.treeRaw->SetCell(0, RawCol::Name, u"手填"_s);
        w.treeRaw->SetCell(3, RawCol::Name, u"第四行"_s);
        w.treeRaw->SetCell(1, RawCol::Demo, u"备注留下"_s);
        w.treeRaw->setCurrentItem(w.treeRaw->topLevelItem(1), RawCol::Name);
        QString status;
        QVERIFY(WithDialog<TfrmYLSel>([&] { w.treeRaw->RowMenu->actions().value(1)->trigger(); },
                                      [&](TfrmYLSel& p) {
                                          status = p.StatusPanel->text();
                                          p.SetTicked(0, true); // 超白: no stock count, no price
                                          p.SetTicked(3, true); // the remnant of 白玻
                                          p.BitBtn1->click();
                                      }));
        QCOMPARE(status, u"共计 4 种原料"_s);
        QCOMPARE(Row(w.treeRaw, 1), (QStringList{u"2"_s, QString(), u"超白 5mm"_s, u"备注留下"_s, u"3300"_s, u"2440"_s,
                                                 QString(), u"9999999"_s, u"8"_s}));
        QCOMPARE(Row(w.treeRaw, 2).mid(RawCol::Name),
                 (QStringList{u"白玻 5mm"_s, QString(), u"800"_s, u"600"_s, u"35"_s, u"1"_s, u"Y50"_s}));
        QCOMPARE(w.treeRaw->Cell(0, RawCol::Name), u"手填"_s);
        QCOMPARE(w.treeRaw->Cell(3, RawCol::Name), u"第四行"_s);

        // Nothing ticked, or the close box: no row changes.
        for (const bool ok : {true, false}) {
            QVERIFY(WithDialog<TfrmYLSel>([&] { w.ImportYC(); },
                                          [ok](TfrmYLSel& p) {
                                              if (ok) {
                                                  p.BitBtn1->click();
                                              } else {
                                                  p.Button1->click(); // all ticked, then closed
                                                  p.reject();
                                              }
                                          }));
            QCOMPARE(w.treeRaw->Cell(1, RawCol::Name), u"超白 5mm"_s);
            QCOMPARE(w.treeRaw->Cell(0, RawCol::Name), u"手填"_s);
        }
    }

    // Searching rebuilds the list (ticks lost); "仅显示原材" hides remnants;
    // "反选" clears every tick.
    void searchingAndTheTicks()
    {
        TfrmMain& w = Start();
        QStringList seen;
        QVERIFY(WithDialog<TfrmYLSel>([&] { w.ImportYC(); },
                                      [&](TfrmYLSel& p) {
                                          p.Button1->click();
                                          seen << QString::number(p.Picked().size());
                                          p.BitBtn2->click();
                                          seen << QString::number(p.Picked().size());
                                          p.SetTicked(0, true);
                                          p.txtKey->insert(u"玻"_s); // as typed (an input method)
                                          seen << QString::number(p.Picked().size()) << p.StatusPanel->text();
                                          p.CheckBox1->click();
                                          seen << p.StatusPanel->text();
                                          p.txtKey->setText(u"'%"_s);
                                          seen << QString::number(p.ItemCount());
                                      }));
        QCOMPARE(seen, (QStringList{u"4"_s, u"0"_s, u"0"_s, u"共计 3 种原料"_s, u"共计 2 种原料"_s, u"0"_s}));
    }

    // Items below the sheet list's last row are not written anywhere; the
    // user is told how many.
    void pickedItemsBeyondTheLastRowAreLeftOut()
    {
        TfrmMain& w = Start();
        const int last = w.treeRaw->RowCount() - 1;
        w.treeRaw->setCurrentItem(w.treeRaw->topLevelItem(last), RawCol::Name);
        QVERIFY(WithDialog<TfrmYLSel>([&] { w.ImportYC(); },
                                      [](TfrmYLSel& p) {
                                          p.Button1->click();
                                          p.BitBtn1->click();
                                      }));
        QCOMPARE(w.treeRaw->Cell(last, RawCol::DbID), u"8"_s); // the longest, first in the list
        QCOMPARE(m_box->Dialogs.Infos.size(), 1);
        QVERIFY(m_box->Dialogs.Infos.front().contains(u"有 3 项"_s));
    }

    // "物料" and "原材库存" open the stock window, a new one each time.
    void theStockWindowOpensFromTheToolBarAndTheMenu()
    {
        TfrmMain& w = Start();
        QAction* n9 = w.findChild<QAction*>(u"N9"_s);
        QVERIFY(n9);
        for (QAction* command : {w.tlWuLiao, n9}) {
            QString seen;
            QVERIFY(WithDialog<TfrmWuLiao>([&] { command->trigger(); },
                                           [&seen](TfrmWuLiao& stock) {
                                               seen = stock.windowTitle() + u"|"_s +
                                                      QString::number(stock.dgYl->model()->rowCount());
                                           }));
            QCOMPARE(seen, u"物料管理|3"_s);
        }
    }

    // A customer's part list from a spreadsheet: "导入零件" reads it, the
    // header names the columns, the list is filled from its first row and
    // what the input rules refuse is left out and named.
    void partsAndSheetsFromASpreadsheet()
    {
        TfrmMain& w = Start();
        QCOMPARE(w.treeEle->RowMenu->actions().value(1)->text(), u"导入零件"_s);
        QCOMPARE(w.treeRaw->RowMenu->actions().value(2)->text(), u"导入原材"_s);
        for (int r = 0; r < 4; ++r)
            w.treeEle->SetCell(r, EleCol::Name, u"旧"_s);
        const QString parts = m_box->Home.Path() + u"/订单.csv"_s;
        QFile f(parts);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(u"名称,长,宽,数量,有纹路\r\n门,800,600,2,是\r\n窗,abc,500,1,\r\n柜,1200,900,,\r\n"_s.toUtf8());
        f.close();
        // Through the list's menu entry: the file read, the import started.
        const auto import = [](QAction* entry, const QString& file) {
            return WithDialog<TfrmImportList>([entry] { entry->trigger(); },
                                              [file](TfrmImportList& d) {
                                                  d.ReadFile(file);
                                                  d.btnOK->click();
                                              });
        };
        QVERIFY(import(w.treeEle->RowMenu->actions().value(1), parts));
        QCOMPARE(m_box->Dialogs.Infos.back(), u"已导入 2 行。\n以下 1 行没有导入：\n第 3 行：“abc” 不是有效的数字。"_s);
        QCOMPARE(w.treeEle->Cell(0, EleCol::Name), u"门"_s);
        QCOMPARE(w.treeEle->Cell(0, EleCol::Grain), u"0"_s); // ticked
        QCOMPARE(w.treeEle->Cell(1, EleCol::Name), u"柜"_s);
        QCOMPARE(w.treeEle->Cell(1, EleCol::Count), u"1"_s);
        QCOMPARE(w.treeEle->Cell(2, EleCol::Name), QString());
        QCOMPARE(w.treeEle->Cell(3, EleCol::Name), QString());

        // Sheets: price and stock by their captions.
        QVERIFY(import(w.treeRaw->RowMenu->actions().value(2), QStringLiteral(KAVO_TEST_DATA "/sheets/utf8-bom.csv")));
        QCOMPARE(w.treeRaw->Cell(0, RawCol::Name), u"5mm白玻"_s);
        QCOMPARE(w.treeRaw->Cell(1, RawCol::Width), u"2140.5"_s);
        QCOMPARE(w.treeRaw->Cell(1, RawCol::Count), u"3"_s);
        QCOMPARE(w.treeRaw->Cell(0, RawCol::DbID), QString());
    }

    // A workshop's real stock: 5 000 materials and 20 000 remnants open and
    // filter without a pause (the bound only catches work that grows badly).
    void aBigStockOpensAndFiltersQuickly()
    {
        Sql(u"WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 5099) "
            "INSERT INTO fxYlinfo(ylID,cateID,ylCode,ylName,length,width,kcl,price) "
            "SELECT i, 1, 'M' || i, '料' || i || ' 5mm', 1000 + i % 2000, 1000, i % 50, 30 FROM n"_s);
        Sql(u"WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 20999) "
            "INSERT INTO fxYuliao(ID,ylID,length,width,kcl) SELECT i, 100 + i % 5000, 300 + i % 900, 300, 1 FROM n"_s);
        QElapsedTimer timer;
        timer.start();
        TfrmYLSel picker;
        picker.show();
        QApplication::processEvents();
        const qint64 opened = timer.restart();
        QCOMPARE(picker.ItemCount(), 3 + 5000 + 1 + 20000);
        picker.txtKey->insert(u"料12"_s);
        QApplication::processEvents();
        const qint64 filtered = timer.elapsed();
        QCOMPARE(picker.ItemCount(), 110 + 110 * 4); // 料120-129, 料1200-1299 and their remnants
        qInfo("picker: opened in %lld ms, filtered in %lld ms", opened, filtered);
        QVERIFY(opened < 2000);
        QVERIFY(filtered < 2000);
    }

    // Material 7 cut with 3 and 2 sheets loses 5; a second booking asks
    // first; Cancel there or at a shortfall books nothing; undo puts it back.
    void deductingThePlanShownAndUndoingIt()
    {
        TfrmMain& w = Start();
        OpenPlan(w);
        m_box->Dialogs.Answers = {true};
        w.N11->trigger();
        QCOMPARE(m_box->Dialogs.Asks, QStringList{u"确定要冲减库存吗？"_s});
        QCOMPARE(m_box->Dialogs.Infos.back(), u"库存冲减完毕！请勿重复操作！"_s);
        QCOMPARE(Value(u"SELECT kcl FROM fxYlinfo WHERE ylID=7"_s), u"15"_s);

        m_box->Dialogs.Answers = {true, false};
        w.N11->trigger();
        QVERIFY(m_box->Dialogs.Asks.back().startsWith(u"该方案已于 "_s));
        QVERIFY(m_box->Dialogs.Asks.back().endsWith(u" 冲减库存，确定再次冲减吗？"_s));
        QCOMPARE(Value(u"SELECT kcl FROM fxYlinfo WHERE ylID=7"_s), u"15"_s);

        // Short of stock: told, and Cancel books nothing.
        Sql(u"UPDATE fxYlinfo SET kcl=4 WHERE ylID=7"_s);
        m_box->Dialogs.Answers = {true, true, false};
        w.N11->trigger();
        QVERIFY2(m_box->Dialogs.Asks.back().contains(u"白玻 5mm：库存 4，需要 5，缺 1"_s),
                 qPrintable(m_box->Dialogs.Asks.back()));
        QCOMPARE(Value(u"SELECT kcl FROM fxYlinfo WHERE ylID=7"_s), u"4"_s);

        // A database error part-way: said, nothing booked.
        Sql(u"UPDATE fxYlinfo SET kcl=15 WHERE ylID=7"_s);
        Sql(u"CREATE TRIGGER refuse BEFORE INSERT ON fxKcLogRow BEGIN SELECT RAISE(ABORT, '拒绝'); END"_s);
        m_box->Dialogs.Answers = {true, true};
        w.N11->trigger();
        QCOMPARE(m_box->Dialogs.Errors.size(), 1);
        QVERIFY(m_box->Dialogs.Errors.front().startsWith(u"冲减库存没有完成，库存没有任何改动。"_s));
        QCOMPARE(Value(u"SELECT kcl FROM fxYlinfo WHERE ylID=7"_s), u"15"_s);
        Sql(u"DROP TRIGGER refuse"_s);

        // The first booking undone.
        Sql(u"UPDATE fxYlinfo SET kcl=15 WHERE ylID=7"_s);
        m_box->Dialogs.Answers = {true};
        w.N13->trigger();
        QVERIFY(m_box->Dialogs.Asks.back().contains(u"“冲减库存”"_s));
        QCOMPARE(Value(u"SELECT kcl FROM fxYlinfo WHERE ylID=7"_s), u"20"_s);
        w.N13->trigger();
        QCOMPARE(m_box->Dialogs.Infos.back(), u"没有可以撤销的库存操作。"_s);
    }

    // The remnants of stock sheets go into the remnant stock, those of
    // hand-typed sheets never.
    void remnantsOfStockSheetsAreBookedOnly()
    {
        TfrmMain& w = Start();
        OpenPlan(w);
        QCOMPARE(w.treeBin->topLevelItemCount(), 4); // two sizes on each sheet kind
        m_box->Dialogs.Answers = {true};
        w.N12->trigger();
        QCOMPARE(m_box->Dialogs.Infos.back(), u"余料入库完毕！请勿重复操作！"_s);
        QCOMPARE(Value(u"SELECT COUNT(*) FROM fxYuliao WHERE ylID=7"_s), u"3"_s);
        QCOMPARE(Value(u"SELECT kcl FROM fxYuliao WHERE ylID=7 AND length=1237"_s), u"5"_s);
        QCOMPARE(Value(u"SELECT COUNT(*) FROM fxYuliao WHERE ylID=-1"_s), u"0"_s);
        // Again: asked first; Cancel books nothing.
        m_box->Dialogs.Answers = {true, false};
        w.N12->trigger();
        QVERIFY(m_box->Dialogs.Asks.back().startsWith(u"该方案的余料已于 "_s));
        QCOMPARE(Value(u"SELECT kcl FROM fxYuliao WHERE ylID=7 AND length=1237"_s), u"5"_s);
    }
};

QTEST_MAIN(StockCommandsTest)
#include "StockCommandsTest.moc"
