/*
 * Runs the label printing dialog. On the left are a template chooser and layout boxes with a
 * scaled preview of the sheet; above right is the single-label designer, and below right the data
 * grid. Layout reads the boxes for TLabelGeometry; DrawPhoto sizes the designer surface from them,
 * and PSObject repaints the objects over it using the first data row. Mouse signals from the
 * surface place, select and drag entries of LabelObjects, and the property boxes edit the selected
 * entry, SelObject. The grid keeps one empty spare row at its end, which DataRows leaves out, and
 * m_loading is raised while code fills widgets so that their change signals write nothing back.
 */
#include "labels/UnitLabelPrint.h"

#include "base/Clock.h"
#include "base/Dialogs.h"
#include "base/Printing.h"
#include "base/ProgramFolder.h"
#include "base/TextFile.h"
#include "controls/RowCommands.h"
#include "data/UnitDataUi.h"
#include "labels/LabelDocument.h"
#include "labels/LabelRows.h"
#include "labels/LabelSurface.h"
#include "reports/SheetReader.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString SelectFirstMessage = u"请鼠标选择要修改的对象后，再修改属性值！"_s;
// The sheet preview's fixed size in pixels; DrawPhoto scales the paper to fit inside it.
constexpr int PreviewWidth = 230;
constexpr int PreviewHeight = 320;
// A label beyond this many pixels is no label stock; the surface stays within it.
constexpr int MaxSurface = 3000;

QLineEdit* Box(const QString& name, int width = 44)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setFixedWidth(width);
    return box;
}

QSpinBox* Spin(const QString& name, int from, int to)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(from, to);
    return spin;
}

QToolButton* Tool(const QString& name, const QString& text, int kind)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(true);
    // Auto-exclusive buttons with a shared parent uncheck each other, so only one tool stays
    // checked.
    button->setAutoExclusive(true);
    // The kind of object this tool places, read back in the click handler.
    button->setProperty("kind", kind); // the tag
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QPushButton* Button(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    // Not auto-default, so pressing Enter in a box does not press the button.
    button->setAutoDefault(false);
    return button;
}

QRadioButton* Option(const QString& name, const QString& text)
{
    auto* option = new QRadioButton(text);
    option->setObjectName(name);
    return option;
}

