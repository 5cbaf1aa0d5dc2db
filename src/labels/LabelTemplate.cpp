/*
 * Holds where label objects and labels sit, and moves templates to and from the database. Object
 * rectangles are kept in designer pixels. TLabelGeometry turns the typed layout boxes into whole
 * millimetres, and DotRect combines the two to reach device dots. ForDrawing always returns a
 * geometry and puts defaults in place of unreadable boxes, while ForPrinting refuses any box that
 * is not a whole number in range. Load reads a layout row and then its object rows; Save rewrites
 * the layout and replaces every object row inside one transaction.
 */
#include "labels/LabelTemplate.h"

#include "data/DbStatements.h"
#include "data/UnitData.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

void TLabelObject::MoveBy(QPoint offset)
{
    // All four edges move together, so the width and height stay the same.
    Left += offset.x();
    Right += offset.x();
    Top += offset.y();
    Bottom += offset.y();
}

TLabelObject TLabelObject::Placed(int kind, int x, int y)
{
    struct TStart {
        QString Content;
        int Width;
        int Height;
    };
    // Sizes are in designer pixels. Codes start out naming 字段1, so they encode the first column
    // until they are changed.
    const auto start = [kind]() -> TStart {
        switch (kind) {
        case LabelKind::Field:
            return {u"[字段]"_s, 30, 10};
        case LabelKind::Picture:
            return {u"图片"_s, 20, 20};
        case LabelKind::Date:
            return {u"[日期]"_s, 30, 10};
        case LabelKind::Code128:
            return {u"字段1"_s, 120, 40};
        case LabelKind::QrCode:
            return {u"字段1"_s, 60, 60};
        default:
            return {u"文字"_s, 30, 10};
        }
    }();
    // Every kind starts at 9 points. Example: a Code128 placed at (10, 20) spans to (130, 60).
    return {kind, x, y, x + start.Width, y + start.Height, start.Content, 9};
}

int HitObject(const QList<TLabelObject>& objects, QPoint p)
{
    // The first match in list order wins, so of two overlapping objects the earlier one is picked.
    for (qsizetype i = 0; i < objects.size(); ++i)
        if (objects[i].Contains(p))
            return int(i);
    return -1;
}

int RoundHalfEven(double value)
{
    // The default rounding mode of the floating-point unit is to nearest, ties to even.
    return int(std::nearbyint(value));
}

