// The labels without a window: the arithmetic of the sheet, the rows of each
// source, hit testing, the templates in the database, the codes as a decoder
// reads them, and sheets printed to PDF as poppler reads them.

#include "common/QtPrinters.h"
#include "common/TestHome.h"
#include "labels/LabelTools.h"

#include "base/CellTable.h"
#include "data/UnitBLL.h"
#include "data/UnitData.h"
#include "labels/LabelCode.h"
#include "labels/LabelDocument.h"
#include "labels/LabelRows.h"
#include "labels/LabelTemplate.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using LabelTools::TWord;

namespace {

constexpr double PointsPerMm = 72 / 25.4;

TLabelLayout Layout(int paperW, int paperH, int rows, int cols, int marLeft, int marTop, int spCol, int spRow)
{
    return {
        QString::number(paperW), QString::number(paperH), rows, cols, QString::number(marLeft), QString::number(marTop),
        QString::number(spCol),  QString::number(spRow)};
}

QList<QStringList> Rows(const QStringList& names)
{
    QList<QStringList> rows;
    for (const QString& n : names) {
        QStringList row{n};
        row.resize(LabelRows::Fields);
        rows.append(row);
    }
    return rows;
}

QStringList Column(const QList<QStringList>& rows, int column)
{
    QStringList texts;
    for (const QStringList& r : rows)
        texts.append(r.value(column));
    return texts;
}

const TWord* Find(const QList<TWord>& words, const QString& text)
{
    for (const TWord& w : words)
        if (w.Text == text)
            return &w;
    return nullptr;
}

} // namespace

// The label size of the designer's caption and of printing.
TEST(LabelArithmetic, LabelSizeRoundsHalvesToEven)
{
    const struct {
        TLabelLayout Boxes;
        int Width, Height;
    } cases[] = {
        {TLabelLayout{}, 65, 33},                      // the layout a new template starts with
        {Layout(139, 297, 8, 2, 5, 5, 0, 3), 64, 33},  // 129 / 2 = 64.5
        {Layout(141, 100, 1, 2, 5, 0, 0, 0), 66, 100}, // 131 / 2 = 65.5
        {Layout(210, 297, 7, 2, 5, 15, 2, 0), 99, 38}, // 38.14
        {Layout(60, 40, 1, 1, 0, 0, 0, 0), 60, 40},    // a roll label
        {Layout(210, 297, 8, 3, 5, 5, 3, 3), 65, 33},
    };
    for (const auto& c : cases) {
        const TLabelGeometry g = TLabelGeometry::ForDrawing(c.Boxes);
        EXPECT_EQ(g.LabelWidth(), c.Width) << c.Boxes.PaperW.toStdString() << " x " << c.Boxes.PaperH.toStdString();
        EXPECT_EQ(g.LabelHeight(), c.Height) << c.Boxes.PaperW.toStdString() << " x " << c.Boxes.PaperH.toStdString();
        QString error;
        const auto printed = TLabelGeometry::ForPrinting(c.Boxes, &error);
        ASSERT_TRUE(printed) << error.toStdString();
        EXPECT_EQ(printed->LabelWidth(), c.Width);
        EXPECT_EQ(printed->LabelHeight(), c.Height);
    }
    // Empty boxes draw with their defaults: the paper A4, no margins.
    TLabelLayout empty{{}, {}, 1, 1, {}, {}, {}, {}};
    const TLabelGeometry g = TLabelGeometry::ForDrawing(empty);
    EXPECT_EQ(g.LabelWidth(), 210);
    EXPECT_EQ(g.LabelHeight(), 297);
}

