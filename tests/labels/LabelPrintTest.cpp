// The label window driven as a user drives it, on a fresh database: the
// layout and its preview, objects placed, selected, dragged and edited on the
// label surface, pictures copied, templates saved, the data table from each
// source and from the clipboard, and printing through the printing seam into
// a PDF that poppler and zbar read back.

#include "common/WindowSandbox.h"
#include "labels/LabelTools.h"

#include "labels/LabelRows.h"
#include "labels/LabelSurface.h"
#include "labels/UnitLabelPrint.h"
#include "reports/LayoutReport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QDateTime ClockTime(QDate(2024, 3, 5), QTime(14, 30, 9));
const QString SelectFirst = u"请鼠标选择要修改的对象后，再修改属性值！"_s;

// One layout cut from 3 sheets with 2 pieces of A and one of B on each; a
// remnant of it.
void Plan(TfrmLabelPrint& w)
{
    TD2RGene g;
    g.Name = "白玻";
    g.DbID = "7";
    g.Length = 2440;
    g.Width = 1830;
    g.Count = 3;
    g.Eles = {
        {0, 1, "A", "", 0, 0, 612.5, 400}, {0, 1, "A", "", 0, 403, 612.5, 400}, {0, 2, "B", "", 700, 0, 300, 200}};
    g.Rects = {{1100, 0, 1340, 1830}};
    w.CurSchame = {g};
    w.CurRslt = TD2Result::BuildRslt(w.CurSchame, TD2RPrm{}, {});
    w.PartRows = {{u"A"_s, u"612.5"_s, u"400"_s, u"2"_s}, {u"B"_s, u"300"_s, u"200"_s, u"1"_s}};
}

QStringList Column(const QList<QStringList>& rows, int column)
{
    QStringList texts;
    for (const QStringList& r : rows)
        texts.append(r.value(column));
    return texts;
}

// Typed key by key, Chinese included, over what the widget holds.
void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Fill(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    Type(box, text);
}

void Clear(QLineEdit* box)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
}

void Click(QAbstractButton* button)
{
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClickAt(TfrmLabelPrint& w, QPoint at)
{
    QTest::mouseClick(w.imgLabel, Qt::LeftButton, {}, at);
}

void Drag(TfrmLabelPrint& w, QPoint from, QPoint to, int steps = 5)
{
    QTest::mousePress(w.imgLabel, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(w.imgLabel, from + (to - from) * i / steps);
    QTest::mouseRelease(w.imgLabel, Qt::LeftButton, {}, to);
}

QPoint Inside(const TLabelObject& o)
{
    return o.Rect().center();
}

// Whether the surface shows anything but white inside the rectangle.
bool Inked(const TfrmLabelPrint& w, const QRect& r)
{
    const QImage& picture = w.imgLabel->Picture();
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int x = r.left() + 1; x < r.right(); ++x)
            if (picture.pixelColor(x, y) != QColor(Qt::white))
                return true;
    return false;
}

} // namespace

class LabelPrintTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TWindowSandbox> m_box;
    std::unique_ptr<TFixedClock> m_clock;

    std::unique_ptr<TfrmLabelPrint> Open(bool withPlan = false)
    {
        auto w = std::make_unique<TfrmLabelPrint>();
        if (withPlan)
            Plan(*w);
        w->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(w.get());
        return w;
    }
    void Choose(TfrmLabelPrint& w, const QString& name)
    {
        const int i = w.cb1->findText(name);
        QVERIFY2(i >= 0, qPrintable(name));
        w.cb1->setCurrentIndex(i);
    }
    QStringList& Infos() { return m_box->Dialogs.Infos; }
    QString Home(const QString& name) const { return QDir(m_box->Home.Path()).filePath(name); }

