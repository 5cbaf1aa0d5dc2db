#pragma once

// What no plan of a job can beat, so that a search may stop as soon as it has
// a plan that good. The bounds are relaxations: every piece with its kerf
// takes at least its area of a sheet's trimmed area (grown by one kerf), and
// pieces too large for two to share a sheet need a sheet each.

#include "optimizer/D2Records.h"

struct TD2Bound {
    int64_t Pieces = -1; // the pieces of a complete plan; -1 when none can be complete
    int64_t Sheets = 0;  // fewest sheets, when every sheet type is of one size; else 0
    double Uti = 1;      // highest yield of a complete plan
    double Price = 0;    // lowest price of a complete plan
};

// The sheets must be those of the search (any order), the parts normalised.
TD2Bound PlanBound(const TD2RRawArr& raws, const TD2RPrm& prm, const TD2REleArr& eles);

// True when a plan of these measures cutting these pieces cannot be replaced
// under the priority (0 yield, 1 fewest layouts, 2 lowest price): for fewest
// layouts one layout; else a complete plan at the yield bound (and, for the
// price, at the price bound too, which breaks its ties by yield).
bool BoundReached(const TD2Bound& bound, double uti, int32_t layouts, double price, int64_t pieces, uint8_t priCut);

// Appended to the progress text of the generation that reached the bound.
inline constexpr const char* BoundReachedText = "（已达下限，不会更好）";
