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

using namespace Qt::StringLiterals;

namespace {

// Texts in the sheet at this many times their screen size: 3-point sizes
// become 7.5 points on paper.
constexpr double PaperTextZoom = 2.5;

} // namespace

QString TLayoutDocument::Title(int index, const TD2RGene& g)
{
    const double area = g.Length * g.Width;
    return u"图[%1]  %2 %3  切割张数：%4  利用率：%5%"_s.arg(
        QString::number(index + 1), QString::fromStdString(g.Name),
        QString::fromStdString(TD2Result::SizeText(g.Length, g.Width)), QString::number(g.Count),
        QString::fromStdString(FixedText(area != 0 ? g.EleArea * 100 / area : 0, 1)));
}

void TLayoutDocument::Paint(QPagedPaintDevice& device, const TD2RSchame& plan, const TD2Rslt& summary,
                            const TShowSet& switches, const TD2RPrm& prm)
{
    const auto orientation = [](const TD2RGene& g) {
        return g.Length >= g.Width ? QPageLayout::Landscape : QPageLayout::Portrait;
    };
    if (plan.empty())
        return;
    device.setPageOrientation(orientation(plan.front()));
    QPainter p(&device);
    const int m = std::max(1, int(device.logicalDpiX() / 25.4)); // pixels per millimetre
    for (size_t i = 0; i < plan.size(); ++i) {
        const TD2RGene& g = plan[i];
        if (i > 0) {
            device.setPageOrientation(orientation(g));
            device.newPage();
        }
        QFont title = QGuiApplication::font();
        title.setPointSizeF(12);
        title.setBold(true);
        p.setFont(title);
        const int titleHeight = p.fontMetrics().height();
        p.setPen(Qt::black);
        p.drawText(0, p.fontMetrics().ascent(), Title(int(i), g));
        const int topMm = titleHeight / m + 3;

        // The header and parts lines take what they take; the sheet gets
        // the rest of the page.
        const int width = device.width();
        const int height = device.height();
        QFont lines = QGuiApplication::font();
        lines.setPointSizeF(8);
        const int linesHeight = (QFontMetrics(lines, &device).height() + 2 * m) * 4;
        const double scale =
            std::max(g.Length / std::max(1, width - 2 * m), g.Width / std::max(1, height - topMm * m - linesHeight));
        if (!(scale > 0))
            continue;
        TD2Result::DrawLayout(int(i), 1, switches, prm.BinW, prm.BinL, scale, summary, p, g, m, topMm, PaperTextZoom);
    }
}

QByteArray TLayoutDocument::Pdf(const TD2RSchame& plan, const TD2Rslt& summary, const TShowSet& switches,
                                const TD2RPrm& prm)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        writer.setResolution(600);
        writer.setCreator(u"卡沃玻璃切割"_s);
        Paint(writer, plan, summary, switches, prm);
    }
    return buffer.data();
}