// Printing takes whole millimetres only, and names the box that holds anything else.
TEST(LabelArithmetic, PrintingRefusesABoxThatIsNotAWholeNumber)
{
    const struct {
        QString TLabelLayout::*Box;
        QString Text;
        QString Named;
    } cases[] = {
        {&TLabelLayout::PaperW, u"210.5"_s, u"纸张宽度"_s}, {&TLabelLayout::PaperH, QString(), u"纸张高度"_s},
        {&TLabelLayout::MarLeft, u"5mm"_s, u"左边距"_s},    {&TLabelLayout::MarTop, u" "_s, u"上边距"_s},
        {&TLabelLayout::SpCol, u"3,5"_s, u"列间距"_s},      {&TLabelLayout::SpRow, u"-1"_s, u"行间距"_s},
        {&TLabelLayout::PaperW, u"0"_s, u"纸张宽度"_s},
    };
    for (const auto& c : cases) {
        TLabelLayout boxes;
        boxes.*c.Box = c.Text;
        QString error;
        EXPECT_FALSE(TLabelGeometry::ForPrinting(boxes, &error)) << c.Text.toStdString();
        EXPECT_TRUE(error.contains(u"“"_s + c.Named + u"”"_s)) << error.toStdString();
    }
    // Margins that leave no room for the labels.
    QString error;
    EXPECT_FALSE(TLabelGeometry::ForPrinting(Layout(210, 297, 8, 3, 105, 5, 3, 3), &error));
    EXPECT_FALSE(error.isEmpty());
}

// 25 labels on sheets of 8 rows and 3 columns: 24 on the first page, row by
// row, and one at the first place of the second.
TEST(LabelArithmetic, LabelsFillPagesRowByRow)
{
    const TLabelGeometry g = TLabelGeometry::ForDrawing(TLabelLayout{});
    const struct {
        int Index, Page, Row, Col;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {2, 0, 0, 2}, {3, 0, 1, 0}, {23, 0, 7, 2}, {24, 1, 0, 0}};
    for (const auto& c : cases) {
        const TLabelGeometry::TPlace p = g.Place(c.Index);
        EXPECT_EQ(p.Page, c.Page) << c.Index;
        EXPECT_EQ(p.Row, c.Row) << c.Index;
        EXPECT_EQ(p.Col, c.Col) << c.Index;
    }
    EXPECT_EQ(g.Origin(0, 0), QPoint(5, 5));
    EXPECT_EQ(g.Origin(1, 2), QPoint(5 + 2 * (65 + 3), 5 + 33 + 3));
}

// Objects land on the nearest dot, halves to the even one.
TEST(LabelArithmetic, ObjectsInPrinterDots)
{
    const TLabelObject o{LabelKind::Text, 2, 6, 10, 14, u"x"_s, 9};
    // At the designer's own resolution a millimetre origin of 127 mm is 480 dots.
    EXPECT_EQ(DotRect(o, DesignPpi, QPoint(0, 0)), o.Rect());
    EXPECT_EQ(DotRect(o, DesignPpi, QPoint(127, 254)), o.Rect().translated(480, 960));
    // At 600 dots per inch a designer pixel is 6.25 dots: 12.5 gives 12, 37.5 gives 38.
    const QRect dots = DotRect(o, 600, QPoint(0, 0));
    EXPECT_EQ(dots.left(), 12);
    EXPECT_EQ(dots.top(), 38);
    EXPECT_EQ(dots.left() + dots.width(), 62); // 62.5
    EXPECT_EQ(dots.top() + dots.height(), 88); // 87.5
}

