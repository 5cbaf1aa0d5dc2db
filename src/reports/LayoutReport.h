#pragma once

// The layout report: a worksheet with the plan's summary, the sheets used
// and a picture of every layout, written as .xls or .xlsx.

#include "base/D2Config.h"
#include "reports/Sheet.h"
#include "results/UnitD2RectDisp.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace LayoutReport {

// Pictures are drawn this many pixels wide (the starting width of the
// screen's drawing, which its texts are sized for), at twice the pixels.
constexpr int PictureWidth = TD2Result::StartWidth;
constexpr double PicturePixelRatio = 2;
// The tallest row the format allows, in points; a taller picture is shown smaller.
constexpr double HighestRow = 409;

// A row's height in points for a picture of so many pixels at 96 per inch.
double RowPoints(int pixels);

// Layout `index` as the report shows it: PNG bytes and the size shown, the
// anchor left at A1. Empty Png for a layout of no size.
TSheetPicture Picture(int index, const TD2RGene& layout, const TD2Rslt& summary, const TShowSet& switches,
                      const TD2RPrm& prm);

// Every layout's picture in plan order. progress(done, total) is asked
// before each picture; false stops and gives nothing.
std::optional<QList<TSheetPicture>> Pictures(const TD2RSchame& plan, const TD2Rslt& summary, const TShowSet& switches,
                                             const TD2RPrm& prm, const std::function<bool(int, int)>& progress = {});

// The worksheet from the rows of the summary list (SummaryRows) and the
// pictures; nothing when the list holds no plan.
std::optional<TSheet> Sheet(const QList<QStringList>& summaryRows, QList<TSheetPicture> pictures);

} // namespace LayoutReport

// A worksheet saved as the file's name asks: ".xlsx" a workbook of today,
// anything else Excel 97-2003. Whole or not at all; false with the reason.
bool WriteSheetFile(const QString& path, const TSheet& sheet, QString* error);
bool WriteXlsxSheet(const QString& path, const TSheet& sheet, QString* error);
