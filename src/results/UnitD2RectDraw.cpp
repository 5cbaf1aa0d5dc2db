// The layout drawing: the large picture, the thumbnails, and the same picture
// for reports and printing. Qt Gui only, so that it can be drawn without
// windows.

#include "base/D2Config.h"
#include "optimizer/CutSequence.h"
#include "optimizer/NumText.h"
#include "results/QtTexts.h"
#include "results/UnitD2RectDisp.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Cut towards zero to a whole pixel. Far beyond any picture the value is held
// at a bound that every later sum still fits an int.
int Trunc(double v)
{
    constexpr double Bound = 1 << 28;
    return int(std::trunc(std::clamp(v, -Bound, Bound)));
}

QFont DefaultFont(double points)
{
    QFont f = QGuiApplication::font();
    f.setPointSizeF(points);
    return f;
}

// Texts in the sheet grow with the drawing: `points` is their size on a
// picture 500 pixels wide. Below 7 pixels a text that the rectangle could
// hold at 7 pixels is written at 7, so that a part large enough never carries
// an unreadable label.
constexpr double LeastPixels = 7;

// The fonts of one drawing, made once: a layout may hold a hundred thousand
// placements, and a font or its metrics made for each took seconds.
class SheetFonts {
public:
    SheetFonts(QPainter& p, double zoom)
        : m_painter(p), m_zoom(zoom), m_dpi(p.device() ? p.device()->logicalDpiY() : 96),
          m_least(QGuiApplication::font()), m_sizes(DefaultFont(std::max(0.5, 3 * zoom))),
          m_labels(DefaultFont(std::max(0.5, 8 * zoom)))
    {
        m_least.setPixelSize(int(LeastPixels));
        m_leastMetrics.emplace(m_least, p.device());
    }
    // Sets the font for a text of `points` (its size on the starting
    // picture, 3 or 8) in the rectangle r.
    void Use(double points, const QString& text, const QRect& r)
    {
        const QFont* font = points < 5 ? &m_sizes : &m_labels;
        if (points * m_zoom * m_dpi / 72 < LeastPixels && m_leastMetrics->horizontalAdvance(text) <= r.width() &&
            m_leastMetrics->height() <= r.height())
            font = &m_least;
        if (font != m_set) {
            m_painter.setFont(*font);
            m_set = font;
        }
    }

private:
    QPainter& m_painter;
    double m_zoom;
    int m_dpi;
    QFont m_least;
    QFont m_sizes;
    QFont m_labels;
    std::optional<QFontMetrics> m_leastMetrics;
    const QFont* m_set = nullptr;
};

// The device in the painter's units: a picture of device pixel ratio 2 has
// half as many of them as pixels.
QSize PaintedSize(const QPaintDevice& d)
{
    const double ratio = std::max(1.0, d.devicePixelRatioF());
    return {int(d.width() / ratio), int(d.height() / ratio)};
}

// The part of a rectangle that can show on the picture, with a margin so
// that edges cut off here stay outside it: a hostile plan may hold
// rectangles of billions of pixels.
QRect Visible(const QPainter& p, QRect r)
{
    // A part narrower than a pixel is still drawn, as a line.
    r.setWidth(std::max(1, r.width()));
    r.setHeight(std::max(1, r.height()));
    const QRect area = p.device() ? QRect(QPoint(0, 0), PaintedSize(*p.device())) : r;
    return r.intersected(area.adjusted(-4, -4, 4, 4));
}

// Hatch lines a fixed number of millimetres apart, drawn as lines rather than
// a brush pattern: a pattern is in device pixels and all but vanishes on a
// printer or a high-resolution export.
void Hatch(QPainter& p, const QRect& r, int pixelsPerMm)
{
    const int step = std::max(4, pixelsPerMm * 8 / 3);
    if (r.isEmpty())
        return;
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(QPen(QColor(0, 128, 0), std::max(1, pixelsPerMm / 3)));
    // Forward diagonals as the desktop's hatch has them: down from left to right.
    for (int d = -r.height(); d < r.width() + r.height(); d += step)
        p.drawLine(r.left() + d, r.top(), r.left() + d + r.height() + 1, r.bottom() + 1);
    p.restore();
}

