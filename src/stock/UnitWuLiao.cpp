/*
 * Builds the stock window: a category tree on the left, with the materials of the chosen category
 * above and the remnants of the current material below. Each list is a TStockListModel filled from
 * TStockCatalog. Loading follows selection in a chain: the tree's current node sets CurCateID and
 * calls LoadYuanLiao, and the current material row then feeds LoadYuLiao. Each edit goes through a
 * small modal dialog or a catalog call and then reloads the list it touched. m_filling is raised
 * while code refills the tree or a list, so the signals this emits do not run the handlers meant
 * for user changes.
 */
#include "stock/UnitWuLiao.h"

#include "base/Dialogs.h"
#include "reports/LayoutReport.h"
#include "stock/StockCatalog.h"
#include "stock/StockListModel.h"
#include "stock/UnitCateAdd.h"
#include "stock/UnitEditYlKcl.h"
#include "stock/UnitImportYL.h"
#include "stock/UnitYlAdd.h"
#include "stock/UnitYlEdit.h"
#include "stock/UnitYuliaoRuku.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Item data roles on each tree node: the category id, and the last name the database accepted,
// which is used to restore a refused rename.
constexpr int CateIDRole = Qt::UserRole;
constexpr int StoredNameRole = Qt::UserRole + 1; // the name as the database holds it

using TKind = TStockListModel::TKind;

const QString ExportFilter = u"Excel文件 (*.xls);;Excel 工作簿 (*.xlsx)"_s;

