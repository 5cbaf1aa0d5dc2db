/*
 * Builds the settings dialog: one tab holds the calculation parameters and one holds the captions,
 * tick boxes and row counts of the two input grids. The constructor creates the widgets and hides
 * the advanced ones. It then calls Fill, which reads the stored config and parameters through TBLL
 * into the controls. Only after that does it connect the signals that set DispChanged and let
 * chkAdvanced resize the dialog through ShowAdvanced. On save, btnOKClick commits open cell
 * editors and checks every number box through CheckNumbers. It writes the config table and then
 * the parameter table, and it sets Saved and closes only when SavePrm reports success.
 */
#include "data/UnitSettings.h"

#include "controls/GridView.h"
#include "data/UnitBLL.h"
#include "data/UnitData.h"
#include "optimizer/NumText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A bold red caption owned by parent, used for the two settings that matter most to the result.
QLabel* Emphasised(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(u"color: red"_s);
    return label;
}

// A right-aligned box of fixed width, 48 pixels unless the caller gives another width. It has no
// validator, so the text is checked only on save by CheckNumbers.
QLineEdit* NumberBox(QWidget* parent, int width = 48)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedWidth(width);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// The grid cell of a caption row: "当前名称" read-only, "修改为" editable.
void SetCaptionRow(TGridView* grid, int row, const QString& current, const QString& editable)
{
    // Column 0 ("序") is left without an item. Column 1 can be neither edited nor selected, so the
    // current name stays as it was read. Column 3 holds an empty read-only item beneath the tick
    // box that the constructor's tick lambda places in that cell.
    auto* fixed = new QTableWidgetItem(current);
    fixed->setFlags(fixed->flags() & ~Qt::ItemIsEditable & ~Qt::ItemIsSelectable);
    grid->setItem(row, 1, fixed);
    grid->setItem(row, 2, new QTableWidgetItem(editable));
    auto* show = new QTableWidgetItem();
    show->setFlags(show->flags() & ~Qt::ItemIsEditable & ~Qt::ItemIsSelectable);
    grid->setItem(row, 3, show);
}

// Reads the "修改为" column (2) of the row, trimmed. A row with no item there gives an empty string,
// which btnOKClick replaces with a default only for the row counts.
QString Trimmed(const TGridView* grid, int row)
{
    const QTableWidgetItem* item = grid->item(row, 2);
    return item ? item->text().trimmed() : QString();
}

// A box holding only blanks counts as empty. For example, "  " with fallback "0" gives "0", and "
// 12 " gives "12".
QString OrFallback(const QLineEdit* edit, const QString& fallback)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? fallback : text;
}

// The stored form of a tick box, matching the "== 1" tests in Fill.
QString Flag(const QCheckBox* box)
{
    return box->isChecked() ? u"1"_s : u"0"_s;
}

} // namespace

