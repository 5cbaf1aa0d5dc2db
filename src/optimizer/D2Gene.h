#pragma once

// A layout as a plan keeps it: the sheet's fields, and every placement with
// the names of its part.

#include "optimizer/D2Fill.h"

// order maps a placement's part index to the part table's (null: the same).
TD2RGene GeneFor(const TD2RRaw& sheet, int32_t rawIdx, int32_t count, double eleArea, double maxBin,
                 const std::vector<TD2Place>& eles, const std::vector<TFreeRect>& rects, const TD2REleArr& parts,
                 const IntArr* order);