// A click selects the first object in list order holding the point strictly inside.
TEST(LabelDesigner, HitTestingOnEdgesAndOverlaps)
{
    const QList<TLabelObject> objects = {{LabelKind::Text, 10, 10, 50, 30, u"a"_s, 9},
                                         {LabelKind::Picture, 40, 20, 90, 60, u"图片"_s, 9},
                                         {LabelKind::Date, 100, 100, 130, 112, u"[日期]"_s, 9}};
    const struct {
        QPoint At;
        int Hit;
    } cases[] = {
        {{11, 11}, 0}, {{10, 20}, -1}, {{50, 20}, -1}, {{30, 10}, -1}, {{30, 30}, -1}, // edges of the first
        {{45, 25}, 0},                                                                 // inside both
        {{60, 25}, 1}, {{89, 59}, 1},  {{90, 59}, -1}, {{5, 5}, -1},   {{115, 105}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitObject(objects, c.At), c.Hit) << c.At.x() << "," << c.At.y();
    EXPECT_EQ(HitObject({}, QPoint(1, 1)), -1);

    // A drag straight down moves the object straight down.
    TLabelObject moved = objects[1];
    moved.MoveBy(QPoint(0, 17));
    EXPECT_EQ(moved.Rect(), objects[1].Rect().translated(0, 17));
}

TEST(LabelDesigner, PlacedObjectsStartWithTheirKindsContentAndSize)
{
    const struct {
        int Kind;
        QString Content;
        QSize Size;
    } cases[] = {{LabelKind::Text, u"文字"_s, {30, 10}},      {LabelKind::Field, u"[字段]"_s, {30, 10}},
                 {LabelKind::Picture, u"图片"_s, {20, 20}},   {LabelKind::Date, u"[日期]"_s, {30, 10}},
                 {LabelKind::Code128, u"字段1"_s, {120, 40}}, {LabelKind::QrCode, u"字段1"_s, {60, 60}}};
    for (const auto& c : cases) {
        const TLabelObject o = TLabelObject::Placed(c.Kind, 7, 9);
        EXPECT_EQ(o.Kind, c.Kind);
        EXPECT_EQ(o.Content, c.Content);
        EXPECT_EQ(o.Rect(), QRect(QPoint(7, 9), c.Size));
        EXPECT_EQ(o.FontSize, 9);
    }
}

// The plan's order: each layout as often as sheets are cut with it, its
// parts in order, each as often as it is on the sheet.
TEST(LabelRowsTest, LayoutOrder)
{
    TD2RGene g;
    g.Name = "白玻";
    g.Length = 2440;
    g.Width = 1830;
    g.Count = 3;
    g.Eles = {
        {0, 1, "A", "", 0, 0, 612.5, 400}, {0, 2, "B", "", 700, 0, 300, 200}, {0, 1, "A", "", 0, 500, 612.5, 400}};
    TD2RGene second = g;
    second.Name = "茶玻";
    second.Count = 1;
    second.Eles = {{0, 2, "B", "", 0, 0, 300, 200}};
    const TD2RSchame plan = {g, second};
    const TD2Rslt summary = TD2Result::BuildRslt(plan, TD2RPrm{}, {});
    const QList<QStringList> rows = LabelRows::FromLayouts(plan, summary);
    EXPECT_EQ(Column(rows, 0),
              (QStringList{u"A"_s, u"A"_s, u"B"_s, u"A"_s, u"A"_s, u"B"_s, u"A"_s, u"A"_s, u"B"_s, u"B"_s}));
    EXPECT_EQ(rows.front(),
              (QStringList{u"A"_s, u"612.5"_s, u"400"_s, QString(), u"1"_s, u"白玻"_s, u"1"_s, QString()}));
    EXPECT_EQ(rows[2], (QStringList{u"B"_s, u"300"_s, u"200"_s, QString(), u"1"_s, u"白玻"_s, u"2"_s, QString()}));
    EXPECT_EQ(rows.back(), (QStringList{u"B"_s, u"300"_s, u"200"_s, QString(), u"2"_s, u"茶玻"_s, u"2"_s, QString()}));
    EXPECT_TRUE(LabelRows::FromLayouts({}, {}).isEmpty());
}

TEST(LabelRowsTest, PartListOrder)
{
    TPlainTable list(6, EleCol::Columns);
    list.SetRow(0, {u"A"_s, {}, u"800"_s, u"600"_s, u"2"_s});
    list.SetRow(1, {u"B"_s, u"左"_s, u"500"_s, u"400.5"_s, u"1"_s});
    list.SetRow(2, {u"C"_s, {}, u"300"_s, {}, u"0"_s}); // a width missing: still a row
    list.SetRow(3, {u"D"_s, {}, {}, {}, u"5"_s});       // length and width empty: the list ends here
    list.SetRow(4, {u"E"_s, {}, u"100"_s, u"100"_s, u"1"_s});
    const QList<QStringList> parts = LabelRows::PartRows(list);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[1], (QStringList{u"B"_s, u"500"_s, u"400.5"_s, u"1"_s}));

    QString error;
    const QList<QStringList> rows = LabelRows::FromParts(parts, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(rows, (QList<QStringList>{{u"A"_s, u"800"_s, u"600"_s, u"2"_s, {}, {}, {}, {}},
                                        {u"A"_s, u"800"_s, u"600"_s, u"2"_s, {}, {}, {}, {}},
                                        {u"B"_s, u"500"_s, u"400.5"_s, u"1"_s, {}, {}, {}, {}}}));

    // A quantity that is no whole number stops there; the rows before stay.
    const QList<QStringList> stopped = LabelRows::FromParts({{u"A"_s, u"1"_s, u"1"_s, u"-2"_s},
                                                             {u"B"_s, u"1"_s, u"1"_s, u"2"_s},
                                                             {u"C"_s, u"1"_s, u"1"_s, u"1.5"_s},
                                                             {u"D"_s, u"1"_s, u"1"_s, u"1"_s}},
                                                            &error);
    EXPECT_EQ(Column(stopped, 0), (QStringList{u"B"_s, u"B"_s}));
    EXPECT_TRUE(error.contains(u"1.5"_s)) << error.toStdString();
}

TEST(LabelRowsTest, RemnantsOnePerPieceWithTheirStockId)
{
    TD2Rslt summary;
    summary.Bins = {{"12", "白玻", 1200, 800.5, 2}, {"-1", "茶玻", 500, 300, 1}};
    EXPECT_EQ(LabelRows::FromRemnants(summary),
              (QList<QStringList>{{u"白玻"_s, u"1200"_s, u"800.5"_s, {}, u"12"_s, {}, {}, {}},
                                  {u"白玻"_s, u"1200"_s, u"800.5"_s, {}, u"12"_s, {}, {}, {}},
                                  {u"茶玻"_s, u"500"_s, u"300"_s, {}, {}, {}, {}, {}}}));
}

// The rows stop at the first whose first four cells are blank, whatever follows.
TEST(LabelRowsTest, SpreadsheetStopsAtTheFirstBlankRow)
{
    const QList<QStringList> sheet = {
        {u"名称"_s, u"长"_s, u"宽"_s, u"数量"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9th, dropped"_s},
        {u"门"_s, u"800"_s},
        {u" "_s, {}, u"\t"_s, {}, u"only the fifth"_s},
        {u"窗"_s, u"500"_s, u"400"_s, u"1"_s},
    };
    const QList<QStringList> rows = LabelRows::FromSheet(sheet);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{u"名称"_s, u"长"_s, u"宽"_s, u"数量"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s}));
    EXPECT_EQ(rows[1], (QStringList{u"门"_s, u"800"_s, {}, {}, {}, {}, {}, {}}));
}

