/*
 * Runs the main window of the cutting optimiser: the editable sheet and part lists, a summary and
 * large drawing of the selected layout, thumbnails, and the remnant and uncut lists. Most commands
 * are wrapped in RunCommand. A calculation collects the lists into CurRaw, CurEle and RunPrm, then
 * starts a numbered TD2Rect worker under a modal TfrmCulcControler. The worker's blocking signals
 * bring progress and finally the best plan (PostResult, then ReciveResult), and JudgeNewPlan
 * decides whether that plan replaces CurSchame. CurSchame, CurRslt and RunPrm feed drawing,
 * printing, exports and stock bookings. The thumbnail delegate points into CurSchame, so it is
 * detached before CurSchame is reassigned.
 */
#include "app/UnitMain.h"

#include "app/UnitCulcControler.h"
#include "app/UnitD2RectThread.h"
#include "base/Printing.h"
#include "controls/RowCommands.h"
#include "controls/TreeList.h"
#include "data/UnitBLL.h"
#include "data/UnitData.h"
#include "data/UnitSettings.h"
#include "labels/LabelRows.h"
#include "labels/UnitLabelPrint.h"
#include "optimizer/NumText.h"
#include "project/FileType.h"
#include "project/UnitFileOpt.h"
#include "reports/LayoutDocument.h"
#include "reports/LayoutReport.h"
#include "reports/TableFile.h"
#include "stock/StockBooking.h"
#include "stock/UnitImportYL.h"
#include "stock/UnitWuLiao.h"
#include "stock/UnitYLSel.h"
#include "tools/UnitBackData.h"
#include "tools/UnitRestoreData.h"
#include "tools/UnitToolMerge.h"

#include <QApplication>
#include <QCache>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSoundEffect>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString ProjectFilter = u"FBL (*.FBL *.fbl)"_s;
const QString ProjectSuffix = u"FBL"_s;
const QString WelcomeText = u"欢迎使用《卡沃》系列软件！"_s;
// The list exports: tab-separated text as ".xls", or a workbook.
const QString TableFilter = u"XLS (*.XLS *.xls);;Excel 工作簿 (*.xlsx)"_s;
// Shown by printing and PDF export when CurSchame is empty.
const QString NoPlanMessage = u"当前没有切割方案，请先计算或打开一个项目。"_s;
// The display-setting names in the order of the show menu's tags 1 to 6; popShowXhClick indexes
// this array with tag minus one.
const QString ShowColumns[6] = {u"ShowXH"_s, u"ShowName"_s, u"ShowDemo"_s, u"ShowSize"_s, u"ShowBin"_s, u"ShowCut"_s};
constexpr int StartPicture = TD2Result::StartWidth;
// The pixel width the first status panel's message is elided to.
constexpr int StatusMessageWidth = 560;

// Cut towards zero to a whole pixel, held where every later sum still fits an int.
int Trunc(double v)
{
    // 2^28 is 268435456, so a few such values still add up below the int limit. Trunc(1199.9) is
    // 1199 and Trunc(-0.5) is 0.
    constexpr double Bound = 1 << 28;
    return int(std::trunc(std::clamp(v, -Bound, Bound)));
}

// The cells of a project read aside, put into an emptied list.
void FillList(TTreeList* list, const std::vector<TProjectRead::TCell>& cells)
{
    // The list is emptied first, so rows the project does not fill stay blank rather than keeping
    // old text.
    list->ClearRows();
    for (const TProjectRead::TCell& c : cells)
        list->SetCell(c.Row, c.Column, c.Text);
}

// The parameters that change a plan, named as the settings dialog names them.
QStringList PrmDifferences(const TD2RPrm& stored, const TD2RPrm& project)
{
    // One row of captions each for PriCut, FirCut and LayOut; a value above 2 is shown as its
    // number.
    const QString choices[3][3] = {{u"利用率最高"_s, u"切割图最少"_s, u"按价格最低"_s},
                                   {u"任意"_s, u"横向"_s, u"纵向"_s},
                                   {u"任意"_s, u"横向开条"_s, u"纵向开条"_s}};
    const auto choice = [&choices](int group, uint8_t v) { return v <= 2 ? choices[group][v] : QString::number(v); };
    QStringList out;
    const auto add = [&out](const QString& name, const QString& now, const QString& before) {
        // Only parameters that differ are listed, each as its name, the setting's value and the
        // project's value.
        if (now != before)
            out.append(u"%1 %2（项目中为 %3）"_s.arg(name, now, before));
    };
    // The blade widths are compared as FloatText strings, so a difference that the text does not
    // show does not count.
    add(u"刀口损耗"_s, QString::fromStdString(FloatText(stored.Blade)),
        QString::fromStdString(FloatText(project.Blade)));
    add(u"优先方案"_s, choice(0, stored.PriCut), choice(0, project.PriCut));
    add(u"第一刀方向"_s, choice(1, stored.FirCut), choice(1, project.FirCut));
    add(u"排样方案"_s, choice(2, stored.LayOut), choice(2, project.LayOut));
    add(u"板料周边损耗（上）"_s, QString::number(stored.EdgT), QString::number(project.EdgT));
    add(u"板料周边损耗（下）"_s, QString::number(stored.EdgB), QString::number(project.EdgB));
    add(u"板料周边损耗（左）"_s, QString::number(stored.EdgL), QString::number(project.EdgL));
    add(u"板料周边损耗（右）"_s, QString::number(stored.EdgR), QString::number(project.EdgR));
    add(u"切割误差"_s, QString::number(stored.wucha), QString::number(project.wucha));
    // Search 1 reads as deep search and any other value as standard search.
    const auto search = [](uint8_t v) { return v == 1 ? u"深度搜索"_s : u"标准搜索"_s; };
    add(u"优化方式"_s, search(stored.Search), search(project.Search));
    return out;
}

QTreeWidget* ResultList(const QStringList& captions, QWidget* parent)
{
    auto* tree = new QTreeWidget(parent);
    tree->setColumnCount(int(captions.size()));
    tree->setHeaderLabels(captions);
    // No root decoration: the list is flat, with no tree indentation.
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setAlternatingRowColors(true);
    return tree;
}

// Widths that show each caption and a typical value whole in the font in use
// (captions may be renamed in the settings); the width the visible columns
// take together with the list's frame and scroll bar.
int FitColumns(QTreeWidget* tree, const QStringList& samples)
{
    const QFontMetrics fm = tree->fontMetrics();
    // Each column gets twice the focus frame margin plus 10 pixels around its text.
    const int padding = 2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 10;
    // The total starts with both frame sides, the scroll bar's width and 2 pixels.
    int total = 2 * tree->frameWidth() + tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree) + 2;
    for (int c = 0; c < tree->columnCount() && c < samples.size(); ++c) {
        // Each width is the larger of the header's hint and the sample text. Hidden columns get a
        // width too, but only visible ones add to the total.
        const int width = std::max(tree->header()->sectionSizeHint(c), fm.horizontalAdvance(samples[c]) + padding);
        tree->setColumnWidth(c, width);
        if (!tree->isColumnHidden(c))
            total += width;
    }
    return total;
}

// Typical values: the longest numbers a workshop types, and a name.
const QString SampleSize = u"1500.5"_s;
const QString SampleCount = u"999999"_s;
const QString SampleName = u"浮法白玻 5mm"_s;
// Samples run in column order, matching the nine sheet columns, the seven part columns and the
// five result columns; the trailing empty strings belong to the hidden or last columns.
const QStringList RawSamples = {u"10000"_s, u"优先"_s,     SampleName,  u"钢化 磨边"_s, SampleSize,
                                SampleSize, u"35.00/㎡"_s, SampleCount, QString()};
const QStringList EleSamples = {u"10000"_s, SampleName, u"钢化 磨边"_s, SampleSize, SampleSize, SampleCount, QString()};
const QStringList ResultSamples = {SampleName, SampleSize, SampleSize, u"9999"_s, QString()};

QPixmap BlankPicture(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    return pixmap;
}

// The cells of a list, to carry typed rows over a rebuild of the list.
std::vector<std::vector<QString>> Snapshot(const TTreeList* list, int columns)
{
    // Column 0, the row number, is skipped. A row with no text becomes an empty vector, and
    // trailing empty rows are dropped, so only rows with data count against a shorter list.
    std::vector<std::vector<QString>> rows;
    for (int r = 0; r < list->RowCount(); ++r) {
        std::vector<QString> cells;
        bool any = false;
        for (int c = 1; c < columns; ++c) {
            cells.push_back(list->Cell(r, c));
            any = any || !cells.back().isEmpty();
        }
        rows.push_back(any ? std::move(cells) : std::vector<QString>{});
    }
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

// Puts the rows back; returns how many filled rows did not fit.
int Restore(TTreeList* list, const std::vector<std::vector<QString>>& rows)
{
    // Example: ten rows snapshotted and a new list of eight rows, with rows 8 and 9 holding text,
    // returns 2. Cells go back one column to the right of their vector index.
    int dropped = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (int(r) >= list->RowCount()) {
            dropped += !rows[r].empty();
            continue;
        }
        for (size_t c = 0; c < rows[r].size(); ++c)
            list->SetCell(int(r), int(c) + 1, rows[r][c]);
    }
    return dropped;
}

} // namespace