// The right and bottom of a rectangle as the drawing rules count them: the
// first pixel beyond it.
int Right(const QRect& r)
{
    return r.x() + r.width();
}

int Bottom(const QRect& r)
{
    return r.y() + r.height();
}

void SizesAlongEdges(QPainter& p, SheetFonts& fonts, const QRect& r, double length, double width)
{
    const QString l = NumberText(length);
    const QString w = NumberText(width);
    fonts.Use(3, l.size() > w.size() ? l : w, r);
    const QFontMetrics fm = p.fontMetrics();
    p.drawText(Trunc((r.x() + Right(r) - fm.horizontalAdvance(l)) / 2.0), r.y() + 1 + fm.ascent(), l);
    p.drawText(r.x() + 1, Trunc((r.y() + Bottom(r) - fm.height()) / 2.0) + fm.ascent(), w);
}

QRect PixelRect(int x0, int y0, double x, double y, double length, double width, double scale)
{
    const int left = x0 + Trunc(x / scale);
    const int top = y0 + Trunc(y / scale);
    const int right = x0 + Trunc((x + length) / scale);
    const int bottom = y0 + Trunc((y + width) / scale);
    return QRect(left, top, right - left, bottom - top);
}

// The outline of a rectangle from (left, top) up to, not including, (right,
// bottom): an aliased Qt outline covers one pixel more than its size.
void DrawBox(QPainter& p, const QRect& r)
{
    p.drawRect(r.x(), r.y(), std::max(0, r.width() - 1), std::max(0, r.height() - 1));
}

// The cuts as dashed lines through their kerf, each numbered near the end it
// starts from: labels sit in the middle of a part and sizes in the middle of
// its edges, so the end of a line is where a number covers them least. The
// trims run through the margin and are numbered in their middle.
void DrawCuts(QPainter& p, const TD2CutSequence& seq, QPoint topLeft, double scale, double textZoom, int pixelsPerMm)
{
    if (!seq.Derived || seq.Cuts.empty())
        return;
    p.save();
    const QColor ink(200, 0, 0);
    QFont font = DefaultFont(std::max(0.5, 5 * textZoom));
    font.setBold(true);
    p.setFont(font);
    if (p.fontMetrics().height() < LeastPixels + 2) {
        font.setPixelSize(int(LeastPixels) + 2);
        p.setFont(font);
    }
    const QFontMetrics fm = p.fontMetrics();
    const QRect area = p.device() ? QRect(QPoint(0, 0), PaintedSize(*p.device())) : QRect();
    const auto px = [&](double mm, int origin) { return origin + Trunc(mm / scale); };
    // Where the line runs across its piece: the kerf's middle, kept on the
    // piece when a trim's kerf reaches beyond the sheet.
    const auto across = [&](const TD2Cut& c) {
        const double lo = c.AlongX ? c.Piece.Y : c.Piece.X;
        const double hi = lo + (c.AlongX ? c.Piece.Width : c.Piece.Length);
        return std::clamp(c.At + seq.Kerf / 2, lo, hi);
    };
    p.setPen(QPen(ink, std::max(1, pixelsPerMm / 5), Qt::DashLine));
    for (const TD2Cut& c : seq.Cuts) {
        if (c.AlongX) {
            const int ly = px(across(c), topLeft.y());
            p.drawLine(px(c.From, topLeft.x()), ly, px(c.To, topLeft.x()), ly);
        } else {
            const int lx = px(across(c), topLeft.x());
            p.drawLine(lx, px(c.From, topLeft.y()), lx, px(c.To, topLeft.y()));
        }
    }
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::white);
    for (size_t i = 0; i < seq.Cuts.size(); ++i) {
        const TD2Cut& c = seq.Cuts[i];
        const QString no = QString::number(i + 1);
        const int w = fm.horizontalAdvance(no) + 4;
        const int h = fm.height();
        const int from = px(c.From, c.AlongX ? topLeft.x() : topLeft.y());
        const int length = px(c.To, c.AlongX ? topLeft.x() : topLeft.y()) - from;
        const int line = px(across(c), c.AlongX ? topLeft.y() : topLeft.x());
        // The trims all start at corners, where they would hide each other's numbers.
        const int along = from + (c.Level == 0 ? length / 2 : std::min(length / 2, (c.AlongX ? w : h) / 2 + 3));
        const QRect box =
            c.AlongX ? QRect(along - w / 2, line - h / 2, w, h) : QRect(line - w / 2, along - h / 2, w, h);
        if (!area.isNull() && !box.intersects(area))
            continue;
        DrawBox(p, box);
        p.drawText(box, Qt::AlignCenter, no);
    }
    p.restore();
}

} // namespace