TEST(LabelRowsTest, PastedLinesSplitAtTabsAndLineEnds)
{
    const struct {
        QString Text;
        QList<QStringList> Lines;
    } cases[] = {
        {u"A\t800\t600\r\nB\t\t400\r\n"_s, {{u"A"_s, u"800"_s, u"600"_s}, {u"B"_s, {}, u"400"_s}}},
        {u"A\t1\r\nB\t2"_s, {{u"A"_s, u"1"_s}, {u"B"_s, u"2"_s}}}, // the last line without an end
        {u"A\nB\n"_s, {{u"A"_s}, {u"B"_s}}},                       // line feeds alone, as Linux programs copy
        {u"A\rB\r"_s, {{u"A"_s}, {u"B"_s}}},
        {u"A\r\n\r\nB"_s, {{u"A"_s}, {QString()}, {u"B"_s}}}, // an empty line is a row
        {u"a b\t c \r\n"_s, {{u"a b"_s, u" c "_s}}},          // blanks belong to the cells
        {QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelRows::PasteLines(c.Text), c.Lines) << c.Text.toStdString();
}

TEST(LabelRowsTest, FieldsNameTheirColumns)
{
    const QStringList row = {u" 门 "_s, u"800"_s, {}, {}, {}, {}, {}, u"末"_s};
    const struct {
        QString Content;
        int Column;
        QString Value;
    } cases[] = {{u"字段1"_s, 0, u"门"_s}, {u"字段2"_s, 1, u"800"_s}, {u"字段3"_s, 2, {}},  {u"字段8"_s, 7, u"末"_s},
                 {u"字段9"_s, -1, {}},     {u"[字段]"_s, -1, {}},     {u"字段1 "_s, -1, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(LabelRows::FieldColumn(c.Content), c.Column) << c.Content.toStdString();
        EXPECT_EQ(LabelRows::FieldValue(c.Content, row), c.Value) << c.Content.toStdString();
    }
    // A field shows its own name where its cell is empty; a code then has nothing to carry.
    TLabelPainter painter(QString(), QDate(2024, 3, 5));
    EXPECT_EQ(painter.ShownText({LabelKind::Field, 0, 0, 0, 0, u"字段4"_s, 9}, row), u"字段4"_s);
    EXPECT_EQ(painter.ShownText({LabelKind::Field, 0, 0, 0, 0, u"字段1"_s, 9}, row), u"门"_s);
    EXPECT_EQ(TLabelPainter::CodeText({LabelKind::QrCode, 0, 0, 0, 0, u"字段4"_s, 9}, row), QString());
    EXPECT_EQ(TLabelPainter::CodeText({LabelKind::QrCode, 0, 0, 0, 0, u"KV-1"_s, 9}, row), u"KV-1"_s);
}

class LabelTemplatesTest : public ::testing::Test {
protected:
    TTestHome m_home;
    TsysData m_data;
};

TEST_F(LabelTemplatesTest, StoredObjectsComeBackAsSaved)
{
    const QList<TLabelTemplates::TEntry> list = TLabelTemplates::List();
    ASSERT_GE(list.size(), 4);
    const auto first = TLabelTemplates::Load(list.front().Id);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name, list.front().Name);
    EXPECT_EQ(first->Layout, TLabelLayout{}); // 210 x 297, 8 x 3, margins 5, gaps 3
    ASSERT_FALSE(first->Objects.isEmpty());
    EXPECT_EQ(first->Objects.front(), (TLabelObject{LabelKind::Text, 6, 6, 46, 24, u"名称："_s, 9}));
    EXPECT_FALSE(TLabelTemplates::Load(u"999"_s));

    const QString id = list.back().Id;
    const TLabelLayout layout = Layout(100, 150, 4, 2, 3, 4, 2, 1);
    const QList<TLabelObject> objects = {{LabelKind::Text, 1, 2, 30, 14, u"名'称"_s, 12},
                                         {LabelKind::Field, 5, 20, 40, 32, u"字段2"_s, 9},
                                         {LabelKind::Picture, 50, 2, 90, 42, u"240305143009.jpg"_s, 9},
                                         {LabelKind::Date, 5, 40, 40, 52, u"[日期]"_s, 9},
                                         {LabelKind::Code128, 5, 60, 125, 100, u"字段5"_s, 9},
                                         {LabelKind::QrCode, 130, 2, 190, 62, u"玻璃 A-1"_s, 9}};
    TLabelTemplates::Save(id, layout, objects);
    const auto saved = TLabelTemplates::Load(id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Layout, layout);
    EXPECT_EQ(saved->Objects, objects);
    // The other templates keep theirs.
    EXPECT_EQ(TLabelTemplates::Load(list.front().Id)->Objects, first->Objects);

    // With no objects the template keeps no rows.
    TLabelTemplates::Save(id, layout, {});
    QSqlQuery count(TsysData::Current().Connection());
    ASSERT_TRUE(count.exec(u"SELECT COUNT(*) FROM lblmx WHERE mdID="_s + id) && count.next());
    EXPECT_EQ(count.value(0).toInt(), 0);
}

// A value the database refuses leaves the template as it was.
TEST_F(LabelTemplatesTest, ASaveTheDatabaseRefusesChangesNothing)
{
    const QString id = TLabelTemplates::List().front().Id;
    const auto before = TLabelTemplates::Load(id);
    TLabelLayout layout = before->Layout;
    layout.SpRow = u"3mm"_s;
    EXPECT_THROW(TLabelTemplates::Save(id, layout, {}), TDbError);
    const auto after = TLabelTemplates::Load(id);
    EXPECT_EQ(after->Layout, before->Layout);
    EXPECT_EQ(after->Objects, before->Objects);
}

// Codes drawn into a picture as a label would carry them, read back by zbar.
TEST(LabelCodes, ADecoderReadsWhatWasEncoded)
{
    QTemporaryDir dir;
    const struct {
        int Kind;
        QString Text;
        QString Read;
    } cases[] = {
        {LabelKind::Code128, u"KV-2024-0001"_s, u"CODE-128:KV-2024-0001"_s},
        {LabelKind::Code128, u"612.5x400"_s, u"CODE-128:612.5x400"_s},
        {LabelKind::QrCode, u"ABC123"_s, u"QR-Code:ABC123"_s},
        {LabelKind::QrCode, u"白玻 612.5×400 图[2]"_s, u"QR-Code:白玻 612.5×400 图[2]"_s},
        {LabelKind::QrCode, u"钢化玻璃/夹胶 — 6+6"_s, u"QR-Code:钢化玻璃/夹胶 — 6+6"_s},
    };
    for (const auto& c : cases) {
        const TLabelCode code = TLabelCode::Make(c.Kind, c.Text);
        ASSERT_TRUE(code.IsValid()) << code.Error().toStdString();
        QImage image(600, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            // Drawn edge to edge: the quiet zones are the code's own.
            code.Paint(p, QRectF(0, 0, image.width(), c.Kind == LabelKind::QrCode ? image.height() : 120));
        }
        EXPECT_EQ(LabelTools::Decoded(image, dir.path()), QStringList{c.Read}) << c.Text.toStdString();
    }
}

TEST(LabelCodes, Code128RefusesTextItCannotCarry)
{
    for (const QString& text : {u"白玻"_s, u"A\tB"_s, u"é"_s, QString()}) {
        const TLabelCode code = TLabelCode::Make(LabelKind::Code128, text);
        EXPECT_FALSE(code.IsValid()) << text.toStdString();
        EXPECT_FALSE(code.Error().isEmpty());
    }
    EXPECT_TRUE(TLabelCode::Make(LabelKind::QrCode, u"白玻"_s).IsValid());

    // Printing names the first label whose code would not print.
    TLabelPainter painter(QString(), QDate(2024, 3, 5));
    const QList<TLabelObject> objects = {{LabelKind::Code128, 0, 0, 120, 40, u"字段1"_s, 9}};
    EXPECT_EQ(painter.CodeRefusal(objects, Rows({u"A1"_s, {}, u"A3"_s})), QString());
    const QString refusal = painter.CodeRefusal(objects, Rows({u"A1"_s, u"门"_s}));
    EXPECT_TRUE(refusal.startsWith(u"第 2 个标签"_s) && refusal.contains(u"门"_s)) << refusal.toStdString();
}

class LabelSheets : public ::testing::Test {
protected:
    QString Print(const TLabelGeometry& g, const QList<TLabelObject>& objects, const QList<QStringList>& rows,
                  TLabelPainter& painter, const QString& name = u"labels.pdf"_s)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(LabelTools::Write(path, TLabelDocument::Pdf(g, objects, rows, painter)));
        return path;
    }
    QTemporaryDir m_dir;
};