// The text is trimmed; an empty string is not an integer.
bool IsInteger(const QString& text)
{
    bool ok = false;
    text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

TfrmLabelPrint::TfrmLabelPrint(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"打印标签"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // One painter lasts the dialog's life, so pictures are read once and a missing one is noted
    // once; printing builds its own painter.
    m_painter = std::make_unique<TLabelPainter>(PictureFolder(), Now().date());

    // Left: the template, its layout and the sheet's preview.
    cb1 = new QComboBox;
    cb1->setObjectName(u"cb1"_s);
    cb1->setMinimumContentsLength(14);
    // cb2 is kept at cb1's index, and its text is passed as the template id to Load and Save.
    cb2 = new QComboBox(this);
    cb2->setObjectName(u"cb2"_s);
    cb2->hide();
    txtPL = Box(u"txtPL"_s);
    txtPW = Box(u"txtPW"_s);
    // Rows and columns run from 1 to 20, the same range ForPrinting accepts.
    sd1 = Spin(u"sd1"_s, 1, 20);
    sd2 = Spin(u"sd2"_s, 1, 20);
    txtlsp = Box(u"txtlsp"_s);
    txttsp = Box(u"txttsp"_s);
    txtlcsp = Box(u"txtlcsp"_s);
    txtlrsp = Box(u"txtlrsp"_s);
    // These are the same starting values as TLabelLayout's defaults, so the first drawing matches
    // an unedited layout.
    txtPL->setText(u"210"_s);
    txtPW->setText(u"297"_s);
    sd1->setValue(8);
    sd2->setValue(3);
    txtlsp->setText(u"5"_s);
    txttsp->setText(u"5"_s);
    txtlcsp->setText(u"3"_s);
    txtlrsp->setText(u"3"_s);

    auto* layoutGroup = new QGroupBox(u"布局设置(毫米)"_s);
    auto* grid = new QGridLayout(layoutGroup);
    grid->addWidget(new QLabel(u"纸张大小："_s), 0, 0);
    auto* paper = new QHBoxLayout;
    paper->addWidget(txtPL);
    paper->addWidget(new QLabel(u"x"_s));
    paper->addWidget(txtPW);
    paper->addStretch();
    grid->addLayout(paper, 0, 1, 1, 3);
    grid->addWidget(new QLabel(u"行列："_s), 1, 0);
    auto* rowsCols = new QHBoxLayout;
    rowsCols->addWidget(sd1);
    rowsCols->addWidget(new QLabel(u"x"_s));
    rowsCols->addWidget(sd2);
    rowsCols->addStretch();
    grid->addLayout(rowsCols, 1, 1, 1, 3);
    grid->addWidget(new QLabel(u"左边距 "_s), 2, 0);
    grid->addWidget(txtlsp, 2, 1);
    grid->addWidget(new QLabel(u"上边距 "_s), 2, 2);
    grid->addWidget(txttsp, 2, 3);
    grid->addWidget(new QLabel(u"列间距 "_s), 3, 0);
    grid->addWidget(txtlcsp, 3, 1);
    grid->addWidget(new QLabel(u"行间距 "_s), 3, 2);
    grid->addWidget(txtlrsp, 3, 3);

    imgPnl = new QLabel;
    imgPnl->setObjectName(u"imgPnl"_s);
    imgPnl->setFixedSize(PreviewWidth, PreviewHeight);
    imgPnl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* left = new QVBoxLayout;
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(new QLabel(u"标签模板："_s));
    templateRow->addWidget(cb1, 1);
    left->addLayout(templateRow);
    left->addWidget(layoutGroup);
    left->addWidget(imgPnl);
    left->addStretch();

    // Right, above: the designer.
    gpLabel = new QGroupBox(u"标签设置"_s);
    gpLabel->setObjectName(u"gpLabel"_s);
    btnArrow = Tool(u"btnArrow"_s, u"指针"_s, LabelKind::Pointer);
    btnArrow->setChecked(true);
    BitBtn1 = Tool(u"BitBtn1"_s, u"静态文本"_s, LabelKind::Text);
    BitBtn2 = Tool(u"BitBtn2"_s, u"动态字段"_s, LabelKind::Field);
    BitBtn6 = Tool(u"BitBtn6"_s, u"图像"_s, LabelKind::Picture);
    BitBtn5 = Tool(u"BitBtn5"_s, u"当前日期"_s, LabelKind::Date);
    btnCode128 = Tool(u"btnCode128"_s, u"条形码"_s, LabelKind::Code128);
    btnQrCode = Tool(u"btnQrCode"_s, u"二维码"_s, LabelKind::QrCode);
    btnDel = Button(u"btnDel"_s, u"删除(&D)"_s);
    btnSaveModal = Button(u"btnSaveModal"_s, u"保存模板"_s);
    auto* tools = new QHBoxLayout;
    // Each tool passes on its kind through the "kind" property that Tool set.
    for (QToolButton* t : {btnArrow, BitBtn1, BitBtn2, BitBtn6, BitBtn5, btnCode128, btnQrCode}) {
        tools->addWidget(t);
        connect(t, &QToolButton::clicked, this, [this, t] { ChooseTool(t->property("kind").toInt()); });
    }
    tools->addStretch();
    tools->addWidget(btnDel);
    tools->addWidget(btnSaveModal);

    imgLabel = new TLabelSurface;
    imgLabel->setObjectName(u"imgLabel"_s);
    scrollLabel = new QScrollArea;
    scrollLabel->setObjectName(u"scrollLabel"_s);
    scrollLabel->setWidget(imgLabel);
    scrollLabel->setAlignment(Qt::AlignCenter);
    scrollLabel->setBackgroundRole(QPalette::Dark);
    scrollLabel->setMinimumHeight(170);
    // The filter sends focus to the pointer tool when the viewport around the label is pressed
    // (see eventFilter).
    scrollLabel->viewport()->installEventFilter(this);

    txtDisText = Box(u"txtDisText"_s, 150);
    cbFiled = new QComboBox;
    cbFiled->setObjectName(u"cbFiled"_s);
    cbFiled->addItems(LabelRows::FieldNames());
    // Only one of txtDisText, cbFiled and cbCodeText shows at a time; ShowProperties picks it by
    // the selected object's kind.
    cbFiled->hide();
    cbCodeText = new QComboBox;
    cbCodeText->setObjectName(u"cbCodeText"_s);
    cbCodeText->setEditable(true);
    // Typed text is not added to the list, so the items stay the eight field names and fixed text
    // lives only in the edit.
    cbCodeText->setInsertPolicy(QComboBox::NoInsert);
    cbCodeText->addItems(LabelRows::FieldNames());
    cbCodeText->setMinimumContentsLength(12);
    cbCodeText->setToolTip(u"选择字段，或输入固定内容"_s);
    cbCodeText->hide();
    btnImg = Button(u"btnImg"_s, u"选择图片"_s);
    btnImg->setEnabled(false);
    // Font sizes run from 9 to 72 points.
    SpinEdit1 = Spin(u"SpinEdit1"_s, 9, 72);
    txtL = Box(u"txtL"_s);
    txtT = Box(u"txtT"_s);
    txtR = Box(u"txtR"_s);
    txtB = Box(u"txtB"_s);
    auto* props = new QHBoxLayout;
    props->addWidget(new QLabel(u"文本："_s));
    props->addWidget(txtDisText);
    props->addWidget(cbFiled);
    props->addWidget(cbCodeText);
    props->addWidget(btnImg);
    props->addSpacing(8);
    props->addWidget(new QLabel(u"字号："_s));
    props->addWidget(SpinEdit1);
    for (const auto& [caption, box] : {std::pair{u"左："_s, txtL}, std::pair{u"上："_s, txtT},
                                       std::pair{u"宽："_s, txtR}, std::pair{u"高："_s, txtB}}) {
        props->addWidget(new QLabel(caption));
        props->addWidget(box);
        // textEdited fires only when the user types, not on setText, so ShowProperties filling the
        // boxes does not reapply them.
        connect(box, &QLineEdit::textEdited, this, [this, b = box] { RunCommand([this, b] { PositionEdited(b); }); });
    }
    props->addStretch();
    auto* designer = new QVBoxLayout(gpLabel);
    designer->addLayout(tools);
    designer->addWidget(scrollLabel, 1);
    designer->addLayout(props);

    // Right, below: the data.
    gpData = new QGroupBox(u"数据"_s);
    gpData->setObjectName(u"gpData"_s);
    optEle2 = Option(u"optEle2"_s, u"根据排版图顺序打印标签"_s);
    optEle1 = Option(u"optEle1"_s, u"根据下料尺寸顺序打印标签"_s);
    optRemnant = Option(u"optRemnant"_s, u"根据余料打印标签"_s);
    optExcel = Option(u"optExcel"_s, u"从Excel表导入数据"_s);
    Button1 = Button(u"Button1"_s, u"从Excel粘贴数据"_s);
    btnPrint = Button(u"btnPrint"_s, u"打印标签"_s);
    btnPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Starts with one row, which is the spare row.
    sgD = new QTableWidget(1, LabelRows::Fields);
    sgD->setObjectName(u"sgD"_s);
    sgD->setHorizontalHeaderLabels(LabelRows::FieldNames());
    sgD->verticalHeader()->setDefaultSectionSize(sgD->fontMetrics().height() + 6);
    sgD->horizontalHeader()->setDefaultSectionSize(104);
    auto* sources = new QHBoxLayout;
    for (QRadioButton* o : {optEle2, optEle1, optRemnant, optExcel}) {
        sources->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, o] { RunCommand([this, o] { ChooseSource(o); }); });
    }
    sources->addStretch();
    sources->addWidget(Button1);
    sources->addWidget(btnPrint);
    auto* dataBox = new QVBoxLayout(gpData);
    dataBox->addLayout(sources);
    dataBox->addWidget(sgD, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(gpLabel, 1);
    right->addWidget(gpData, 1);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(right, 1);
    // Room for the title bar and a task bar on a screen of 1366 × 768.
    resize(1240, 680);

    // The template list; none chosen.
    FillModelCombo(cb1, cb2);
    // No template is selected at first; the layout boxes keep their defaults until one is chosen.
    cb1->setCurrentIndex(-1);
    cb2->setCurrentIndex(-1);

    connect(cb1, &QComboBox::currentIndexChanged, this, [this] { RunCommand([this] { cb1Change(); }); });
    for (QLineEdit* box : {txtPL, txtPW, txtlsp, txttsp, txtlcsp, txtlrsp})
        connect(box, &QLineEdit::textEdited, this, [this, box] { LayoutBoxEdited(box); });
    // A spin change redraws the sheet and label, except while cb1Change sets both spins from a
    // template and then draws once.
    connect(sd1, &QSpinBox::valueChanged, this, [this] {
        if (!m_loading)
            RunCommand([this] { DrawPhoto(); });
    });
    connect(sd2, &QSpinBox::valueChanged, this, [this] {
        if (!m_loading)
            RunCommand([this] { DrawPhoto(); });
    });
    connect(imgLabel, &TLabelSurface::Pressed, this,
            [this](QPoint at, Qt::MouseButton b) { RunCommand([&] { SurfacePressed(at, b); }); });
    // SurfaceMoved only moves the focus rectangle.
    connect(imgLabel, &TLabelSurface::Moved, this, [this](QPoint at) { SurfaceMoved(at); });
    connect(imgLabel, &TLabelSurface::Released, this,
            [this](QPoint at, Qt::MouseButton b) { RunCommand([&] { SurfaceReleased(at, b); }); });
    connect(txtDisText, &QLineEdit::textEdited, this, [this] { RunCommand([this] { txtDisTextChange(); }); });
    connect(cbFiled, &QComboBox::activated, this, [this] { RunCommand([this] { cbFiledChange(); }); });
    connect(cbCodeText, &QComboBox::activated, this, [this] { RunCommand([this] { cbCodeTextChange(); }); });
    connect(cbCodeText->lineEdit(), &QLineEdit::textEdited, this,
            [this] { RunCommand([this] { cbCodeTextChange(); }); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] {
        if (!m_loading)
            RunCommand([this] { SpinEdit1Change(); });
    });
    connect(btnImg, &QPushButton::clicked, this, [this] { RunCommand([this] { btnImgClick(); }); });
    connect(btnDel, &QPushButton::clicked, this, [this] { RunCommand([this] { btnDelClick(); }); });
    connect(btnSaveModal, &QPushButton::clicked, this, [this] { RunCommand([this] { btnSaveModalClick(); }); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { RunCommand([this] { btnPrintClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { RunCommand([this] { Button1Click(); }); });
    // Only edits the user makes are watched; SetDataRows and Button1Click raise m_loading and set
    // the row count themselves.
    connect(sgD, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_loading)
            sgDItemChanged(item->row());
    });

    DrawPhoto();
}

TfrmLabelPrint::~TfrmLabelPrint() = default;

QString TfrmLabelPrint::PictureFolder() const
{
    // Pictures are copied into the "default" folder under the program folder, and objects keep
    // only their file names there.
    return QDir(ProgramFolder()).filePath(u"default"_s);
}

void TfrmLabelPrint::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show fills the grid; later shows keep the user's data.
    if (m_shown)
        return;
    m_shown = true;
    // Filled from what the main window handed over after it made the window.
    optEle2->setChecked(true);
    RunCommand([this] { ChooseSource(optEle2); });
}

bool TfrmLabelPrint::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the viewport takes focus away from the property boxes; the event is still passed
    // on.
    if (watched == scrollLabel->viewport() && event->type() == QEvent::MouseButtonPress)
        btnArrow->setFocus();
    return QDialog::eventFilter(watched, event);
}