int TD2Result::DrawLayout(int index, int leftMm, const TShowSet& sw, const TD2RPrm& prm, double scale,
                          const TD2Rslt& summary, QPainter& p, const TD2RGene& g, int pixelsPerMm, int topMm,
                          double textZoom)
{
    const int m = pixelsPerMm;
    p.save();
    p.setFont(DefaultFont(8));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    const int x0 = leftMm * m;
    int y = topMm * m;
    const int clipRight =
        p.hasClipping() ? p.clipBoundingRect().toRect().right() : PaintedSize(*p.device()).width() - 1;

    const auto writeLine = [&](const QString& text) {
        const QFontMetrics fm = p.fontMetrics();
        p.drawText(x0, y + fm.ascent(), text);
        y += fm.height() + 2 * m;
    };
    const double area = g.Length * g.Width;
    const QString header = u"图["_s + QString::number(index + 1) + u"] "_s + u"原材尺寸："_s + NumberText(g.Length) +
                           u"×"_s + NumberText(g.Width) + u"   切割张数："_s + QString::number(g.Count) +
                           u"   利用率："_s +
                           QString::fromStdString(FixedText(area != 0 ? g.EleArea * 100 / area : 0, 1)) + u"%"_s;
    const QString cuts = QString::fromStdString(CutsText(g, prm));
    // The cuts go on a line of their own when the picture is too narrow for both.
    if (x0 + p.fontMetrics().horizontalAdvance(header + u"   "_s + cuts) > clipRight) {
        writeLine(header);
        writeLine(cuts);
    } else {
        writeLine(header + u"   "_s + cuts);
    }

    // The parts lines, wrapped at the right edge; a wrapped line starts with an item.
    QString line = u"切割尺寸："_s;
    if (index >= 0 && size_t(index) < summary.EleCuts.size()) {
        for (const TEleCut& c : summary.EleCuts[size_t(index)]) {
            const QString item = QString::number(c.No) + u"-"_s + Q(c.Name) + u"-"_s + NumberText(c.Length) + u"×"_s +
                                 NumberText(c.Width) + u"×"_s + QString::number(c.Count) + u"  "_s;
            const QFontMetrics fm = p.fontMetrics();
            if (fm.horizontalAdvance(line) + fm.horizontalAdvance(item) + x0 > clipRight) {
                writeLine(line);
                line = item;
            } else {
                line += item;
            }
        }
    }
    if (!line.isEmpty())
        writeLine(line);

    const int bottom = DrawSheet(sw, prm, scale, p, g, pixelsPerMm, QPoint(x0, y), textZoom);
    p.restore();
    return bottom;
}

