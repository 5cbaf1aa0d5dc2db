// The material import driven as a user drives it: a workbook read into the
// grid, the roles chosen (or guessed from the header), the import all or
// nothing, and the stock window showing what it brought.

#include "common/ModalDialogs.h"
#include "common/WindowSandbox.h"
#include "reports/TableFile.h"
#include "stock/UnitImportYL.h"
#include "stock/UnitWuLiao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString Fixture(const QString& name)
{
    return QStringLiteral(KAVO_TEST_DATA) + u"/sheets/"_s + name;
}

QString Cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class ImportTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TWindowSandbox> m_box;

    void Sql(const QString& sql)
    {
        QSqlQuery q(TsysData::Current().Connection());
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    // "name:length×width:kcl" of the materials of a category, in id order.
    QStringList Materials(int cateID)
    {
        QStringList rows;
        QSqlQuery q(TsysData::Current().Connection());
        q.exec(u"SELECT ylName,length,width,kcl,bz FROM fxYlinfo WHERE cateID=%1 ORDER BY ylID"_s.arg(cateID));
        while (q.next())
            rows << q.value(0).toString() + u":"_s + q.value(1).toString() + u"×"_s + q.value(2).toString() + u":"_s +
                        q.value(3).toString() + u":"_s + q.value(4).toString();
        return rows;
    }
    static void Roles(TfrmImportYl& d, const QStringList& roles)
    {
        for (int c = 0; c < TImportDialog::Columns; ++c)
            d.RoleLists[c]->setCurrentText(roles.value(c, u"忽略"_s));
    }

private slots:
    void init()
    {
        m_box = std::make_unique<TWindowSandbox>();
        QVERIFY(TsysData::Current().EnsureOpen());
        Sql(u"INSERT INTO fxYlCate(cateID,cateName) VALUES(1,'浮法玻璃'),(2,'超白玻璃')"_s);
    }
    void cleanup() { m_box.reset(); }

    void materialsFromEveryKindOfFile_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* name : {"stock-lo.xlsx", "stock-lo.xls", "stock-xlwt.xls", "utf8-bom.csv", "gbk.csv"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // The header names the columns, so their roles are set; reading stops
    // at the empty row; the rows go under the category chosen.
    void materialsFromEveryKindOfFile()
    {
        QFETCH(QString, file);
        TfrmImportYl d;
        QCOMPARE(d.cbCateName->currentText(), u"浮法玻璃"_s);
        m_box->Dialogs.Files = {Fixture(file)};
        d.btnView->click();
        QCOMPARE(d.txtPath->text(), Fixture(file));
        QCOMPARE(d.sgData->rowCount(), 3); // two rows and the spare one
        QCOMPARE(Cell(d.sgData, 1, 0), u"8mm超白"_s);
        QCOMPARE(Cell(d.sgData, 1, 2), u"2140.5"_s);
        const QStringList guessed = {u"原材名称"_s, u"长度"_s, u"宽度"_s, u"库存量"_s};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(d.RoleLists[c]->currentText(), guessed[c]);
        d.cbCateName->setCurrentIndex(1);
        d.btnOK->click();
        QCOMPARE(m_box->Dialogs.Infos, QStringList{u"数据导入成功！请勿重复操作！"_s});
        QVERIFY(d.IsOK);
        QCOMPARE(Materials(2).size(), 2);
        QVERIFY2(Materials(2).front().startsWith(u"5mm白玻:2440×1830:12:"_s), qPrintable(Materials(2).front()));
        QVERIFY(Materials(1).isEmpty());
    }

    // Kept, the header row is a row of data: its "长" is no number, so the
    // import is refused, names the row and column and brings nothing; then
    // skipped again, the same dialog imports (the roles are read anew).
    void aRefusedImportBringsNothingAndCanBeRepeated()
    {
        TfrmImportYl d;
        d.ReadFile(Fixture(u"stock-lo.xlsx"_s));
        d.CheckBox1->setChecked(false);
        QCOMPARE(Cell(d.sgData, 0, 1), u"长"_s);
        d.btnOK->click();
        QCOMPARE(m_box->Dialogs.Infos.back(), u"第 1 行“长度”列的“长”不是数字，没有导入任何原材。"_s);
        QVERIFY(Materials(1).isEmpty());
        QVERIFY(!d.IsOK);
        d.CheckBox1->setChecked(true);
        d.btnOK->click();
        QCOMPARE(Materials(1).size(), 2);
    }

    // Two columns set to "长度": the right-hand one gives the length; no
    // stock column gives 0; a missing length or width is refused.
    void theRolesOfTheColumns()
    {
        TfrmImportYl d;
        d.ReadFile(Fixture(u"stock-lo.xlsx"_s));
        Roles(d, {});
        d.btnOK->click();
        QCOMPARE(m_box->Dialogs.Infos.back(), u"原材缺少“长度”列！"_s);
        Roles(d, {u"原材名称"_s, u"长度"_s});
        d.btnOK->click();
        QCOMPARE(m_box->Dialogs.Infos.back(), u"原材缺少“宽度”列！"_s);
        QVERIFY(Materials(1).isEmpty());
        Roles(d, {u"原材名称"_s, u"长度"_s, u"宽度"_s, u"长度"_s, u"忽略"_s, u"备注"_s});
        d.btnOK->click();
        QCOMPARE(Materials(1), (QStringList{u"5mm白玻:12×1830:0:原片"_s, u"8mm超白:3×2140.5:0:"_s}));
    }

    void aFileThatCannotBeReadShowsTheMessage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("a zip that is no workbook") << Fixture(u"no-workbook.zip"_s);
        QTest::newRow("a password") << Fixture(u"encrypted.xlsx"_s);
        QTest::newRow("missing") << Fixture(u"none.xlsx"_s);
    }
    void aFileThatCannotBeReadShowsTheMessage()
    {
        QFETCH(QString, file);
        TfrmImportYl d;
        QVERIFY(!d.ReadFile(file));
        QCOMPARE(m_box->Dialogs.Infos.size(), 1);
        QVERIFY(m_box->Dialogs.Infos.front().startsWith(u"数据导入失败！请检查数据格式是否正确？"_s));
        QCOMPARE(d.sgData->rowCount(), 1);
    }

    // "导入原材" in the stock window, and the list shows the new materials.
    void theStockWindowShowsWhatWasImported()
    {
        TfrmWuLiao w;
        QCOMPARE(w.dgYl->model()->rowCount(), 0);
        QVERIFY(WithDialog<TfrmImportYl>([&] { w.btnDRyl->click(); },
                                         [](TfrmImportYl& d) {
                                             d.ReadFile(Fixture(u"gbk.csv"_s));
                                             d.btnOK->click();
                                         }));
        QCOMPARE(w.dgYl->model()->rowCount(), 2);
    }

    // Ten thousand rows reach the grid in well under a second (the bound
    // only catches work that grows badly).
    void aBigWorkbookLoadsQuickly()
    {
        QList<QStringList> rows;
        for (int r = 0; r < 10000; ++r)
            rows.append({u"料%1"_s.arg(r), QString::number(1000 + r % 2000), u"1830"_s, QString::number(r % 40),
                         u"白"_s, u"备注"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s});
        const QString path = m_box->Home.Path() + u"/big.xlsx"_s;
        QString error;
        QVERIFY2(WriteXlsxTable(path, {u"名称"_s, u"长"_s, u"宽"_s, u"数量"_s}, rows, &error), qPrintable(error));
        TfrmImportYl d;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(d.ReadFile(path));
        const qint64 loaded = timer.elapsed();
        qInfo("10 000 rows into the grid in %lld ms", loaded);
        QCOMPARE(d.sgData->rowCount(), 10001);
        QVERIFY(loaded < 5000);
    }
};

QTEST_MAIN(ImportTest)
#include "ImportTest.moc"
