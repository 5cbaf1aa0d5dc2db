// The cut sequence of hand-made layouts: the cuts worked out by hand on paper,
// and every derived sequence replayed by the independent checker.

#include "optimizer/CutSequence.h"
#include "common/PlanCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Box {
    double X, Y, L, W;
};

// A cut as (line along x?, where its kerf begins, its length).
struct Expected {
    bool AlongX;
    double At;
    double Length;
};

struct Case {
    std::string Name;
    double SheetL, SheetW;
    double Blade;
    int Trim; // on all four edges
    int Wucha;
    uint8_t FirCut;
    std::vector<Box> Parts;
    std::vector<Box> Leftovers;
    bool Derived;
    bool WithLeftovers;
    std::vector<Expected> Cuts; // in cutting order
};

TD2RGene Layout(const Case& c)
{
    TD2RGene g;
    g.Length = c.SheetL;
    g.Width = c.SheetW;
    g.Count = 1;
    int no = 0;
    for (const Box& b : c.Parts)
        g.Eles.push_back({no, no + 1, "P", "", b.X, b.Y, b.L, b.W}), ++no;
    for (const Box& b : c.Leftovers)
        g.Rects.push_back({b.X, b.Y, b.L, b.W});
    return g;
}

TD2RPrm Prm(const Case& c)
{
    TD2RPrm prm;
    prm.Blade = c.Blade;
    prm.EdgL = prm.EdgR = prm.EdgT = prm.EdgB = c.Trim;
    prm.wucha = c.Wucha;
    prm.FirCut = c.FirCut;
    return prm;
}

// Sheet 1000 x 600 unless told otherwise; kerf 4 where it matters.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"a part filling the sheet", 1000, 600, 4, 0, 0, 0, {{0, 0, 1000, 600}}, {}, true, true, {}},
        // Across the longer side first: the part's end, then its side in the strip.
        {"a single part in a corner",
         1000,
         600,
         4,
         0,
         0,
         0,
         {{0, 0, 400, 300}},
         {},
         true,
         true,
         {{false, 400, 600}, {true, 300, 400}}},
        // Its leftovers as the fill leaves them: the cut across the sheet comes first.
        {"a single part with its leftovers",
         1000,
         600,
         4,
         0,
         0,
         0,
         {{0, 0, 400, 300}},
         {{404, 0, 596, 300}, {0, 304, 1000, 296}},
         true,
         true,
         {{true, 300, 1000}, {false, 400, 300}}},
        {"two strips",
         1000,
         600,
         4,
         0,
         0,
         1,
         {{0, 0, 500, 300}, {504, 0, 496, 300}, {0, 304, 1000, 296}},
         {},
         true,
         true,
         {{true, 300, 1000}, {false, 500, 300}}},
        {"two strips, the second cut up after the first",
         1000,
         600,
         4,
         0,
         0,
         1,
         {{0, 0, 500, 300}, {504, 0, 496, 300}, {0, 304, 300, 296}, {304, 304, 696, 296}},
         {},
         true,
         true,
         {{true, 300, 1000}, {false, 500, 300}, {false, 300, 296}}},
        {"nested strips",
         1000,
         600,
         4,
         0,
         0,
         1,
         {{0, 0, 500, 148}, {0, 152, 500, 148}, {504, 0, 496, 300}, {0, 304, 1000, 296}},
         {},
         true,
         true,
         {{true, 300, 1000}, {false, 500, 300}, {true, 148, 500}}},
        {"no kerf", 1000, 600, 0, 0, 0, 0, {{0, 0, 500, 600}, {500, 0, 500, 600}}, {}, true, true, {{false, 500, 600}}},
        // Each trim's kerf on the trimmed-off side; the later trims span what the earlier left.
        {"trims",
         1000,
         600,
         4,
         10,
         0,
         0,
         {{10, 10, 980, 580}},
         {},
         true,
         true,
         {{false, 6, 600}, {false, 990, 600}, {true, 6, 980}, {true, 590, 980}}},
        {"trims and a part short of the right trim",
         1000,
         600,
         4,
         10,
         0,
         0,
         {{10, 10, 978, 580}},
         {},
         true,
         true,
         {{false, 6, 600}, {false, 990, 600}, {true, 6, 980}, {true, 590, 980}, {false, 988, 580}}},
        // Waste on both sides of a part: one cut before it, its kerf on the waste's side.
        {"waste before a part",
         1000,
         600,
         4,
         0,
         0,
         0,
         {{0, 0, 300, 600}, {600, 0, 400, 600}},
         {},
         true,
         true,
         {{false, 300, 600}, {false, 596, 600}}},
        // A part over a leftover under a tolerance: the parts alone are separated.
        {"a leftover overlapped by a part",
         1000,
         600,
         4,
         0,
         3,
         0,
         {{0, 0, 400, 306}},
         {{0, 304, 1000, 296}},
         true,
         false,
         {{false, 400, 600}, {true, 306, 400}}},
        {"parts overlapping under a tolerance",
         1000,
         600,
         4,
         0,
         3,
         0,
         {{0, 0, 500, 300}, {498, 0, 500, 300}},
         {},
         false,
         false,
         {}},
        {"parts closer than the kerf",
         1000,
         600,
         4,
         0,
         0,
         0,
         {{0, 0, 500, 300}, {502, 0, 498, 300}},
         {},
         false,
         false,
         {}},
        {"a part reaching into the trim", 1000, 600, 4, 10, 3, 0, {{10, 10, 982, 580}}, {}, false, false, {}},
        // Five parts turning around a centre: no edge-to-edge cut exists at all.
        {"a pinwheel",
         1000,
         1000,
         0,
         0,
         0,
         0,
         {{0, 0, 600, 400}, {600, 0, 400, 600}, {400, 600, 600, 400}, {0, 400, 400, 600}, {400, 400, 200, 200}},
         {},
         false,
         false,
         {}},
    };
    return cases;
}

} // namespace