// Adds an auto-raised button with a standard style icon and its text beside it, and returns it for
// the caller to connect.
QToolButton* ToolButton(QToolBar* bar, const QString& name, const QString& text, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(bar->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

QToolBar* ToolStrip(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setIconSize(QSize(16, 16));
    bar->setFloatable(false);
    bar->setMovable(false);
    return bar;
}

// Wraps one widget in a single-tab QTabWidget so that each pane gets a caption. The tab widget has
// no parent until a splitter or layout takes it.
QTabWidget* Page(QWidget* content, const QString& caption)
{
    auto* pages = new QTabWidget;
    pages->addTab(content, caption);
    return pages;
}

// A list of read-only rows, one current, as wide as its captions and the
// texts of a typical row; sized without measuring the rows, which stays
// quick for thousands of them.
QTableView* List(const QString& name, TStockListModel* model, const QStringList& samples, bool stretchLast)
{
    auto* view = new QTableView;
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height of one text line plus 8 pixels spares the view from measuring every row.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    QHeaderView* header = view->horizontalHeader();
    header->setStretchLastSection(stretchLast);
    header->setHighlightSections(false);
    // Each column gets the wider of its caption plus 20 pixels and its sample plus 16. A missing
    // or empty sample falls back to the caption. For example, a 40 px caption and a 70 px sample
    // give an 86 px column.
    for (int c = 0; c < model->columnCount(); ++c) {
        const int caption = header->fontMetrics().horizontalAdvance(model->Columns()[c].Caption) + 20;
        const int sample = c < samples.size() ? view->fontMetrics().horizontalAdvance(samples[c]) + 16 : 0;
        header->resizeSection(c, std::max(caption, sample));
    }
    return view;
}

} // namespace

TfrmWuLiao::TfrmWuLiao(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"物料管理"_s);
    // A separate top-level window with minimise and maximise buttons, made modal so the windows
    // behind it stay blocked.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* bar = ToolStrip(this);
    btnCateAdd = ToolButton(bar, u"btnCateAdd"_s, u"新增分类"_s, QStyle::SP_FileDialogNewFolder);
    btnEditCate = ToolButton(bar, u"btnEditCate"_s, u"修改名称"_s, QStyle::SP_FileDialogDetailedView);
    btnCateDel = ToolButton(bar, u"btnCateDel"_s, u"删除类别"_s, QStyle::SP_TrashIcon);
    bar->addSeparator();
    btnDRyl = ToolButton(bar, u"btnDRyl"_s, u"导入原材"_s, QStyle::SP_ArrowDown);
    btnYlAdd = ToolButton(bar, u"btnYlAdd"_s, u"新增原料"_s, QStyle::SP_FileIcon);
    btnYlEdit = ToolButton(bar, u"btnYlEdit"_s, u"修改原料"_s, QStyle::SP_FileDialogContentsView);
    btnYlDel = ToolButton(bar, u"btnYlDel"_s, u"删除原料"_s, QStyle::SP_DialogDiscardButton);
    btnImportYl = ToolButton(bar, u"btnImportYl"_s, u"导出原料"_s, QStyle::SP_DialogSaveButton);

    treeCate = new QTreeWidget;
    treeCate->setObjectName(u"treeCate"_s);
    treeCate->setHeaderHidden(true);
    // Only the edit key, or editItem from btnEditCateClick, starts an in-place rename; the
    // committed text reaches treeCateEdited through itemChanged.
    treeCate->setEditTriggers(QAbstractItemView::EditKeyPressed);
    popCateAdd = new QAction(u"新增类别"_s, treeCate);
    popCateAdd->setObjectName(u"popCateAdd"_s);
    popCateEdit = new QAction(u"修改名称"_s, treeCate);
    popCateEdit->setObjectName(u"popCateEdit"_s);
    popCateDel = new QAction(u"删除类别"_s, treeCate);
    popCateDel->setObjectName(u"popCateDel"_s);
    treeCate->addActions({popCateAdd, popCateEdit, popCateDel});
    // The three actions become the tree's right-click menu and share their slots with the toolbar
    // buttons.
    treeCate->setContextMenuPolicy(Qt::ActionsContextMenu);
    pcCate = Page(treeCate, u"原材类别"_s);

    // Each column pairs a caption with the table field it reads and a display kind; the row-number
    // column reads no field.
    m_yl = new TStockListModel({{u"序号"_s, {}, TKind::RowNumber},
                                {u"常用"_s, u"isComUse"_s, TKind::Check},
                                {u"代码"_s, u"ylCode"_s, TKind::Text},
                                {u"原料名称"_s, u"ylName"_s, TKind::Text},
                                {u"长度"_s, u"length"_s, TKind::Number},
                                {u"宽度"_s, u"width"_s, TKind::Number},
                                {u"厚度"_s, u"houdu"_s, TKind::Number},
                                {u"单价(元/㎡)"_s, u"price"_s, TKind::Currency},
                                {u"颜色"_s, u"color"_s, TKind::Text},
                                {u"库存量"_s, u"kcl"_s, TKind::Number},
                                {u"备注"_s, u"bz"_s, TKind::Text}},
                               this);
    // As wide as a typical row's texts; the remark takes the room left.
    const QStringList materialSamples = {u"99999"_s,   {},           u"20240101120000"_s, u"超白钢化玻璃 12mm"_s,
                                         u"99999.5"_s, u"99999.5"_s, u"19.5"_s,           u"99999.00"_s,
                                         u"深灰色"_s,  u"99999"_s};
    // The empty second sample sizes the check column by its caption alone.
    dgYl = List(u"dgYl"_s, m_yl, materialSamples, true);
    pcYl = Page(dgYl, u"原材数据"_s);

    auto* remnants = new QWidget;
    auto* remnantBar = ToolStrip(remnants);
    ToolButton5 = ToolButton(remnantBar, u"ToolButton5"_s, u"新增"_s, QStyle::SP_FileIcon);
    ToolButton3 = ToolButton(remnantBar, u"ToolButton3"_s, u"修改库存"_s, QStyle::SP_FileDialogContentsView);
    ToolButton2 = ToolButton(remnantBar, u"ToolButton2"_s, u"删除余料"_s, QStyle::SP_DialogDiscardButton);
    ToolButton1 = ToolButton(remnantBar, u"ToolButton1"_s, u"导出余料"_s, QStyle::SP_DialogSaveButton);
    m_yuliao = new TStockListModel({{u"序号"_s, {}, TKind::RowNumber},
                                    {u"原材代码"_s, u"ylCode"_s, TKind::Text},
                                    {u"原材名称"_s, u"ylName"_s, TKind::Text},
                                    {u"长度"_s, u"length"_s, TKind::Number},
                                    {u"宽度"_s, u"width"_s, TKind::Number},
                                    {u"库存量"_s, u"kcl"_s, TKind::Number}},
                                   this);
    const QStringList remnantSamples = {u"99999"_s,   u"20240101120000"_s, u"超白钢化玻璃 12mm"_s,
                                        u"99999.5"_s, u"99999.5"_s,        u"99999"_s};
    // false: the remnant list keeps its computed widths and leaves any spare width blank.
    dgYuliao = List(u"dgYuliao"_s, m_yuliao, remnantSamples, false);
    auto* remnantLayout = new QVBoxLayout(remnants);
    remnantLayout->setContentsMargins(0, 0, 0, 0);
    remnantLayout->setSpacing(0);
    remnantLayout->addWidget(remnantBar);
    remnantLayout->addWidget(dgYuliao);
    pcYuliao = Page(remnants, u"余料库存"_s);

    auto* right = new QSplitter(Qt::Vertical);
    right->addWidget(pcYl);
    right->addWidget(pcYuliao);
    // The materials pane gets three parts of extra height to the remnants' two. Neither pane can
    // be collapsed by dragging.
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    right->setChildrenCollapsible(false);
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(pcCate);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    // Initial widths: 200 for the tree and 960 for the lists. The splitter scales them to the
    // space it actually has.
    split->setSizes({200, 960});

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 0, 4, 4);
    main->setSpacing(2);
    main->addWidget(bar);
    main->addWidget(split, 1);
    // Room for the title bar and a task bar on a screen of 1366 × 768.
    resize(1180, 660);

    connect(btnCateAdd, &QToolButton::clicked, this, &TfrmWuLiao::btnCateAddClick);
    connect(popCateAdd, &QAction::triggered, this, &TfrmWuLiao::btnCateAddClick);
    connect(btnEditCate, &QToolButton::clicked, this, &TfrmWuLiao::btnEditCateClick);
    connect(popCateEdit, &QAction::triggered, this, &TfrmWuLiao::btnEditCateClick);
    connect(btnCateDel, &QToolButton::clicked, this, &TfrmWuLiao::btnCateDelClick);
    connect(popCateDel, &QAction::triggered, this, &TfrmWuLiao::btnCateDelClick);
    // Unlike the other dialogs opened from here, the import is started inside RunCommand.
    connect(btnDRyl, &QToolButton::clicked, this, [this] { RunCommand([this] { btnDRylClick(); }); });
    connect(btnYlAdd, &QToolButton::clicked, this, &TfrmWuLiao::btnYlAddClick);
    connect(btnYlEdit, &QToolButton::clicked, this, &TfrmWuLiao::btnYlEditClick);
    connect(dgYl, &QTableView::doubleClicked, this, &TfrmWuLiao::btnYlEditClick);
    connect(btnYlDel, &QToolButton::clicked, this, &TfrmWuLiao::btnYlDelClick);
    // Each export button passes its own view and model; Export uses the view to pick the sheet
    // name.
    connect(btnImportYl, &QToolButton::clicked, this, [this] { Export(dgYl, m_yl); });
    connect(ToolButton5, &QToolButton::clicked, this, &TfrmWuLiao::ToolButton5Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TfrmWuLiao::ToolButton3Click);
    connect(dgYuliao, &QTableView::doubleClicked, this, &TfrmWuLiao::ToolButton3Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TfrmWuLiao::ToolButton2Click);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { Export(dgYuliao, m_yuliao); });
    // The guard keeps clear(), node creation and setCurrentItem inside LoadCate and treeCateEdited
    // from running the user handlers. LoadCate calls treeCateChange itself where it needs to.
    connect(treeCate, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (!m_filling)
            treeCateChange(node);
    });
    connect(treeCate, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) {
        if (!m_filling)
            treeCateEdited(node);
    });
    // A new current material row reloads its remnants, except while LoadYuanLiao resets the model;
    // LoadYuanLiao calls LoadYuLiao itself afterwards.
    connect(dgYl->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_filling)
            LoadYuLiao();
    });

    // The tree is filled first. No node is current yet and CurCateID is empty, so every material
    // loads.
    LoadCate();
    LoadYuanLiao();
}

