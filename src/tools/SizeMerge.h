#pragma once

// The size merge tool's sum: the quantities of equal sizes added up.

#include "base/CellTable.h"

#include <QList>

#include <cstdint>

// A size as the merge keeps it; the quantity is the sum of many 32-bit
// counts and so takes 64 bits.
struct TMergedSize {
    int32_t Length = 0;
    int32_t Width = 0;
    int64_t Count = 0;
    bool operator==(const TMergedSize&) const = default;
};

// Reads the rows of table (column 1 length, 2 width, 3 quantity) from the
// first down to the first row whose length or width is blank, and adds the
// quantities of equal sizes, compared exactly (300 × 200 is not 200 × 300),
// in the order each size first appears. A cell that is no whole number
// throws TInputError naming the row and the column; nothing is returned then.
QList<TMergedSize> MergeSizes(const TCellTable& table);
