// The stock window and its dialogs driven as a user drives them, on a fresh
// database: the tree selects what the materials list shows, the remnants
// follow the current material, every refused box is named, and the exports
// are read back by another program.

#include "common/ModalDialogs.h"
#include "common/SheetFacts.h"
#include "common/WindowSandbox.h"
#include "stock/StockCatalog.h"
#include "stock/StockStatements.h"
#include "stock/UnitCateAdd.h"
#include "stock/UnitEditYlKcl.h"
#include "stock/UnitWuLiao.h"
#include "stock/UnitYlAdd.h"
#include "stock/UnitYlEdit.h"
#include "stock/UnitYuliaoRuku.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The fixed instant that init hands to TFixedClock for every test; the code stamp 20240305143009
// that the tests expect is this instant written as year, month, day, hour, minute and second.
const QDateTime ClockTime(QDate(2024, 3, 5), QTime(14, 30, 9));

QString NewCategory(const QString& name)
{
    // Gives the id of the inserted row, or an empty string when AddCategory refuses the name, so a
    // failed insert never passes on the previous row's id.
    return TStockCatalog::AddCategory(name) ? LastInsertId() : QString();
}

// A material of the category; the columns not given take the sizes every
// test shares.
QString NewMaterial(const QString& cateID, const QString& name, const QMap<QString, QString>& columns = {})
{
    // A key missing from columns yields its fallback, or an empty string. For example, passing
    // only {kcl: 3} stores length 2440, width 1830, thickness 5 and stock 3, with an empty code,
    // price, colour and note.
    const auto column = [&](const QString& key, const QString& fallback = {}) { return columns.value(key, fallback); };
    TMaterialInput m;
    m.CateID = cateID;
    m.YlName = name;
    m.YlCode = column(u"ylCode"_s);
    m.Length = column(u"length"_s, u"2440"_s);
    m.Width = column(u"width"_s, u"1830"_s);
    m.Houdu = column(u"houdu"_s, u"5"_s);
    m.Price = column(u"price"_s);
    m.Kcl = column(u"kcl"_s, u"10"_s);
    m.Color = column(u"color"_s);
    m.Bz = column(u"bz"_s);
    // The common flag is set only by the exact text "1"; an absent key or any other text leaves it
    // false.
    m.ComUse = column(u"isComUse"_s) == u"1"_s;
    return TStockCatalog::AddMaterial(m) ? LastInsertId() : QString();
}

// Reads one column of a stored table in row order, so the assertions can check the database
// directly, apart from what the window lists.
QStringList Names(const TStockTable& table, const QString& column)
{
    QStringList names;
    for (qsizetype row = 0; row < table.Rows.size(); ++row)
        names.append(table.Text(row, column));
    return names;
}

QTreeWidgetItem* Node(const TfrmWuLiao& w, const QString& caption)
{
    // Exact and recursive, so both the root and the category nodes beneath it are found. The first
    // match wins, and null means absent, which lets deletingACategory assert that a deleted node
    // is gone.
    const QList<QTreeWidgetItem*> found = w.treeCate->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

void Select(TfrmWuLiao& w, const QString& caption)
{
    QTreeWidgetItem* node = Node(w, caption);
    QVERIFY2(node, qPrintable(caption));
    // The click goes to the centre of the node's visible rectangle, so the node must be on screen
    // with the root expanded. The comparison afterwards proves the click selected it, not just
    // that the click was sent.
    QTest::mouseClick(w.treeCate->viewport(), Qt::LeftButton, {}, w.treeCate->visualItemRect(node).center());
    QCOMPARE(w.treeCate->currentItem(), node);
}

QPoint RowPoint(const QTableView* list, int row)
{
    // Column 2 is the point clicked in every row; in the materials list that is the code column,
    // past the number and tick columns.
    return list->visualRect(list->model()->index(row, 2)).center();
}

void ClickRow(QTableView* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, row));
    // Confirms the click made the row current, which the toolbar commands act on.
    QCOMPARE(list->currentIndex().row(), row);
}

// As a mouse sends it: a click, then the second press as a double click.
void DoubleClickRow(QTableView* list, int row)
{
    // Computed once, so the click, the double click and the release all land at the same point.
    const QPoint at = RowPoint(list, row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

QStringList Captions(const QTableView* list)
{
    // Header texts in column order; ColumnShown finds a column by its position in this list.
    QStringList captions;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        captions.append(list->model()->headerData(c, Qt::Horizontal).toString());
    return captions;
}

// The texts a list shows, row by row; a ticked cell as "√".
QList<QStringList> Shown(const QTableView* list)
{
    const QAbstractItemModel* m = list->model();
    QList<QStringList> rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList& row = rows.emplace_back();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            // A cell that answers the check-state role shows only its tick: "√" when Checked and
            // empty otherwise, and its display text is ignored. The 白玻 row stored with isComUse 1
            // therefore gives "√" in column 1, and 茶玻 gives an empty string.
            const QVariant tick = m->data(i, Qt::CheckStateRole);
            row.append(tick.isValid() ? (tick.toInt() == Qt::Checked ? u"√"_s : QString())
                                      : m->data(i, Qt::DisplayRole).toString());
        }
    }
    return rows;
}

QStringList ColumnShown(const QTableView* list, const QString& caption)
{
    // An unknown caption gives -1, and value(-1) on each row returns an empty string, so a
    // misspelt caption yields one empty string per row instead of stopping the test.
    const int c = int(Captions(list).indexOf(caption));
    QStringList texts;
    for (const QStringList& row : Shown(list))
        texts.append(row.value(c));
    return texts;
}

// Types over what the box holds.
void Fill(QLineEdit* box, const QString& text)
{
    // Focusing first lets a dialog's later focus moves be checked against this box. Selecting
    // everything makes insert replace the old text, and an empty text leaves the box empty.
    box->setFocus();
    box->selectAll();
    box->insert(text);
}