void TfrmWuLiao::LoadCate()
{
    // Notes what was current before clearing: a category keeps its id, the root only a flag.
    const QTreeWidgetItem* current = treeCate->currentItem();
    const bool rootWasCurrent = current && !current->parent();
    const QString keep = current && current->parent() ? current->data(0, CateIDRole).toString() : QString();
    QTreeWidgetItem* found = nullptr;
    {
        // Without the flag, clear() and each setCurrentItem would emit currentItemChanged and
        // reload the materials several times. The rollback restores false at the end of the block.
        const QScopedValueRollback filling(m_filling, true);
        treeCate->clear();
        auto* root = new QTreeWidgetItem(treeCate, {u"全部类别"_s});
        root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
        const TStockTable categories = TStockCatalog::Categories();
        for (qsizetype row = 0; row < categories.Rows.size(); ++row) {
            const QString id = categories.Text(row, u"cateID"_s);
            const QString name = categories.Text(row, u"cateName"_s);
            auto* node = new QTreeWidgetItem(root, {name});
            node->setIcon(0, leaf);
            node->setData(0, CateIDRole, id);
            node->setData(0, StoredNameRole, name);
            // Editable, so an in-place rename can reach treeCateEdited.
            node->setFlags(node->flags() | Qt::ItemIsEditable);
            if (!keep.isEmpty() && id == keep)
                found = node;
        }
        treeCate->expandAll();
        // The node selected before stays selected; the lists still show it.
        if (found)
            treeCate->setCurrentItem(found);
        else if (rootWasCurrent)
            treeCate->setCurrentItem(root);
    }
    // The category that was current is gone, and the guarded signals did nothing.
    // treeCateChange(nullptr) resets CurCateID, CurCateName and the tab caption, then reloads all
    // materials.
    if (!keep.isEmpty() && !found)
        treeCateChange(nullptr);
}