// 25 labels on 8 x 3: two pages, the 25th alone at the top left of the
// second, each label's texts where its place puts them.
TEST_F(LabelSheets, PagesAndPlacesAsPopplerReadsThem)
{
    const TLabelGeometry g = TLabelGeometry::ForDrawing(TLabelLayout{});
    const QList<TLabelObject> objects = {{LabelKind::Text, 6, 6, 46, 24, u"名称："_s, 9},
                                         {LabelKind::Field, 52, 6, 92, 24, u"字段1"_s, 9},
                                         {LabelKind::Field, 52, 28, 92, 46, u"字段4"_s, 9}};
    QStringList names;
    for (int i = 1; i <= 25; ++i)
        names.append(u"件%1"_s.arg(i));
    QList<QStringList> rows = Rows(names);
    rows[0][3] = u"两块"_s;
    TLabelPainter painter(QString(), QDate(2024, 3, 5));
    int asked = 0;
    const QString pdf = m_dir.filePath(u"sheet.pdf"_s);
    ASSERT_TRUE(LabelTools::Write(pdf, TLabelDocument::Pdf(g, objects, rows, painter, [&](int done, int total) {
                                      EXPECT_EQ(total, 2);
                                      EXPECT_EQ(done, std::min(asked++, 2));
                                      return true;
                                  })));
    EXPECT_EQ(LabelTools::PdfPages(pdf), 2);
    const QSizeF paper = LabelTools::PdfPageMm(pdf);
    EXPECT_NEAR(paper.width(), 210, 0.5);
    EXPECT_NEAR(paper.height(), 297, 0.5);

    const QList<TWord> first = LabelTools::PdfWords(pdf, 1);
    const QList<TWord> second = LabelTools::PdfWords(pdf, 2);
    for (int i = 1; i <= 24; ++i)
        EXPECT_TRUE(Find(first, u"件%1"_s.arg(i))) << i;
    EXPECT_FALSE(Find(first, u"件25"_s));
    ASSERT_TRUE(Find(second, u"件25"_s));
    EXPECT_EQ(second.size(), 3); // 名称： 件25 字段4
    // Field 4 shows its cell, or its own name where the cell is empty.
    EXPECT_TRUE(Find(first, u"两块"_s));
    EXPECT_TRUE(Find(second, u"字段4"_s));

    // Places: the text of label 1 sits at its object's place, label 2 one
    // label and gap to the right, label 4 one label and gap down; the 25th
    // where the first was.
    const TWord* one = Find(first, u"件1"_s);
    const TWord* two = Find(first, u"件2"_s);
    const TWord* four = Find(first, u"件4"_s);
    const TWord* last = Find(second, u"件25"_s);
    ASSERT_TRUE(one && two && four);
    EXPECT_NEAR(one->X, 5 * PointsPerMm + 52 * 0.75, 0.5);
    EXPECT_NEAR(two->X - one->X, (65 + 3) * PointsPerMm, 0.2);
    EXPECT_NEAR(two->Y, one->Y, 0.1);
    EXPECT_NEAR(four->Y - one->Y, (33 + 3) * PointsPerMm, 0.2);
    EXPECT_NEAR(four->X, one->X, 0.1);
    EXPECT_NEAR(last->X, one->X, 0.1);
    EXPECT_NEAR(last->Y, one->Y, 0.1);
}