TEST(CutSequence, HandMadeLayouts)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const TD2RGene g = Layout(c);
        const TD2RPrm prm = Prm(c);
        const TD2CutSequence seq = DeriveCutSequence(g, prm);
        ASSERT_EQ(seq.Derived, c.Derived);
        if (!seq.Derived) {
            EXPECT_TRUE(seq.Cuts.empty());
            continue;
        }
        EXPECT_EQ(seq.WithLeftovers, c.WithLeftovers);
        EXPECT_EQ(ReplayCuts(g, prm, seq), "");
        ASSERT_EQ(seq.Cuts.size(), c.Cuts.size());
        double total = 0;
        for (size_t i = 0; i < c.Cuts.size(); ++i) {
            SCOPED_TRACE("cut " + std::to_string(i + 1));
            EXPECT_EQ(seq.Cuts[i].AlongX, c.Cuts[i].AlongX);
            EXPECT_DOUBLE_EQ(seq.Cuts[i].At, c.Cuts[i].At);
            EXPECT_DOUBLE_EQ(seq.Cuts[i].Length(), c.Cuts[i].Length);
            total += c.Cuts[i].Length;
        }
        EXPECT_DOUBLE_EQ(seq.TotalLength(), total);
    }
}

TEST(CutSequence, TheSheetIsCutAsTheFirstCutWasChosen)
{
    // Four equal parts: either direction first gives a sequence.
    Case c{"quarters", 1000, 600,  0,
           0,          0,    0,    {{0, 0, 500, 300}, {500, 0, 500, 300}, {0, 300, 500, 300}, {500, 300, 500, 300}},
           {},         true, true, {}};
    for (const uint8_t first : {uint8_t(1), uint8_t(2)}) {
        c.FirCut = first;
        const TD2CutSequence seq = DeriveCutSequence(Layout(c), Prm(c));
        ASSERT_TRUE(seq.Derived);
        EXPECT_EQ(ReplayCuts(Layout(c), Prm(c), seq), "");
        ASSERT_EQ(seq.Cuts.size(), 3u);
        EXPECT_EQ(seq.Cuts[0].AlongX, first == 1);
        EXPECT_EQ(seq.Cuts[0].Level, 1);
        EXPECT_EQ(seq.Cuts[1].AlongX, first != 1);
        EXPECT_EQ(seq.Cuts[1].Level, 2);
    }
}

// The checker the property test relies on refuses broken sequences.
TEST(CutSequence, TheReplayRefusesBrokenSequences)
{
    const Case& nested = Cases()[5];
    ASSERT_EQ(nested.Name, "nested strips");
    const TD2RGene g = Layout(nested);
    const TD2RPrm prm = Prm(nested);
    const TD2CutSequence good = DeriveCutSequence(g, prm);
    ASSERT_EQ(ReplayCuts(g, prm, good), "");
    ASSERT_EQ(good.Cuts.size(), 3u);

    std::vector<TD2CutSequence> broken(5, good);
    broken[0].Cuts.pop_back();                        // a part left joined to another
    broken[1].Cuts[1].At += 1;                        // the kerf through a part
    std::swap(broken[2].Cuts[0], broken[2].Cuts[1]);  // a piece not cut yet
    broken[3].Cuts[2].To -= 10;                       // short of the piece's edge
    broken[4].Cuts.push_back(broken[4].Cuts.front()); // the same piece cut twice
    for (size_t i = 0; i < broken.size(); ++i)
        EXPECT_NE(ReplayCuts(g, prm, broken[i]), "") << "broken sequence " << i;
}
