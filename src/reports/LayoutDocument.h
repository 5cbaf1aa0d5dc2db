#pragma once

// The plan as pages, one layout to a page: for the printer, its preview and
// PDF files. Qt Gui only, so that it is drawn without windows.

#include "base/D2Config.h"
#include "results/UnitD2RectDisp.h"

#include <QByteArray>

class QPagedPaintDevice;

class TLayoutDocument final {
public:
    // Paints every layout of the plan on its own page of device, the page
    // turned to suit the sheet: a title (layout number, sheet name and size,
    // sheets cut, yield), the layout's header and parts lines, and the sheet
    // drawn as large as the page allows, with sizes legible on paper.
    static void Paint(QPagedPaintDevice& device, const TD2RSchame& plan, const TD2Rslt& summary,
                      const TShowSet& switches, const TD2RPrm& prm);
    // The same pages as a PDF file's bytes (A4).
    static QByteArray Pdf(const TD2RSchame& plan, const TD2Rslt& summary, const TShowSet& switches, const TD2RPrm& prm);
    // "图[1]  白玻 2440×1830  切割张数：2  利用率：81.4%"
    static QString Title(int index, const TD2RGene& layout);
};