// Thumbnails are painted from the plan when they come into view and only a
// few hundred are kept: a plan of many thousand layouts would otherwise hold
// gigabytes of pictures.
class ThumbnailDelegate final : public QStyledItemDelegate {
public:
    // Each inserted pixmap costs 1, so at most 400 pictures are kept; QCache deletes those it
    // evicts.
    explicit ThumbnailDelegate(QObject* parent) : QStyledItemDelegate(parent) { m_cache.setMaxCost(400); }
    // The plan drawn; it must live while the list shows it.
    void SetPlan(const TD2RSchame* plan)
    {
        m_plan = plan;
        // The cached pictures belong to the previous plan's rows, so the cache is emptied.
        m_cache.clear();
    }

protected:
    // Qt asks for this while painting or sizing a row, so a picture is made only for rows that
    // come into view.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int row = index.row();
        // With no plan, or a row beyond the plan, the row is drawn as a plain item.
        if (!m_plan || row < 0 || size_t(row) >= m_plan->size())
            return;
        QPixmap* picture = m_cache.object(row);
        if (!picture) {
            picture = new QPixmap(QPixmap::fromImage(TD2Result::Thumbnail((*m_plan)[size_t(row)])));
            // The cache takes ownership of the pixmap.
            m_cache.insert(row, picture);
        }
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = QIcon(*picture);
        option->decorationSize = picture->size();
    }

private:
    const TD2RSchame* m_plan = nullptr;
    // mutable because it is filled inside the const initStyleOption.
    mutable QCache<int, QPixmap> m_cache;
};

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(u"《卡沃》玻璃切割优化系统 "_s + QApplication::applicationVersion());
    resize(1000, 600);
    // Actions come first because the menus and the toolbar reuse them. The panels come before
    // SetupLists, which sizes the splitter and the lists, and LoadShowSet reads the column
    // visibility that SetupLists sets.
    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildPanels();

    // The panel width is saved 400 ms after the last splitter move. Every move restarts the timer,
    // so a drag writes once.
    m_panelWidthTimer = new QTimer(this);
    m_panelWidthTimer->setSingleShot(true);
    m_panelWidthTimer->setInterval(400);
    connect(m_panelWidthTimer, &QTimer::timeout, this, [this] {
        // A read-only database was told at start; a moved splitter is no reason for a box.
        if (!TsysData::Current().IsReadOnly())
            RunCommand([this] { TBLL().SavePnlWidth(pnlLeft->width()); });
    });
    connect(Splitter1, &QSplitter::splitterMoved, this, [this](int, int index) {
        // Index 1 is the handle between the left panel and the centre.
        if (index == 1)
            m_panelWidthTimer->start();
    });

    PlaySound = [this](const QString& file) {
        if (!QFile::exists(file))
            return; // no bell file, no bell
        // The sound effect is created on the first bell and reused after that.
        if (!m_bell)
            m_bell = new QSoundEffect(this);
        // Never waited on: without an audio device it reports playing for ever.
        m_bell->setSource(QUrl::fromLocalFile(file));
        m_bell->play();
    };

    // -1 means no layout is drawn, and the zoom commands then do nothing.
    SelLayout = -1;
    // A refused registration is reported; the program starts all the same.
    RunCommand([] { TFileType::RegisterFileType(ProjectSuffix); });
    SetupLists();
    LoadPrm();
    LoadShowSet();
    // Said now rather than at the first change that fails.
    if (const QString warning = TsysData::Current().ReadOnlyWarning(); !warning.isEmpty())
        ShowInfo(warning);
}

TfrmMain::~TfrmMain()
{
    // Stops workers a second time; after closeEvent, m_workers is already empty and nothing is
    // waited for.
    StopWorkers();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A running calculation is cancelled first. Its dialog rejects, so RunCalculation's exec
    // returns with nothing taken.
    if (m_controler)
        m_controler->imgCancelClick();
    StopWorkers();
    QMainWindow::closeEvent(event);
}

// A worker still running when the program ends is stopped and waited for, so
// that nothing is freed under it. Events are handled meanwhile: a worker may
// be waiting on the main thread to take its progress or its result.
void TfrmMain::StopWorkers()
{
    // m_closing makes PostResult ignore any late result, and with tlOpt disabled no new run can
    // start.
    m_closing = true;
    tlOpt->setEnabled(false);
    // A copy is walked. QPointer turns null once a finished worker has deleted itself through
    // deleteLater, so such entries are skipped.
    const QList<QPointer<TD2Rect>> workers = m_workers;
    // Every worker is asked to stop before any is waited for, so they wind down together rather
    // than one after another.
    for (const QPointer<TD2Rect>& w : workers)
        if (w)
            w->RequestStop();
    // No user input meanwhile: nothing may start while the program ends.
    for (const QPointer<TD2Rect>& w : workers)
        while (w && !w->wait(20))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    // Every worker has ended by now, so the list is emptied.
    m_workers.clear();
}

void TfrmMain::BuildActions()
{
    QStyle* st = style();
    const auto make = [this](const QString& text, const QIcon& icon = QIcon()) {
        auto* a = new QAction(icon, text, this);
        return a;
    };
    tlNew = make(u"新建"_s, st->standardIcon(QStyle::SP_FileIcon));
    tlOpenFile = make(u"打开"_s, st->standardIcon(QStyle::SP_DialogOpenButton));
    tlSave = make(u"保存"_s, st->standardIcon(QStyle::SP_DialogSaveButton));
    tlSave->setToolTip(u"保存数据"_s);
    tlOpt = make(u"计算"_s, st->standardIcon(QStyle::SP_MediaPlay));
    tlPrint = make(u"打印"_s, st->standardIcon(QStyle::SP_FileDialogDetailedView));
    tlExcel = make(u"导出XLS"_s, st->standardIcon(QStyle::SP_DriveFDIcon));
    tlZoomMax = make(u"放大"_s, st->standardIcon(QStyle::SP_ArrowUp));
    tlZoomMin = make(u"缩小"_s, st->standardIcon(QStyle::SP_ArrowDown));
    tlWuLiao = make(u"物料"_s, st->standardIcon(QStyle::SP_DirHomeIcon));
    tlLabel = make(u"标签"_s, st->standardIcon(QStyle::SP_FileDialogListView));
    tlSetting = make(u"设置"_s, st->standardIcon(QStyle::SP_FileDialogInfoView));
    N3 = make(u"另存为(&A)..."_s);
    connect(tlPrint, &QAction::triggered, this, [this] { RunCommand([this] { tlPrintClick(); }); });
    popExportPdf = make(u"导出PDF"_s);
    connect(popExportPdf, &QAction::triggered, this, [this] { RunCommand([this] { popExportPdfClick(); }); });
    popExportPBT = make(u"导出切割排版图"_s);
    connect(popExportPBT, &QAction::triggered, this, [this] { RunCommand([this] { popExportPBTClick(); }); });
    // The tool button's own click is the layout report; its arrow the other exports.
    connect(tlExcel, &QAction::triggered, popExportPBT, &QAction::trigger);
    N18 = make(u"按排版图顺序导出切割尺寸"_s);
    connect(N18, &QAction::triggered, this, [this] { RunCommand([this] { N18Click(); }); });
    popExpBin = make(u"导出余料尺寸"_s);
    popExpNoCut = make(u"导出未切割尺寸"_s);
    connect(popExpBin, &QAction::triggered, this, [this] { RunCommand([this] { popExpBinClick(); }); });
    connect(popExpNoCut, &QAction::triggered, this, [this] { RunCommand([this] { popExpNoCutClick(); }); });
    X1 = make(u"退出(&X)"_s);
    N11 = make(u"冲减库存"_s);
    N12 = make(u"余料入库"_s);
    N13 = make(u"撤销上次库存操作"_s);
    connect(N11, &QAction::triggered, this, [this] { RunCommand([this] { N11Click(); }); });
    connect(N12, &QAction::triggered, this, [this] { RunCommand([this] { N12Click(); }); });
    connect(N13, &QAction::triggered, this, [this] { RunCommand([this] { N13Click(); }); });

    connect(tlNew, &QAction::triggered, this, [this] { RunCommand([this] { tlNewClick(); }); });
    connect(tlOpenFile, &QAction::triggered, this, [this] { RunCommand([this] { tlOpenFileClick(); }); });
    connect(tlSave, &QAction::triggered, this, [this] { RunCommand([this] { tlSaveClick(); }); });
    connect(N3, &QAction::triggered, this, [this] { RunCommand([this] { N3Click(); }); });
    // Exit closes the window directly, which passes through closeEvent and stops any run.
    connect(X1, &QAction::triggered, this, &QWidget::close);
    connect(tlSetting, &QAction::triggered, this, [this] { RunCommand([this] { tlSettingClick(); }); });
    connect(tlZoomMax, &QAction::triggered, this, [this] { RunCommand([this] { tlZoomMaxClick(); }); });
    connect(tlZoomMin, &QAction::triggered, this, [this] { RunCommand([this] { tlZoomMinClick(); }); });

    // Commands whose windows come later stay visible but disabled.
    connect(tlOpt, &QAction::triggered, this, [this] { RunCommand([this] { tlOptClick(); }); });
    connect(tlWuLiao, &QAction::triggered, this, [this] { RunCommand([this] { tlWuLiaoClick(); }); });
    connect(tlLabel, &QAction::triggered, this, [this] { RunCommand([this] { tlLabelClick(); }); });

    popMnuShow = new QMenu(this);
    const QString captions[6] = {u"显示序号"_s, u"显示名称"_s, u"显示备注"_s,
                                 u"显示尺寸"_s, u"显示余料"_s, u"显示切割顺序"_s};
    for (int i = 0; i < 6; ++i) {
        // Separators before items 3 and 5 group the switches.
        if (i == 3 || i == 5)
            popMnuShow->addSeparator();
        ShowItems[i] = popMnuShow->addAction(captions[i]);
        ShowItems[i]->setCheckable(true);
        // The tag, one above the index, selects the setting name and the ShowCfg field in
        // popShowXhClick.
        ShowItems[i]->setData(i + 1); // the tag
        connect(ShowItems[i], &QAction::triggered, this,
                [this, i] { RunCommand([this, i] { popShowXhClick(ShowItems[i]); }); });
    }
}