TLabelLayout TfrmLabelPrint::Layout() const
{
    // Field order of TLabelLayout: PaperW, PaperH, Rows, Cols, MarLeft, MarTop, SpCol, SpRow.
    return {txtPL->text(),  txtPW->text(),  sd1->value(),    sd2->value(),
            txtlsp->text(), txttsp->text(), txtlcsp->text(), txtlrsp->text()};
}

void TfrmLabelPrint::cb1Change()
{
    const int index = cb1->currentIndex();
    // cb2 follows cb1, so cb2's text is the chosen template's id.
    cb2->setCurrentIndex(index);
    // An index of -1 loads nothing and leaves the designer as it is.
    if (index < 0)
        return;
    const std::optional<TLabelTemplates::TTemplate> t = TLabelTemplates::Load(cb2->currentText());
    {
        // While the flag is raised, the spin boxes skip their own redraw, so the DrawPhoto below
        // covers every change; the rollback lowers the flag at the end of the block.
        const QScopedValueRollback loading(m_loading, true);
        // A template that cannot be loaded leaves the layout boxes as they were but empties the
        // objects.
        if (t) {
            txtPL->setText(t->Layout.PaperW);
            txtPW->setText(t->Layout.PaperH);
            sd1->setValue(t->Layout.Rows);
            sd2->setValue(t->Layout.Cols);
            txtlsp->setText(t->Layout.MarLeft);
            txttsp->setText(t->Layout.MarTop);
            txtlcsp->setText(t->Layout.SpCol);
            txtlrsp->setText(t->Layout.SpRow);
        }
    }
    LabelObjects = t ? t->Objects : QList<TLabelObject>();
    // The old index would point into a different list.
    SelObject = -1;
    DrawPhoto();
}