// The order matters: widgets first, then Fill, then the signal connections. Values that Fill puts
// in therefore neither mark DispChanged nor pass through the toggled handler.
TfrmSettings::TfrmSettings(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"设置"_s);
    // The fixed-size hint keeps the frame from offering a resize. The size itself is set by
    // ShowAdvanced through setFixedSize.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Pages = new QTabWidget(this);

    // The calculation parameters. The advanced controls are filled and stored
    // even while hidden.
    auto* calc = new QWidget;
    auto* prio = new QGroupBox(u"优先方案"_s, calc);
    optPrioUti = new QRadioButton(u"利用率最高"_s, prio);
    optPrioCut = new QRadioButton(u"切割图最少"_s, prio);
    optPrioPrice = new QRadioButton(u"按价格最低"_s, prio);
    cboSearch = new QComboBox(prio);
    // The item order is the stored Search value: Fill selects by index and btnOKClick writes
    // currentIndex back.
    cboSearch->addItems({u"标准搜索"_s, u"深度搜索"_s});
    auto* searchLabel = new QLabel(u"优化方式："_s, prio);
    searchLabel->setBuddy(cboSearch);
    auto* searchLayout = new QHBoxLayout;
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(cboSearch);
    searchLayout->addStretch();
    auto* prioLayout = new QVBoxLayout(prio);
    for (QRadioButton* b : {optPrioUti, optPrioCut, optPrioPrice})
        prioLayout->addWidget(b);
    // The stretch pushes the search row to the bottom of the group, below the radio buttons.
    prioLayout->addStretch();
    // Here, where the group beside it leaves room, so that the dialog grows no taller.
    prioLayout->addLayout(searchLayout);

    grpFirCut = new QGroupBox(u"第一刀方向"_s, calc);
    optFirCutReg = new QRadioButton(u"任意"_s, grpFirCut);
    optFirCutH = new QRadioButton(u"横向"_s, grpFirCut);
    optFirCutV = new QRadioButton(u"纵向"_s, grpFirCut);
    auto* firLayout = new QVBoxLayout(grpFirCut);
    for (QRadioButton* b : {optFirCutReg, optFirCutH, optFirCutV})
        firLayout->addWidget(b);

    grpLayOut = new QGroupBox(u"排样方案"_s, calc);
    optLayReg = new QRadioButton(u"任意"_s, grpLayOut);
    optLayHStrip = new QRadioButton(u"横向开条"_s, grpLayOut);
    optLayVStrip = new QRadioButton(u"纵向开条"_s, grpLayOut);
    auto* layLayout = new QVBoxLayout(grpLayOut);
    for (QRadioButton* b : {optLayReg, optLayHStrip, optLayVStrip})
        layLayout->addWidget(b);

    auto* loss = new QGroupBox(u"损耗设置"_s, calc);
    txtWch = NumberBox(loss);
    txtBinL = NumberBox(loss);
    txtBinW = NumberBox(loss);
    txtBladeWidth = NumberBox(loss);
    auto* lossLayout = new QGridLayout(loss);
    lossLayout->addWidget(Emphasised(u"切割误差："_s, loss), 0, 0);
    lossLayout->addWidget(txtWch, 0, 1);
    lossLayout->addWidget(new QLabel(u"（切割尺寸允许的切割误差）"_s, loss), 0, 2, 1, 3);
    lossLayout->addWidget(new QLabel(u"余料可再利用尺寸："_s, loss), 1, 0);
    lossLayout->addWidget(txtBinL, 1, 1);
    lossLayout->addWidget(new QLabel(u"×"_s, loss), 1, 2);
    lossLayout->addWidget(txtBinW, 1, 3);
    lblBladeWidth = new QLabel(u"刀口损耗："_s, loss);
    lossLayout->addWidget(lblBladeWidth, 2, 0);
    lossLayout->addWidget(txtBladeWidth, 2, 1);
    // Column 4 absorbs spare width, so the boxes and captions stay packed to the left.
    lossLayout->setColumnStretch(4, 1);

    auto* defaults = new QGroupBox(u"默认设置"_s, calc);
    chkWenLu = new QCheckBox(u"有纹路。粘贴数据后，软件自动设置尺寸为有纹路。 "_s, defaults);
    CheckBox1 = new QCheckBox(u"计算结束后，铃音提示！"_s, defaults);
    TrackBar1 = new QSlider(Qt::Horizontal, defaults);
    // The value is stored as OptTm and lies from 10 to 100 in steps of 10. QSlider clamps a stored
    // value outside the range when Fill sets it.
    TrackBar1->setRange(10, 100);
    TrackBar1->setTickInterval(10);
    TrackBar1->setSingleStep(10);
    TrackBar1->setPageStep(10);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    auto* defaultsLayout = new QVBoxLayout(defaults);
    defaultsLayout->addWidget(chkWenLu);
    defaultsLayout->addWidget(CheckBox1);
    defaultsLayout->addWidget(Emphasised(u"计算时间调节器："_s, defaults));
    defaultsLayout->addWidget(TrackBar1);

    grpEdge = new QGroupBox(u"板料周边损耗"_s, calc);
    txtedgeTop = NumberBox(grpEdge);
    txtEdgB = NumberBox(grpEdge);
    txtedgeLeft = NumberBox(grpEdge);
    txtedgeRight = NumberBox(grpEdge);
    auto* edgeLayout = new QGridLayout(grpEdge);
    edgeLayout->addWidget(new QLabel(u"上"_s, grpEdge), 0, 1);
    edgeLayout->addWidget(txtedgeTop, 0, 2);
    edgeLayout->addWidget(new QLabel(u"左"_s, grpEdge), 1, 0);
    edgeLayout->addWidget(txtedgeLeft, 1, 1);
    edgeLayout->addWidget(new QLabel(u"右"_s, grpEdge), 1, 3);
    edgeLayout->addWidget(txtedgeRight, 1, 4);
    edgeLayout->addWidget(new QLabel(u"下"_s, grpEdge), 2, 1);
    edgeLayout->addWidget(txtEdgB, 2, 2);

    auto* calcLayout = new QGridLayout(calc);
    calcLayout->addWidget(prio, 0, 0);
    calcLayout->addWidget(defaults, 0, 1);
    calcLayout->addWidget(loss, 1, 0, 1, 2);
    // Side by side, so that the dialog still fits a screen 768 pixels high.
    auto* advancedRow = new QWidget(calc);
    auto* advancedLayout = new QHBoxLayout(advancedRow);
    advancedLayout->setContentsMargins(0, 0, 0, 0);
    advancedLayout->addWidget(grpFirCut);
    advancedLayout->addWidget(grpLayOut);
    advancedLayout->addWidget(grpEdge);
    calcLayout->addWidget(advancedRow, 2, 0, 1, 2);
    calcLayout->setRowStretch(3, 1);
    // These widgets are hidden until chkAdvanced is ticked. ShowAdvanced relies on each of them
    // having a parent widget, because it updates that parent's geometry.
    m_advanced = {optPrioCut, lblBladeWidth, txtBladeWidth, chkWenLu, advancedRow};
    for (QWidget* w : m_advanced)
        w->hide();
    Pages->addTab(calc, u"设置计算参数"_s);

    // The captions of the input lists.
    auto* lists = new QWidget;
    // Builds one grid group and assigns the new grid through the reference argument. Its width is
    // the column widths plus the frame on both sides: 22 + 64 + 60 + 64 = 210, so a frame of 1
    // gives 212 pixels.
    const auto makeGrid = [&](const QString& title, int rows, TGridView*& grid) {
        auto* box = new QGroupBox(title, lists);
        grid = new TGridView(box);
        grid->setColumnCount(4);
        grid->setRowCount(rows);
        grid->SetCaption(u"序|当前名称|修改为|是否显示"_s);
        const int widths[] = {22, 64, 60, 64}; // room for the captions in this font
        int total = 2 * grid->frameWidth();
        for (int c = 0; c < 4; ++c) {
            grid->setColumnWidth(c, widths[c]);
            total += widths[c];
        }
        // As wide as its columns, so that both grids fit the dialog side by side.
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setFixedWidth(total);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(grid);
        return box;
    };
    QGroupBox* rawBox = makeGrid(u"原材表格"_s, 8, GridView1);
    QGroupBox* eleBox = makeGrid(u"零件表格"_s, 6, GridView2);
    // Puts a tick box centred in column 3 of the row, wrapped in a holder widget with no margins,
    // and returns the box so the caller can keep it.
    const auto tick = [](TGridView* grid, int row) {
        auto* box = new QCheckBox(grid);
        auto* holder = new QWidget(grid);
        auto* l = new QHBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(box, 0, Qt::AlignCenter);
        grid->setCellWidget(row, 3, holder);
        return box;
    };
    // Rows 0 to 3 of the raw grid are name, demo, prio and price, in Fill's caption order. The
    // length, width, count and row-count rows get no tick box.
    chkRawShowName = tick(GridView1, 0);
    chkRawShowDemo = tick(GridView1, 1);
    chkRawPrio = tick(GridView1, 2);
    chkRawPrice = tick(GridView1, 3);
    chkEleShowName = tick(GridView2, 0);
    chkEleShowDemo = tick(GridView2, 1);
    auto* listsLayout = new QHBoxLayout(lists);
    listsLayout->addWidget(rawBox);
    listsLayout->addWidget(eleBox);
    Pages->addTab(lists, u"设置数据表格"_s);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* btnOK = buttons->addButton(u"保存(&S)"_s, QDialogButtonBox::AcceptRole);
    QPushButton* btnClose = buttons->addButton(u"取消(&C)"_s, QDialogButtonBox::RejectRole);
    btnOK->setObjectName(u"btnOK"_s);
    btnClose->setObjectName(u"btnClose"_s);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSettings::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Beside the buttons rather than on the page, which would make the dialog
    // taller than it has always been; shown with the page it belongs to.
    chkAdvanced = new QCheckBox(u"显示高级参数"_s, this);
    // The box concerns only the first page, so it is hidden while the list page is shown.
    connect(Pages, &QTabWidget::currentChanged, chkAdvanced, [this](int page) { chkAdvanced->setVisible(page == 0); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkAdvanced);
    bottom->addWidget(buttons, 1);

    auto* main = new QVBoxLayout(this);
    main->addWidget(Pages);
    main->addLayout(bottom);

    // Fill runs before the itemChanged connections below, so the items it creates leave
    // DispChanged false.
    Fill();

    // Only "修改为" takes the selection; touching a caption or a tick is a change.
    for (TGridView* grid : {GridView1, GridView2}) {
        // A click on the number, the current name or the tick column moves the current cell to
        // column 2 of the same row. Row -1, which marks a cleared selection, is ignored.
        connect(grid, &QTableWidget::currentCellChanged, this, [grid](int row, int column) {
            if (row >= 0 && column != 2)
                grid->setCurrentCell(row, 2);
        });
        connect(grid, &QTableWidget::itemChanged, this, [this] { DispChanged = true; });
    }
    for (QCheckBox* box : {chkRawShowName, chkRawShowDemo, chkRawPrio, chkRawPrice, chkEleShowName, chkEleShowDemo})
        connect(box, &QCheckBox::clicked, this, [this] { DispChanged = true; });

    connect(chkAdvanced, &QCheckBox::toggled, this, &TfrmSettings::ShowAdvanced);
    // Fill ticked chkAdvanced before the toggled connection existed, so this call applies that
    // state and sets the first fixed size.
    ShowAdvanced(chkAdvanced->isChecked());
}