void TfrmMain::BuildMenus()
{
    // Menu items either add the shared actions or forward their trigger to the toolbar's action,
    // so each command keeps a single handler.
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(u"文件(&F)"_s);
    QAction* n = file->addAction(u"新建(&N)"_s);
    connect(n, &QAction::triggered, tlNew, &QAction::trigger);
    QAction* o = file->addAction(u"打开(&O)"_s);
    connect(o, &QAction::triggered, tlOpenFile, &QAction::trigger);
    file->addSeparator();
    QAction* s = file->addAction(u"保存(&S)"_s);
    connect(s, &QAction::triggered, tlSave, &QAction::trigger);
    file->addAction(N3);
    file->addSeparator();
    file->addAction(X1);

    QMenu* calc = bar->addMenu(u"计算(&E)"_s);
    QAction* optimise = calc->addAction(u"优化计算(&C)"_s);
    optimise->setObjectName(u"N2"_s);
    connect(optimise, &QAction::triggered, tlOpt, &QAction::trigger);

    QMenu* print = bar->addMenu(u"打印(&P)"_s);
    QAction* printAll = print->addAction(u"打印排版图"_s);
    connect(printAll, &QAction::triggered, tlPrint, &QAction::trigger);

    QMenu* report = bar->addMenu(u"报表(&R)"_s);
    QAction* o2 = report->addAction(u"导出排版图"_s);
    o2->setObjectName(u"O2"_s);
    connect(o2, &QAction::triggered, popExportPBT, &QAction::trigger);
    report->addSeparator();
    report->addAction(popExpBin);
    report->addAction(popExpNoCut);

    QMenu* stock = bar->addMenu(u"物料(&O)"_s);
    QAction* n9 = stock->addAction(u"原材库存"_s);
    n9->setObjectName(u"N9"_s);
    connect(n9, &QAction::triggered, tlWuLiao, &QAction::trigger);
    stock->addSeparator();
    stock->addAction(N11);
    stock->addAction(N12);
    stock->addSeparator();
    stock->addAction(N13);

    // Adds a named menu item whose click runs a member handler through RunCommand.
    const auto command = [this](QMenu* menu, const QString& text, const QString& name, void (TfrmMain::*handler)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    };
    QMenu* dataMenu = bar->addMenu(u"数据(&D)"_s);
    command(dataMenu, u"数据备份"_s, u"N7"_s, &TfrmMain::N7Click);
    command(dataMenu, u"数据还原"_s, u"N8"_s, &TfrmMain::N8Click);

    QMenu* tools = bar->addMenu(u"工具(&T)"_s);
    command(tools, u"尺寸合并工具"_s, u"M1"_s, &TfrmMain::M1Click);
    QAction* n17 = tools->addAction(u"标签设计打印"_s);
    n17->setObjectName(u"N17"_s);
    connect(n17, &QAction::triggered, tlLabel, &QAction::trigger);

    QMenu* settings = bar->addMenu(u"设置(&S)"_s);
    QAction* d = settings->addAction(u"默认配置(&D)"_s);
    connect(d, &QAction::triggered, tlSetting, &QAction::trigger);

    QMenu* help = bar->addMenu(u"帮助(&H)"_s);
    QAction* about = help->addAction(u"关于(&A)"_s);
    connect(about, &QAction::triggered, this, &TfrmMain::A1Click);
}

void TfrmMain::BuildToolBar()
{
    QToolBar* bar = addToolBar(u"工具栏"_s);
    bar->setObjectName(u"ToolBar1"_s);
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->addAction(tlNew);
    bar->addAction(tlOpenFile);
    bar->addAction(tlSave);
    bar->addSeparator();
    bar->addAction(tlOpt);
    bar->addAction(tlPrint);

    auto* exportMenu = new QMenu(this);
    exportMenu->addAction(popExportPBT);
    exportMenu->addSeparator();
    exportMenu->addAction(N18);
    exportMenu->addAction(popExportPdf);
    exportMenu->addSeparator();
    exportMenu->addAction(popExpNoCut);
    exportMenu->addAction(popExpBin);
    tlExcel->setMenu(exportMenu);
    bar->addAction(tlExcel);
    // MenuButtonPopup: clicking the button triggers the action, and the arrow opens the export
    // menu.
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(tlExcel)))
        b->setPopupMode(QToolButton::MenuButtonPopup);

    auto* draw = new QToolButton(bar);
    draw->setObjectName(u"ToolButton5"_s);
    draw->setText(u"绘制"_s);
    draw->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    draw->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    draw->setMenu(popMnuShow);
    // InstantPopup: the draw button only opens the show menu and has no action of its own.
    draw->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(draw);
    bar->addAction(tlZoomMax);
    bar->addAction(tlZoomMin);
    bar->addSeparator();
    bar->addAction(tlWuLiao);
    bar->addAction(tlLabel);
    bar->addAction(tlSetting);
}

