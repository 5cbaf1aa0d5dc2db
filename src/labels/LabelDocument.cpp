/*
 * Prints data rows as labels on a paged device. SetPaper fixes the page to the template's exact
 * paper with no margins. Paint walks the rows, asks the geometry for each label's page, row,
 * column and origin, and hands the drawing to TLabelPainter, calling progress before each page.
 * Pdf runs the same Paint on a QPdfWriter that writes into a memory buffer.
 */
#include "labels/LabelDocument.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

void TLabelDocument::SetPaper(QPagedPaintDevice& device, const TLabelGeometry& g)
{
    // An exact size: a fuzzy match would turn a 60 × 40 roll label into a standard paper.
    const QPageSize size(QSizeF(g.PaperW, g.PaperH), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

bool TLabelDocument::Paint(QPagedPaintDevice& device, const TLabelGeometry& g, const QList<TLabelObject>& objects,
                           const QList<QStringList>& rows, TLabelPainter& painter, const Progress& progress)
{
    SetPaper(device, g);
    QPainter p(&device);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    const double dpi = device.logicalDpiX(); // the horizontal resolution serves both directions
    // Rounds up: 25 rows at 12 per page gives (25 + 11) / 12 = 3 pages. No rows gives 0 pages, and
    // progress is then called only once, with (0, 0).
    const int pages = int((rows.size() + g.PerPage() - 1) / g.PerPage());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TLabelGeometry::TPlace place = g.Place(int(i));
        // The first label of a page reports progress before anything is drawn there. The device
        // already starts on its first page, so newPage is called only from the second page on.
        if (place.Row == 0 && place.Col == 0) {
            if (progress && !progress(place.Page, pages))
                return false;
            if (i > 0)
                device.newPage();
        }
        painter.PaintLabel(p, objects, rows[i], dpi, g.Origin(place.Row, place.Col));
    }
    // Reports completion; the callback's answer is ignored here.
    if (progress)
        progress(pages, pages);
    return true;
}

QByteArray TLabelDocument::Pdf(const TLabelGeometry& g, const QList<TLabelObject>& objects,
                               const QList<QStringList>& rows, TLabelPainter& painter, const Progress& progress)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own scope, so it is gone before the buffer's bytes are read.
        QPdfWriter writer(&buffer);
        // At 600 dots per inch, Paint's dpi is 600, so one millimetre is about 23.6 dots.
        writer.setResolution(600);
        writer.setCreator(u"卡沃玻璃切割"_s);
        writer.setTitle(u"标签"_s);
        if (!Paint(writer, g, objects, rows, painter, progress))
            return {};
    }
    return buffer.data();
}
