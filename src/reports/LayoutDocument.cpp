/*
 * Renders a plan as pages, one per layout, each showing a title line, the sheet drawn by
 * TD2Result::DrawSheet and a table of the parts cut on that layout. Paint works on any paged
 * device and turns each page to landscape or portrait by the sheet's shape. Pdf runs Paint into
 * memory on A4 at 600 dpi. TPartsTable measures its columns at construction, then spreads its rows
 * over column groups set side by side so that the table stays short. A progress callback can stop
 * the output before any page.
 */
#include "reports/LayoutDocument.h"

#include "optimizer/NumText.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Texts in the sheet at this many times their screen size: 3-point sizes
// become 7.5 points on paper.
constexpr double PaperTextZoom = 2.5;

} // namespace

// Utilisation is the part area over the sheet area. For example, EleArea 2,000,000 on a 2440 ×
// 1220 sheet (2,976,800) gives 67.2%; a sheet of zero area shows 0.
QString TLayoutDocument::Title(int index, const TD2RGene& g, const TD2RPrm& prm)
{
    const double area = g.Length * g.Width;
    return u"图[%1]  %2 %3  切割张数：%4  利用率：%5%  %6"_s.arg(
        QString::number(index + 1), QString::fromStdString(g.Name),
        QString::fromStdString(TD2Result::SizeText(g.Length, g.Width)), QString::number(g.Count),
        QString::fromStdString(FixedText(area != 0 ? g.EleArea * 100 / area : 0, 1)),
        QString::fromStdString(TD2Result::CutsText(g, prm)));
}

namespace {

// The parts cut on one layout as a ruled table: as many column groups side by
// side as the page is wide, so that a long list stays short.
class TPartsTable {
public:
    // Each column is as wide as its bold caption or its widest cell, plus a gap on each side;
    // cells beyond the seven captions are ignored.
    TPartsTable(const QFont& font, const QPaintDevice& device, QList<QStringList> rows, int pageWidth, int maxHeight,
                int gap)
        : m_font(font), m_rows(std::move(rows)), m_gap(gap)
    {
        const QFontMetrics fm(font, &device);
        QFont bold = font;
        bold.setBold(true);
        const QFontMetrics bm(bold, &device);
        m_rowHeight = fm.height() + gap;
        m_widths.resize(Captions().size());
        for (qsizetype c = 0; c < Captions().size(); ++c)
            m_widths[c] = bm.horizontalAdvance(Captions()[c]) + 2 * gap;
        for (const QStringList& row : m_rows)
            for (qsizetype c = 0; c < row.size() && c < m_widths.size(); ++c)
                m_widths[c] = std::max(m_widths[c], fm.horizontalAdvance(row[c]) + 2 * gap);
        m_groupWidth = std::accumulate(m_widths.begin(), m_widths.end(), 0);
        // One column group while the list fits in maxHeight; more, side by side, when it does not.
        const int fit = std::max(1, int((pageWidth + 2 * gap) / std::max(1, m_groupWidth + 2 * gap)));
        // Rows per group within maxHeight, less one for the caption row.
        const int lines = std::max(1, maxHeight / std::max(1, m_rowHeight) - 1);
        // The groups needed (rows divided by lines, rounded up), clamped to those that fit. When
        // the page is too narrow the groups grow taller than maxHeight.
        m_groups = std::clamp(int((m_rows.size() + lines - 1) / lines), 1, fit);
        // Rows are spread evenly over the groups: 25 rows with 10 lines give 3 groups of 9, 9 and
        // 7.
        m_lines = int((m_rows.size() + m_groups - 1) / m_groups);
    }

    static const QStringList& Captions()
    {
        static const QStringList captions = {u"序号"_s, u"零件名称"_s, u"备注"_s,  u"长"_s,
                                             u"宽"_s,   u"每张数量"_s, u"总数量"_s};
        return captions;
    }

    // Includes the caption row, so an empty list still reports one row of height.
    int Height() const { return (m_lines + 1) * m_rowHeight; }

