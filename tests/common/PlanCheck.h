#pragma once

// Soundness of layouts and plans, independent of how they were built.

#include "optimizer/CutSequence.h"
#include "optimizer/D2Records.h"

#include <string>

// Empty when the layout is sound: every placement inside the trimmed sheet
// (by at most the tolerance beyond it), no two placements overlapping (by
// more than the tolerance), and without tolerance every piece separable by
// edge-to-edge cuts with the kerf between pieces.
std::string CheckLayout(const TD2RGene& g, const TD2RPrm& prm);

// Empty when the plan is sound: every layout sound, parts placed as typed
// (grain parts never turned), never more pieces than wanted nor more sheets
// of a type than available. sheets and parts are the caller's input arrays.
std::string CheckPlan(const TD2RSchame& plan, const TD2RRawArr& sheets, const TD2REleArr& parts, const TD2RPrm& prm);

// True when the parts lie inside the trimmed sheet and edge-to-edge cuts with
// the kerf between pieces separate them all.
bool PartsSeparable(const TD2RGene& g, const TD2RPrm& prm);

// Empty when the cuts, made one after the other on the whole sheet, each
// dividing a piece the earlier cuts left from edge to edge with its kerf
// through no part (nor leftover, when they come out too), leave every part
// (and leftover) as a piece of its own and nothing else but pieces without
// any of them. The trims come first.
std::string ReplayCuts(const TD2RGene& g, const TD2RPrm& prm, const TD2CutSequence& seq);
