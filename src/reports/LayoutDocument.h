#pragma once

// The plan as pages, one layout to a page: for the printer, its preview and
// PDF files. Qt Gui only, so that it is drawn without windows.

#include "base/D2Config.h"
#include "results/UnitD2RectDisp.h"

#include <QByteArray>

#include <functional>

class QPagedPaintDevice;

class TLayoutDocument final {
public:
    using Progress = std::function<bool(int done, int total)>;
    // Paints every layout of the plan on its own page of device, the page
    // turned to suit the sheet: a title (layout number, sheet name and size,
    // sheets cut, yield, cuts), the sheet drawn as large as the page allows,
    // with sizes legible on paper, and under it the table of the parts cut on it.
    // progress(done, total) is asked before each page; false stops there.
    static void Paint(QPagedPaintDevice& device, const TD2RSchame& plan, const TD2Rslt& summary,
                      const TShowSet& switches, const TD2RPrm& prm, const Progress& progress = {});
    // The same pages as a PDF file's bytes (A4).
    static QByteArray Pdf(const TD2RSchame& plan, const TD2Rslt& summary, const TShowSet& switches, const TD2RPrm& prm,
                          const Progress& progress = {});
    // "图[1]  白玻 2440×1830  切割张数：2  利用率：81.4%  切割次数：9   切割总长：14.62米"
    static QString Title(int index, const TD2RGene& layout, const TD2RPrm& prm);
};