void TfrmMain::BuildPanels()
{
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setChildrenCollapsible(false);

    // Left: the two input lists.
    auto* left = new QSplitter(Qt::Vertical, Splitter1);
    left->setChildrenCollapsible(false);
    pnlLeft = left;
    auto* rawPage = new QTabWidget(left);
    rawPage->setDocumentMode(true);
    treeRaw = new TTreeList(rawPage);
    treeRaw->setObjectName(u"treeRaw"_s);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The read-only, centred row-number column.
    const auto rowNo = [](const QString& caption) {
        TColumnDef c;
        c.Caption = caption;
        c.Width = 34;
        c.Align = Qt::AlignCenter;
        c.ReadOnly = true;
        return c;
    };
    // An empty alignment keeps TColumnDef's default alignment.
    const auto text = [](const QString& caption, int width, bool visible = true, Qt::Alignment align = {}) {
        TColumnDef c;
        c.Caption = caption;
        c.Width = width;
        c.Visible = visible;
        if (align)
            c.Align = align;
        return c;
    };
    TColumnDef prio = text(u"优先"_s, 50, false);
    prio.Kind = TColumnKind::Choice;
    prio.Choices = {u"普通"_s, u"优先"_s};
    TColumnDef price = text(u"单价"_s, 70, false, right);
    price.Kind = TColumnKind::Currency;
    // Widths that fit the default panel of 240 pixels.
    treeRaw->SetColumns({rowNo(u"序号"_s), prio, text(u"名称"_s, 56), text(u"备注"_s, 60, false),
                         text(u"长"_s, 42, true, right), text(u"宽"_s, 42, true, right), price,
                         text(u"可用量"_s, 48, true, right), text(QString(), 40, false)});
    rawPage->addTab(treeRaw, u"原材尺寸"_s);
    // Second, right after "粘贴数据": the sheets picked from stock.
    auto* pick = new QAction(u"选择原材"_s, treeRaw->RowMenu);
    pick->setObjectName(u"选择原材"_s);
    // Inserted before the action now at position 1. value(1) gives null when there is no such
    // action, and insertAction then appends.
    treeRaw->RowMenu->insertAction(treeRaw->RowMenu->actions().value(1), pick);
    connect(pick, &QAction::triggered, this, [this] { RunCommand([this] { ImportYC(); }); });
    // From a customer's or the stock's spreadsheet.
    auto* importRaws = new QAction(u"导入原材"_s, treeRaw->RowMenu);
    importRaws->setObjectName(u"导入原材"_s);
    // Position 2 falls just after the pick action inserted above.
    treeRaw->RowMenu->insertAction(treeRaw->RowMenu->actions().value(2), importRaws);
    connect(importRaws, &QAction::triggered, this, [this] { RunCommand([this] { ImportList(true); }); });

    auto* elePage = new QTabWidget(left);
    elePage->setDocumentMode(true);
    treeEle = new TTreeList(elePage);
    treeEle->setObjectName(u"treeEle"_s);
    auto* importEles = new QAction(u"导入零件"_s, treeEle->RowMenu);
    importEles->setObjectName(u"导入零件"_s);
    treeEle->RowMenu->insertAction(treeEle->RowMenu->actions().value(1), importEles);
    connect(importEles, &QAction::triggered, this, [this] { RunCommand([this] { ImportList(false); }); });
    // A ticked cell stores "0" and an unticked one "1".
    TColumnDef grain = text(u"有纹路"_s, 46, false);
    grain.Kind = TColumnKind::Tick;
    grain.TickOn = u"0"_s;
    grain.TickOff = u"1"_s;
    treeEle->SetColumns({rowNo(u"序号"_s), text(u"名称"_s, 52), text(u"备注"_s, 60, false),
                         text(u"长"_s, 38, true, right), text(u"宽"_s, 38, true, right),
                         text(u"数量"_s, 34, true, right), grain});
    elePage->addTab(treeEle, u"下料尺寸"_s);
    left->setStretchFactor(0, 1);
    left->setStretchFactor(1, 2);

    connect(treeRaw, &TTreeList::EditingStarted, this, &TfrmMain::RawEditingStarted);
    connect(treeEle, &TTreeList::EditingStarted, this, &TfrmMain::EleEditingStarted);
    // Every edited cell has its row checked by TBLL.
    connect(treeRaw, &TTreeList::CellEdited, this, [this](int row, int) { TBLL::CheckRawRow(*treeRaw, row); });
    connect(treeEle, &TTreeList::CellEdited, this, [this](int row, int) { TBLL::CheckEleRow(*treeEle, row); });
    // With the grain default on, pasted parts have a grain until unticked.
    connect(treeEle, &TTreeList::RowsPasted, this, [this](int first, int count) {
        // Only a pasted row with a length or width and an empty grain cell is ticked; the loop
        // stops at the list's last row.
        if (SetPrm.WenLu != 1)
            return;
        for (int row = first; row < first + count && row < treeEle->RowCount(); ++row)
            if ((!treeEle->Cell(row, EleCol::Length).isEmpty() || !treeEle->Cell(row, EleCol::Width).isEmpty()) &&
                treeEle->Cell(row, EleCol::Grain).isEmpty())
                treeEle->SetCell(row, EleCol::Grain, treeEle->Column(EleCol::Grain).TickOn);
    });

    // Centre: the summary over the drawing of the selected layout.
    auto* centrePage = new QTabWidget(Splitter1);
    auto* centre = new QSplitter(Qt::Vertical, centrePage);
    centre->setChildrenCollapsible(false);
    treeResult = new TTreeList(centre);
    treeResult->setObjectName(u"treeResult"_s);
    QList<TColumnDef> resultColumns;
    for (const QString& caption :
         {u"下料总长"_s, u"切割总长"_s, u"下料数量"_s, u"切割数量"_s, u"原材用量"_s, u"利用率"_s}) {
        // The first column is 130 pixels wide and the others 90.
        TColumnDef c = text(caption, resultColumns.isEmpty() ? 130 : 90);
        c.ReadOnly = true;
        resultColumns.append(c);
    }
    treeResult->SetColumns(resultColumns);
    treeResult->setHeaderHidden(true);
    // The summary offers no row commands, so its row menu is emptied.
    treeResult->RowMenu->clear();
    scrollPnl = new QScrollArea(centre);
    scrollPnl->setBackgroundRole(QPalette::Base);
    imgPnl = new QLabel;
    imgPnl->setObjectName(u"imgPnl"_s);
    // Until a plan is drawn, the picture is a blank square of StartPicture pixels.
    imgPnl->setPixmap(BlankPicture(StartPicture, StartPicture));
    imgPnl->setFixedSize(StartPicture, StartPicture);
    imgPnl->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on the drawing opens the show menu at the mouse.
    connect(imgPnl, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popMnuShow->popup(imgPnl->mapToGlobal(pos)); });
    scrollPnl->setWidget(imgPnl);
    centre->addWidget(treeResult);
    centre->addWidget(scrollPnl);
    centre->setSizes({130, 400});
    centre->setStretchFactor(1, 1);
    centrePage->addTab(centre, u"切割方案"_s);

    // Right: thumbnails over the remnant and uncut lists.
    auto* rightPanel = new QSplitter(Qt::Vertical, Splitter1);
    rightPanel->setChildrenCollapsible(false);
    rightPanel->setMinimumWidth(185);
    pgThumbs = new QTabWidget(rightPanel);
    lstGrapSmall = new QListWidget(pgThumbs);
    lstGrapSmall->setObjectName(u"lstGrapSmall"_s);
    lstGrapSmall->setViewMode(QListView::IconMode);
    lstGrapSmall->setIconSize(QSize(128, 128));
    lstGrapSmall->setFlow(QListView::TopToBottom);
    lstGrapSmall->setWrapping(false);
    lstGrapSmall->setMovement(QListView::Static);
    lstGrapSmall->setResizeMode(QListView::Adjust);
    lstGrapSmall->setSpacing(4);
    lstGrapSmall->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstGrapSmall->setUniformItemSizes(true);
    m_thumbs = new ThumbnailDelegate(lstGrapSmall);
    lstGrapSmall->setItemDelegate(m_thumbs);
    // Every change of the current thumbnail redraws the large picture.
    connect(lstGrapSmall, &QListWidget::currentRowChanged, this, [this] { RunCommand([this] { DrawPBT(); }); });
    pgThumbs->addTab(lstGrapSmall, u"缩略图"_s);
    pgLower = new QTabWidget(rightPanel);
    treeBin = ResultList({u"原料名称"_s, u"长"_s, u"宽"_s, u"数量"_s, u"DbID"_s}, pgLower);
    treeBin->setObjectName(u"treeBin"_s);
    // The DbID column stays hidden; N12Click reads it as column 4 for the stock booking.
    treeBin->setColumnHidden(4, true);
    treeNoCutEle = ResultList({u"零件名称"_s, u"长"_s, u"宽"_s, u"数量"_s}, pgLower);
    treeNoCutEle->setObjectName(u"treeNoCutEle"_s);
    for (QTreeWidget* t : {treeBin, treeNoCutEle})
        rightPanel->setMinimumWidth(std::max(rightPanel->minimumWidth(), FitColumns(t, ResultSamples)));
    // Each result list offers its export on a right click too.
    for (auto [list, export_] : {std::pair{treeBin, popExpBin}, std::pair{treeNoCutEle, popExpNoCut}}) {
        list->setContextMenuPolicy(Qt::ActionsContextMenu);
        list->addAction(export_);
    }
    pgLower->addTab(treeBin, u"余料尺寸"_s);
    pgLower->addTab(treeNoCutEle, u"未切割尺寸"_s);
    rightPanel->setStretchFactor(0, 3);
    rightPanel->setStretchFactor(1, 2);

    Splitter1->addWidget(left);
    Splitter1->addWidget(centrePage);
    Splitter1->addWidget(rightPanel);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setStretchFactor(2, 0);
    // The left panel starts at 240 pixels and the right panel at its minimum; SetupLists then
    // applies the stored width.
    Splitter1->setSizes({240, 575, rightPanel->minimumWidth()});
    setCentralWidget(Splitter1);

    const QString texts[3] = {WelcomeText, QString(), u"卡沃玻璃切割 单机版"_s};
    // A width of 0 sets no minimum.
    const int widths[3] = {200, 500, 0};
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(texts[i], this);
        StatusPanel[i]->setObjectName(u"StatusPanel%1"_s.arg(i));
        if (widths[i])
            StatusPanel[i]->setMinimumWidth(widths[i]);
    }
    StatusPanel[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addWidget(StatusPanel[0]);
    // The file-name panel takes the spare space, and panel 2 stays fixed at the right.
    statusBar()->addWidget(StatusPanel[1], 1);
    statusBar()->addPermanentWidget(StatusPanel[2]);
}