void Click(QAbstractButton* button)
{
    // Refuses to click a hidden or disabled button and names it by object name. A real mouse click
    // then goes through the same path a user's click takes.
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Each test slot runs against a sandbox and a fixed clock that init creates and cleanup destroys,
// so no stored row or recorded message carries over from one test, or one data row, to the next.
class WuLiaoTest : public QObject {
    Q_OBJECT
private:
    // The tests read the messages, questions, errors and file-dialog requests it records, and they
    // set Answers and Files to answer the questions and file dialogs in advance.
    std::unique_ptr<TWindowSandbox> m_box;
    // Held for the whole test so every timestamp the window makes comes out the same.
    std::unique_ptr<TFixedClock> m_clock;

    std::unique_ptr<TfrmWuLiao> Open()
    {
        // Shown and waited on until exposed, so item rectangles are valid before any mouse event
        // is sent. The wait's result is not checked here; openingAFullStockIsQuick checks it.
        auto w = std::make_unique<TfrmWuLiao>();
        w->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(w.get());
        return w;
    }

    // A reference, so tests compare against the list of information messages recorded so far, in
    // order.
    QStringList& Infos() { return m_box->Dialogs.Infos; }

private slots:
    void init()
    {
        // Qt Test calls init before every test function and every data row, so each case starts on
        // an empty database.
        m_box = std::make_unique<TWindowSandbox>();
        m_clock = std::make_unique<TFixedClock>(ClockTime);
    }
    void cleanup()
    {
        // Released in the reverse order of creation in init.
        m_clock.reset();
        m_box.reset();
    }

    void theTreeSelectsTheMaterialsShown()
    {
        const QString glass = NewCategory(u"浮法"_s);
        const QString tempered = NewCategory(u"钢化"_s);
        // A category with no materials, used to check that selecting it empties the list.
        NewCategory(u"空"_s);
        const QString gone = NewCategory(u"旧"_s);
        NewMaterial(glass, u"白玻"_s,
                    {{u"ylCode"_s, u"F1"_s}, {u"price"_s, u"35.5"_s}, {u"color"_s, u"白"_s}, {u"isComUse"_s, u"1"_s}});
        NewMaterial(glass, u"茶玻"_s, {{u"ylCode"_s, u"F2"_s}, {u"kcl"_s, u"3"_s}});
        NewMaterial(tempered, u"钢化白"_s);
        NewMaterial(gone, u"旧料"_s);
        QVERIFY(TStockCatalog::DeleteCategory(gone)); // its material stays, unlisted

        auto w = Open();
        QTreeWidgetItem* root = w->treeCate->topLevelItem(0);
        // All categories hang under one root node.
        QCOMPARE(w->treeCate->topLevelItemCount(), 1);
        QCOMPARE(root->text(0), u"全部类别"_s);
        QStringList children;
        for (int i = 0; i < root->childCount(); ++i)
            children.append(root->child(i)->text(0));
        // The deleted category is absent from the tree even though its material is still stored.
        QCOMPARE(children, (QStringList{u"浮法"_s, u"钢化"_s, u"空"_s}));
        QVERIFY(root->isExpanded());
        QCOMPARE(Captions(w->dgYl), (QStringList{u"序号"_s, u"常用"_s, u"代码"_s, u"原料名称"_s, u"长度"_s, u"宽度"_s,
                                                 u"厚度"_s, u"单价(元/㎡)"_s, u"颜色"_s, u"库存量"_s, u"备注"_s}));
        // With the root current, every material of a listed category appears, but not 旧料, whose
        // category was deleted.
        QCOMPARE(ColumnShown(w->dgYl, u"原料名称"_s), (QStringList{u"白玻"_s, u"茶玻"_s, u"钢化白"_s}));

        // Each entry gives the node clicked, the tab caption it must produce (the node name in
        // brackets) and the material names listed. The order runs from a category to the empty
        // one, to the root and back, so each list must replace the one before.
        const struct {
            QString node;
            QString caption;
            QStringList names;
        } selections[] = {
            {u"浮法"_s, u"【浮法】的原材数据"_s, {u"白玻"_s, u"茶玻"_s}},
            {u"空"_s, u"【空】的原材数据"_s, {}},
            {u"全部类别"_s, u"【全部类别】的原材数据"_s, {u"白玻"_s, u"茶玻"_s, u"钢化白"_s}},
            {u"钢化"_s, u"【钢化】的原材数据"_s, {u"钢化白"_s}},
        };
        for (const auto& s : selections) {
            Select(*w, s.node);
            QCOMPARE(w->pcYl->tabText(0), s.caption);
            QCOMPARE(ColumnShown(w->dgYl, u"原料名称"_s), s.names);
            // Only the root clears CurCateID; each category sets it.
            QCOMPARE(w->CurCateID.isEmpty(), s.node == u"全部类别"_s);
        }

        Select(*w, u"浮法"_s);
        // Row numbers start at 1, the price is shown with two decimals (35.5 as 35.50, an unset
        // price as 0.00), and only the material stored with isComUse 1 is ticked.
        QCOMPARE(Shown(w->dgYl), (QList<QStringList>{{u"1"_s, u"√"_s, u"F1"_s, u"白玻"_s, u"2440"_s, u"1830"_s, u"5"_s,
                                                      u"35.50"_s, u"白"_s, u"10"_s, QString()},
                                                     {u"2"_s, QString(), u"F2"_s, u"茶玻"_s, u"2440"_s, u"1830"_s,
                                                      u"5"_s, u"0.00"_s, QString(), u"3"_s, QString()}}));
        // The tick column only displays the flag; a click cannot change it.
        QVERIFY(!(w->dgYl->model()->flags(w->dgYl->model()->index(0, 1)) & Qt::ItemIsUserCheckable));
        // Building and switching the lists reports nothing.
        QVERIFY(Infos().isEmpty());
    }

    void deletingACategory_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("deleted");
        // The root and a category that still holds materials are refused before any question is
        // asked. Only the empty category reaches the confirmation, where the prepared answer
        // decides.
        QTest::newRow("the root") << u"全部类别"_s << true << u"请先选择要删除的类别名称！"_s << false << false;
        QTest::newRow("with materials") << u"浮法"_s << true << u"当前分类下有原材数据，不能删除该类别！"_s << false
                                        << false;
        QTest::newRow("empty, cancelled") << u"空"_s << false << QString() << true << false;
        QTest::newRow("empty, confirmed") << u"空"_s << true << QString() << true << true;
    }
    void deletingACategory()
    {
        QFETCH(QString, node);
        QFETCH(bool, answer);
        QFETCH(QString, message);
        QFETCH(bool, asked);
        QFETCH(bool, deleted);
        NewMaterial(NewCategory(u"浮法"_s), u"白玻"_s);
        NewCategory(u"空"_s);
        auto w = Open();
        Select(*w, node);
        // One answer for the single question; the refused cases never use it.
        m_box->Dialogs.Answers = {answer};
        Click(w->btnCateDel);
        QCOMPARE(Infos(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(m_box->Dialogs.Asks,
                 asked ? QStringList{u"确定要删除选择的类别吗？删除后无法恢复！"_s} : QStringList());
        const QStringList left = deleted ? QStringList{u"浮法"_s} : QStringList{u"浮法"_s, u"空"_s};
        QCOMPARE(Names(TStockCatalog::Categories(), u"cateName"_s), left);
        // The node disappears exactly when the row is deleted, and the root's child count tracks
        // the stored categories.
        QCOMPARE(Node(*w, node) == nullptr, deleted);
        QCOMPARE(w->treeCate->topLevelItem(0)->childCount(), left.size());
        // No case touches the material in the other category.
        QCOMPARE(TStockCatalog::Materials().Rows.size(), 1);
    }

    void renamingACategory_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Surrounding blanks are trimmed, while an empty or all-blank name leaves the old name in
        // place.
        QTest::newRow("a new name, trimmed") << u"  钢化玻璃 "_s << u"钢化玻璃"_s;
        QTest::newRow("emptied") << QString() << u"钢化"_s;
        QTest::newRow("blanks") << u"   "_s << u"钢化"_s;
    }
    void renamingACategory()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        NewCategory(u"浮法"_s);
        NewCategory(u"钢化"_s);
        auto w = Open();
        // The in-place editor is a QLineEdit inside the tree's viewport. The first visible one is
        // returned, and null means no rename is in progress.
        const auto editor = [&]() -> QLineEdit* {
            for (QLineEdit* e : w->treeCate->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible())
                    return e;
            return nullptr;
        };

        // The root has no row to rename.
        Select(*w, u"全部类别"_s);
        // The button with the root current is refused with a message, and no editor opens.
        Click(w->btnEditCate);
        QCOMPARE(Infos(), QStringList{u"请先选择要修改的类别名称！"_s});
        QVERIFY(!editor());

        Select(*w, u"钢化"_s);
        // The rename starts from the popup action, not the button.
        w->popCateEdit->trigger();
        QLineEdit* box = editor();
        QVERIFY(box);
        box->selectAll();
        box->insert(typed);
        // Return commits the edit, and the tree then stores the typed text.
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!editor()); // the editor closes once the event loop runs
        // The database, the tree node and the tab caption must all agree on the resulting name.
        QCOMPARE(Names(TStockCatalog::Categories(), u"cateName"_s), (QStringList{u"浮法"_s, stored}));
        QCOMPARE(w->treeCate->currentItem()->text(0), stored);
        QCOMPARE(w->pcYl->tabText(0), u"【"_s + stored + u"】的原材数据"_s);
        // The one message is the root refusal from earlier; the rename itself reports nothing.
        QCOMPARE(Infos().size(), 1);
        QVERIFY(m_box->Dialogs.Errors.isEmpty());
    }

    void addingACategory()
    {
        NewCategory(u"浮法"_s);
        auto w = Open();
        Select(*w, u"浮法"_s);
        // The first lambda opens the dialog and the second drives it; the test expects true back,
        // meaning a TfrmCateAdd came up.
        const bool shown = WithDialog<TfrmCateAdd>([&] { Click(w->btnCateAdd); },
                                                   [&](TfrmCateAdd& d) {
                                                       QCOMPARE(d.windowTitle(), u"新增类别"_s);
                                                       // A name of blanks is refused: a message, focus back
                                                       // in the name box, the dialog still open and no row
                                                       // stored.
                                                       Fill(d.txtCateName, u"  "_s);
                                                       Click(d.btnOK);
                                                       QCOMPARE(Infos(), QStringList{u"请输入类别名称！"_s});
                                                       QCOMPARE(d.focusWidget(), static_cast<QWidget*>(d.txtCateName));
                                                       QVERIFY(d.isVisible());
                                                       QCOMPARE(TStockCatalog::Categories().Rows.size(), 1);
                                                       // Surrounding blanks are trimmed, as the stored name
                                                       // 夹胶 shows.
                                                       Fill(d.txtCateName, u" 夹胶 "_s);
                                                       Click(d.btnOK);
                                                       QVERIFY(!d.isVisible());
                                                   });
        QVERIFY(shown);
        QCOMPARE(Names(TStockCatalog::Categories(), u"cateName"_s), (QStringList{u"浮法"_s, u"夹胶"_s}));
        QVERIFY(Node(*w, u"夹胶"_s));
        // A new category goes directly under the root.
        QCOMPARE(Node(*w, u"夹胶"_s)->parent(), w->treeCate->topLevelItem(0));
        // The tree was built again with the selected node kept.
        QCOMPARE(w->treeCate->currentItem(), Node(*w, u"浮法"_s));
    }

    void addingMaterialsKeepsWhatTheNextOneShares()
    {
        NewCategory(u"浮法"_s);
        const QString tempered = NewCategory(u"钢化"_s);
        auto w = Open();
        Select(*w, u"钢化"_s);
        // ClockTime as a 14-digit code.
        const QString stamp = u"20240305143009"_s;
        const bool shown = WithDialog<TfrmYlAdd>(
            [&] { Click(w->btnYlAdd); },
            [&](TfrmYlAdd& d) {
                QCOMPARE(d.windowTitle(), u"新增原材"_s);
                // The dialog starts on the category selected in the tree, with its id in the
                // second combo.
                QCOMPARE(d.cbCateName->currentText(), u"钢化"_s);
                QCOMPARE(d.cbCateID->currentText(), tempered);
                // The price box starts at 0.
                QCOMPARE(d.txtPrice->text(), u"0"_s);
                // CheckBox1 switches the automatic code: ticking it fills in the stamp and
                // unticking it clears the box. It is ticked again for the adds that follow.
                d.CheckBox1->click();
                QCOMPARE(d.txtYlCode->text(), stamp);
                d.CheckBox1->click();
                QCOMPARE(d.txtYlCode->text(), QString());
                d.CheckBox1->click();
                Fill(d.txtYlName, u"钢化白玻"_s);
                Fill(d.txtPrice, u"35.5"_s);
                Fill(d.txtLength, u"2440"_s);
                Fill(d.txtWidth, u"1830"_s);
                Fill(d.txtHoudu, u"6"_s);
                Fill(d.txtKcl, u"12"_s);
                Fill(d.txtColor, u"白"_s);
                d.txtBz->setPlainText(u"样品"_s);
                // Ticking chkCY stores isComUse as 1, as the check after the dialog shows.
                d.chkCY->click();
                Click(d.btnOK);
                QCOMPARE(Infos(), QStringList{u"添加成功！"_s});
                // After a successful add the dialog stays open for the next material.
                QVERIFY(d.isVisible());
                // The window's list already holds it while the dialog stays open.
                QCOMPARE(ColumnShown(w->dgYl, u"原料名称"_s), QStringList{u"钢化白玻"_s});
                // After an add the category, code, width, thickness, price and the common tick are
                // kept, while the name, length, stock, colour and note are cleared for the next
                // entry.
                const QList<std::pair<QString, QString>> kept = {
                    {d.cbCateName->currentText(), u"钢化"_s}, {d.txtYlCode->text(), stamp},
                    {d.txtWidth->text(), u"1830"_s},          {d.txtHoudu->text(), u"6"_s},
                    {d.txtPrice->text(), u"35.5"_s},          {d.txtYlName->text(), QString()},
                    {d.txtLength->text(), QString()},         {d.txtKcl->text(), QString()},
                    {d.txtColor->text(), QString()},          {d.txtBz->toPlainText(), QString()}};
                for (const auto& [box, expected] : kept)
                    QCOMPARE(box, expected);
                QVERIFY(d.chkCY->isChecked());

                // The next one with the price box emptied.
                Fill(d.txtYlName, u"钢化绿玻"_s);
                Fill(d.txtLength, u"3300"_s);
                Fill(d.txtKcl, u"4"_s);
                // An emptied price box is stored as "0", as the expected second row shows.
                Fill(d.txtPrice, QString());
                Click(d.btnOK);
                QCOMPARE(ColumnShown(w->dgYl, u"原料名称"_s), (QStringList{u"钢化白玻"_s, u"钢化绿玻"_s}));
                Click(d.btnClose);
            });
        QVERIFY(shown);
        // Both rows carry the same stamp as their code, because the clock is fixed and the code
        // box was kept between adds.
        const TStockTable stored = TStockCatalog::Materials(tempered);
        QCOMPARE(stored.Rows.size(), 2);
        const QStringList columns = {u"ylCode"_s, u"ylName"_s, u"length"_s, u"width"_s, u"houdu"_s,
                                     u"price"_s,  u"kcl"_s,    u"color"_s,  u"bz"_s,    u"isComUse"_s};
        const QList<QStringList> expected = {
            {stamp, u"钢化白玻"_s, u"2440"_s, u"1830"_s, u"6"_s, u"35.5"_s, u"12"_s, u"白"_s, u"样品"_s, u"1"_s},
            {stamp, u"钢化绿玻"_s, u"3300"_s, u"1830"_s, u"6"_s, u"0"_s, u"4"_s, QString(), QString(), u"1"_s}};
        for (qsizetype row = 0; row < 2; ++row)
            for (qsizetype c = 0; c < columns.size(); ++c)
                QCOMPARE(stored.Text(row, columns[c]), expected[row][c]);
    }

    void aRefusedMaterialIsNotStored_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // An empty message means the dialog passed the input and the database refused it, which
        // the test counts as exactly one recorded error.
        QTest::addColumn<QString>("message"); // none when the database refuses it
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<bool>("focused");
        // Rows with emptied true expect the dialog to clear the box after "数字非法！". Rows with
        // focused true expect focus back on the offending box. The last three expect the dialog to
        // pass the value, leaving the database to refuse it.
        QTest::newRow("no such category") << u"cbCateName"_s << u"不锈钢"_s << u"请选择类别！"_s << false << true;
        QTest::newRow("no length") << u"txtLength"_s << u" "_s << u"请输入原料长度！"_s << false << true;
        QTest::newRow("no width") << u"txtWidth"_s << QString() << u"请输入原料宽度！"_s << false << true;
        QTest::newRow("no stock") << u"txtKcl"_s << QString() << u"请输入库存量！"_s << false << true;
        QTest::newRow("length 12a") << u"txtLength"_s << u"12a"_s << u"数字非法！"_s << true << false;
        QTest::newRow("stock x") << u"txtKcl"_s << u"x"_s << u"数字非法！"_s << true << false;
        QTest::newRow("width abc") << u"txtWidth"_s << u"abc"_s << QString() << false << false;
        QTest::newRow("price abc") << u"txtPrice"_s << u"abc"_s << QString() << false << false;
        QTest::newRow("stock 2.5") << u"txtKcl"_s << u"2.5"_s << QString() << false << false;
    }
    void aRefusedMaterialIsNotStored()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(bool, emptied);
        QFETCH(bool, focused);
        NewCategory(u"浮法"_s);
        auto w = Open();
        const bool shown = WithDialog<TfrmYlAdd>(
            [&] { Click(w->btnYlAdd); },
            [&](TfrmYlAdd& d) {
                Fill(d.txtYlName, u"白玻"_s);
                Fill(d.txtLength, u"2440"_s);
                Fill(d.txtWidth, u"1830"_s);
                Fill(d.txtKcl, u"5"_s);
                // The category combo's line edit takes a name not in its list; every other box is
                // found by object name.
                auto* edit = box == u"cbCateName"_s ? d.cbCateName->lineEdit() : d.findChild<QLineEdit*>(box);
                QVERIFY(edit);
                Fill(edit, text);
                // Focus moves to OK first, so focus found on the box later was put there by the
                // dialog, not left there by Fill.
                d.btnOK->setFocus();
                Click(d.btnOK);
                QVERIFY(d.isVisible());
                QCOMPARE(Infos(), message.isEmpty() ? QStringList() : QStringList{message});
                // A dialog refusal records no error; a database refusal records exactly one.
                QCOMPARE(m_box->Dialogs.Errors.size(), message.isEmpty() ? 1 : 0);
                QCOMPARE(edit->text(), emptied ? QString() : text);
                // Focus may land on the combo itself or on its line edit, so either one passes.
                if (focused)
                    QVERIFY(d.focusWidget() == edit || d.focusWidget() == d.findChild<QWidget*>(box));
            });
        QVERIFY(shown);
        // Whichever check refuses, nothing is stored and nothing is listed.
        QVERIFY(TStockCatalog::Materials().Rows.isEmpty());
        QVERIFY(Shown(w->dgYl).isEmpty());
    }

    void editingAMaterial()
    {
        const QString glass = NewCategory(u"浮法"_s);
        const QString tempered = NewCategory(u"钢化"_s);
        NewMaterial(glass, u"白玻"_s,
                    {{u"ylCode"_s, u"0012"_s},
                     {u"price"_s, u"35.5"_s},
                     {u"color"_s, u"白"_s},
                     {u"bz"_s, u"样品"_s},
                     {u"isComUse"_s, u"1"_s}});
        NewMaterial(glass, u"茶玻"_s, {{u"ylCode"_s, u"0013"_s}, {u"price"_s, u"42"_s}});
        // Snapshot of the stored rows, to prove that confirming an unchanged dialog writes nothing
        // different.
        const TStockTable before = TStockCatalog::Materials();
        auto w = Open();
        Select(*w, u"浮法"_s);

        // Double-clicked and confirmed unchanged: nothing differs, the price neither.
        bool shown = WithDialog<TfrmYlEdit>([&] { DoubleClickRow(w->dgYl, 0); },
                                            [&](TfrmYlEdit& d) {
                                                QCOMPARE(d.windowTitle(), u"修改原料"_s);
                                                // Every box starts with the stored text; the price
                                                // shows 35.5 as stored, not the list's 35.50.
                                                const QList<std::pair<QString, QString>> boxes = {
                                                    {d.cbCateName->currentText(), u"浮法"_s},
                                                    {d.cbCateID->currentText(), glass},
                                                    {d.txtYlCode->text(), u"0012"_s},
                                                    {d.txtYlName->text(), u"白玻"_s},
                                                    {d.txtPrice->text(), u"35.5"_s},
                                                    {d.txtLength->text(), u"2440"_s},
                                                    {d.txtWidth->text(), u"1830"_s},
                                                    {d.txtHoudu->text(), u"5"_s},
                                                    {d.txtKcl->text(), u"10"_s},
                                                    {d.txtColor->text(), u"白"_s},
                                                    {d.txtBz->toPlainText(), u"样品"_s}};
                                                for (const auto& [text, expected] : boxes)
                                                    QCOMPARE(text, expected);
                                                QVERIFY(d.chkCY->isChecked());
                                                Click(d.btnOK);
                                                QVERIFY(!d.isVisible());
                                            });
        QVERIFY(shown);
        QCOMPARE(Infos(), QStringList{u"修改成功！"_s});
        // Rows identical to the snapshot, price included.
        QCOMPARE(TStockCatalog::Materials().Rows, before.Rows);

        // Moved to the other category, it leaves the list shown.
        ClickRow(w->dgYl, 1);
        shown = WithDialog<TfrmYlEdit>([&] { Click(w->btnYlEdit); },
                                       [&](TfrmYlEdit& d) {
                                           QCOMPARE(d.txtYlName->text(), u"茶玻"_s);
                                           // Index 1 of the combo is 钢化 here, and the id combo
                                           // follows it to that category's id.
                                           d.cbCateName->setCurrentIndex(1);
                                           QCOMPARE(d.cbCateID->currentText(), tempered);
                                           Fill(d.txtYlName, u"茶色玻璃"_s);
                                           Click(d.btnOK);
                                       });
        QVERIFY(shown);
        // The moved material leaves the 浮法 list.
        QCOMPARE(ColumnShown(w->dgYl, u"原料名称"_s), QStringList{u"白玻"_s});
        QCOMPARE(Names(TStockCatalog::Materials(tempered), u"ylName"_s), QStringList{u"茶色玻璃"_s});
        // The price not typed over stays 42 after the move.
        QCOMPARE(TStockCatalog::Materials(tempered).Text(0, u"price"_s), u"42"_s);
    }

    // A command on the current material or remnant with none listed.
    void aCommandWithoutItsRowIsRefused_data()
    {
        // Each row names a toolbar button by object name and the message it must give when no row
        // is there to act on.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("修改原料") << u"btnYlEdit"_s << u"请选择要修改的原料记录！"_s;
        QTest::newRow("删除原料") << u"btnYlDel"_s << u"请选择要删除的原料记录！"_s;
        QTest::newRow("新增余料") << u"ToolButton5"_s << u"请先选择要添加余料尺寸的原材记录！"_s;
        QTest::newRow("修改库存") << u"ToolButton3"_s << u"请选择要修改的余料记录！"_s;
        QTest::newRow("删除余料") << u"ToolButton2"_s << u"请选择要删除的余料记录！"_s;
    }
    void aCommandWithoutItsRowIsRefused()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        NewCategory(u"空"_s);
        // A material without remnants elsewhere, so that only the remnant commands lack their row.
        const QString other = NewCategory(u"浮法"_s);
        NewMaterial(other, u"白玻"_s);
        auto w = Open();
        // For example, ToolButton3 and ToolButton2 run with 浮法 selected, which lists a material
        // without remnants, while btnYlEdit, btnYlDel and ToolButton5 run with 空 selected, which
        // lists no material at all.
        Select(*w, button.startsWith(u"ToolButton"_s) && button != u"ToolButton5"_s ? u"浮法"_s : u"空"_s);
        bool opened = false;
        // opened is set only when the dialog seen is something other than the main window.
        WithDialog<QDialog>([&] { Click(w->findChild<QToolButton*>(button)); },
                            [&](QDialog& d) { opened = &d != w.get(); });
        QVERIFY(!opened);
        QCOMPARE(Infos(), QStringList{message});
        // A refusal comes before any confirmation question.
        QVERIFY(m_box->Dialogs.Asks.isEmpty());
    }

    void deletingAMaterialLeavesItsRemnants()
    {
        const QString glass = NewCategory(u"浮法"_s);
        const QString a = NewMaterial(glass, u"白玻"_s);
        const QString b = NewMaterial(NewCategory(u"钢化"_s), u"钢化白"_s);
        // Two remnants for the first material and one for the material in the other category.
        TStockCatalog::StockInRemnant(a, u"1200"_s, u"800"_s, u"2"_s);
        TStockCatalog::StockInRemnant(a, u"900"_s, u"600"_s, u"1"_s);
        TStockCatalog::StockInRemnant(b, u"700"_s, u"500"_s, u"3"_s);
        auto w = Open();
        Select(*w, u"浮法"_s);
        // With 浮法 selected, the remnant list shows the remnants of its first material.
        QCOMPARE(ColumnShown(w->dgYuliao, u"长度"_s), (QStringList{u"1200"_s, u"900"_s}));

        // The first question is declined and the second confirmed.
        m_box->Dialogs.Answers = {false, true};
        Click(w->btnYlDel);
        // Declining leaves the material listed.
        QCOMPARE(ColumnShown(w->dgYl, u"原料名称"_s), QStringList{u"白玻"_s});
        Click(w->btnYlDel);
        QCOMPARE(m_box->Dialogs.Asks, QStringList(2, u"确定要删除选择的原材吗？删除后无法恢复！"_s));
        QVERIFY(Shown(w->dgYl).isEmpty());
        // Once the material is gone, the materials list and the remnant list are both empty.
        QVERIFY(Shown(w->dgYuliao).isEmpty());
        // Deleting a material leaves its remnants stored.
        QCOMPARE(TStockCatalog::Remnants(a).Rows.size(), 2);

        // At the root only the other material is left, and the remnant list follows it to its
        // single remnant.
        Select(*w, u"全部类别"_s);
        QCOMPARE(ColumnShown(w->dgYl, u"原料名称"_s), QStringList{u"钢化白"_s});
        QCOMPARE(ColumnShown(w->dgYuliao, u"长度"_s), QStringList{u"700"_s});
    }

    void bookingRemnants()
    {
        const QString glass = NewCategory(u"浮法"_s);
        const QString a = NewMaterial(glass, u"白玻"_s, {{u"ylCode"_s, u"F1"_s}});
        const QString b = NewMaterial(glass, u"茶玻"_s, {{u"ylCode"_s, u"F2"_s}});
        auto w = Open();
        Select(*w, u"浮法"_s);

        // Each booking adds a length, width and count to a material row. The padded " 1200 " with
        // width 800 matches the existing remnant, whose count goes from 2 to 5. A new width adds a
        // second row, and the other material keeps its own remnant.
        const struct {
            int row; // of the material
            QString length, width, count;
            QList<QStringList> shown; // 长度, 宽度, 库存量 of its remnants afterwards
        } bookings[] = {
            {0, u"1200"_s, u"800"_s, u"2"_s, {{u"1200"_s, u"800"_s, u"2"_s}}},
            {0, u" 1200 "_s, u"800"_s, u"3"_s, {{u"1200"_s, u"800"_s, u"5"_s}}},
            {0, u"1200"_s, u"600"_s, u"1"_s, {{u"1200"_s, u"800"_s, u"5"_s}, {u"1200"_s, u"600"_s, u"1"_s}}},
            {1, u"1200"_s, u"800"_s, u"4"_s, {{u"1200"_s, u"800"_s, u"4"_s}}},
        };
        for (const auto& booking : bookings) {
            // Selecting the row makes its material the target of ToolButton5.
            ClickRow(w->dgYl, booking.row);
            const bool shown = WithDialog<TfrmYuliaoRuku>([&] { Click(w->ToolButton5); },
                                                          [&](TfrmYuliaoRuku& d) {
                                                              // The dialog is bound to the material of the clicked
                                                              // row.
                                                              QCOMPARE(d.YlID, booking.row == 0 ? a : b);
                                                              Fill(d.Edit1, booking.length);
                                                              Fill(d.Edit3, booking.width);
                                                              Fill(d.Edit2, booking.count);
                                                              Click(d.Button1);
                                                              QVERIFY(!d.isVisible());
                                                              // IsOK reports an accepted booking.
                                                              QVERIFY(d.IsOK);
                                                          });
            QVERIFY(shown);
            // mid(3, 3) keeps length, width and count, skipping the number, code and name columns.
            QList<QStringList> remnants;
            for (const QStringList& row : Shown(w->dgYuliao))
                remnants.append(row.mid(3, 3));
            QCOMPARE(remnants, booking.shown);
        }
        // After the last booking the list shows the second material's remnant: numbered 1, with
        // that material's code and name.
        QCOMPARE(Shown(w->dgYuliao).front().mid(0, 3), (QStringList{u"1"_s, u"F2"_s, u"茶玻"_s}));
        // Three bookings on the first material leave two stored rows, because one merged.
        QCOMPARE(TStockCatalog::Remnants(a).Rows.size(), 2);
        // Successful bookings report nothing.
        QVERIFY(Infos().isEmpty());
    }

    void aRefusedBookingIsNotStored_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message"); // none when the database refuses it
        QTest::addColumn<QString>("emptied"); // the box emptied
        // Empty or blank boxes are refused by name; a non-number length or count is refused and
        // its box emptied; a non-number width passes the dialog and is refused by the database.
        QTest::newRow("no length") << QString() << u"800"_s << u"2"_s << u"请输入长度！"_s << QString();
        QTest::newRow("no width") << u"1200"_s << u" "_s << u"2"_s << u"请输入宽度！"_s << QString();
        QTest::newRow("no count") << u"1200"_s << u"800"_s << QString() << u"请输入数量！"_s << QString();
        QTest::newRow("length 12a") << u"12a"_s << u"800"_s << u"2"_s << u"数字非法！"_s << u"Edit1"_s;
        QTest::newRow("count 2x") << u"1200"_s << u"800"_s << u"2x"_s << u"数字非法！"_s << u"Edit2"_s;
        QTest::newRow("width abc") << u"1200"_s << u"abc"_s << u"2"_s << QString() << QString();
    }
    void aRefusedBookingIsNotStored()
    {
        QFETCH(QString, length);
        QFETCH(QString, width);
        QFETCH(QString, count);
        QFETCH(QString, message);
        QFETCH(QString, emptied);
        const QString a = NewMaterial(NewCategory(u"浮法"_s), u"白玻"_s);
        // No node or row is clicked; ToolButton5 relies on the window opening with the only
        // material current.
        auto w = Open();
        const bool shown =
            WithDialog<TfrmYuliaoRuku>([&] { Click(w->ToolButton5); },
                                       [&](TfrmYuliaoRuku& d) {
                                           Fill(d.Edit1, length);
                                           Fill(d.Edit3, width);
                                           Fill(d.Edit2, count);
                                           Click(d.Button1);
                                           QVERIFY(d.isVisible());
                                           // A refused booking leaves the dialog open and IsOK
                                           // false.
                                           QVERIFY(!d.IsOK);
                                           QCOMPARE(Infos(), message.isEmpty() ? QStringList() : QStringList{message});
                                           QCOMPARE(m_box->Dialogs.Errors.size(), message.isEmpty() ? 1 : 0);
                                           if (!emptied.isEmpty())
                                               QCOMPARE(d.findChild<QLineEdit*>(emptied)->text(), QString());
                                           // Button2 closes the dialog without booking.
                                           Click(d.Button2);
                                       });
        QVERIFY(shown);
        QVERIFY(TStockCatalog::Remnants(a).Rows.isEmpty());
    }

    void changingAndDeletingARemnant()
    {
        const QString a = NewMaterial(NewCategory(u"浮法"_s), u"白玻"_s);
        TStockCatalog::StockInRemnant(a, u"1200"_s, u"800"_s, u"5"_s);
        TStockCatalog::StockInRemnant(a, u"900"_s, u"600"_s, u"1"_s);
        auto w = Open();
        // Reads the stock column of the remnant list as shown.
        const auto counts = [&] { return ColumnShown(w->dgYuliao, u"库存量"_s); };

        // The quantity typed replaces the stored one.
        bool shown = WithDialog<TfrmEditYlKcl>([&] { DoubleClickRow(w->dgYuliao, 0); },
                                               [&](TfrmEditYlKcl& d) {
                                                   QCOMPARE(d.windowTitle(), u"修改余料库存量"_s);
                                                   QCOMPARE(d.Edit1->text(), u"5"_s);
                                                   // A non-number is refused and the box emptied;
                                                   // pressing OK again on the empty box gives the
                                                   // empty-box message.
                                                   Fill(d.Edit1, u"abc"_s);
                                                   Click(d.Button1);
                                                   QCOMPARE(Infos(), QStringList{u"数字非法！"_s});
                                                   QCOMPARE(d.Edit1->text(), QString());
                                                   Click(d.Button1);
                                                   QCOMPARE(Infos().last(), u"请输入库存量！"_s);
                                                   Fill(d.Edit1, u"7"_s);
                                                   Click(d.Button1);
                                                   QVERIFY(!d.isVisible());
                                               });
        QVERIFY(shown);
        // The typed quantity replaces the stored 5; it is not added to it.
        QCOMPARE(counts(), (QStringList{u"7"_s, u"1"_s}));

        // The second remnant, edited through the toolbar button this time.
        ClickRow(w->dgYuliao, 1);
        shown = WithDialog<TfrmEditYlKcl>([&] { Click(w->ToolButton3); },
                                          [&](TfrmEditYlKcl& d) {
                                              QCOMPARE(d.Edit1->text(), u"1"_s);
                                              Fill(d.Edit1, u"3"_s);
                                              Click(d.Button1);
                                          });
        QVERIFY(shown);
        QCOMPARE(counts(), (QStringList{u"7"_s, u"3"_s}));
        // After the refresh the edited row is still current.
        QCOMPARE(w->dgYuliao->currentIndex().row(), 1);

        // The first delete is declined and the second confirmed.
        m_box->Dialogs.Answers = {false, true};
        Click(w->ToolButton2);
        // Declining leaves both remnants.
        QCOMPARE(counts(), (QStringList{u"7"_s, u"3"_s}));
        Click(w->ToolButton2);
        QCOMPARE(m_box->Dialogs.Asks, QStringList(2, u"确定要删除选择的余料吗？删除后无法恢复！"_s));
        QCOMPARE(counts(), QStringList{u"7"_s});
        // The database holds only the remaining remnant.
        QCOMPARE(Names(TStockCatalog::Remnants(a), u"kcl"_s), QStringList{u"7"_s});
    }

    void theListsExportAsWorkbooks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("remnants");
        // Both workbook formats for each list.
        QTest::newRow("materials .xls") << u"原材.xls"_s << false;
        QTest::newRow("materials .xlsx") << u"原材.xlsx"_s << false;
        QTest::newRow("remnants .xls") << u"余料.xls"_s << true;
        QTest::newRow("remnants .xlsx") << u"余料.xlsx"_s << true;
    }
    void theListsExportAsWorkbooks()
    {
        QFETCH(QString, file);
        QFETCH(bool, remnants);
        const QString glass = NewCategory(u"浮法"_s);
        const QString stamp = u"20240305143009"_s;
        // The 14-digit stamp as a code checks the code column's width in the workbook.
        const QString a = NewMaterial(
            glass, u"白玻"_s,
            {{u"ylCode"_s, stamp}, {u"price"_s, u"35.5"_s}, {u"color"_s, u"白"_s}, {u"isComUse"_s, u"1"_s}});
        NewMaterial(glass, u"茶玻"_s,
                    {{u"ylCode"_s, u"0012"_s},
                     {u"length"_s, u"3300"_s},
                     {u"width"_s, u"2140.5"_s},
                     {u"kcl"_s, u"3"_s},
                     {u"bz"_s, u"样品"_s}});
        TStockCatalog::StockInRemnant(a, u"1200"_s, u"800"_s, u"5"_s);
        TStockCatalog::StockInRemnant(a, u"900.5"_s, u"600"_s, u"2"_s);
        auto w = Open();

        // A null value marks a cell that must be empty.
        const QJsonValue none;
        // The header row comes first. Numbers must arrive as numbers (1200, 2140.5, 35.5), the
        // common flag as the text 是 or 否, an unset price as 0, and the remnant rows take their
        // code and name from their material.
        const QList<QList<QJsonValue>> expected =
            remnants
                ? QList<QList<QJsonValue>>{{u"序号"_s, u"原材代码"_s, u"原材名称"_s, u"长度"_s, u"宽度"_s, u"库存量"_s},
                                           {1, stamp, u"白玻"_s, 1200, 800, 5},
                                           {2, stamp, u"白玻"_s, 900.5, 600, 2}}
                : QList<QList<QJsonValue>>{{u"序号"_s, u"常用"_s, u"代码"_s, u"原料名称"_s, u"长度"_s, u"宽度"_s,
                                            u"厚度"_s, u"单价(元/㎡)"_s, u"颜色"_s, u"库存量"_s, u"备注"_s},
                                           {1, u"是"_s, stamp, u"白玻"_s, 2440, 1830, 5, 35.5, u"白"_s, 10, none},
                                           {2, u"否"_s, u"0012"_s, u"茶玻"_s, 3300, 2140.5, 5, 0, none, 3, u"样品"_s}};
        // The file goes in the sandbox's home folder, and Files answers the save dialog with this
        // path.
        const QString path = m_box->Home.Path() + u"/"_s + file;
        m_box->Dialogs.Files = {path};
        // The remnant list exports through ToolButton1, the materials list through btnImportYl.
        Click(remnants ? w->ToolButton1 : w->btnImportYl);
        // The save dialog offers both formats with xls as the default suffix.
        QCOMPARE(m_box->Dialogs.FileDialogs, QStringList{u"Excel文件 (*.xls);;Excel 工作簿 (*.xlsx)"_s});
        QCOMPARE(m_box->Dialogs.Suffixes, QStringList{u"xls"_s});
        QVERIFY(m_box->Dialogs.Errors.isEmpty());

        // SheetFacts gives each cell's value and bold flag under "cells" and the column widths
        // under "widths".
        const QJsonObject facts = SheetFacts(path);
        const QJsonObject cells = facts[u"cells"_s].toObject();
        QVERIFY(!cells.isEmpty());
        for (qsizetype row = 0; row < expected.size(); ++row) {
            for (qsizetype col = 0; col < expected[row].size(); ++col) {
                // Cell names from the column letter and the 1-based row; column 2 of row 1 is C2.
                // Single letters are enough for the widest list, whose 11 columns run A to K.
                const QString name = QChar(char16_t(u'A' + col)) + QString::number(row + 1);
                const QJsonObject cell = cells[name].toObject();
                const QJsonValue value = cell[u"value"_s];
                const QJsonValue want = expected[row][col];
                // Where a null is expected, a cell that is absent or has no value both pass. The
                // failure text names the cell and dumps it.
                QVERIFY2(
                    want.isNull() ? value.isNull() || value.isUndefined() : value == want,
                    qPrintable(name + u" "_s + QString::fromUtf8(QJsonDocument(cell).toJson(QJsonDocument::Compact))));
                // Only the header row is bold.
                QCOMPARE(cell[u"bold"_s].toBool(), row == 0);
            }
        }
        // Past the last row and column nothing was written.
        QVERIFY(!cells.contains(u"A4"_s) || cells[u"A4"_s].toObject()[u"value"_s].isNull());
        // The column after the last caption: L1 for the 11 material columns, G1 for the 6 remnant
        // columns.
        const QString past = QChar(char16_t(u'A' + expected.front().size())) + u"1"_s;
        QVERIFY(!cells.contains(past) || cells[past].toObject()[u"value"_s].isNull());
        // The 14-digit codes fit their column.
        const QString codeColumn = remnants ? u"B"_s : u"C"_s;
        // The code sits in column B of the remnant sheet and column C of the materials sheet.
        QVERIFY(facts[u"widths"_s].toObject()[codeColumn].toDouble() >= 14);
    }

    void anExportThatCannotBeWrittenIsReported()
    {
        NewMaterial(NewCategory(u"浮法"_s), u"白玻"_s);
        auto w = Open();
        // Cancelled: nothing written, nothing said.
        Click(w->btnImportYl);
        QVERIFY(m_box->Dialogs.Errors.isEmpty());

        // Both formats aimed at a folder that does not exist.
        for (const QString& name : {u"原材.xls"_s, u"原材.xlsx"_s}) {
            const QString path = m_box->Home.Path() + u"/没有的文件夹/"_s + name;
            m_box->Dialogs.Files = {path};
            Click(w->btnImportYl);
            // A failed export creates no file.
            QVERIFY(!QFile::exists(path));
        }
        // Each failure records exactly one error, and each error names the missing folder.
        QCOMPARE(m_box->Dialogs.Errors.size(), 2);
        for (const QString& error : m_box->Dialogs.Errors)
            QVERIFY2(error.contains(u"没有的文件夹"_s), qPrintable(error));
    }

    void theWindowShowsEveryCaptionWhole()
    {
        NewMaterial(NewCategory(u"浮法"_s), u"白玻"_s);
        auto w = Open();
        QCOMPARE(w->windowTitle(), u"物料管理"_s);
        // Inside a screen of 1366 × 768 with a title bar and a task bar.
        QVERIFY(w->width() <= 1366 && w->height() <= 768 - 70);
        // All twelve toolbar buttons must be visible and at least as wide as their size hint, so
        // no caption is clipped.
        for (QToolButton* button :
             {w->btnCateAdd, w->btnEditCate, w->btnCateDel, w->btnDRyl, w->btnYlAdd, w->btnYlEdit, w->btnYlDel,
              w->btnImportYl, w->ToolButton5, w->ToolButton3, w->ToolButton2, w->ToolButton1}) {
            QVERIFY2(button->isVisible(), qPrintable(button->text()));
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }
        QVERIFY(w->btnDRyl->isEnabled());
        for (const QTableView* list : {w->dgYl, w->dgYuliao}) {
            const QHeaderView* header = list->horizontalHeader();
            // Every header section in both lists must be at least its hinted size, so no caption
            // is cut off.
            for (int c = 0; c < header->count(); ++c)
                QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
                         qPrintable(list->model()->headerData(c, Qt::Horizontal).toString()));
        }
    }

    // Opening the window on a workshop's whole stock: the tree, all materials
    // and the first material's remnants.
    void openingAFullStockIsQuick()
    {
        {
            // The bulk rows go in inside one transaction, committed before the timing starts.
            TDbTransaction transaction;
            QStringList categories;
            for (int c = 0; c < 20; ++c) {
                // 20 categories.
                QVERIFY(ExecStatement(StockStatements::CateInsert, {{u"cateName"_s, u"类别%1"_s.arg(c)}}));
                categories.append(LastInsertId());
            }
            for (int m = 0; m < 5000; ++m) {
                // Material m goes to category m % 20, which puts 250 in each, and the common flag
                // alternates between 0 and 1.
                QVERIFY(ExecStatement(StockStatements::MaterialInsert, {{u"cateID"_s, categories[m % 20]},
                                                                        {u"ylCode"_s, u"C%1"_s.arg(m)},
                                                                        {u"ylName"_s, u"原料%1"_s.arg(m)},
                                                                        {u"length"_s, u"2440"_s},
                                                                        {u"kcl"_s, u"10"_s},
                                                                        {u"color"_s, u"白"_s},
                                                                        {u"bz"_s, QString()},
                                                                        {u"isComUse"_s, u"%1"_s.arg(m % 2)},
                                                                        {u"width"_s, u"1830"_s},
                                                                        {u"houdu"_s, u"5"_s},
                                                                        {u"price"_s, u"35.5"_s}}));
                const QString ylID = LastInsertId();
                // Four remnants per material, 20000 in all, with lengths 1000 to 1003.
                for (int r = 0; r < 4; ++r)
                    QVERIFY(ExecStatement(StockStatements::RemnantInsert, {{u"ylID"_s, ylID},
                                                                           {u"kcl"_s, u"1"_s},
                                                                           {u"length"_s, QString::number(1000 + r)},
                                                                           {u"width"_s, u"500"_s}}));
            }
            transaction.Commit();
        }
        m_box->Reconnect(); // the first statement opens the database, as at the program's start

        // loaded times construction alone; shown adds showing the window and waiting until it is
        // exposed.
        QElapsedTimer timer;
        timer.start();
        // Built on the stack, not through Open, so construction can be timed apart from showing.
        TfrmWuLiao w;
        const qint64 loaded = timer.elapsed();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const qint64 shown = timer.elapsed();
        qInfo("5000 materials, 20000 remnants: loaded in %lld ms, shown in %lld ms", loaded, shown);
        // Every material is listed, but only the four remnants of the first material.
        QCOMPARE(w.dgYl->model()->rowCount(), 5000);
        QCOMPARE(w.dgYuliao->model()->rowCount(), 4);
        // Generous: it catches work that grows with the square of the rows.
        QVERIFY(shown < 2000);
    }
};

// Creates the application and runs every private slot of WuLiaoTest as a test, with init and
// cleanup around each one.
QTEST_MAIN(WuLiaoTest)
#include "WuLiaoTest.moc"