namespace {

int BoxOr(const QString& text, int fallback)
{
    bool ok = false;
    // The text is trimmed; an empty box or one like "5mm" takes the fallback, and a negative
    // number passes.
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

TLabelGeometry TLabelGeometry::ForDrawing(const TLabelLayout& l)
{
    TLabelGeometry g;
    // Rows and columns below 1 become 1, so LabelWidth, LabelHeight and Place never divide by
    // zero.
    g.Rows = std::max(1, l.Rows);
    g.Cols = std::max(1, l.Cols);
    g.PaperW = BoxOr(l.PaperW, 210);
    g.PaperH = BoxOr(l.PaperH, 297);
    g.MarLeft = BoxOr(l.MarLeft, 0);
    g.MarTop = BoxOr(l.MarTop, 0);
    g.SpCol = BoxOr(l.SpCol, 0);
    g.SpRow = BoxOr(l.SpRow, 0);
    return g;
}

std::optional<TLabelGeometry> TLabelGeometry::ForPrinting(const TLabelLayout& l, QString* error)
{
    struct TBox {
        // Text refers into l, which outlives the loop; Value points into g, so the loop fills g
        // directly.
        const QString& Text;
        QString Caption;
        int* Value;
        int Least;
    };
    TLabelGeometry g;
    g.Rows = l.Rows;
    g.Cols = l.Cols;
    const TBox boxes[] = {{l.PaperW, u"纸张宽度"_s, &g.PaperW, 1}, {l.PaperH, u"纸张高度"_s, &g.PaperH, 1},
                          {l.MarLeft, u"左边距"_s, &g.MarLeft, 0}, {l.MarTop, u"上边距"_s, &g.MarTop, 0},
                          {l.SpCol, u"列间距"_s, &g.SpCol, 0},     {l.SpRow, u"行间距"_s, &g.SpRow, 0}};
    // Boxes are checked in the listed order, so the first bad box is the one named in error.
    for (const TBox& b : boxes) {
        bool ok = false;
        *b.Value = b.Text.trimmed().toInt(&ok);
        if (!ok) {
            *error = u"“%1”必须是整毫米数，现为“%2”！"_s.arg(b.Caption, b.Text);
            return std::nullopt;
        }
        // A sheet of paper bigger than any printer takes is a typing error.
        if (*b.Value < b.Least || *b.Value > 10000) {
            *error = u"“%1”的值 %2 不合理！"_s.arg(b.Caption, b.Text.trimmed());
            return std::nullopt;
        }
    }
    // Rows and columns are plain numbers, not typed text, so they are checked only against the
    // range.
    if (g.Rows < 1 || g.Cols < 1 || g.Rows > 20 || g.Cols > 20) {
        *error = u"行列数必须在 1 到 20 之间！"_s;
        return std::nullopt;
    }
    // Example: paper 210 wide, margins 5, 3 columns and gaps of 3 give (210 - 10 - 6) / 3 = 64.67,
    // rounded to 65 mm.
    if (g.LabelWidth() <= 0 || g.LabelHeight() <= 0) {
        *error = u"纸张上放不下 %1 行 %2 列标签，请检查纸张大小、边距和间距！"_s.arg(g.Rows).arg(g.Cols);
        return std::nullopt;
    }
    return g;
}

int TLabelGeometry::LabelWidth() const
{
    // The left margin is taken on both sides. Because each label's size is rounded, the labels and
    // gaps can end a fraction of a millimetre per column away from the paper's right margin.
    return RoundHalfEven(double(PaperW - 2 * MarLeft - (Cols - 1) * SpCol) / Cols);
}

int TLabelGeometry::LabelHeight() const
{
    return RoundHalfEven(double(PaperH - 2 * MarTop - (Rows - 1) * SpRow) / Rows);
}

QPoint TLabelGeometry::Origin(int r, int c) const
{
    // Origins step by the rounded label size plus the gap; with the numbers above, column 2 starts
    // at 5 + 2 × (65 + 3) = 141 mm.
    return {MarLeft + c * (LabelWidth() + SpCol), MarTop + r * (LabelHeight() + SpRow)};
}

TLabelGeometry::TPlace TLabelGeometry::Place(int i) const
{
    // Needs Rows and Cols of at least 1, as both factory functions give. Example: with 8 × 3
    // labels, i = 25 is on page 1 at onPage 1, which is row 0, column 1.
    const int onPage = i % PerPage();
    return {i / PerPage(), onPage / Cols, onPage % Cols};
}

QRect DotRect(const TLabelObject& o, double dpi, QPoint originMm)
{
    // Example at 600 dpi: Left 96 pixels is 600 dots, and an origin of 5 mm is 118.11 dots, so
    // left is 718.
    const double m = dpi / MmPerInch; // dots per millimetre
    const double k = dpi / DesignPpi; // dots per designer pixel
    // Each edge is rounded on its own and the size is the difference, so two objects sharing an
    // edge meet in the same dot.
    const int left = RoundHalfEven(o.Left * k + originMm.x() * m);
    const int top = RoundHalfEven(o.Top * k + originMm.y() * m);
    const int right = RoundHalfEven(o.Right * k + originMm.x() * m);
    const int bottom = RoundHalfEven(o.Bottom * k + originMm.y() * m);
    return QRect(left, top, right - left, bottom - top);
}

QList<TLabelTemplates::TEntry> TLabelTemplates::List()
{
    QList<TEntry> entries;
    const auto q = OpenQuery(DbStatements::LabelModelSelect);
    // A query that did not run leaves isActive false, and the list is empty.
    while (q->isActive() && q->next())
        entries.append({FieldText(*q, "mdID"), FieldText(*q, "mdName")});
    return entries;
}

namespace {

// Stored as REAL; a hand-edited 6.5 lands on the nearest pixel.
int Pixels(const QSqlQuery& q, const char* column)
{
    // A value that is not a number reads as 0.
    return RoundHalfEven(FieldText(q, column).toDouble());
}

} // namespace

std::optional<TLabelTemplates::TTemplate> TLabelTemplates::Load(const QString& id)
{
    const QMap<QString, QString> key{{u"mdID"_s, id}};
    const auto q = OpenQuery(DbStatements::LabelModelLoad, key);
    // No row for the id, or a query that did not run, reads as no template.
    if (!q->isActive() || !q->next())
        return std::nullopt;
    TTemplate t;
    t.Id = id;
    t.Name = FieldText(*q, "mdName");
    t.Layout.PaperW = FieldText(*q, "paperW");
    t.Layout.PaperH = FieldText(*q, "paperH");
    // Text that is not a number becomes 0; ForDrawing and the dialog's spin boxes raise that to 1.
    t.Layout.Rows = FieldText(*q, "lbRow").toInt();
    t.Layout.Cols = FieldText(*q, "lbCol").toInt();
    t.Layout.MarLeft = FieldText(*q, "marLeft");
    t.Layout.MarTop = FieldText(*q, "marTop");
    t.Layout.SpCol = FieldText(*q, "spCol");
    t.Layout.SpRow = FieldText(*q, "spRow");
    // The object rows are read with the same key as the layout.
    const auto objects = OpenQuery(DbStatements::LabelObjectsLoad, key);
    while (objects->isActive() && objects->next()) {
        TLabelObject& o = t.Objects.emplace_back();
        o.Kind = FieldText(*objects, "lbType").toInt();
        o.Left = Pixels(*objects, "px1");
        o.Top = Pixels(*objects, "py1");
        o.Right = Pixels(*objects, "px2");
        o.Bottom = Pixels(*objects, "py2");
        o.Content = FieldText(*objects, "content");
        o.FontSize = Pixels(*objects, "fsize");
    }
    return t;
}

void TLabelTemplates::Save(const QString& id, const TLabelLayout& l, const QList<TLabelObject>& objects)
{
    // Everything up to Commit belongs to one transaction; if ExecStatement throws, Commit is never
    // reached.
    TDbTransaction transaction;
    ExecStatement(DbStatements::LabelModelUpdate, {{u"paperW"_s, l.PaperW},
                                                   {u"paperH"_s, l.PaperH},
                                                   {u"lbRow"_s, QString::number(l.Rows)},
                                                   {u"lbCol"_s, QString::number(l.Cols)},
                                                   {u"marLeft"_s, l.MarLeft},
                                                   {u"marTop"_s, l.MarTop},
                                                   {u"spCol"_s, l.SpCol},
                                                   {u"spRow"_s, l.SpRow},
                                                   {u"mdID"_s, id}});
    // All old object rows go first, and the list is then inserted in order, which is the stored
    // order Load reads back.
    ExecStatement(DbStatements::LabelObjectsDelete, {{u"mdID"_s, id}});
    for (const TLabelObject& o : objects)
        ExecStatement(DbStatements::LabelObjectInsert, {{u"mdID"_s, id},
                                                        {u"lbType"_s, QString::number(o.Kind)},
                                                        {u"px1"_s, QString::number(o.Left)},
                                                        {u"py1"_s, QString::number(o.Top)},
                                                        {u"px2"_s, QString::number(o.Right)},
                                                        {u"py2"_s, QString::number(o.Bottom)},
                                                        {u"content"_s, o.Content},
                                                        {u"fsize"_s, QString::number(o.FontSize)}});
    transaction.Commit();
}