// Shows or hides the advanced widgets and fixes the dialog at its new preferred size, moving it up
// if it now runs past the bottom of the screen.
void TfrmSettings::ShowAdvanced(bool on)
{
    for (QWidget* w : m_advanced)
        w->setVisible(on);
    // Hiding only posts the layouts' updates, but the new size is needed now.
    for (QWidget* w : m_advanced)
        w->parentWidget()->updateGeometry();
    Pages->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    // The size never falls below 492 × 311. For example, a size hint of 480 × 600 becomes 492 ×
    // 600.
    const QSize size = sizeHint().expandedTo(QSize(492, 311));
    // Measured against the height before setFixedSize, so a positive value means the dialog has
    // just grown.
    const int grown = size.height() - height();
    setFixedSize(size);
    // Grown downwards past the screen's edge: move up, so that the buttons stay reachable.
    if (isVisible() && grown > 0 && screen()) {
        const QRect area = screen()->availableGeometry();
        // For example, if the frame's bottom is at 800 and the usable area ends at 760, the dialog
        // moves up by 40, but never above the area's top.
        const int overflow = frameGeometry().bottom() - area.bottom();
        if (overflow > 0)
            move(x(), std::max(area.top(), y() - overflow));
    }
}

// Loads the config (captions, tick boxes, row counts) and the parameters through TBLL into every
// control, hidden ones included.
void TfrmSettings::Fill()
{
    TBLL bll;
    const TConfig c = bll.ReadConfig();
    const TD2RPrm p = bll.ReadPrm();

    const QString rawCaptions[] = {c.rawName, c.rawDemo, c.rawPrio, c.rawPrice, c.rawLength, c.rawWidth, c.rawCount};
    // Both the current and the editable cell start with the stored caption, so saving without an
    // edit stores the same name again.
    for (int row = 0; row < 7; ++row)
        SetCaptionRow(GridView1, row, rawCaptions[row], rawCaptions[row]);
    // Row 7 is the raw grid's row count, not a caption; btnOKClick reads it back from column 2 of
    // that row.
    SetCaptionRow(GridView1, 7, u"表格行数"_s, QString::number(c.rawRC));
    const QString eleCaptions[] = {c.eleName, c.eleDemo, c.eleLength, c.eleWidth, c.eleCount};
    for (int row = 0; row < 5; ++row)
        SetCaptionRow(GridView2, row, eleCaptions[row], eleCaptions[row]);
    SetCaptionRow(GridView2, 5, u"表格行数"_s, QString::number(c.eleRC));
    chkRawShowName->setChecked(c.rawShowName == 1);
    chkRawShowDemo->setChecked(c.rawShowDemo == 1);
    chkRawPrio->setChecked(c.rawShowPrio == 1);
    chkRawPrice->setChecked(c.rawShowPrice == 1);
    chkEleShowName->setChecked(c.eleShowName == 1);
    chkEleShowDemo->setChecked(c.eleShowDemo == 1);

    (p.PriCut == 1 ? optPrioCut : p.PriCut == 2 ? optPrioPrice : optPrioUti)->setChecked(true);
    (p.FirCut == 1 ? optFirCutH : p.FirCut == 2 ? optFirCutV : optFirCutReg)->setChecked(true);
    (p.LayOut == 1 ? optLayHStrip : p.LayOut == 2 ? optLayVStrip : optLayReg)->setChecked(true);
    txtedgeTop->setText(QString::number(p.EdgT));
    txtEdgB->setText(QString::number(p.EdgB));
    txtedgeLeft->setText(QString::number(p.EdgL));
    txtedgeRight->setText(QString::number(p.EdgR));
    txtBinL->setText(QString::number(p.BinL));
    txtBinW->setText(QString::number(p.BinW));
    txtWch->setText(QString::number(p.wucha));
    // The blade width goes through FloatText rather than QString::number, unlike the other boxes.
    txtBladeWidth->setText(QString::fromStdString(FloatText(p.Blade)));
    chkWenLu->setChecked(p.WenLu == 1);
    CheckBox1->setChecked(p.lingyin == 1);
    TrackBar1->setValue(p.OptTm);
    cboSearch->setCurrentIndex(p.Search);
    // Nothing in force is hidden.
    chkAdvanced->setChecked(p.PriCut == 1 || p.FirCut != 0 || p.LayOut != 0 || p.Blade != 0 || p.EdgT != 0 ||
                            p.EdgB != 0 || p.EdgL != 0 || p.EdgR != 0 || p.WenLu == 1);
}