void TfrmLabelPrint::LayoutBoxEdited(QLineEdit* box)
{
    // The boxes hold whole millimetres: anything else becomes 0; an empty box stays empty.
    if (!box->text().isEmpty() && !IsInteger(box->text()))
        box->setText(u"0"_s);
}

void TfrmLabelPrint::DrawPhoto()
{
    // ForDrawing, so half-typed boxes still draw with their defaults.
    const TLabelGeometry g = TLabelGeometry::ForDrawing(Layout());
    LabelWidth = g.LabelWidth();
    LabelHeight = g.LabelHeight();

    // A pixel per millimetre; a paper larger than the preview is shown smaller.
    const double scale = std::min(
        {1.0, double(PreviewWidth - 1) / std::max(1, g.PaperW), double(PreviewHeight - 1) / std::max(1, g.PaperH)});
    QImage sheet(PreviewWidth, PreviewHeight, QImage::Format_RGB32);
    sheet.fill(palette().color(QPalette::Window));
    {
        QPainter p(&sheet);
        p.scale(scale, scale);
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0, 0, g.PaperW, g.PaperH));
        p.setBrush(Qt::yellow);
        for (int r = 0; r < g.Rows; ++r)
            for (int c = 0; c < g.Cols; ++c)
                p.drawRect(QRectF(g.Origin(r, c), QSizeF(LabelWidth, LabelHeight)));
    }
    imgPnl->setPixmap(QPixmap::fromImage(sheet));
    gpLabel->setTitle(u"标签设置(%1x%2)mm"_s.arg(LabelWidth).arg(LabelHeight));
    // PSObject paints the objects on a fresh blank surface of the new size.
    DisplayLabel();
    PSObject();
}