void TfrmMain::SetStatusFile(const QString& path)
{
    StatusPanel[1]->setText(path);
}

void TfrmMain::RawEditingStarted(int row, int)
{
    // A row that has a size but no count gets 999999 as soon as editing starts.
    if ((!treeRaw->Cell(row, RawCol::Length).isEmpty() || !treeRaw->Cell(row, RawCol::Width).isEmpty()) &&
        treeRaw->Cell(row, RawCol::Count).isEmpty())
        treeRaw->SetCell(row, RawCol::Count, u"999999"_s);
}

void TfrmMain::EleEditingStarted(int row, int)
{
    // A part row that has a size but no count starts with a count of 1.
    if ((!treeEle->Cell(row, EleCol::Length).isEmpty() || !treeEle->Cell(row, EleCol::Width).isEmpty()) &&
        treeEle->Cell(row, EleCol::Count).isEmpty())
        treeEle->SetCell(row, EleCol::Count, u"1"_s);
}

void TfrmMain::SetupLists()
{
    // The reader falls back to the defaults, so setting up cannot fail half-way.
    Config = TBLL().ReadConfig();
    QList<int> sizes = Splitter1->sizes();
    // The width of the left and centre panes together is kept. Example: 240 and 575 make 815; a
    // stored width of 300 gives 300 and 515, with the centre never below 100.
    const int total = sizes[0] + sizes[1];
    sizes[0] = Config.PnlWidth;
    sizes[1] = std::max(100, total - Config.PnlWidth);
    Splitter1->setSizes(sizes);
    treeRaw->SetRowCount(Config.rawRC);
    treeEle->SetRowCount(Config.eleRC);
    treeRaw->SetColumnCaption(RawCol::Name, Config.rawName);
    treeRaw->SetColumnCaption(RawCol::Demo, Config.rawDemo);
    treeRaw->SetColumnCaption(RawCol::Length, Config.rawLength);
    treeRaw->SetColumnCaption(RawCol::Width, Config.rawWidth);
    treeRaw->SetColumnCaption(RawCol::Count, Config.rawCount);
    treeRaw->SetColumnCaption(RawCol::Prio, Config.rawPrio);
    treeRaw->SetColumnCaption(RawCol::Price, Config.rawPrice);
    // A column is shown only when its setting is exactly 1.
    treeRaw->SetColumnVisible(RawCol::Name, Config.rawShowName == 1);
    treeRaw->SetColumnVisible(RawCol::Demo, Config.rawShowDemo == 1);
    treeRaw->SetColumnVisible(RawCol::Prio, Config.rawShowPrio == 1);
    treeRaw->SetColumnVisible(RawCol::Price, Config.rawShowPrice == 1);
    treeRaw->SetColumnVisible(RawCol::DbID, false);
    // The show menu's name and remark switches carry the part list's own captions.
    ShowItems[1]->setText(u"显示"_s + Config.eleName);
    ShowItems[2]->setText(u"显示"_s + Config.eleDemo);
    treeEle->SetColumnCaption(EleCol::Name, Config.eleName);
    treeEle->SetColumnCaption(EleCol::Demo, Config.eleDemo);
    treeEle->SetColumnCaption(EleCol::Length, Config.eleLength);
    treeEle->SetColumnCaption(EleCol::Width, Config.eleWidth);
    treeEle->SetColumnCaption(EleCol::Count, Config.eleCount);
    treeEle->SetColumnCaption(EleCol::Grain, Config.eleWL);
    treeEle->SetColumnVisible(EleCol::Name, Config.eleShowName == 1);
    treeEle->SetColumnVisible(EleCol::Demo, Config.eleShowDemo == 1);
    treeEle->SetColumnVisible(EleCol::Grain, Config.eleShowWL == 1);

    // The panel is never narrower than its visible columns: a stored width
    // from a smaller font or fewer columns would cut them off.
    const int need = std::max(FitColumns(treeRaw, RawSamples), FitColumns(treeEle, EleSamples));
    pnlLeft->setMinimumWidth(need);
    if (sizes[0] < need) {
        sizes[1] = std::max(100, total - need);
        sizes[0] = need;
        Splitter1->setSizes(sizes);
    }
}

void TfrmMain::LoadPrm()
{
    SetPrm = TBLL().ReadPrm();
}

void TfrmMain::LoadShowSet()
{
    ShowCfg = TBLL().ReadShowSet();
    // A switch for a column the part list does not show is off while hidden.
    const bool nameShown = treeEle->IsColumnVisible(EleCol::Name);
    const bool demoShown = treeEle->IsColumnVisible(EleCol::Demo);
    ShowItems[1]->setVisible(nameShown);
    ShowItems[2]->setVisible(demoShown);
    // Only the in-memory setting is cleared; the stored one is left as it was.
    if (!nameShown)
        ShowCfg.ShowName = 0;
    if (!demoShown)
        ShowCfg.ShowDemo = 0;
    const int values[6] = {ShowCfg.ShowXH,   ShowCfg.ShowName, ShowCfg.ShowDemo,
                           ShowCfg.ShowSize, ShowCfg.ShowBin,  ShowCfg.ShowCut};
    for (int i = 0; i < 6; ++i)
        ShowItems[i]->setChecked(values[i] == 1);
}

void TfrmMain::OpenCommandLine(const QStringList& arguments)
{
    // The arguments are joined with spaces, so a path with spaces that arrived split into several
    // arguments comes back whole.
    const QString name = arguments.join(u' ').trimmed();
    if (name.isEmpty())
        return;
    // A name that is no file yet is kept: the first save or taken plan writes it.
    if (!QFile::exists(name)) {
        FileName = name;
        return;
    }
    RunCommand([this, name] { OpenProject(name); });
}

bool TfrmMain::OpenProject(const QString& path)
{
    TProjectRead read;
    // RunPrm is passed in so that parameters the file lacks keep the current run's values.
    read.Prm = RunPrm; // what the file does not hold stays
    // Any result other than Loaded leaves the window as it was.
    if (TD2File::ReadProject(path, treeRaw->RowCount(), treeEle->RowCount(), read) != TLoadResult::Loaded)
        return false;
    ShowProject(path, std::move(read));
    return true;
}

void TfrmMain::ShowProject(const QString& path, TProjectRead&& read)
{
    FillList(treeRaw, read.SheetCells);
    FillList(treeEle, read.PartCells);
    CurRaw = std::move(read.Sheets);
    CurEle = std::move(read.Parts);
    RunPrm = read.Prm;
    // The delegate is detached before CurSchame is replaced; Draw2D attaches it again.
    m_thumbs->SetPlan(nullptr);
    CurSchame = std::move(read.Plan);
    FileName = path;
    SetStatusFile(path);
    // The summary is built with the project's own parameters and parts.
    CurRslt = TD2Result::BuildRslt(CurSchame, RunPrm, CurEle);
    Draw2D(CurSchame);
    // Compares the stored settings with the project's parameters and shows any differences.
    ShowPrmDifferences();
    // A project without a plan shows none, rather than every part as uncut.
    if (CurSchame.empty())
        ClearResults();
    else
        OutResult();
}

void TfrmMain::ShowPrmDifferences()
{
    const QStringList differences = PrmDifferences(SetPrm, RunPrm);
    SetStatusMessage(differences.isEmpty()
                         ? QString()
                         : u"项目参数与当前设置不同，下次计算将使用设置中的："_s + differences.join(u"、"_s));
}

void TfrmMain::ClearResults()
{
    treeResult->clear();
    treeBin->clear();
    treeNoCutEle->clear();
}

void TfrmMain::SetStatusMessage(const QString& message)
{
    // Cut to its panel, whole in the tooltip, so that the file name stays in view.
    const QString text = message.isEmpty() ? WelcomeText : message;
    // The message is elided to 560 pixels. The tooltip holds the whole message, or nothing when
    // there is none.
    StatusPanel[0]->setText(StatusPanel[0]->fontMetrics().elidedText(text, Qt::ElideRight, StatusMessageWidth));
    StatusPanel[0]->setToolTip(message);
}

bool TfrmMain::WriteProject(const QString& path)
{
    // Returns RunCommand's result for the save of the current input, plan and run parameters.
    return RunCommand([&] { TD2File::SaveProject(CurRaw, CurEle, path, CurSchame, RunPrm); });
}