// Checks the boxes in the order of the array below and stops at the first one refused, so only one
// message is shown.
bool TfrmSettings::CheckNumbers()
{
    const struct {
        const char16_t* column;
        QString text;
        QWidget* field;
        // For a line edit this is -1; for a grid it is the row whose column 2 holds the row count.
        int row; // of the grid's "修改为" column
    } boxes[] = {
        {u"wucha", txtWch->text(), txtWch, -1},
        {u"BinL", txtBinL->text(), txtBinL, -1},
        {u"BinW", txtBinW->text(), txtBinW, -1},
        {u"Blade", txtBladeWidth->text(), txtBladeWidth, -1},
        {u"EdgT", txtedgeTop->text(), txtedgeTop, -1},
        {u"EdgL", txtedgeLeft->text(), txtedgeLeft, -1},
        {u"EdgR", txtedgeRight->text(), txtedgeRight, -1},
        {u"EdgB", txtEdgB->text(), txtEdgB, -1},
        {u"rawRC", Trimmed(GridView1, 7), GridView1, 7},
        {u"eleRC", Trimmed(GridView2, 5), GridView2, 5},
    };
    for (const auto& box : boxes) {
        // An empty refusal means TBLL accepts the text for that column. The grid rows are checked
        // on their trimmed text, as btnOKClick saves them.
        const QString refusal = TBLL::SettingRefusal(QString::fromUtf16(box.column), box.text);
        if (refusal.isEmpty())
            continue;
        // Brings forward the tab that contains the field, so that the focus lands on something the
        // user can see.
        for (int page = 0; page < Pages->count(); ++page)
            if (Pages->widget(page)->isAncestorOf(box.field))
                Pages->setCurrentIndex(page);
        // A field hidden only because the advanced controls are off is shown by ticking
        // chkAdvanced, which runs ShowAdvanced before the focus is set.
        if (!box.field->isVisibleTo(this)) // an advanced box
            chkAdvanced->setChecked(true);
        // A line edit has its whole text selected for retyping; a grid has its cell in the refused
        // row's "修改为" column made current.
        if (auto* edit = qobject_cast<QLineEdit*>(box.field))
            edit->selectAll();
        else
            static_cast<TGridView*>(box.field)->setCurrentCell(box.row, 2);
        box.field->setFocus();
        ShowInfo(refusal);
        return false;
    }
    return true;
}