    void Paint(QPainter& p, int left, int top) const
    {
        p.save();
        p.setPen(QPen(Qt::black, 0));
        QFont bold = m_font;
        bold.setBold(true);
        for (int g = 0; g < m_groups; ++g) {
            const int x0 = left + g * (m_groupWidth + 2 * m_gap);
            const qsizetype first = qsizetype(g) * m_lines;
            const qsizetype count = std::min<qsizetype>(m_lines, m_rows.size() - first);
            // With no rows, or with a last group left empty, nothing more is drawn.
            if (count <= 0)
                break;
            p.setFont(bold);
            Line(p, x0, top, Captions(), true);
            p.setFont(m_font);
            for (qsizetype r = 0; r < count; ++r)
                Line(p, x0, top + int(r + 1) * m_rowHeight, m_rows[first + r], false);
            // Closes the last row; every other bottom edge is the top rule of the next row.
            p.drawLine(x0, top + int(count + 1) * m_rowHeight, x0 + m_groupWidth, top + int(count + 1) * m_rowHeight);
        }
        p.restore();
    }

private:
    void Line(QPainter& p, int x0, int y, const QStringList& cells, bool caption) const
    {
        const QFontMetrics fm = p.fontMetrics();
        // Draws the top rule and the left edge of each cell; the final call below closes the right
        // edge.
        p.drawLine(x0, y, x0 + m_groupWidth, y);
        int x = x0;
        for (qsizetype c = 0; c < m_widths.size(); ++c) {
            p.drawLine(x, y, x, y + m_rowHeight);
            const QString text = c < cells.size() ? cells[c] : QString();
            // Names and remarks read from the left, numbers line up on the right.
            const bool left = caption || c == 1 || c == 2;
            const int tx = left ? x + m_gap : x + m_widths[c] - m_gap - fm.horizontalAdvance(text);
            p.drawText(tx, y + m_gap / 2 + fm.ascent(), text);
            x += m_widths[c];
        }
        p.drawLine(x, y, x, y + m_rowHeight);
    }

    QFont m_font;
    QList<QStringList> m_rows;
    int m_gap;
    int m_rowHeight = 0;
    QList<int> m_widths;
    int m_groupWidth = 0;
    int m_groups = 1;
    int m_lines = 0;
};

} // namespace

void TLayoutDocument::Paint(QPagedPaintDevice& device, const TD2RSchame& plan, const TD2Rslt& summary,
                            const TShowSet& switches, const TD2RPrm& prm, const Progress& progress)
{
    const auto orientation = [](const TD2RGene& g) {
        return g.Length >= g.Width ? QPageLayout::Landscape : QPageLayout::Portrait;
    };
    if (plan.empty())
        return;
    // The parts of every layout, from the cut list (which knows the remarks).
    QList<QList<QStringList>> parts(qsizetype(plan.size()));
    for (const std::vector<std::string>& row : TD2Result::CutList(plan, summary)) {
        const qsizetype layout = QString::fromStdString(row[0]).toLongLong() - 1;
        if (layout < 0 || layout >= parts.size())
            continue;
        QStringList& cells = parts[layout].emplace_back();
        for (size_t c = 4; c < row.size(); ++c)
            cells.append(QString::fromStdString(row[c]));
    }
    // Set before the painter opens the device, so that the first page already has its orientation.
    device.setPageOrientation(orientation(plan.front()));
    QPainter p(&device);
    // At 600 dpi this is 23 pixels per millimetre; it is never less than 1.
    const int m = std::max(1, int(device.logicalDpiX() / 25.4)); // pixels per millimetre
    for (size_t i = 0; i < plan.size(); ++i) {
        // A callback that returns false stops the output after the pages already drawn.
        if (progress && !progress(int(i), int(plan.size())))
            return;
        const TD2RGene& g = plan[i];
        if (i > 0) {
            device.setPageOrientation(orientation(g));
            device.newPage();
        }
        const int width = device.width();
        const int height = device.height();
        QFont title = QGuiApplication::font();
        title.setPointSizeF(12);
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::black);
        p.drawText(0, p.fontMetrics().ascent(), Title(int(i), g, prm));
        const int sheetTop = p.fontMetrics().height() + 3 * m;

        QFont lines = QGuiApplication::font();
        lines.setPointSizeF(9);
        // The table is planned for a quarter of the page height; it may grow taller when the page
        // is too narrow for more groups.
        const TPartsTable table(lines, device, parts[qsizetype(i)], width, height / 4, m);
        // The sheet gets what the table leaves, but never less than half the page.
        const int sheetHeight = std::max(height / 2, height - sheetTop - table.Height() - 4 * m);
        // Millimetres per pixel, taking the larger ratio so the sheet fits both across and down.
        const double scale = std::max(g.Length / std::max(1, width - 2 * m), g.Width / std::max(1, sheetHeight));
        // A sheet of zero size gives a scale of 0, or NaN, and its page keeps only the title.
        if (!(scale > 0))
            continue;
        // DrawSheet returns the bottom of the drawing, and the table starts 3 mm below it.
        const int bottom = TD2Result::DrawSheet(switches, prm, scale, p, g, m, QPoint(m, sheetTop), PaperTextZoom);
        p.setFont(lines);
        table.Paint(p, m, bottom + 3 * m);
    }
}

QByteArray TLayoutDocument::Pdf(const TD2RSchame& plan, const TD2Rslt& summary, const TShowSet& switches,
                                const TD2RPrm& prm, const Progress& progress)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        writer.setResolution(600);
        writer.setCreator(u"卡沃玻璃切割"_s);
        Paint(writer, plan, summary, switches, prm, progress);
    }
    return buffer.data();
}