void TfrmWuLiao::treeCateChange(QTreeWidgetItem* node)
{
    // The root and nullptr both give an empty id. The root still sets a caption, so its tab shows
    // its own text in brackets, while nullptr restores the plain caption.
    CurCateID = node && node->parent() ? node->data(0, CateIDRole).toString() : QString();
    CurCateName = node ? node->text(0) : QString();
    pcYl->setTabText(0, node ? u"【"_s + CurCateName + u"】的原材数据"_s : u"原材数据"_s);
    LoadYuanLiao();
}

void TfrmWuLiao::treeCateEdited(QTreeWidgetItem* node)
{
    // The root has no row of its own.
    if (!node->parent())
        return;
    const QString stored = node->data(0, StoredNameRole).toString();
    const QString name = node->text(0).trimmed();
    QString shown = stored;
    // Text that trims to the stored name makes no call. For example, " Glass " over a stored
    // "Glass" is simply shown as "Glass" again.
    if (!name.isEmpty() && name != stored) {
        bool renamed = false;
        RunCommand([&] { renamed = TStockCatalog::RenameCategory(node->data(0, CateIDRole).toString(), name); });
        if (renamed)
            shown = name;
    }
    // An emptied or refused caption shows the stored name again.
    const QScopedValueRollback filling(m_filling, true);
    node->setText(0, shown);
    node->setData(0, StoredNameRole, shown);
    if (node == treeCate->currentItem()) {
        CurCateName = shown;
        pcYl->setTabText(0, u"【"_s + CurCateName + u"】的原材数据"_s);
    }
}