void TfrmLabelPrint::DisplayLabel()
{
    // Designer pixels per millimetre, 96 / 25.4 ≈ 3.78, so a 65 × 35 mm label gives a 246 × 132
    // surface. The size is clamped to at least 1 for an empty or negative label and to at most
    // MaxSurface.
    const double s = DesignPpi / MmPerInch;
    const int width = std::clamp(int(std::lround(LabelWidth * s)), 1, MaxSurface);
    const int height = std::clamp(int(std::lround(LabelHeight * s)), 1, MaxSurface);
    QImage surface(width, height, QImage::Format_RGB32);
    // The designer's pixels are 1/96 inch whatever the screen: fonts measure alike.
    surface.setDotsPerMeterX(int(std::lround(DesignPpi / MmPerInch * 1000)));
    surface.setDotsPerMeterY(surface.dotsPerMeterX());
    surface.fill(Qt::white);
    QPainter p(&surface);
    p.setPen(QPen(Qt::black, 0));
    // The outline sits on the last pixel row and column, which width - 1 and height - 1 reach.
    p.drawRect(0, 0, width - 1, height - 1);
    // The painter is ended before the image is handed to the surface.
    p.end();
    imgLabel->SetPicture(surface);
}

void TfrmLabelPrint::PSObject()
{
    DisplayLabel();
    // A copy of the blank label; the objects are painted into it and the copy replaces the
    // picture.
    QImage surface = imgLabel->Picture();
    {
        QPainter p(&surface);
        const QList<QStringList> rows = DataRows();
        // rows.value(0) is an empty list when there are no data rows. LabelObjects goes by
        // reference because PaintDesign fits the right and bottom edges of texts, fields and dates
        // to their text.
        m_painter->PaintDesign(p, LabelObjects, rows.value(0), SelObject);
    }
    imgLabel->SetPicture(surface);
    // Reported after the picture is set, so the label shows before any message box.
    ReportMissingPictures(*m_painter);
}

void TfrmLabelPrint::ReportMissingPictures(TLabelPainter& painter)
{
    // Once per file and window: a box at every redraw would make the designer unusable.
    for (const QString& name : painter.TakeMissing()) {
        if (m_reported.contains(name))
            continue;
        m_reported.insert(name);
        ShowInfo(u"找不到该图片！\n"_s + QDir::toNativeSeparators(painter.PicturePath(name)));
    }
}

int TfrmLabelPrint::FindPhoto(int X, int Y)
{
    // The loop sets SpinEdit1 from each object it passes, so the spin ends on the hit object's
    // size or, with no hit, on the last object's. m_loading keeps those values from being written
    // to the selection.
    const QScopedValueRollback loading(m_loading, true);
    const QPoint at(X, Y);
    int hit = -1;
    for (qsizetype i = 0; i < LabelObjects.size() && hit < 0; ++i) {
        SpinEdit1->setValue(LabelObjects[i].FontSize);
        if (LabelObjects[i].Contains(at))
            hit = int(i);
    }
    // A press on empty space clears the selection.
    SelObject = hit;
    if (hit >= 0)
        ShowProperties(LabelObjects[hit]);
    return hit;
}

