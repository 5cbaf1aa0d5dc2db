#pragma once

// Sheets of labels, one label per data row: on a printer, its preview or a
// PDF file. Labels fill each page row by row from the top and each row from
// the left; a new page starts when one is full.

#include "labels/LabelPainter.h"
#include "labels/LabelTemplate.h"

#include <QByteArray>

#include <functional>

class QPagedPaintDevice;

class TLabelDocument final {
public:
    using Progress = std::function<bool(int done, int total)>;

    // The page of device: the template's paper, with no margins, so that
    // positions count from the paper's edge.
    static void SetPaper(QPagedPaintDevice& device, const TLabelGeometry& geometry);
    // Paints the labels of rows on device, the objects placed in the
    // device's dots. progress(done, total) is asked before each page; false
    // stops there and Paint returns false.
    static bool Paint(QPagedPaintDevice& device, const TLabelGeometry& geometry, const QList<TLabelObject>& objects,
                      const QList<QStringList>& rows, TLabelPainter& painter, const Progress& progress = {});
    // The same as a PDF file's bytes, at 600 dots per inch, the fonts
    // embedded; empty when progress stopped it.
    static QByteArray Pdf(const TLabelGeometry& geometry, const QList<TLabelObject>& objects,
                          const QList<QStringList>& rows, TLabelPainter& painter, const Progress& progress = {});
};
