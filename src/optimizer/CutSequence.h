#pragma once

// The guillotine cuts of a finished layout, in the order a cutter makes them:
// the edge trims, the sheet's cuts across, then each strip's cuts, strip by
// strip and recursively. Derived from the placements alone, so it works for
// layouts read from files as well as for fresh plans; the search never calls it.

#include "optimizer/D2Records.h"

#include <cstdint>
#include <vector>

struct TD2Cut {
    // true: the line runs along x (y is constant), else along y.
    bool AlongX = false;
    // Where the kerf begins across the line; the blade takes [At, At + kerf].
    double At = 0;
    // The line's ends: edge to edge of the piece it divides.
    double From = 0;
    double To = 0;
    TFreeRect Piece;
    // 0 an edge trim, 1 a cut of the trimmed sheet, 2 of a strip, and so on.
    int32_t Level = 0;
    double Length() const { return To - From; }
    bool operator==(const TD2Cut&) const = default;
};

struct TD2CutSequence {
    // False when the placements cannot be separated by edge-to-edge cuts with
    // the kerf between them (parts overlapping under a tolerance, or reaching
    // into a trim); Cuts is then empty.
    bool Derived = false;
    // True when the leftovers come out as pieces of their own too; false when
    // a part overlaps one of them, and only the parts are separated.
    bool WithLeftovers = false;
    double Kerf = 0;
    std::vector<TD2Cut> Cuts;
    double TotalLength() const;
};

TD2CutSequence DeriveCutSequence(const TD2RGene& layout, const TD2RPrm& prm);