void TfrmLabelPrint::ShowProperties(const TLabelObject& o)
{
    const bool code = TLabelObject::IsCode(o.Kind);
    // Texts show their content and can be edited; pictures and dates show an empty, disabled box.
    txtDisText->setVisible(o.Kind != LabelKind::Field && !code);
    txtDisText->setEnabled(o.Kind == LabelKind::Text);
    txtDisText->setText(o.Kind == LabelKind::Text ? o.Content : QString());
    cbFiled->setVisible(o.Kind == LabelKind::Field);
    cbFiled->setEnabled(o.Kind == LabelKind::Field);
    if (o.Kind == LabelKind::Field)
        cbFiled->setCurrentIndex(LabelRows::FieldColumn(o.Content));
    cbCodeText->setVisible(code);
    if (code)
        cbCodeText->setEditText(o.Content);
    btnImg->setEnabled(o.Kind == LabelKind::Picture);
    txtL->setText(QString::number(o.Left));
    txtT->setText(QString::number(o.Top));
    // The width and height boxes show sizes; PositionEdited adds them back to left and top.
    txtR->setText(QString::number(o.Right - o.Left));
    txtB->setText(QString::number(o.Bottom - o.Top));
}

void TfrmLabelPrint::ChooseTool(int kind)
{
    ToolKind = kind;
    imgLabel->setCursor(kind == LabelKind::Pointer ? Qt::PointingHandCursor : Qt::DragCopyCursor);
}

void TfrmLabelPrint::SurfacePressed(QPoint at, Qt::MouseButton button)
{
    btnArrow->setFocus();
    // Focus moves on any button, but only the left button places, selects or drags.
    if (button != Qt::LeftButton)
        return;
    if (ToolKind != LabelKind::Pointer) {
        // The new object goes at the end of the list, so FindPhoto picks any older object under it
        // first; the tool then returns to the pointer.
        LabelObjects.append(TLabelObject::Placed(ToolKind, at.x(), at.y()));
        btnArrow->setChecked(true);
        ChooseTool(LabelKind::Pointer);
        PSObject();
        return;
    }
    // A miss still repaints, which clears the old selection's outline.
    if (FindPhoto(at.x(), at.y()) < 0) {
        PSObject();
        return;
    }
    PSObject();
    // m_pressAt is where the drag began and m_offset is how far it has gone.
    m_pressAt = at;
    m_offset = QPoint();
    m_dragging = true;
}

void TfrmLabelPrint::SurfaceMoved(QPoint at)
{
    // Moves outside a drag, which tracking also reports, do nothing.
    if (!m_dragging || SelObject < 0)
        return;
    m_offset = at - m_pressAt;
    // Only the focus rectangle follows the mouse; the object moves on release.
    imgLabel->SetFocusRect(LabelObjects[SelObject].Rect().translated(m_offset));
}