private slots:
    void init()
    {
        m_box = std::make_unique<TWindowSandbox>();
        m_clock = std::make_unique<TFixedClock>(ClockTime);
    }
    void cleanup()
    {
        m_clock.reset();
        m_box.reset();
    }

    // The window starts with no template and the default layout: 65 × 33;
    // a template brings its layout and objects; rows and columns redraw.
    void theLayoutAndItsPreview()
    {
        auto w = Open();
        QCOMPARE(w->windowTitle(), u"打印标签"_s);
        QCOMPARE(w->cb1->currentIndex(), -1);
        QVERIFY(w->cb1->count() >= 4);
        QCOMPARE(w->cb1->count(), w->cb2->count());
        QCOMPARE(w->gpLabel->title(), u"标签设置(65x33)mm"_s);
        QCOMPARE(w->imgLabel->size(), QSize(246, 125)); // 65 and 33 mm at 96 pixels per inch
        QVERIFY(w->LabelObjects.isEmpty());
        QCOMPARE(w->SelObject, -1);

        Choose(*w, u"A4 两列七行 99×38"_s);
        QCOMPARE(w->cb2->currentIndex(), w->cb1->currentIndex());
        QCOMPARE(w->gpLabel->title(), u"标签设置(99x38)mm"_s);
        QCOMPARE((QList<int>{w->sd1->value(), w->sd2->value()}), (QList<int>{7, 2}));
        QCOMPARE(w->txttsp->text(), u"15"_s);
        QCOMPARE(w->LabelObjects.size(), 10);
        QCOMPARE(w->LabelObjects.front().Content, u"名称："_s);

        // Rows and columns take effect at once, the other boxes at the next redraw.
        w->sd1->setFocus();
        w->sd1->selectAll();
        QTest::keyClicks(w->sd1, u"4"_s);
        QCOMPARE(w->gpLabel->title(), u"标签设置(99x67)mm"_s); // (297 - 30) / 4 = 66.75
        QCOMPARE(w->LabelHeight, 67);
        Fill(w->txtlsp, u"10"_s);
        QCOMPARE(w->LabelWidth, 99);
        QTest::keyClick(w->sd2, Qt::Key_Up);
        QCOMPARE(w->LabelWidth, 62); // (210 - 20 - 4) / 3

        // The boxes keep whole numbers: anything else becomes 0, an empty box stays empty.
        const struct {
            QLineEdit* Box;
            QString Typed;
            QString Left;
        } typing[] = {{w->txtlsp, u"12a"_s, u"0"_s}, {w->txtPL, u"ab"_s, u"0"_s}, {w->txtlrsp, u"7"_s, u"7"_s}};
        for (const auto& t : typing) {
            Fill(t.Box, t.Typed);
            QCOMPARE(t.Box->text(), t.Left);
        }
        Clear(w->txttsp);
        QCOMPARE(w->txttsp->text(), QString());
        QVERIFY(Infos().isEmpty());
    }

    // A tool places its object where the label is clicked, unselected, and
    // the pointer comes back; a click selects strictly inside, the first in
    // list order; a drag moves, a click in place does not.
    void placingSelectingAndDragging()
    {
        auto w = Open();
        Choose(*w, u"自定义模板一"_s);
        QVERIFY(w->LabelObjects.isEmpty());
        const struct {
            QToolButton* Tool;
            QPoint At;
            int Kind;
        } tools[] = {{w->BitBtn6, {20, 20}, LabelKind::Picture},
                     {w->BitBtn1, {30, 30}, LabelKind::Text},
                     {w->BitBtn2, {120, 20}, LabelKind::Field},
                     {w->BitBtn5, {120, 80}, LabelKind::Date},
                     {w->btnQrCode, {180, 40}, LabelKind::QrCode}};
        for (const auto& t : tools) {
            Click(t.Tool);
            QCOMPARE(w->ToolKind, t.Kind);
            QCOMPARE(w->imgLabel->cursor().shape(), Qt::DragCopyCursor);
            ClickAt(*w, t.At);
            QCOMPARE(w->LabelObjects.back().Kind, t.Kind);
            QCOMPARE(QPoint(w->LabelObjects.back().Left, w->LabelObjects.back().Top), t.At);
            QCOMPARE(w->ToolKind, int(LabelKind::Pointer));
            QCOMPARE(w->imgLabel->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(w->SelObject, -1);
        }
        QCOMPARE(w->LabelObjects.size(), 5);
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->btnArrow));
        // A new field shows "[字段]" until a field is chosen: its outline is that text's.
        QCOMPARE(w->LabelObjects[2].Content, u"[字段]"_s);
        QVERIFY(Inked(*w, w->LabelObjects[2].Rect()));

        // The picture (20,20)-(40,40) and the text from (30,30) overlap.
        const TLabelObject picture = w->LabelObjects[0];
        const TLabelObject text = w->LabelObjects[1];
        const struct {
            QPoint At;
            int Selected;
        } clicks[] = {{{35, 35}, 0},                       // inside both: the earlier
                      {{25, 25}, 0},                       // the picture alone
                      {{text.Right - 2, text.Top + 5}, 1}, // the text alone
                      {{20, 30}, -1},                      // the picture's left edge
                      {{30, 40}, -1},                      // its bottom edge, left of the text
                      {{5, 100}, -1}};
        for (const auto& c : clicks) {
            ClickAt(*w, c.At);
            QCOMPARE(w->SelObject, c.Selected);
        }

        // A click in place selects without moving.
        ClickAt(*w, QPoint(25, 25));
        QCOMPARE(w->LabelObjects[0], picture);
        QCOMPARE(w->txtL->text(), u"20"_s);
        QCOMPARE(w->txtR->text(), u"20"_s);
        QVERIFY(w->btnImg->isEnabled());
        QVERIFY(!w->txtDisText->isEnabled());

        // While dragging the focus rectangle follows; the object moves on release.
        QTest::mousePress(w->imgLabel, Qt::LeftButton, {}, QPoint(25, 25));
        QTest::mouseMove(w->imgLabel, QPoint(25, 40));
        QCOMPARE(w->imgLabel->FocusRect(), picture.Rect().translated(0, 15));
        QCOMPARE(w->LabelObjects[0], picture);
        QTest::mouseMove(w->imgLabel, QPoint(25, 55));
        QTest::mouseRelease(w->imgLabel, Qt::LeftButton, {}, QPoint(25, 55));
        QCOMPARE(w->LabelObjects[0].Rect(), picture.Rect().translated(0, 30)); // straight down
        QVERIFY(w->imgLabel->FocusRect().isEmpty());
        QCOMPARE(w->txtT->text(), u"50"_s);
        QCOMPARE(w->SelObject, 0);

        // A diagonal drag of the text.
        Drag(*w, Inside(text), Inside(text) + QPoint(40, -10));
        QCOMPARE(w->LabelObjects[1].Rect(), text.Rect().translated(40, -10));
        QVERIFY(Infos().isEmpty());
    }

    void editingProperties()
    {
        auto w = Open();
        Choose(*w, u"自定义模板一"_s);
        // Nothing selected: each box says so and nothing changes.
        Fill(w->txtDisText, u"x"_s);
        Fill(w->txtL, u"3"_s);
        QTest::keyClick(w->SpinEdit1, Qt::Key_Up);
        QCOMPARE(Infos(), (QStringList{SelectFirst, SelectFirst, SelectFirst}));
        Infos().clear();

        Click(w->BitBtn1);
        ClickAt(*w, QPoint(10, 10));
        Click(w->BitBtn2);
        ClickAt(*w, QPoint(10, 60));
        Click(w->BitBtn6);
        ClickAt(*w, QPoint(150, 10));

        // The text follows what is typed, its outline the text's width.
        ClickAt(*w, Inside(w->LabelObjects[0]));
        QVERIFY(w->txtDisText->isVisible() && w->txtDisText->isEnabled() && !w->cbFiled->isVisible());
        QCOMPARE(w->txtDisText->text(), u"文字"_s);
        const int narrow = w->LabelObjects[0].Right - w->LabelObjects[0].Left;
        Fill(w->txtDisText, u"  玻璃名称规格  "_s);
        QCOMPARE(w->LabelObjects[0].Content, u"玻璃名称规格"_s);
        QVERIFY(w->LabelObjects[0].Right - w->LabelObjects[0].Left > 2 * narrow);
        // A bigger font, a bigger text.
        const int height = w->LabelObjects[0].Bottom - w->LabelObjects[0].Top;
        w->SpinEdit1->setFocus();
        w->SpinEdit1->selectAll();
        QTest::keyClicks(w->SpinEdit1, u"18"_s);
        QCOMPARE(w->LabelObjects[0].FontSize, 18);
        QVERIFY(w->LabelObjects[0].Bottom - w->LabelObjects[0].Top > height);

        // The field takes a name from the list and shows the first data row's cell.
        ClickAt(*w, Inside(w->LabelObjects[1]));
        QVERIFY(w->cbFiled->isVisible() && !w->txtDisText->isVisible() && !w->btnImg->isEnabled());
        QCOMPARE(w->cbFiled->currentIndex(), -1);
        w->cbFiled->setFocus();
        QTest::keyClick(w->cbFiled, Qt::Key_Down);
        QTest::keyClick(w->cbFiled, Qt::Key_Down);
        QCOMPARE(w->LabelObjects[1].Content, w->cbFiled->currentText());
        QVERIFY(LabelRows::FieldColumn(w->LabelObjects[1].Content) >= 0);

        // Position boxes: a picture keeps the size typed.
        ClickAt(*w, Inside(w->LabelObjects[2]));
        Fill(w->txtR, u"50"_s);
        Fill(w->txtB, u"35"_s);
        Fill(w->txtL, u"100"_s);
        QCOMPARE(w->LabelObjects[2].Rect(), QRect(100, 10, 50, 35));
        Fill(w->txtT, u"x"_s); // not a number: nothing moves
        QCOMPARE(w->LabelObjects[2].Rect(), QRect(100, 10, 50, 35));
        QVERIFY(Infos().isEmpty());

        // Deleting: the selected one goes, the later ones move up.
        Click(w->btnDel);
        QCOMPARE(w->LabelObjects.size(), 2);
        QCOMPARE(w->SelObject, -1);
        Click(w->btnDel); // nothing selected: nothing happens
        QCOMPARE(w->LabelObjects.size(), 2);
        ClickAt(*w, Inside(w->LabelObjects[0]));
        Click(w->btnDel);
        QCOMPARE(w->LabelObjects.front().Kind, int(LabelKind::Field));
        QVERIFY(Infos().isEmpty());
    }

    // A picture is copied into default/ (made when missing) under the
    // clock's name; a second in the same second gets a name of its own.
    void choosingPictures()
    {
        const QString folder = Home(u"default"_s);
        QDir(folder).removeRecursively();
        QImage source(30, 20, QImage::Format_RGB32);
        source.fill(Qt::darkGreen);
        QVERIFY(source.save(Home(u"logo.jpg"_s)));
        QVERIFY(source.save(Home(u"logo.bmp"_s)));
        QVERIFY(source.save(Home(u"other.jpg"_s)));
        auto w = Open();
        Choose(*w, u"自定义模板一"_s);
        Click(w->BitBtn6);
        ClickAt(*w, QPoint(10, 10));
        ClickAt(*w, QPoint(15, 15));
        m_box->Dialogs.Files = {Home(u"logo.jpg"_s), Home(u"other.jpg"_s), Home(u"logo.bmp"_s)};
        Click(w->btnImg);
        QCOMPARE(m_box->Dialogs.FileDialogs.front().left(3), u"JPG"_s); // preselected
        QCOMPARE(w->LabelObjects[0].Content, u"240305143009.jpg"_s);
        QVERIFY(QFile::exists(QDir(folder).filePath(u"240305143009.jpg"_s)));
        QVERIFY(Inked(*w, w->LabelObjects[0].Rect()));
        Click(w->btnImg);
        QCOMPARE(w->LabelObjects[0].Content, u"240305143009_2.jpg"_s);
        QVERIFY(QFile::exists(QDir(folder).filePath(u"240305143009.jpg"_s)));
        Click(w->btnImg);
        QCOMPARE(w->LabelObjects[0].Content, u"240305143009.bmp"_s);
        Click(w->btnImg); // cancelled: unchanged
        QCOMPARE(w->LabelObjects[0].Content, u"240305143009.bmp"_s);
        QVERIFY(Infos().isEmpty());
    }

    // A missing picture is reported once, and what follows it is drawn.
    void aMissingPictureIsReportedOnce()
    {
        auto w = Open();
        Choose(*w, u"自定义模板一"_s);
        Click(w->BitBtn6);
        ClickAt(*w, QPoint(10, 10));
        Click(w->BitBtn1);
        ClickAt(*w, QPoint(60, 10));
        w->LabelObjects[0].Content = u"gone.jpg"_s;
        for (int i = 0; i < 3; ++i)
            w->PSObject();
        QCOMPARE(Infos().size(), 1);
        QVERIFY(Infos().front().startsWith(u"找不到该图片！"_s));
        QVERIFY(Infos().front().contains(u"gone.jpg"_s));
        QVERIFY(Inked(*w, w->LabelObjects[1].Rect()));
        // Selecting and dragging still work on and after it.
        Drag(*w, Inside(w->LabelObjects[1]), Inside(w->LabelObjects[1]) + QPoint(0, 30));
        QCOMPARE(w->LabelObjects[1].Top, 40);
        QCOMPARE(Infos().size(), 1);
    }

    void savingATemplate_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("withObjects");
        QTest::newRow("cancelled") << false << true;
        QTest::newRow("confirmed") << true << true;
        QTest::newRow("confirmed, no objects") << true << false;
    }
    void savingATemplate()
    {
        QFETCH(bool, answer);
        QFETCH(bool, withObjects);
        auto w = Open();
        Click(w->btnSaveModal); // no template chosen: nothing happens
        QVERIFY(m_box->Dialogs.Asks.isEmpty() && Infos().isEmpty());

        Choose(*w, u"自定义模板二"_s);
        const QString id = w->cb2->currentText();
        const auto before = TLabelTemplates::Load(id);
        if (withObjects) {
            Click(w->btnQrCode);
            ClickAt(*w, QPoint(5, 5));
            Click(w->BitBtn1);
            ClickAt(*w, QPoint(100, 5));
        }
        Fill(w->txtPL, u"100"_s);
        w->sd2->setValue(2);

        // A box the database would refuse is named first.
        Clear(w->txtlcsp);
        Click(w->btnSaveModal);
        QCOMPARE(Infos().size(), 1);
        QVERIFY(Infos().front().contains(u"列间距"_s));
        QVERIFY(m_box->Dialogs.Asks.isEmpty());
        Infos().clear();
        Fill(w->txtlcsp, u"2"_s);

        m_box->Dialogs.Answers = {answer};
        Click(w->btnSaveModal);
        QCOMPARE(m_box->Dialogs.Asks, QStringList{u"确定要将修改 自定义模板二 吗？"_s});
        QCOMPARE(Infos(), answer ? QStringList{u"自定义模板二保存成功！"_s} : QStringList());
        const auto after = TLabelTemplates::Load(id);
        if (!answer) {
            QCOMPARE(after->Layout, before->Layout);
            QCOMPARE(after->Objects, before->Objects);
            return;
        }
        QCOMPARE(after->Layout, w->Layout());
        QCOMPARE(after->Layout.PaperW, u"100"_s);
        QCOMPARE(after->Objects, w->LabelObjects);
        QSqlQuery rows(TsysData::Current().Connection());
        QVERIFY(rows.exec(u"SELECT COUNT(*) FROM lblmx WHERE mdID="_s + id) && rows.next());
        QCOMPARE(rows.value(0).toInt(), withObjects ? 2 : 0);
    }

    // On showing, the plan's order; each source empties the table first.
    void theDataSources()
    {
        auto w = Open(true);
        QVERIFY(w->optEle2->isChecked());
        QCOMPARE(Column(w->DataRows(), 0),
                 (QStringList{u"A"_s, u"A"_s, u"B"_s, u"A"_s, u"A"_s, u"B"_s, u"A"_s, u"A"_s, u"B"_s}));
        QCOMPARE(w->DataRows().front(), (QStringList{u"A"_s, u"612.5"_s, u"400"_s, {}, u"1"_s, u"白玻"_s, u"1"_s, {}}));
        QCOMPARE(w->gpData->title(), u"数据：[9]"_s);
        QCOMPARE(w->sgD->rowCount(), 10); // and the spare row
        QCOMPARE(w->sgD->horizontalHeaderItem(7)->text(), u"字段8"_s);

        Click(w->optEle1);
        QCOMPARE(w->DataRows(), (QList<QStringList>{{u"A"_s, u"612.5"_s, u"400"_s, u"2"_s, {}, {}, {}, {}},
                                                    {u"A"_s, u"612.5"_s, u"400"_s, u"2"_s, {}, {}, {}, {}},
                                                    {u"B"_s, u"300"_s, u"200"_s, u"1"_s, {}, {}, {}, {}}}));
        QCOMPARE(w->gpData->title(), u"数据：[3]"_s);

        Click(w->optRemnant);
        QCOMPARE(w->DataRows(), QList<QStringList>(3, {u"白玻"_s, u"1340"_s, u"1830"_s, {}, u"7"_s, {}, {}, {}}));

        // A spreadsheet: cancelled, the table stays empty.
        Click(w->optExcel);
        QCOMPARE(m_box->Dialogs.FileDialogs.size(), 1);
        QVERIFY(m_box->Dialogs.FileDialogs.front().contains(u"*.xlsx"_s));
        QVERIFY(w->DataRows().isEmpty());
        QCOMPARE(w->gpData->title(), u"数据：[0]"_s);

        // A field shows the first row's cell on the label.
        Choose(*w, u"A4 三列八行 65×33"_s);
        Click(w->optEle1);
        const TLabelObject& name = w->LabelObjects[1];
        QCOMPARE(name.Content, u"字段1"_s);
        QVERIFY(name.Right - name.Left < w->fontMetrics().horizontalAdvance(u"字段1"_s));
    }

    void theSpreadsheetSource_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("Excel 97-2003") << u"数据.xls"_s;
        QTest::newRow("Excel workbook") << u"数据.xlsx"_s;
        QTest::newRow("csv") << u"数据.csv"_s;
    }
    // A row per spreadsheet row up to the first whose first four cells are
    // blank, the first row too; a file that is no spreadsheet is named.
    void theSpreadsheetSource()
    {
        QFETCH(QString, file);
        const QList<QList<QVariant>> cells = {{u"门"_s, 800.0, 600.0, 2.0, u"A-1"_s, {}, {}, {}, u"九"_s},
                                              {u"窗"_s, 500.0, 400.5, 1.0},
                                              {{}, {}, u" "_s, {}, u"不算"_s},
                                              {u"镜子"_s, 1.0, 1.0, 1.0}};
        const QString path = Home(file);
        if (file.endsWith(u".csv"_s)) {
            QString text;
            for (const QList<QVariant>& row : cells) {
                QStringList line;
                for (const QVariant& v : row)
                    line.append(v.toString());
                text += line.join(u',') + u"\r\n"_s;
            }
            QVERIFY(LabelTools::Write(path, text.toUtf8()));
        } else {
            TSheet sheet;
            for (qsizetype r = 0; r < cells.size(); ++r)
                for (qsizetype c = 0; c < cells[r].size(); ++c) {
                    const QVariant& v = cells[r][c];
                    if (v.typeId() == QMetaType::Double)
                        sheet.At(int(r), int(c)).Value = v.toDouble();
                    else if (v.isValid())
                        sheet.At(int(r), int(c)).Value = v.toString();
                }
            QString error;
            QVERIFY2(WriteSheetFile(path, sheet, &error), qPrintable(error));
        }
        auto w = Open(true);
        m_box->Dialogs.Files = {path};
        Click(w->optExcel);
        QVERIFY2(Infos().isEmpty(), qPrintable(Infos().join(u' ')));
        QCOMPARE(w->DataRows(), (QList<QStringList>{{u"门"_s, u"800"_s, u"600"_s, u"2"_s, u"A-1"_s, {}, {}, {}},
                                                    {u"窗"_s, u"500"_s, u"400.5"_s, u"1"_s, {}, {}, {}, {}}}));
        QCOMPARE(w->gpData->title(), u"数据：[2]"_s);

        // Not a spreadsheet: the message, and the table stays empty.
        QVERIFY(LabelTools::Write(Home(u"坏.xlsx"_s), QByteArray("PK\x03\x04", 4) + QByteArray(40, '\x7f')));
        m_box->Dialogs.Files = {Home(u"坏.xlsx"_s)};
        Click(w->optExcel);
        QCOMPARE(Infos().size(), 1);
        QVERIFY2(Infos().front().startsWith(u"数据导入失败！请检查数据格式是否正确？"_s), qPrintable(Infos().front()));
        QVERIFY(w->DataRows().isEmpty());
    }

    // Pasted lines become the labels from the current cell on; typing into
    // the spare row adds a label.
    void pastingAndTyping()
    {
        auto w = Open();
        m_box->Clipboard.Content = u"门\t800\t600\r\n窗\t\t400\r\n"_s;
        w->sgD->setCurrentCell(0, 0);
        Click(w->Button1);
        QCOMPARE(w->DataRows(), (QList<QStringList>{{u"门"_s, u"800"_s, u"600"_s, {}, {}, {}, {}, {}},
                                                    {u"窗"_s, {}, u"400"_s, {}, {}, {}, {}, {}}}));
        QCOMPARE(w->gpData->title(), u"数据：[2]"_s);

        // From the second row and the seventh column: cells past the eighth are dropped.
        m_box->Clipboard.Content = u"a\tb\tc\nd"_s;
        w->sgD->setCurrentCell(1, 6);
        Click(w->Button1);
        QCOMPARE(w->DataRows(), (QList<QStringList>{{u"门"_s, u"800"_s, u"600"_s, {}, {}, {}, {}, {}},
                                                    {u"窗"_s, {}, u"400"_s, {}, {}, {}, u"a"_s, u"b"_s},
                                                    {{}, {}, {}, {}, {}, {}, u"d"_s, {}}}));

        const int spare = w->sgD->rowCount() - 1;
        QVERIFY(!w->sgD->item(spare, 0));
        w->sgD->setCurrentCell(spare, 0);
        QTest::keyClick(w->sgD, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : w->sgD->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        QVERIFY(editor);
        editor->insert(u"镜子"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(w->DataRows().size(), 4); // the editor commits once the event loop runs
        QCOMPARE(w->DataRows().back().front(), u"镜子"_s);
        QCOMPARE(w->sgD->rowCount(), 5);
        QCOMPARE(w->gpData->title(), u"数据：[4]"_s);
    }

    // The checks before anything is printed, each with its message.
    void printingChecks()
    {
        TScriptedPrinting printing(true);
        auto w = Open();
        Click(w->btnPrint);
        QCOMPARE(Infos(), QStringList{u"请选择标签模板！"_s});
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->cb1));
        Choose(*w, u"A4 三列八行 65×33"_s);
        Click(w->btnPrint);
        QCOMPARE(Infos().back(), u"当前没有可以打印的数据！"_s);
        m_box->Clipboard.Content = u"门\r\n"_s;
        Click(w->Button1);
        Clear(w->txttsp);
        Click(w->btnPrint);
        QVERIFY2(Infos().back().contains(u"上边距"_s), qPrintable(Infos().back()));
        Fill(w->txttsp, u"5"_s);
        // A code that cannot carry the first label's name.
        Click(w->btnCode128);
        ClickAt(*w, QPoint(150, 60));
        Click(w->btnPrint);
        QVERIFY2(Infos().back().startsWith(u"第 1 个标签"_s) && Infos().back().contains(u"门"_s),
                 qPrintable(Infos().back()));
        QCOMPARE(printing.Setups, 0);
        w->LabelObjects.removeLast();

        // The printer's set-up cancelled: no preview.
        Click(w->btnPrint);
        QCOMPARE(printing.Setups, 1);
        // Accepted: the preview, closed as a user would.
        printing.Answers = {true};
        QString previewed;
        QTimer::singleShot(0, this, [&previewed] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                previewed = dialog->windowTitle();
                dialog->close();
            }
        });
        Click(w->btnPrint);
        QCOMPARE(previewed, u"打印标签"_s);
        QCOMPARE(Infos().size(), 4);
    }

    // Without a printer the labels go to a PDF when the user agrees: 25
    // labels on 8 × 3 are two pages, the 25th alone on the second; codes of
    // the rows read back by zbar.
    void printingToPdfWithoutAPrinter()
    {
        TScriptedPrinting printing(false);
        auto w = Open();
        Choose(*w, u"A4 三列八行 65×33"_s);
        QString lines;
        for (int i = 1; i <= 25; ++i)
            lines += u"玻璃%1\t%2\t400\t1\tP-%1\r\n"_s.arg(i).arg(500 + i);
        m_box->Clipboard.Content = lines;
        w->sgD->setCurrentCell(0, 0);
        Click(w->Button1);
        QCOMPARE(w->gpData->title(), u"数据：[25]"_s);
        Click(w->btnQrCode);
        ClickAt(*w, QPoint(160, 4));
        Click(w->btnCode128);
        ClickAt(*w, QPoint(100, 84));
        ClickAt(*w, Inside(w->LabelObjects.back()));
        QVERIFY(w->cbCodeText->isVisible());
        w->cbCodeText->lineEdit()->selectAll();
        Type(w->cbCodeText->lineEdit(), u"字段5"_s);
        QCOMPARE(w->LabelObjects.back().Content, u"字段5"_s);
        Fill(w->txtR, u"130"_s);
        Fill(w->txtB, u"30"_s);

        Click(w->btnPrint); // declined
        QCOMPARE(m_box->Dialogs.Asks.size(), 1);
        QVERIFY(m_box->Dialogs.Asks.front().startsWith(u"未安装打印机或打印机未启动！"_s));
        QVERIFY(m_box->Dialogs.Suffixes.isEmpty());

        const QString pdf = Home(u"标签.pdf"_s);
        m_box->Dialogs.Answers = {true};
        m_box->Dialogs.Files = {pdf};
        Click(w->btnPrint);
        QCOMPARE(m_box->Dialogs.Suffixes, QStringList{u"pdf"_s});
        QCOMPARE(LabelTools::PdfPages(pdf), 2);
        const QString first = LabelTools::PdfText(pdf, 1);
        const QString second = LabelTools::PdfText(pdf, 2);
        QVERIFY2(first.count(u"名称："_s) == 24 && first.contains(u"玻璃24"_s) && !first.contains(u"玻璃25"_s),
                 qPrintable(first));
        QVERIFY2(second.contains(u"玻璃25"_s) && second.count(u"名称："_s) == 1, qPrintable(second));
        // Label by label, cut out of the printed page where its place puts it.
        const TLabelGeometry g = TLabelGeometry::ForDrawing(w->Layout());
        const double dotsPerMm = 300 / 25.4;
        for (int page = 1; page <= 2; ++page) {
            const QImage printed(LabelTools::PdfPicture(pdf, page, 300));
            QVERIFY(!printed.isNull());
            for (int i = (page - 1) * 24; i < std::min(25, page * 24); ++i) {
                const TLabelGeometry::TPlace place = g.Place(i);
                const QPoint origin = g.Origin(place.Row, place.Col);
                const QRect label(QPointF(origin * dotsPerMm).toPoint(),
                                  QSizeF(QSizeF(g.LabelWidth(), g.LabelHeight()) * dotsPerMm).toSize());
                QCOMPARE(LabelTools::Decoded(printed.copy(label), m_box->Home.Path()),
                         (QStringList{u"CODE-128:P-%1"_s.arg(i + 1), u"QR-Code:玻璃%1"_s.arg(i + 1)}));
            }
        }
        QCOMPARE(m_box->Dialogs.Errors, QStringList());
    }

    // The designer keeps up with the mouse: a move during a drag paints only
    // the focus rectangle; a whole redraw of a full label stays well under a
    // frame.
    void draggingIsQuick()
    {
        auto w = Open(true);
        Choose(*w, u"A4 三列八行 65×33"_s);
        Click(w->btnQrCode);
        ClickAt(*w, QPoint(160, 4));
        const TLabelObject first = w->LabelObjects.front();
        QElapsedTimer timer;
        timer.start();
        QTest::mousePress(w->imgLabel, Qt::LeftButton, {}, Inside(first));
        for (int i = 1; i <= 200; ++i) {
            QTest::mouseMove(w->imgLabel, Inside(first) + QPoint(i % 40, i % 30));
            QApplication::processEvents();
        }
        const qint64 moves = timer.restart();
        QTest::mouseRelease(w->imgLabel, Qt::LeftButton, {}, Inside(first) + QPoint(200 % 40, 200 % 30));
        for (int i = 0; i < 50; ++i)
            w->PSObject();
        const qint64 redraws = timer.elapsed();
        qInfo("200 drag moves: %lld ms; 50 redraws: %lld ms", static_cast<long long>(moves),
              static_cast<long long>(redraws));
        QVERIFY(moves < 2000);   // 10 ms a move
        QVERIFY(redraws < 1000); // 20 ms a redraw
        QCOMPARE(w->LabelObjects.front().Rect(), first.Rect().translated(200 % 40, 200 % 30));
    }

    // The whole window on a screen of 1366 × 768, nothing cut off.
    void theWindowFitsTheScreen()
    {
        auto w = Open(true);
        Choose(*w, u"A4 两列七行 99×38"_s);
        QVERIFY(w->width() <= 1366 && w->height() <= 700);
        QVERIFY(w->minimumSizeHint().width() <= w->width());
        QVERIFY(w->minimumSizeHint().height() <= w->height());
        for (const QWidget* b :
             std::initializer_list<const QWidget*>{w->btnPrint, w->Button1, w->btnSaveModal, w->txtB})
            QVERIFY2(w->rect().contains(QRect(b->mapTo(w.get(), QPoint(0, 0)), b->size())),
                     qPrintable(b->objectName()));
    }
};

QTEST_MAIN(LabelPrintTest)
#include "LabelPrintTest.moc"