int TD2Result::DrawSheet(const TShowSet& sw, const TD2RPrm& prm, double scale, QPainter& p, const TD2RGene& g,
                         int pixelsPerMm, QPoint topLeft, double textZoom)
{
    const int m = pixelsPerMm;
    const int x0 = topLeft.x();
    const int y = topLeft.y();
    // A pixel on the screen; on paper about a fifth of a millimetre, which prints.
    const QPen outline(Qt::black, std::max(1, m / 5));
    p.save();
    p.setFont(DefaultFont(8));
    p.setPen(outline);
    p.setBrush(Qt::white);
    DrawBox(p, Visible(p, QRect(x0, y, Trunc(g.Length / scale), Trunc(g.Width / scale))));
    const int bottom = y + Trunc(g.Width / scale);

    p.setBrush(Qt::NoBrush); // parts are outlined; texts inside the sheet are transparent
    // Labels are written in the size type once sizes are shown, else in the header's.
    double labelPoints = 8;
    SheetFonts fonts(p, textZoom);
    QRect previous;
    const TRectEle* previousPart = nullptr;
    for (const TRectEle& e : g.Eles) {
        const QRect r = PixelRect(x0, y, e.X, e.Y, e.Length, e.Width, scale);
        const QRect shown = Visible(p, r);
        if (shown.isEmpty())
            continue;
        // The same part again on the same pixels (a hand-made file) adds no ink.
        if (previousPart && r == previous && previousPart->No == e.No && previousPart->Name == e.Name &&
            previousPart->Demo == e.Demo && previousPart->Length == e.Length && previousPart->Width == e.Width)
            continue;
        previous = r;
        previousPart = &e;
        DrawBox(p, shown);
        if (sw.ShowSize == 1) {
            SizesAlongEdges(p, fonts, r, e.Length, e.Width);
            labelPoints = 3;
        }
        QString label;
        if (sw.ShowXH == 1)
            label = QString::number(e.No);
        if (sw.ShowName == 1)
            label += (label.isEmpty() ? QString() : u"-"_s) + Q(e.Name);
        if (sw.ShowDemo == 1)
            label += (label.isEmpty() ? QString() : u"-"_s) + Q(e.Demo);
        if (!label.isEmpty())
            fonts.Use(labelPoints, label, r);
        const QFontMetrics fm = p.fontMetrics();
        const int tw = fm.horizontalAdvance(label);
        const int th = label.isEmpty() ? 0 : fm.height();
        int left = Trunc((r.x() + Right(r) - tw) / 2.0);
        int top = Trunc((r.y() + Bottom(r) - th) / 2.0);
        if (e.Length >= e.Width) {
            if (th > 0 && double(r.height()) / th < 3)
                left = Trunc(Right(r) - tw - 1.0);
        } else if (tw > 0 && double(r.width()) / tw < 4) {
            top = Trunc(Bottom(r) - th - 1.0);
        }
        if (!label.isEmpty())
            p.drawText(left, top + fm.ascent(), label);
    }

    if (sw.ShowBin == 1) {
        for (const TFreeRect& rc : g.Rects) {
            if (rc.Length == 0 || rc.Width == 0)
                continue;
            const QRect r = PixelRect(x0, y, rc.X, rc.Y, rc.Length, rc.Width, scale);
            const QRect shown = Visible(p, r);
            if (shown.isEmpty())
                continue;
            Hatch(p, shown, m);
            p.setPen(outline);
            DrawBox(p, shown);
            if (rc.Length > prm.BinL && rc.Width > prm.BinW)
                SizesAlongEdges(p, fonts, r, rc.Length, rc.Width);
        }
    }
    if (sw.ShowCut == 1)
        DrawCuts(p, DeriveCutSequence(g, prm), topLeft, scale, textZoom, m);
    p.restore();
    return bottom;
}