// The paper of the template, not a standard size near it.
TEST_F(LabelSheets, ARollLabelKeepsItsPaper)
{
    QString error;
    const auto g = TLabelGeometry::ForPrinting(Layout(60, 40, 1, 1, 0, 0, 0, 0), &error);
    ASSERT_TRUE(g);
    TLabelPainter painter(QString(), QDate(2024, 3, 5));
    const QString pdf =
        Print(*g, {{LabelKind::Field, 10, 10, 50, 22, u"字段1"_s, 10}}, Rows({u"门"_s, u"窗"_s}), painter);
    EXPECT_EQ(LabelTools::PdfPages(pdf), 2);
    const QSizeF paper = LabelTools::PdfPageMm(pdf);
    EXPECT_NEAR(paper.width(), 60, 0.5);
    EXPECT_NEAR(paper.height(), 40, 0.5);
}

// A missing picture is noted once; the objects after it still print.
TEST_F(LabelSheets, AMissingPictureIsNotedOnceAndTheRestPrints)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(m_dir.filePath(u"logo.png"_s)));
    const QList<TLabelObject> objects = {{LabelKind::Picture, 2, 2, 42, 22, u"gone.jpg"_s, 9},
                                         {LabelKind::Picture, 2, 30, 42, 50, u"logo.png"_s, 9},
                                         {LabelKind::Field, 50, 2, 90, 14, u"字段1"_s, 9},
                                         {LabelKind::Date, 50, 30, 90, 42, u"[日期]"_s, 9}};
    TLabelPainter painter(m_dir.path(), QDate(2024, 3, 5));
    const QString pdf = Print(TLabelGeometry::ForDrawing(TLabelLayout{}), objects, Rows({u"门"_s, u"窗"_s}), painter);
    EXPECT_EQ(painter.TakeMissing(), QStringList{u"gone.jpg"_s});
    EXPECT_EQ(painter.TakeMissing(), QStringList());
    Print(TLabelGeometry::ForDrawing(TLabelLayout{}), objects, Rows({u"门"_s}), painter, u"again.pdf"_s);
    EXPECT_EQ(painter.TakeMissing(), QStringList()); // once in the painter's life
    const QString text = LabelTools::PdfText(pdf, 1);
    EXPECT_TRUE(text.contains(u"门"_s) && text.contains(u"窗"_s)) << text.toStdString();
    EXPECT_EQ(text.count(painter.DateText()), 2) << text.toStdString();
    // The picture that is there is on paper: the page shows its blue.
    const QImage page(LabelTools::PdfPicture(pdf, 1, 96));
    ASSERT_FALSE(page.isNull());
    const QPoint inPicture = QPoint(int(5 / 25.4 * 96) + 20, int(5 / 25.4 * 96) + 40);
    const QColor shown = page.pixelColor(inPicture);
    EXPECT_TRUE(shown.blue() > 100 && shown.red() < 40 && shown.green() < 40) << shown.name().toStdString();
}

