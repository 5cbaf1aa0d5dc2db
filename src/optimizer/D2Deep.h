#pragma once

// The deep search: rounds of plans whose sheets are each filled with the most
// valuable of many guillotine fills, where a part's value is its area
// corrected by what the parts cost in the plans before (parts that ended on
// poorly used sheets are worth more, so they go first next time). Every sheet
// type that may be taken is tried and the best used one is kept; the fills per
// sheet grow from round to round. The same rules hold as in the standard
// search: kerf, trims, grain, tolerance, sheet counts, preferred sheets first.

#include "optimizer/D2Bound.h"
#include "optimizer/UnitD2Rect.h"

#include <atomic>

struct TD2DeepRun {
    uint64_t Seed = 0;
    int Threads = 1;
    int32_t Rounds = 10;
    const TD2Progress* Progress = nullptr;
    const std::atomic<uint8_t>* Stop = nullptr;
    TD2Bound Bound;
};

// The sheets come sorted as the search sorts them, the parts normalised. The
// best plan and its measures are left in best and bests. Returns true when
// the search stopped because the plan reached the bound.
bool DeepSearch(const TD2RRawArr& raws, const TD2RPrm& prm, const TD2REleArr& eles, const TD2DeepRun& run,
                TD2Bests& bests, TD2RSchame& best);