void TfrmMain::tlNewClick()
{
    // Lists, plan and input are cleared, while RunPrm is kept.
    treeRaw->ClearRows();
    treeEle->ClearRows();
    ClearResults();
    CurRaw.clear();
    CurEle.clear();
    CurSchame.clear();
    // An unchanged run after this must not bring the discarded summary back.
    CurRslt = TD2Rslt();
    FileName.clear();
    Draw2D(CurSchame); // clears the thumbnails and covers the old drawing
    SetStatusFile(QString());
    SetStatusMessage(QString());
}

void TfrmMain::tlOpenFileClick()
{
    const QString path = Dialogs().OpenFileName(ProjectFilter);
    if (!path.isEmpty())
        OpenProject(path);
}

void TfrmMain::tlSaveClick()
{
    if (!FileName.isEmpty()) {
        WriteProject(FileName);
        return;
    }
    // Without a file name, Save becomes Save As.
    N3Click();
}

void TfrmMain::N3Click()
{
    const QString path = Dialogs().SaveFileName(ProjectFilter, ProjectSuffix);
    if (path.isEmpty())
        return;
    // The name is taken before writing, so it stays even when the write fails.
    FileName = path;
    SetStatusFile(path);
    WriteProject(path);
}

void TfrmMain::tlSettingClick()
{
    TfrmSettings dialog(this);
    dialog.exec();
    // Only a saved dialog reloads, and DispChanged decides whether the lists are rebuilt.
    if (dialog.Saved)
        ReloadSettings(dialog.DispChanged);
}

void TfrmMain::ReloadSettings(bool lists)
{
    // The parameters are always reloaded and compared with the shown project's; the lists are
    // rebuilt only when the display settings changed.
    LoadPrm();
    ShowPrmDifferences();
    if (!lists)
        return;
    // Rebuilding the lists would lose what was typed: carry the rows over.
    const auto raws = Snapshot(treeRaw, RawCol::Columns);
    const auto eles = Snapshot(treeEle, EleCol::Columns);
    // Order matters: snapshot first, then resize and recaption, reapply the show switches, and
    // finally put the rows back.
    SetupLists();
    LoadShowSet();
    const int dropped = Restore(treeRaw, raws) + Restore(treeEle, eles);
    if (dropped > 0)
        ShowInfo(u"表格行数减少，有 %1 行数据超出新的行数，未能保留。"_s.arg(dropped));
    // The drawing is redone because the show switches may have changed.
    DrawPBT();
}

void TfrmMain::popShowXhClick(QAction* item)
{
    // The tag, one above the index, selects both the setting name and the ShowCfg field.
    const int tag = item->data().toInt();
    const bool on = item->isChecked();
    // With a read-only database (told at start) the switch holds until the program ends.
    if (!TsysData::Current().IsReadOnly())
        TBLL().SaveShowSet(ShowColumns[tag - 1], on);
    int* fields[6] = {&ShowCfg.ShowXH,   &ShowCfg.ShowName, &ShowCfg.ShowDemo,
                      &ShowCfg.ShowSize, &ShowCfg.ShowBin,  &ShowCfg.ShowCut};
    *fields[tag - 1] = on ? 1 : 0;
    DrawPBT();
}

void TfrmMain::tlZoomMaxClick()
{
    if (SelLayout == -1)
        return;
    // A picture beyond this would not fit in memory; zooming stops there.
    constexpr int MaxPicture = 12000;
    // Each step enlarges the picture by a fifth: 1000 becomes 1200, with 12000 as the ceiling.
    // DrawPBT then draws it at that width.
    imgPnl->setFixedWidth(std::min(MaxPicture, Trunc(imgPnl->width() * 1.2)));
    DrawPBT();
}

void TfrmMain::tlZoomMinClick()
{
    if (SelLayout == -1)
        return;
    // 1000 becomes 833, and the picture never goes below 20 pixels.
    imgPnl->setFixedWidth(std::max(20, Trunc(imgPnl->width() / 1.2)));
    DrawPBT();
}

void TfrmMain::popExpBinClick()
{
    ExportResultList(*treeBin);
}

void TfrmMain::popExpNoCutClick()
{
    ExportResultList(*treeNoCutEle);
}

void TfrmMain::tlPrintClick()
{
    if (CurSchame.empty()) {
        ShowInfo(NoPlanMessage);
        return;
    }
    // Without a printer (a workshop PC without drivers) the pages go to a PDF file.
    if (!Printing().HasPrinter()) {
        popExportPdfClick();
        return;
    }
    // A4 at high resolution. The preview repaints the whole document from the current plan
    // whenever it asks.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(u"打印排版图"_s);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { TLayoutDocument::Paint(*target, CurSchame, CurRslt, ShowCfg, RunPrm); });
    preview.exec();
}

void TfrmMain::popExportPdfClick()
{
    if (CurSchame.empty()) {
        ShowInfo(NoPlanMessage);
        return;
    }
    const QString path = Dialogs().SaveFileName(u"PDF (*.pdf *.PDF)"_s, u"pdf"_s);
    if (path.isEmpty())
        return;
    const auto progress = ExportProgress(u"正在生成PDF文件..."_s);
    bool stopped = false;
    // The callback returns false once Cancel was pressed; the stop is remembered, and nothing is
    // written.
    const QByteArray pdf = TLayoutDocument::Pdf(CurSchame, CurRslt, ShowCfg, RunPrm, [&](int done, int total) {
        stopped = !progress(done, total);
        return !stopped;
    });
    if (stopped)
        return;
    QString error;
    // The file is written whole; on failure the error text is shown.
    if (!SaveWhole(path, pdf, &error))
        ShowError(error);
}

std::function<bool(int, int)> TfrmMain::ExportProgress(const QString& caption)
{
    // Shown only when the work takes longer than a second; Cancel stops it.
    auto dialog = std::make_shared<QProgressDialog>(caption, u"取消"_s, 0, 1, this);
    dialog->setWindowTitle(u"信息提示"_s);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(1000);
    // With auto close and auto reset off, the callback itself closes the dialog when done reaches
    // total, as in progress(5, 5).
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    return [dialog](int done, int total) {
        // The maximum follows the total each call passes in.
        if (dialog->maximum() != total)
            dialog->setMaximum(total);
        dialog->setValue(done);
        if (done >= total)
            dialog->close();
        return !dialog->wasCanceled();
    };
}

void TfrmMain::popExportPBTClick()
{
    const QString path = Dialogs().SaveFileName(TableFilter, u"xls"_s);
    if (path.isEmpty())
        return;
    const auto fail = [this](const QString& reason = QString()) {
        ShowInfo(u"保存Excel文件出现异常！"_s + (reason.isEmpty() ? QString() : u"\n"_s + reason));
    };
    QStringList captions;
    // The sheet's summary rows come from the summary list, and captions is filled alongside.
    const QList<QStringList> summaryRows = ListTable(*treeResult, captions);
    // An empty summary or no plan ends with the error box only.
    if (summaryRows.isEmpty() || CurSchame.empty()) {
        fail();
        return;
    }
    const auto progress = ExportProgress(u"正在导出排版图..."_s);
    auto pictures = LayoutReport::Pictures(CurSchame, CurRslt, ShowCfg, RunPrm, progress);
    // The final call with done equal to total closes the progress dialog even when the pictures
    // stopped early.
    progress(int(CurSchame.size()), int(CurSchame.size()));
    // No pictures ends the command without a message.
    if (!pictures)
        return;
    // As before the export, whichever layout was shown: the first.
    if (lstGrapSmall->count() > 0)
        lstGrapSmall->setCurrentRow(0);
    const std::optional<TSheet> sheet = LayoutReport::Sheet(summaryRows, std::move(*pictures));
    QString error;
    if (!sheet || !WriteSheetFile(path, *sheet, &error))
        fail(error);
}

void TfrmMain::N18Click()
{
    const QString path = Dialogs().SaveFileName(TableFilter, u"xls"_s);
    if (path.isEmpty())
        return;
    QStringList captions;
    // The cut list follows the order of the layouts.
    for (const std::string& caption : TD2Result::CutListCaptions())
        captions.append(QString::fromStdString(caption));
    QList<QStringList> rows;
    for (const std::vector<std::string>& row : TD2Result::CutList(CurSchame, CurRslt)) {
        QStringList& cells = rows.emplace_back();
        for (const std::string& cell : row)
            cells.append(QString::fromStdString(cell));
    }
    QString error;
    if (!WriteTableFile(path, captions, rows, &error))
        ShowError(error);
}

void TfrmMain::ExportResultList(const QTreeWidget& list)
{
    const QString path = Dialogs().SaveFileName(TableFilter, u"xls"_s);
    if (path.isEmpty())
        return;
    QStringList captions;
    const QList<QStringList> rows = ListTable(list, captions);
    QString error;
    if (!WriteTableFile(path, captions, rows, &error))
        ShowError(error);
}

