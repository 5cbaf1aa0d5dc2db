/*
 * Two TImportDialog subclasses: one imports material rows from a spreadsheet into a chosen stock
 * category, the other fills a job's part or sheet list owned by the caller. Each gives the base
 * its role names and the header aliases for them. Each Import override maps roles to file columns
 * through RoleColumns() and stops when a required size column is unmatched. It then writes the
 * rows from FirstFileRow() on, sets IsOK, reports and accepts.
 */
#include "stock/UnitImportYL.h"

#include "data/UnitBLL.h"
#include "data/UnitData.h"
#include "stock/StockCatalog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Each inner list gathers the header captions, Chinese and English, that may label one column of
// the file.
QList<QStringList> MaterialNames()
{
    return {{u"代码"_s, u"编号"_s, u"code"_s},
            {u"原材名称"_s, u"名称"_s, u"原料名称"_s, u"name"_s},
            {u"长度"_s, u"长"_s, u"length"_s},
            {u"宽度"_s, u"宽"_s, u"width"_s},
            {u"库存量"_s, u"库存"_s, u"数量"_s, u"stock"_s, u"qty"_s},
            {u"颜色"_s, u"color"_s, u"colour"_s},
            {u"备注"_s, u"remark"_s, u"note"_s}};
}

} // namespace

TfrmImportYl::TfrmImportYl(QWidget* parent)
    : TImportDialog(u"导入原材数据"_s, TStockCatalog::ImportRoles(), MaterialNames(), parent)
{
    TopBar->addWidget(new QLabel(u"材料类别："_s, this));
    cbCateName = new QComboBox(this);
    cbCateName->setObjectName(u"cbCateName"_s);
    cbCateName->setMinimumWidth(180);
    // The hidden box holds the category ids at the same indexes as the names. The connection below
    // keeps its index equal to the visible box's, so currentText() gives the chosen id.
    cbCateID = new QComboBox(this);
    cbCateID->setObjectName(u"cbCateID"_s);
    cbCateID->hide();
    TopBar->addWidget(cbCateName);
    TopBar->addStretch();
    const TStockTable cates = TStockCatalog::Categories();
    for (qsizetype r = 0; r < cates.Rows.size(); ++r) {
        cbCateName->addItem(cates.Text(r, u"cateName"_s));
        cbCateID->addItem(cates.Text(r, u"cateID"_s));
    }
    connect(cbCateName, &QComboBox::currentIndexChanged, cbCateID, &QComboBox::setCurrentIndex);
}

void TfrmImportYl::Import()
{
    // Rebuilt from the lists at every attempt: a refused one leaves nothing behind.
    const QList<int> roles = RoleColumns();
    const QStringList& names = TStockCatalog::ImportRoles();
    // The hidden id box is checked as well, so a category listed with an empty id is refused too.
    if (cbCateName->currentIndex() < 0 || cbCateID->currentText().isEmpty()) {
        ShowInfo(u"请选择材料类别！"_s);
        cbCateName->setFocus();
        return;
    }
    // roles is indexed by position in ImportRoles(); a negative entry means no file column was
    // matched to that role.
    for (const QString& required : {u"长度"_s, u"宽度"_s})
        if (roles[names.indexOf(required)] < 0) {
            ShowInfo(u"原材缺少“%1”列！"_s.arg(required));
            return;
        }
    try {
        TStockCatalog::ImportMaterials(cbCateID->currentText(), Rows(), roles, FirstFileRow());
    } catch (const TDbError& e) {
        ShowInfo(e.Message());
        return;
    }
    IsOK = true;
    ShowInfo(u"数据导入成功！请勿重复操作！"_s);
    accept();
}

TfrmImportList::TfrmImportList(TCellTable& list, bool sheets, QWidget* parent)
    : TImportDialog(sheets ? u"导入原材"_s : u"导入零件"_s, TBLL::ImportCaptions(sheets), TBLL::ImportNames(sheets),
                    parent),
      m_list(list), m_sheets(sheets)
{
}

void TfrmImportList::Import()
{
    const QList<int> roles = RoleColumns();
    const QStringList captions = TBLL::ImportCaptions(m_sheets);
    for (const QString& required : {u"长"_s, u"宽"_s})
        if (roles[captions.indexOf(required)] < 0) {
            ShowInfo(u"缺少“%1”列！"_s.arg(required));
            return;
        }
    const QList<QStringList> rows = Rows();
    const QStringList leftOut = TBLL::FillFromRows(m_list, rows, roles, m_sheets, FirstFileRow());
    IsOK = true;
    // For example, 100 rows with 3 left out report 97 imported, then list at most 20 of the
    // left-out lines, with an ellipsis added only when more than 20 remain.
    QString message = u"已导入 %1 行。"_s.arg(rows.size() - leftOut.size());
    if (!leftOut.isEmpty()) {
        constexpr qsizetype Shown = 20;
        message += u"\n以下 %1 行没有导入：\n"_s.arg(leftOut.size()) + leftOut.mid(0, Shown).join(u'\n');
        if (leftOut.size() > Shown)
            message += u"\n……"_s;
    }
    ShowInfo(message);
    accept();
}