// Each time the dialog appears, the current cell of both grids is placed on the first "修改为" cell,
// ready for typing.
void TfrmSettings::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    DispChanged = false; // filling the boxes is no change
    GridView1->setCurrentCell(0, 2);
    GridView2->setCurrentCell(0, 2);
}

void TfrmSettings::btnOKClick()
{
    // "保存(&S)" by its key leaves the caption editor open: store what it holds.
    GridView1->CommitEditing();
    GridView2->CommitEditing();
    // Both tables or neither: a refused box leaves the stored settings as they were.
    if (!CheckNumbers())
        return;
    RunCommand([this] {
        // The texts are already trimmed, so a blank row count is stored as 50 for the raw grid and
        // 500 for the parts grid.
        const auto orDefault = [](const QString& text, const QString& fallback) {
            return text.isEmpty() ? fallback : text;
        };
        TBLL bll;
        // The config table is written before the parameter table. A false result from SavePrm
        // therefore leaves the config already written. The eleWL and eleShowWL pair are always
        // written with the same constant values.
        bll.SaveConfig({{u"rawRC"_s, orDefault(Trimmed(GridView1, 7), u"50"_s)},
                        {u"eleRC"_s, orDefault(Trimmed(GridView2, 5), u"500"_s)},
                        {u"rawName"_s, Trimmed(GridView1, 0)},
                        {u"rawShowName"_s, Flag(chkRawShowName)},
                        {u"rawDemo"_s, Trimmed(GridView1, 1)},
                        {u"rawShowDemo"_s, Flag(chkRawShowDemo)},
                        {u"rawPrio"_s, Trimmed(GridView1, 2)},
                        {u"rawShowPrio"_s, Flag(chkRawPrio)},
                        {u"rawPrice"_s, Trimmed(GridView1, 3)},
                        {u"rawShowPrice"_s, Flag(chkRawPrice)},
                        {u"rawLength"_s, Trimmed(GridView1, 4)},
                        {u"rawWidth"_s, Trimmed(GridView1, 5)},
                        {u"rawCount"_s, Trimmed(GridView1, 6)},
                        {u"eleName"_s, Trimmed(GridView2, 0)},
                        {u"eleShowName"_s, Flag(chkEleShowName)},
                        {u"eleDemo"_s, Trimmed(GridView2, 1)},
                        {u"eleShowDemo"_s, Flag(chkEleShowDemo)},
                        {u"eleLength"_s, Trimmed(GridView2, 2)},
                        {u"eleWidth"_s, Trimmed(GridView2, 3)},
                        {u"eleCount"_s, Trimmed(GridView2, 4)},
                        {u"eleWL"_s, u"有纹路"_s},
                        {u"eleShowWL"_s, u"0"_s}});
        const QString priCut = optPrioCut->isChecked() ? u"2"_s : optPrioPrice->isChecked() ? u"3"_s : u"1"_s;
        const QString layOut = optLayHStrip->isChecked() ? u"2"_s : optLayVStrip->isChecked() ? u"3"_s : u"1"_s;
        const QString firCut = optFirCutH->isChecked() ? u"2"_s : optFirCutV->isChecked() ? u"3"_s : u"1"_s;
        const bool stored = bll.SavePrm({{u"EdgT"_s, OrFallback(txtedgeTop, u"0"_s)},
                                         {u"EdgB"_s, OrFallback(txtEdgB, u"0"_s)},
                                         {u"EdgL"_s, OrFallback(txtedgeLeft, u"0"_s)},
                                         {u"EdgR"_s, OrFallback(txtedgeRight, u"0"_s)},
                                         {u"Blade"_s, OrFallback(txtBladeWidth, u"0"_s)},
                                         {u"BinL"_s, OrFallback(txtBinL, u"100"_s)},
                                         {u"BinW"_s, OrFallback(txtBinW, u"100"_s)},
                                         {u"WenLu"_s, Flag(chkWenLu)},
                                         {u"OptTm"_s, QString::number(TrackBar1->value())},
                                         {u"PriCut"_s, priCut},
                                         {u"LayOut"_s, layOut},
                                         {u"FirCut"_s, firCut},
                                         {u"lingyin"_s, Flag(CheckBox1)},
                                         {u"wucha"_s, OrFallback(txtWch, u"0"_s)},
                                         {u"Search"_s, QString::number(cboSearch->currentIndex())}});
        // A failed store keeps the dialog open and leaves Saved false.
        if (!stored)
            return;
        ShowInfo(u"设置成功！"_s);
        // Set before accept, so a caller reading Saved after exec sees it.
        Saved = true;
        accept();
    });
}