void TfrmWuLiao::LoadYuanLiao()
{
    // Read before SetTable replaces the rows that the id comes from.
    const QString keep = YlField(u"ylID"_s);
    {
        const QScopedValueRollback filling(m_filling, true);
        m_yl->SetTable(TStockCatalog::Materials(CurCateID));
        // A missing id (any result below zero) falls back to row 0. The bound check then skips
        // setCurrentIndex when the list is empty.
        const int row = std::max(m_yl->Find(u"ylID"_s, keep), 0);
        if (row < m_yl->rowCount())
            dgYl->setCurrentIndex(m_yl->index(row, 0));
    }
    // Called outside the guard because the guarded row change loaded no remnants.
    LoadYuLiao();
}

void TfrmWuLiao::LoadYuLiao()
{
    const QString ylID = YlField(u"ylID"_s);
    // With no material listed, the remnants of one no longer listed (deleted,
    // or of another category) must not stay on view.
    if (ylID.isEmpty()) {
        m_yuliao->SetTable({});
        return;
    }
    const QString keep = YuliaoField(u"ID"_s);
    // The rollback lasts to the end of the method and covers both SetTable and setCurrentIndex.
    const QScopedValueRollback filling(m_filling, true);
    m_yuliao->SetTable(TStockCatalog::Remnants(ylID));
    // Same fallback as for materials: a remnant id that has vanished makes the first row current.
    const int row = std::max(m_yuliao->Find(u"ID"_s, keep), 0);
    if (row < m_yuliao->rowCount())
        dgYuliao->setCurrentIndex(m_yuliao->index(row, 0));
}

void TfrmWuLiao::btnDRylClick()
{
    TfrmImportYl dialog(this);
    dialog.exec();
    // What was imported shows at once.
    if (dialog.IsOK)
        LoadYuanLiao();
}

void TfrmWuLiao::ReLoadData()
{
    // Because this is connected to the add dialog's YlAdded signal, the list refreshes while that
    // dialog is still open.
    LoadYuanLiao();
}

QString TfrmWuLiao::YlField(const QString& column) const
{
    // currentIndex() is invalid, with row -1, when the view has no current cell, and that gives an
    // empty string; callers take empty to mean nothing is selected.
    const int row = dgYl->currentIndex().row();
    return row < 0 ? QString() : m_yl->Table().Text(row, column);
}

QString TfrmWuLiao::YuliaoField(const QString& column) const
{
    const int row = dgYuliao->currentIndex().row();
    return row < 0 ? QString() : m_yuliao->Table().Text(row, column);
}

void TfrmWuLiao::btnCateAddClick()
{
    TfrmCateAdd dialog(this);
    dialog.exec();
    // The tree is rebuilt only when a category was stored, and LoadCate keeps the current node.
    if (dialog.IsOK)
        LoadCate();
}

void TfrmWuLiao::btnEditCateClick()
{
    QTreeWidgetItem* node = treeCate->currentItem();
    // The root has no category id, so it is refused just like no selection.
    if (!node || !node->parent()) {
        ShowInfo(u"请先选择要修改的类别名称！"_s);
        return;
    }
    treeCate->editItem(node, 0);
}

void TfrmWuLiao::btnCateDelClick()
{
    QTreeWidgetItem* node = treeCate->currentItem();
    if (!node || !node->parent()) {
        ShowInfo(u"请先选择要删除的类别名称！"_s);
        return;
    }
    const QString id = node->data(0, CateIDRole).toString();
    // Counted afresh: imported materials reach the list only at its next reload.
    if (m_yl->rowCount() > 0 || TStockCatalog::MaterialCount(id) > 0) {
        ShowInfo(u"当前分类下有原材数据，不能删除该类别！"_s);
        return;
    }
    if (!AskOK(u"确定要删除选择的类别吗？删除后无法恢复！"_s))
        return;
    bool deleted = false;
    RunCommand([&] { deleted = TStockCatalog::DeleteCategory(id); });
    if (deleted)
        delete node; // the tree selects a neighbour, whose materials then show
}