void TfrmLabelPrint::SurfaceReleased(QPoint at, Qt::MouseButton button)
{
    if (button != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    imgLabel->SetFocusRect(QRect());
    // A press and release at the same point leaves the object where it was.
    if (at == m_pressAt || SelObject < 0)
        return;
    m_offset = at - m_pressAt;
    LabelObjects[SelObject].MoveBy(m_offset);
    PSObject();
    const QScopedValueRollback loading(m_loading, true);
    // Puts the moved object's new left and top into the boxes.
    ShowProperties(LabelObjects[SelObject]);
}

bool TfrmLabelPrint::HasSelection()
{
    // The index is checked against the list's end as well as against -1; otherwise the user is
    // asked to pick an object first.
    if (SelObject >= 0 && SelObject < LabelObjects.size())
        return true;
    ShowInfo(SelectFirstMessage);
    return false;
}

void TfrmLabelPrint::txtDisTextChange()
{
    if (!HasSelection())
        return;
    // The text is trimmed; the redraw fits the object's size to the new text.
    LabelObjects[SelObject].Content = txtDisText->text().trimmed();
    PSObject();
}

void TfrmLabelPrint::cbFiledChange()
{
    if (!HasSelection())
        return;
    LabelObjects[SelObject].Content = cbFiled->currentText();
    PSObject();
}

void TfrmLabelPrint::cbCodeTextChange()
{
    if (!HasSelection())
        return;
    // The edit text is stored, so a typed fixed text and a chosen field name are kept the same
    // way.
    LabelObjects[SelObject].Content = cbCodeText->currentText().trimmed();
    PSObject();
}

void TfrmLabelPrint::SpinEdit1Change()
{
    if (!HasSelection())
        return;
    LabelObjects[SelObject].FontSize = SpinEdit1->value();
    PSObject();
}

void TfrmLabelPrint::PositionEdited(QLineEdit* box)
{
    if (!HasSelection())
        return;
    const QLineEdit* boxes[] = {txtL, txtT, txtR, txtB};
    // All four boxes must hold integers; while any of them is mid-edit, such as empty or "-", the
    // object keeps its last good place.
    if (!IsInteger(box->text()) ||
        std::any_of(std::begin(boxes), std::end(boxes), [](const QLineEdit* b) { return !IsInteger(b->text()); }))
        return;
    TLabelObject& o = LabelObjects[SelObject];
    o.Left = txtL->text().trimmed().toInt();
    o.Top = txtT->text().trimmed().toInt();
    // Example: left 10 and width 50 give Right 60.
    o.Right = o.Left + txtR->text().trimmed().toInt();
    o.Bottom = o.Top + txtB->text().trimmed().toInt();
    PSObject();
}

void TfrmLabelPrint::btnImgClick()
{
    if (!HasSelection())
        return;
    // The chosen file is copied into the picture folder under a new name, and the object keeps the
    // copy's name, not the original path.
    const QString source = Dialogs().OpenFileName(u"JPG (*.JPG *.jpg *.jpeg);;BMP (*.BMP *.bmp)"_s);
    if (source.isEmpty())
        return;
    const QDir folder(PictureFolder());
    if (!folder.mkpath(u"."_s)) {
        ShowInfo(u"无法建立图片文件夹：\n"_s + QDir::toNativeSeparators(folder.path()));
        return;
    }
    // The current time to the second, twelve digits.
    const QString stamp = Now().toString(u"yyMMddhhmmss"_s);
    const QString suffix =
        QFileInfo(source).suffix().compare(u"bmp"_s, Qt::CaseInsensitive) == 0 ? u".bmp"_s : u".jpg"_s;
    // Two pictures chosen within a second must not share one file.
    QString name = stamp + suffix;
    // If the stamped name exists, _2, then _3 and so on are tried until a free name is found.
    for (int n = 2; folder.exists(name); ++n)
        name = stamp + u'_' + QString::number(n) + suffix;
    if (!QFile::copy(source, folder.filePath(name))) {
        ShowInfo(u"图片复制失败：\n"_s + QDir::toNativeSeparators(source));
        return;
    }
    LabelObjects[SelObject].Content = name;
    PSObject();
}

void TfrmLabelPrint::btnDelClick()
{
    // With nothing selected, nothing is deleted and no message is shown, unlike the property
    // edits.
    if (SelObject < 0 || SelObject >= LabelObjects.size())
        return;
    LabelObjects.removeAt(SelObject);
    SelObject = -1;
    PSObject();
}

void TfrmLabelPrint::btnSaveModalClick()
{
    const int index = cb1->currentIndex();
    // Only a template already chosen can be saved; with none chosen the button does nothing.
    if (index < 0)
        return;
    // The database keeps numbers: a box it would refuse is named before anything is asked.
    QString error;
    if (!TLabelGeometry::ForPrinting(Layout(), &error)) {
        ShowInfo(error);
        return;
    }
    const QString name = cb1->currentText();
    if (!AskOK(u"确定要将修改 "_s + name + u" 吗？"_s))
        return;
    // If Save throws, the success message below is skipped.
    TLabelTemplates::Save(cb2->itemText(index), Layout(), LabelObjects);
    ShowInfo(name + u"保存成功！"_s);
}

void TfrmLabelPrint::btnPrintClick()
{
    if (cb1->currentIndex() < 0) {
        ShowInfo(u"请选择标签模板！"_s);
        cb1->setFocus();
        return;
    }
    // DataRows leaves out the spare row, but blank rows above it count as labels.
    const QList<QStringList> rows = DataRows();
    if (rows.isEmpty()) {
        ShowInfo(u"当前没有可以打印的数据！"_s);
        return;
    }
    QString error;
    const std::optional<TLabelGeometry> g = TLabelGeometry::ForPrinting(Layout(), &error);
    if (!g) {
        ShowInfo(error);
        return;
    }
    // A fresh painter, so pictures are read again and its missing list starts empty. CodeRefusal
    // is checked before any printer or file is asked for.
    TLabelPainter painter(PictureFolder(), Now().date());
    const QString refusal = painter.CodeRefusal(LabelObjects, rows);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    // With no printer, the labels can go to a PDF file instead.
    if (!Printing().HasPrinter()) {
        if (!AskOK(u"未安装打印机或打印机未启动！\n是否将标签保存为PDF文件？"_s))
            return;
        const QString path = Dialogs().SaveFileName(u"PDF (*.pdf *.PDF)"_s, u"pdf"_s);
        if (path.isEmpty())
            return;
        // The whole PDF is built in memory and then written in one piece.
        const QByteArray pdf = TLabelDocument::Pdf(*g, LabelObjects, rows, painter);
        ReportMissingPictures(painter);
        if (!SaveWhole(path, pdf, &error))
            ShowError(error);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true); // positions count from the paper's edge
    // The paper is set before the setup dialog, so the dialog opens on the template's paper.
    TLabelDocument::SetPaper(printer, *g);
    if (!Printing().SetupPrinter(printer))
        return;
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(u"打印标签"_s);
    // Each paint request repaints every page. The lambda captures locals by reference, which holds
    // because exec() returns before they go out of scope.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
        // Set again on the printer handed in, so every pass counts positions from the paper's
        // edge.
        target->setFullPage(true);
        TLabelDocument::Paint(*target, *g, LabelObjects, rows, painter);
    });
    preview.exec();
    // Pictures found missing while printing are reported once the preview closes.
    ReportMissingPictures(painter);
}