void TfrmMain::ImportYC()
{
    TfrmYLSel picker(this);
    // Picked sheets are written from the current row down, starting at row 0 when no row is
    // current.
    int row = std::max(0, treeRaw->CurrentRow());
    picker.exec();
    if (!picker.IsOK)
        return;
    int left = 0;
    for (const TfrmYLSel::TPicked& p : picker.Picked()) {
        // Rows the list does not have are not written anywhere.
        if (row >= treeRaw->RowCount()) {
            ++left;
            continue;
        }
        treeRaw->SetCell(row, RawCol::Name, p.YlName);
        treeRaw->SetCell(row, RawCol::Length, p.Length);
        treeRaw->SetCell(row, RawCol::Width, p.Width);
        treeRaw->SetCell(row, RawCol::Price, p.Price);
        // A sheet without a stock quantity gets a count of 9999999.
        treeRaw->SetCell(row, RawCol::Count, p.Kcl.isEmpty() ? u"9999999"_s : p.Kcl);
        // The hidden stock ID goes with the row.
        treeRaw->SetCell(row, RawCol::DbID, p.YlID);
        ++row;
    }
    if (left > 0)
        ShowInfo(u"原材表格的行数不够：有 %1 项选中的原材没有写入。请在设置中增加原材表格的行数后再选择。"_s.arg(left));
}

void TfrmMain::tlWuLiaoClick()
{
    TfrmWuLiao stock(this);
    stock.exec();
}

void TfrmMain::ImportList(bool sheets)
{
    TTreeList* list = sheets ? treeRaw : treeEle;
    // A cell still being typed is committed first, so the import sees it.
    list->CommitEditing();
    TfrmImportList dialog(*list, sheets, this);
    dialog.exec();
}

void TfrmMain::tlLabelClick()
{
    treeEle->CommitEditing(); // a cell still being typed belongs to the list
    TfrmLabelPrint labels(this);
    // The label dialog gets copies of the part rows, the plan and the summary.
    labels.PartRows = LabelRows::PartRows(*treeEle);
    labels.CurSchame = CurSchame;
    labels.CurRslt = CurRslt;
    labels.exec();
}

void TfrmMain::N7Click()
{
    TfrmBackData dialog(this);
    dialog.exec();
}

void TfrmMain::N8Click()
{
    TfrmRestoreData dialog(this);
    dialog.exec();
    // A restore reloads the settings with the lists rebuilt, as the restored data may change both.
    if (dialog.Restored)
        ReloadSettings(true);
}

void TfrmMain::M1Click()
{
    TfrmToolMerge dialog(this);
    dialog.exec();
}

void TfrmMain::N11Click()
{
    if (!AskOK(u"确定要冲减库存吗？"_s))
        return;
    if (!CurSchame.empty()) {
        // A plan deducted before, found by its plan key, needs a second confirmation.
        const QString at = TStockBooking::BookedAt(TStockBooking::DeductKind, TStockBooking::PlanKey(CurSchame));
        if (!at.isEmpty() && !AskOK(u"该方案已于 %1 冲减库存，确定再次冲减吗？"_s.arg(at)))
            return;
        const QList<TStockBooking::TShortfall> shortfalls = TStockBooking::Shortfalls(CurSchame);
        if (!shortfalls.isEmpty()) {
            QString text = u"以下原材的库存不够，冲减后库存量将为负数：\n"_s;
            for (const TStockBooking::TShortfall& s : shortfalls)
                text += u"%1：库存 %2，需要 %3，缺 %4\n"_s.arg(
                    s.Name, QString::number(s.Stock), QString::number(s.Need), QString::number(s.Need - s.Stock));
            if (!AskOK(text + u"确定仍要冲减库存吗？"_s))
                return;
        }
    }
    try {
        TStockBooking::Deduct(CurSchame, FileName);
    } catch (const TDbError& e) {
        ShowError(u"冲减库存没有完成，库存没有任何改动。\n"_s + e.Message());
        return;
    }
    ShowInfo(u"库存冲减完毕！请勿重复操作！"_s);
}

void TfrmMain::N12Click()
{
    if (!AskOK(u"确定要将余料入库吗？"_s))
        return;
    QList<TBinRow> bins;
    for (int r = 0; r < treeBin->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = treeBin->topLevelItem(r);
        // Each remnant row carries DbID (hidden column 4), length, width and count.
        bins.append({item->text(4), item->text(1), item->text(2), item->text(3)});
    }
    const QString key = TStockBooking::PlanKey(CurSchame);
    // The earlier-booking check runs only when there are remnants to book.
    if (!bins.isEmpty()) {
        const QString at = TStockBooking::BookedAt(TStockBooking::StockInKind, key);
        if (!at.isEmpty() && !AskOK(u"该方案的余料已于 %1 入库，确定再次入库吗？"_s.arg(at)))
            return;
    }
    TStockBooking::TStockInResult result;
    try {
        result = TStockBooking::StockIn(bins, FileName, key);
    } catch (const TDbError& e) {
        ShowError(u"余料入库没有完成，库存没有任何改动。\n"_s + e.Message());
        return;
    }
    QString done = u"余料入库完毕！请勿重复操作！"_s;
    // Orphaned counts remnant rows whose sheet is no longer in stock.
    if (result.Orphaned > 0)
        done += u"\n有 %1 行余料的原材已不在库存中，没有入库。"_s.arg(result.Orphaned);
    ShowInfo(done);
}

void TfrmMain::N13Click()
{
    // Only the most recent booking can be undone.
    const std::optional<TStockBooking::TBooking> last = TStockBooking::LastBooking();
    if (!last) {
        ShowInfo(u"没有可以撤销的库存操作。"_s);
        return;
    }
    const QString what = u"%1 的“%2”"_s.arg(last->Time, last->Kind);
    if (!AskOK(u"确定要撤销 %1 吗？\n项目：%2"_s.arg(what, last->Project)))
        return;
    try {
        TStockBooking::Undo(*last);
    } catch (const TDbError& e) {
        ShowError(u"撤销没有完成，库存没有任何改动。\n"_s + e.Message());
        return;
    }
    ShowInfo(u"已撤销 %1，库存已恢复。"_s.arg(what));
}