void TfrmWuLiao::btnYlAddClick()
{
    TfrmYlAdd dialog(this);
    // The category is preset only when a real category node is current.
    if (!CurCateID.isEmpty())
        dialog.SetCategory(CurCateID);
    // The connection lasts only as long as the dialog on the stack, and each material it stores
    // reloads the list at once.
    connect(&dialog, &TfrmYlAdd::YlAdded, this, &TfrmWuLiao::ReLoadData);
    dialog.exec();
}

void TfrmWuLiao::btnYlEditClick()
{
    const int row = dgYl->currentIndex().row();
    if (row < 0) {
        ShowInfo(u"请选择要修改的原料记录！"_s);
        return;
    }
    TfrmYlEdit dialog(this);
    // The dialog reads the material from the model's table at the current row.
    dialog.Fill(m_yl->Table(), row);
    dialog.exec();
    if (dialog.IsOK)
        LoadYuanLiao();
}

void TfrmWuLiao::btnYlDelClick()
{
    const QString id = YlField(u"ylID"_s);
    if (id.isEmpty()) {
        ShowInfo(u"请选择要删除的原料记录！"_s);
        return;
    }
    if (!AskOK(u"确定要删除选择的原材吗？删除后无法恢复！"_s))
        return;
    bool deleted = false;
    RunCommand([&] { deleted = TStockCatalog::DeleteMaterial(id); });
    if (deleted)
        LoadYuanLiao();
}

void TfrmWuLiao::ToolButton5Click()
{
    const QString id = YlField(u"ylID"_s);
    if (id.isEmpty()) {
        ShowInfo(u"请先选择要添加余料尺寸的原材记录！"_s);
        return;
    }
    TfrmYuliaoRuku dialog(this);
    dialog.YlID = id;
    dialog.exec();
    // The remnants reload after every close, whether or not anything was stored.
    LoadYuLiao();
}

void TfrmWuLiao::ToolButton3Click()
{
    const QString id = YuliaoField(u"ID"_s);
    if (id.isEmpty()) {
        ShowInfo(u"请选择要修改的余料记录！"_s);
        return;
    }
    TfrmEditYlKcl dialog(this);
    dialog.YuliaoID = id;
    // The box starts with the current quantity, so pressing OK without an edit writes the same
    // value back.
    dialog.Edit1->setText(YuliaoField(u"kcl"_s));
    dialog.exec();
    if (dialog.IsOK)
        LoadYuLiao();
}

void TfrmWuLiao::ToolButton2Click()
{
    const QString id = YuliaoField(u"ID"_s);
    if (id.isEmpty()) {
        ShowInfo(u"请选择要删除的余料记录！"_s);
        return;
    }
    if (!AskOK(u"确定要删除选择的余料吗？删除后无法恢复！"_s))
        return;
    bool deleted = false;
    RunCommand([&] { deleted = TStockCatalog::DeleteRemnant(id); });
    if (deleted)
        LoadYuLiao();
}

void TfrmWuLiao::Export(const QTableView* list, const TStockListModel* model)
{
    const QString path = Dialogs().SaveFileName(ExportFilter, u"xls"_s);
    // An empty path stops the export with nothing written.
    if (path.isEmpty())
        return;
    TSheet sheet = model->Sheet(*list->horizontalHeader());
    // Any view other than dgYl is taken to be the remnant list when the sheet is named.
    sheet.Name = list == dgYl ? u"原材数据"_s : u"余料库存"_s;
    QString error;
    // A failed write shows the error text filled in by WriteSheetFile; success shows nothing.
    if (!WriteSheetFile(path, sheet, &error))
        ShowError(error);
}