QList<QStringList> TfrmLabelPrint::DataRows() const
{
    QList<QStringList> rows;
    // r + 1 < rowCount stops before the last row, the spare one.
    for (int r = 0; r + 1 < sgD->rowCount(); ++r) {
        QStringList& row = rows.emplace_back();
        for (int c = 0; c < LabelRows::Fields; ++c) {
            const QTableWidgetItem* item = sgD->item(r, c);
            // A cell never typed in has no item and reads as empty.
            row.append(item ? item->text() : QString());
        }
    }
    return rows;
}

void TfrmLabelPrint::SetDataRows(const QList<QStringList>& rows)
{
    const QScopedValueRollback loading(m_loading, true);
    sgD->clearContents();
    // One row more than the data, for the spare row.
    sgD->setRowCount(int(rows.size()) + 1);
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (int c = 0; c < LabelRows::Fields && c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                sgD->setItem(int(r), c, new QTableWidgetItem(rows[r][c]));
    ShowLabelCount();
}

void TfrmLabelPrint::ShowLabelCount()
{
    // The count leaves out the spare row.
    gpData->setTitle(u"数据：[%1]"_s.arg(sgD->rowCount() - 1));
}

void TfrmLabelPrint::sgDItemChanged(int row)
{
    // What is typed into the spare row is a label: a new spare row follows it.
    if (row != sgD->rowCount() - 1)
        return;
    bool typed = false;
    // Any non-empty cell counts, and clearing a cell later does not remove the row.
    for (int c = 0; c < LabelRows::Fields && !typed; ++c)
        typed = sgD->item(row, c) && !sgD->item(row, c)->text().isEmpty();
    if (!typed)
        return;
    const QScopedValueRollback loading(m_loading, true);
    // Example: typing in row 4 of 5 rows sets the count to 6, and row 5 becomes the new spare row.
    sgD->setRowCount(row + 2);
    ShowLabelCount();
}

void TfrmLabelPrint::ChooseSource(QRadioButton* source)
{
    // The grid is emptied first, so a cancelled file dialog or a failed read returns with no rows
    // from the previous source.
    SetDataRows({});
    QList<QStringList> rows;
    if (source == optEle1) {
        QString error;
        // The rows before a bad quantity are still shown, followed by the message.
        rows = LabelRows::FromParts(PartRows, &error);
        SetDataRows(rows);
        if (!error.isEmpty())
            ShowInfo(error);
    } else if (source == optEle2) {
        SetDataRows(LabelRows::FromLayouts(CurSchame, CurRslt));
    } else if (source == optRemnant) {
        SetDataRows(LabelRows::FromRemnants(CurRslt));
    } else if (source == optExcel) {
        const QString path = Dialogs().OpenFileName(u"XLS格式 (*.xls);;XLSX格式 (*.xlsx);;CSV格式 (*.csv *.txt)"_s);
        if (path.isEmpty())
            return;
        TSheetCells cells;
        QString error;
        if (!ReadSheetFile(path, &cells, &error)) {
            ShowInfo(error);
            return;
        }
        SetDataRows(LabelRows::FromSheet(cells.Rows));
    }
    PSObject(); // fields show the first row
}

void TfrmLabelPrint::Button1Click()
{
    const QList<QStringList> lines = LabelRows::PasteLines(ClipboardText());
    if (lines.isEmpty())
        return;
    // Pasting starts at the current cell, or at the top left when there is none (-1 becomes 0).
    const int row = std::max(0, sgD->currentRow());
    const int column = std::max(0, sgD->currentColumn());
    const QScopedValueRollback loading(m_loading, true);
    // From the current row down, and the spare row after the last line.
    sgD->setRowCount(row + int(lines.size()) + 1);
    for (qsizetype k = 0; k < lines.size(); ++k)
        for (qsizetype c = 0; c < lines[k].size() && column + c < LabelRows::Fields; ++c)
            sgD->setItem(row + int(k), column + int(c), new QTableWidgetItem(lines[k][c]));
    // The new spare row may still hold items from before the paste; they are removed so it stays
    // empty.
    for (int c = 0; c < LabelRows::Fields; ++c)
        delete sgD->takeItem(sgD->rowCount() - 1, c);
    ShowLabelCount();
    // The redraw lets fields show the new first row.
    PSObject();
}