// Codes on paper, read by zbar from the printed page.
TEST_F(LabelSheets, CodesOnPaperDecode)
{
    const QList<TLabelObject> objects = {{LabelKind::Code128, 4, 4, 150, 44, u"字段5"_s, 9},
                                         {LabelKind::QrCode, 160, 4, 230, 74, u"字段1"_s, 9},
                                         {LabelKind::Field, 4, 60, 100, 72, u"字段1"_s, 9}};
    QList<QStringList> rows = Rows({u"白玻 612.5×400"_s, u"茶玻"_s});
    rows[0][4] = u"L1-P7"_s;
    rows[1][4] = u"L2-P1"_s;
    TLabelPainter painter(QString(), QDate(2024, 3, 5));
    ASSERT_EQ(painter.CodeRefusal(objects, rows), QString());
    const QString pdf = Print(TLabelGeometry::ForDrawing(TLabelLayout{}), objects, rows, painter);
    EXPECT_EQ(LabelTools::Decoded(LabelTools::PdfPicture(pdf, 1, 300)),
              (QStringList{u"CODE-128:L1-P7"_s, u"CODE-128:L2-P1"_s, u"QR-Code:白玻 612.5×400"_s, u"QR-Code:茶玻"_s}));
    // The codes are shapes, not pictures: the page holds no image.
    EXPECT_FALSE(LabelTools::Run(u"pdfimages"_s, {u"-list"_s, pdf}).contains(u"image "_s));
}