QImage TD2Result::Thumbnail(const TD2RGene& g)
{
    constexpr int Side = 128;
    QImage image(Side, Side, QImage::Format_RGB888);
    image.fill(Qt::white);
    if (!(g.Length > 0 && g.Width > 0))
        return image;
    const double q = g.Length / Side;
    const int height = std::max(1, Trunc(g.Width / q));
    // Bottom-aligned: a sheet taller than the image loses its top. Drawn
    // straight into the image, so a very long sheet costs no larger picture.
    const int top = Side - height;
    QPainter p(&image);
    p.setFont(DefaultFont(8));
    p.setPen(Qt::black);
    const QFontMetrics fm = p.fontMetrics();
    DrawBox(p, Visible(p, QRect(0, top, Side, height)));
    for (const TRectEle& e : g.Eles) {
        const QRect r = PixelRect(0, top, e.X, e.Y, e.Length, e.Width, q);
        const QRect shown = Visible(p, r);
        if (shown.isEmpty())
            continue;
        DrawBox(p, shown);
        const QString no = QString::number(e.No);
        const int tw = fm.horizontalAdvance(no);
        const int th = fm.height();
        if (tw <= r.width() && th <= r.height())
            p.drawText(Trunc((r.x() + Right(r) - tw) / 2.0), Trunc((r.y() + Bottom(r) - th) / 2.0) + fm.ascent(), no);
    }
    return image;
}

std::string TD2Result::ThumbnailCaption(int index, const TD2RGene& g)
{
    const double area = g.Length * g.Width;
    return "图[" + std::to_string(index + 1) + "]" + FixedText(area != 0 ? g.EleArea / area * 100 : 0, 1) + "%";
}

QImage TD2Result::LayoutPicture(int index, const TD2RGene& layout, const TD2Rslt& summary, const TShowSet& switches,
                                const TD2RPrm& prm, int width, int pixelsPerMm, double* scale, double pixelRatio)
{
    const double mmPerPixel = layout.Length / std::max(1, width - 10);
    if (scale)
        *scale = mmPerPixel;
    if (!(mmPerPixel > 0) || width < 1)
        return {};
    // Texts in the sheet grow with the picture, from their size on one of the starting width.
    const double textZoom = double(std::max(1, width - 10)) / (StartWidth - 10);
    // The header and parts lines drawn once to learn where the sheet ends,
    // then all on a picture of that height. The probe is one pixel high: the
    // lines wrap as they will, and the sheet's placements fall outside it and
    // cost nothing.
    constexpr int Highest = 32000;
    QImage probe(width, 1, QImage::Format_RGB32);
    int bottom;
    {
        QPainter p(&probe);
        bottom = DrawLayout(index, 1, switches, prm, mmPerPixel, summary, p, layout, pixelsPerMm, 1, textZoom);
    }
    const int height = std::clamp(bottom + Trunc(prm.EdgB / mmPerPixel) + 10, 1, Highest);
    const double ratio = std::clamp(pixelRatio, 1.0, 4.0);
    QImage picture(Trunc(width * ratio), Trunc(height * ratio), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        DrawLayout(index, 1, switches, prm, mmPerPixel, summary, p, layout, pixelsPerMm, 1, textZoom);
    }
    return picture;
}

QList<QStringList> SummaryRows(const TD2Rslt& r, bool showPrice)
{
    QList<QStringList> rows;
    rows.append({u"成品面积："_s, QString::fromStdString(FixedText(r.EleArea / 1000000, 1)) + u"㎡"_s, u"原材面积："_s,
                 QString::fromStdString(FixedText(r.RawArea / 1000000, 1)) + u"㎡"_s, u"净出材率："_s,
                 QString::fromStdString(FixedText(r.Uti * 100, 1)) + u"%"_s});
    rows.append({u"原材用量："_s, QString::number(r.RawCount) + u" 张"_s, QString(), QString(),
                 showPrice ? u"价格合计："_s : QString(),
                 showPrice ? QString::fromStdString(FixedText(r.Price, 1)) : QString()});
    rows.append({u"原材名称"_s, u"原材尺寸"_s, u"切割张数"_s, QString(), QString(), QString()});
    int n = 0;
    for (const TUseRaw& u : r.UseRaws)
        rows.append({QString::number(++n) + u"# "_s + Q(u.Name), Q(u.Size), QString::number(u.Count), QString(),
                     QString(), QString()});
    return rows;
}
