#pragma once

// The summary of a cutting plan: totals, the sheets used, the parts cut on
// every layout, the parts left uncut and the reusable remnants.

#include "optimizer/D2Records.h"

// The lists (UnitD2RectDispUi.cpp, Qt Widgets) and the drawing
// (UnitD2RectDraw.cpp, Qt Gui) take Qt types; the summary itself is standard C++.
class QImage;
class QPainter;
class QPoint;
class QTreeWidget;
struct TShowSet;

#include <string>
#include <vector>

struct TUseRaw {
    std::string Name;
    std::string Size; // "2440×1830"
    int32_t Count = 0;
    bool operator==(const TUseRaw&) const = default;
};
using TUseRawArr = std::vector<TUseRaw>;

struct TEleCut {
    int32_t No = 0;
    std::string Name;
    double Length = 0;
    double Width = 0;
    int32_t Count = 0;
    bool operator==(const TEleCut&) const = default;
};
using TNoCutArr = std::vector<TEleCut>;
using TEleCutArr = std::vector<std::vector<TEleCut>>;

struct TBinSize {
    std::string DbID;
    std::string Name;
    double Length = 0;
    double Width = 0;
    int32_t Count = 0;
    bool operator==(const TBinSize&) const = default;
};
using TBinSizeArr = std::vector<TBinSize>;

struct TD2Rslt {
    double EleArea = 0;
    double RawArea = 0;
    double Uti = 0;
    int32_t RawCount = 0;
    double Price = 0;
    TUseRawArr UseRaws;
    TEleCutArr EleCuts;
    TNoCutArr NoCuts;
    TBinSizeArr Bins;
};

class TD2Result final {
public:
    // parts: the part array of the run in list order, part No k at k - 1.
    static TD2Rslt BuildRslt(const TD2RSchame& plan, const TD2RPrm& prm, const TD2REleArr& parts);
    // "2440×1830"
    static std::string SizeText(double length, double width);
    // The cut sequence of a layout in the words of its header:
    // "切割次数：12   切割总长：18.35米", or "无法推出切割顺序".
    static std::string CutsText(const TD2RGene& layout, const TD2RPrm& prm);
    // The cut sizes in layout order, a row per part of each layout: layout
    // number, sheet name, sheet size, sheets cut with it, part number, name,
    // remark, length, width, pieces per sheet, pieces in all.
    static std::vector<std::vector<std::string>> CutList(const TD2RSchame& plan, const TD2Rslt& summary);
    static const std::vector<std::string>& CutListCaptions();

    // The summary list: totals, sheet count and price (when shown), the sheets used.
    static void FillResult(QTreeWidget* tree, const TD2Rslt& rslt, bool showPrice);
    // The remnant list: name, length, width, count, and the stock id in column 4.
    static void FillBin(QTreeWidget* tree, const TD2Rslt& rslt);
    static void FillNoCut(QTreeWidget* tree, const TD2Rslt& rslt);

    // Draws layout `index` of a plan to scale (scale: millimetres per pixel)
    // with its header, its parts lines, the parts and the leftovers; returns
    // the pixel row of the sheet's bottom edge. textZoom scales the texts
    // inside the sheet: 1 on a picture 500 pixels wide, more as it is zoomed.
    // prm: the kerf and trims of the cuts, the least remnant sizes.
    static int DrawLayout(int index, int leftMm, const TShowSet& switches, const TD2RPrm& prm, double scale,
                          const TD2Rslt& summary, QPainter& canvas, const TD2RGene& layout, int pixelsPerMm, int topMm,
                          double textZoom = 1);
    // The sheet alone, its top-left corner at topLeft: the parts with their
    // labels, the leftovers and, when switched on, the numbered cuts; returns
    // the pixel row of its bottom edge.
    static int DrawSheet(const TShowSet& switches, const TD2RPrm& prm, double scale, QPainter& canvas,
                         const TD2RGene& layout, int pixelsPerMm, QPoint topLeft, double textZoom = 1);
    // Layout `index` drawn as the main window shows it large, on a picture
    // `width` pixels wide (the sheet spans it less 10 pixels) and as high as
    // the drawing; scale, when given, receives the millimetres per pixel.
    // The same picture serves the report and printing. Empty for a layout of
    // no size. pixelRatio > 1 draws the same picture with that many times the
    // pixels (its device pixel ratio), sharper on paper.
    static QImage LayoutPicture(int index, const TD2RGene& layout, const TD2Rslt& summary, const TShowSet& switches,
                                const TD2RPrm& prm, int width, int pixelsPerMm, double* scale = nullptr,
                                double pixelRatio = 1);
    // The width of the large picture its texts are sized for.
    static constexpr int StartWidth = 500;

    // The 128 x 128 thumbnail of a layout: the sheet across the full width,
    // at the bottom of the image, with the part numbers that fit.
    static QImage Thumbnail(const TD2RGene& layout);
    // "图[2]87.5%"
    static std::string ThumbnailCaption(int index, const TD2RGene& layout);
};