void TfrmMain::A1Click()
{
    QDialog about(this);
    about.setWindowTitle(u"《卡沃》系列软件"_s);
    auto* layout = new QVBoxLayout(&about);
    auto* picture = new QLabel(&about);
    picture->setPixmap(windowIcon().pixmap(96, 96));
    picture->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(u"《卡沃》玻璃切割优化系统\n版本 "_s + QApplication::applicationVersion() +
                                u"\n\n矩形玻璃的一刀切排版优化、余料管理与标签打印。"_s,
                            &about);
    text->setAlignment(Qt::AlignCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(picture);
    layout->addWidget(text);
    layout->addWidget(buttons);
    about.exec();
}

void TfrmMain::OutResult()
{
    // The summary shows prices only when the sheet list shows its price column.
    TD2Result::FillResult(treeResult, CurRslt, Config.rawShowPrice == 1);
    TD2Result::FillBin(treeBin, CurRslt);
    TD2Result::FillNoCut(treeNoCutEle, CurRslt);
    // When parts are left uncut, the uncut tab is brought forward and the hint is shown.
    if (!CurRslt.NoCuts.empty()) {
        pgLower->setCurrentWidget(treeNoCutEle);
        ShowInfo(u"提示：当前有未切割尺寸！\n1.原材可用量是否足够用？\n2.未切割尺寸是否大于原材尺寸？"_s);
    }
}

void TfrmMain::Draw2D(const TD2RSchame& plan)
{
    // Signals are blocked while clearing, so currentRowChanged does not redraw from the old list.
    lstGrapSmall->blockSignals(true);
    lstGrapSmall->clear();
    lstGrapSmall->blockSignals(false);
    // The delegate draws from plan, which callers pass as CurSchame.
    m_thumbs->SetPlan(&plan);
    // The tab caption carries the layout count, for example "缩略图:12".
    pgThumbs->setTabText(0, plan.empty() ? u"缩略图"_s : u"缩略图:"_s + QString::number(plan.size()));
    QStringList captions;
    captions.reserve(qsizetype(plan.size()));
    for (size_t i = 0; i < plan.size(); ++i)
        captions.append(QString::fromStdString(TD2Result::ThumbnailCaption(int(i), plan[i])));
    lstGrapSmall->addItems(captions); // at once: a plan may hold thousands of layouts
    // A new plan is first drawn across the whole pane; zooming goes on from there.
    const int paneWidth = scrollPnl->viewport()->width() - scrollPnl->verticalScrollBar()->sizeHint().width();
    imgPnl->setFixedWidth(std::max(StartPicture, paneWidth));
    if (lstGrapSmall->count() > 0) {
        // Selecting the first row emits currentRowChanged, which runs DrawPBT.
        lstGrapSmall->setCurrentRow(0); // draws it large
        return;
    }
    // With no rows, DrawPBT only sets SelLayout to -1.
    DrawPBT();
    // No plan: a blank picture of the starting height covers the old drawing.
    imgPnl->setFixedHeight(StartPicture);
    QPixmap blank = BlankPicture(imgPnl->width(), imgPnl->height());
    // The blank picture gets a one-pixel border.
    QPainter(&blank).drawRect(0, 0, blank.width() - 1, blank.height() - 1);
    imgPnl->setPixmap(blank);
}

void TfrmMain::DrawPBT()
{
    // SelLayout stays -1 unless a valid row is drawn, which keeps zooming off.
    SelLayout = -1;
    const int row = lstGrapSmall->currentRow();
    if (row < 0 || size_t(row) >= CurSchame.size())
        return;
    SelLayout = row;
    // Pixels per millimetre from the logical DPI: 96 dpi gives 3.78, cut to 3, and never less than
    // 1.
    const int pixelsPerMm = std::max(1, Trunc(imgPnl->logicalDpiX() / 25.4));
    // Scale receives the drawing's scale.
    const QImage picture = TD2Result::LayoutPicture(SelLayout, CurSchame[size_t(row)], CurRslt, ShowCfg, RunPrm,
                                                    imgPnl->width(), pixelsPerMm, &Scale);
    if (picture.isNull())
        return;
    // The label takes the picture's size, so the scroll area scrolls over it.
    imgPnl->setFixedSize(picture.size());
    imgPnl->setPixmap(QPixmap::fromImage(picture));
}

void TfrmMain::tlOptClick()
{
    // The input of the plan shown: put back when the run is cancelled, so that
    // the job always saves a plan with the input it was made from and the
    // next run is judged against that input.
    const TD2RRawArr shownRaw = CurRaw;
    const TD2REleArr shownEle = CurEle;
    const TD2RPrm shownPrm = RunPrm;
    // nullopt when the input could not be read; nothing is changed and no run starts.
    const std::optional<bool> changed = CollectInput();
    if (!changed)
        return;
    // False when the run was cancelled or delivered no plan.
    if (!RunCalculation()) {
        CurRaw = shownRaw;
        CurEle = shownEle;
        RunPrm = shownPrm;
        ShowPrmDifferences(); // still true of the job put back
        return;
    }
    JudgeNewPlan(*changed);
}

std::optional<bool> TfrmMain::CollectInput()
{
    // End any cell editing, keeping what was typed.
    for (TTreeList* list : {treeRaw, treeEle}) {
        list->CommitEditing();
        // Selects the current item again at column 0.
        if (QTreeWidgetItem* item = list->currentItem())
            list->setCurrentItem(item, 0);
    }
    TD2RRawArr raws;
    TD2REleArr eles;
    // ReadInput fills the two arrays from the lists, and false stops the run.
    if (!TBLL().ReadInput(*treeRaw, *treeEle, eles, raws))
        return std::nullopt;
    SetStatusMessage(QString());
    // changed is true when the sheets, the parts or the compared parameters differ from those of
    // the shown plan.
    bool changed = TBLL::RawChanged(raws, CurRaw);
    if (changed)
        CurRaw = raws;
    if (TBLL::EleChanged(eles, CurEle)) {
        CurEle = eles;
        changed = true;
    }
    if (TBLL::PrmChanged(SetPrm, RunPrm)) {
        RunPrm = SetPrm;
        changed = true;
    } else {
        // When the compared parameters match, only these settings are taken over, and the rest of
        // RunPrm stays as the shown plan's.
        RunPrm.OptTm = SetPrm.OptTm;
        RunPrm.WenLu = SetPrm.WenLu;
        RunPrm.BinL = SetPrm.BinL;
        RunPrm.BinW = SetPrm.BinW;
        RunPrm.lingyin = SetPrm.lingyin;
    }
    return changed;
}

bool TfrmMain::RunCalculation()
{
    // The bar over all generations is sized to RunPrm.OptTm.
    auto* controler = new TfrmCulcControler(this, RunPrm.OptTm);
    m_controler = controler;
    connect(controler, &TfrmCulcControler::StopRequested, this, &TfrmMain::ReciveStopMsg);
    // The dialog and this window travel in the parameters the worker copies.
    RunPrm.CtrlWnd = controler;
    RunPrm.MainWnd = this;

    // Each run has its number: the late result of a cancelled run must not
    // touch the state or close the dialog of a run started after it.
    auto* worker = new TD2Rect(CurRaw, RunPrm, CurEle, ++m_run, SearchSeed);
    D2Rect = worker;
    m_workers.append(worker);
    // Entries for workers that have already deleted themselves are dropped.
    m_workers.removeAll(nullptr);
    // Blocking connections make the worker wait until the main thread has handled each report. The
    // main thread must therefore keep handling events while any worker runs, as exec and
    // StopWorkers do.
    connect(worker, &TD2Rect::PlanBuilt, controler, &TfrmCulcControler::ReciveProcess2, Qt::BlockingQueuedConnection);
    connect(worker, &TD2Rect::GenerationDone, controler, &TfrmCulcControler::ReciveProcess,
            Qt::BlockingQueuedConnection);
    connect(worker, &TD2Rect::PostResult, this, &TfrmMain::PostResult, Qt::BlockingQueuedConnection);
    // Reset before the start, so only this run's delivery counts.
    m_delivered = false;
    worker->start();
    // exec returns when ReciveResult accepts the dialog or a cancel rejects it.
    controler->exec();
    // Only a plan this run delivered is judged.
    const bool accepted = controler->Accepted && m_delivered;
    // Released now: a worker still reporting to it is let go with its report.
    delete controler;
    return accepted;
}

void TfrmMain::JudgeNewPlan(bool changed)
{
    // Either the new plan and its summary are copied in and saved when the job has a file name, or
    // the shown plan is kept.
    if (TakesNewPlan(changed)) {
        // The thumbnails follow the plan before any box of the save can repaint them.
        m_thumbs->SetPlan(nullptr);
        CurSchame = NewSchame;
        CurRslt = NewRslt;
        if (!FileName.isEmpty())
            WriteProject(FileName);
    } else {
        // Unchanged input: what differs from the plan's input (the number of
        // generations, the remnant sizes) changes no plan and is kept; the
        // remnants are counted again with the sizes the job now holds.
        CurRslt = TD2Result::BuildRslt(CurSchame, RunPrm, CurEle);
        SetStatusMessage(u"新方案不优于当前方案，保留当前方案"_s);
    }
    // The shown plan is redrawn and its lists refilled either way.
    Draw2D(CurSchame);
    OutResult();
}

bool TfrmMain::TakesNewPlan(bool changed) const
{
    // No plan shown: any plan is better than none, whatever the priority.
    if (changed || CurSchame.empty())
        return true;
    // PriCut 0 takes higher utilisation, 2 a lower price, and anything else fewer layouts. The
    // tests are strict, so a tie keeps the current plan: 87% against 87% keeps it.
    switch (RunPrm.PriCut) {
    case 0:
        return NewRslt.Uti > CurRslt.Uti;
    case 2:
        return NewRslt.Price < CurRslt.Price;
    default:
        return NewSchame.size() < CurSchame.size();
    }
}

void TfrmMain::PostResult(TD2Rect* worker)
{
    // Ignored while closing and when the run is not the latest; for example, cancelled run 3
    // delivering after run 4 started.
    if (m_closing || worker->Run != m_run)
        return;
    m_delivered = true;
    ReciveResult(worker);
    // A plan delivered by the run itself counts as accepted.
    if (m_controler)
        m_controler->ReciveMsg();
}

void TfrmMain::ReciveResult(TD2Rect* worker)
{
    // Read while the worker is blocked in its PostResult emit.
    NewSchame = worker->Best();
    // Summed up with the worker's own parameters and parts, those the plan was made from.
    NewRslt = TD2Result::BuildRslt(NewSchame, worker->Prm, worker->Eles);
    if (m_controler)
        m_controler->accept();
    // The bell rings only when lingyin is 1; it plays ringin.wav from the program folder.
    if (SetPrm.lingyin == 1 && PlaySound)
        PlaySound(QDir(ProgramFolder()).filePath(u"ringin.wav"_s));
}

TfrmCulcControler* TfrmMain::Controler() const
{
    return m_controler;
}

void TfrmMain::ReciveStopMsg()
{
    // Only the latest worker is asked to stop.
    if (D2Rect)
        D2Rect->RequestStop();
}