// A thousand labels of the first stored template with a QR code each.
TEST_F(LabelSheets, AThousandLabelsPrintQuickly)
{
    TTestHome home;
    TsysData data;
    auto t = TLabelTemplates::Load(TLabelTemplates::List().front().Id);
    ASSERT_TRUE(t);
    t->Objects.append({LabelKind::QrCode, 150, 6, 230, 86, u"字段1"_s, 9});
    QList<QStringList> rows;
    for (int i = 0; i < 1000; ++i)
        rows.append({u"白玻门%1"_s.arg(i), u"612.5"_s, u"400"_s, u"1"_s, {}, {}, {}, {}});
    TLabelPainter painter(QString(), QDate(2024, 3, 5));
    QElapsedTimer timer;
    timer.start();
    const QByteArray pdf = TLabelDocument::Pdf(TLabelGeometry::ForDrawing(t->Layout), t->Objects, rows, painter);
    const qint64 ms = timer.elapsed();
    RecordProperty("milliseconds", int(ms));
    std::printf("1000 labels: %lld ms, %lld bytes\n", static_cast<long long>(ms), static_cast<long long>(pdf.size()));
    EXPECT_LT(ms, 5000);
    const QString path = m_dir.filePath(u"thousand.pdf"_s);
    ASSERT_TRUE(LabelTools::Write(path, pdf));
    EXPECT_EQ(LabelTools::PdfPages(path), 42); // 1000 / 24, rounded up
}
