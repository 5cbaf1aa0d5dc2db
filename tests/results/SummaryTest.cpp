/*
 * Tests how TD2Result::BuildRslt sums up a cutting plan, which is a list of sheet layouts, each
 * repeated Count times. The summary groups sheets by name and size and counts remnants per stock
 * id and size. It lists the pieces cut in each layout and the parts still uncut, and adds up
 * areas, utilization and price. The helpers in the anonymous namespace set only the fields each
 * test checks, so the rest keep their defaults.
 */
#include "results/UnitD2RectDisp.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TD2RGene Layout(const char* name, const char* dbId, double length, double width, int count)
{
    TD2RGene g;
    g.Name = name;
    g.DbID = dbId;
    g.Length = length;
    g.Width = width;
    g.Count = count;
    return g;
}

TD2REle Part(int no, double length, double width, int count)
{
    TD2REle e;
    e.No = no;
    // Parts are named "P" plus their number, the same rule Placed uses, so cut and uncut rows
    // compare by value.
    e.Name = "P" + std::to_string(no);
    e.Length = length;
    e.Width = width;
    e.Count = count;
    return e;
}

TRectEle Placed(int no, double x, double y, double l, double w)
{
    return {0, no, "P" + std::to_string(no), "", x, y, l, w};
}

} // namespace

TEST(Summary, SheetsAreGroupedByNameAndSize)
{
    // The first two layouts share name and size and merge into one row of 3 + 2 = 5 sheets. A
    // different width or name starts its own row, and rows keep the order they are first seen.
    const TD2RSchame plan = {Layout("浮法白玻", "-1", 2440, 1830, 3), Layout("浮法白玻", "-1", 2440, 1830, 2),
                             Layout("浮法白玻", "-1", 2440, 3660, 1), Layout("超白", "-1", 2440, 1830, 1)};
    const TD2Rslt r = TD2Result::BuildRslt(plan, TD2RPrm{}, {});
    const TUseRawArr expected = {{"浮法白玻", "2440×1830", 5}, {"浮法白玻", "2440×3660", 1}, {"超白", "2440×1830", 1}};
    EXPECT_EQ(r.UseRaws, expected);
    EXPECT_EQ(r.RawCount, 7);
    EXPECT_DOUBLE_EQ(r.RawArea, 2440.0 * 1830 * 6 + 2440.0 * 3660);
}

TEST(Summary, RemnantsAreCountedPerSizeAndStockMaterial)
{
    TD2RGene a = Layout("玻璃", "17", 2440, 1830, 3);
    // Remnant counts multiply by the layout's Count. The 800×600 remnant gives 3 from a plus 2
    // from b, whatever its position. 1000×99 is below BinW and dropped, 100×100 at the bound is
    // kept, and 600×800 stays apart from 800×600.
    a.Rects = {{0, 0, 800, 600}, {0, 0, 1000, 99}, {0, 0, 100, 100}, {0, 0, 0, 0}};
    TD2RGene b = Layout("玻璃", "17", 2440, 1830, 2);
    b.Rects = {{5, 5, 800, 600}, {0, 0, 600, 800}};
    TD2RGene c = Layout("玻璃", "-1", 2440, 1830, 1);
    c.Rects = {{0, 0, 800, 600}};
    TD2RPrm prm;
    prm.BinL = 100;
    prm.BinW = 100;
    const TD2Rslt r = TD2Result::BuildRslt({a, b, c}, prm, {});
    const TBinSizeArr expected = {{"17", "玻璃", 800, 600, 5},
                                  {"17", "玻璃", 100, 100, 3},
                                  {"17", "玻璃", 600, 800, 2},
                                  {"-1", "玻璃", 800, 600, 1}};
    EXPECT_EQ(r.Bins, expected);
    // A cleared rectangle is no remnant even when nothing is too small.
    prm.BinL = prm.BinW = 0;
    // With both bounds at zero, the zero-sized rectangle must still be left out.
    for (const TBinSize& bin : TD2Result::BuildRslt({a}, prm, {}).Bins)
        EXPECT_GT(bin.Length * bin.Width, 0);
}

TEST(Summary, PartsCutPerLayoutAndPartsLeftUncut)
{
    TD2RGene g = Layout("s", "-1", 2440, 1830, 4);
    g.Eles = {Placed(2, 0, 0, 500, 300), Placed(1, 500, 0, 400, 400), Placed(2, 0, 300, 300, 500),
              Placed(2, 0, 800, 500, 300)};
    g.EleArea = 3 * 500 * 300 + 400 * 400;
    const TD2REleArr parts = {Part(1, 400, 400, 4), Part(2, 500, 300, 20), Part(3, 100, 100, 5)};
    const TD2Rslt r = TD2Result::BuildRslt({g}, TD2RPrm{}, parts);
    ASSERT_EQ(r.EleCuts.size(), 1u);
    // Part 2 is placed three times in one layout, so it gives one row of 3. Its size is taken from
    // the first placement, 500×300, not the turned 300×500.
    const std::vector<TEleCut> cuts = {{2, "P2", 500, 300, 3}, {1, "P1", 400, 400, 1}};
    EXPECT_EQ(r.EleCuts[0], cuts); // sizes as first placed, pieces per sheet
    const TNoCutArr uncut = {{2, "P2", 500, 300, 8}, {3, "P3", 100, 100, 5}};
    // Part 1 uses exactly its 4 (1 per sheet × 4 sheets), so it gets no row. Part 3 is never
    // placed and keeps all 5.
    EXPECT_EQ(r.NoCuts, uncut); // part 2: 20 - 3 x 4
    EXPECT_DOUBLE_EQ(r.Uti, 4 * g.EleArea / (4 * 2440.0 * 1830));
}

TEST(Summary, TotalsAndPrice)
{
    TD2RGene a = Layout("s", "-1", 2440, 1830, 3);
    a.Price = 50;
    a.EleArea = 4000000;
    TD2RGene b = Layout("s", "-1", 2440, 1830, 2);
    const TD2Rslt r = TD2Result::BuildRslt({a, b}, TD2RPrm{}, {});
    // Five sheets × 2.44 m × 1.83 m = 22.326 m².
    EXPECT_NEAR(r.RawArea / 1e6, 22.326, 1e-9);
    // The price counts per square metre of sheet: 3 sheets × 4.4652 m² × 50.
    EXPECT_NEAR(r.Price, 3 * 2.44 * 1.83 * 50, 1e-9); // the unpriced sheets add nothing
    EXPECT_DOUBLE_EQ(r.EleArea, 12000000);
}

TEST(Summary, AnEmptyPlanLeavesEveryPartUncut)
{
    const TD2REleArr parts = {Part(1, 400, 400, 4), Part(2, 500, 300, 2)};
    const TD2Rslt r = TD2Result::BuildRslt({}, TD2RPrm{}, parts);
    EXPECT_EQ(r.RawArea, 0);
    // An empty plan gives a utilization of 0, with no division by a zero area.
    EXPECT_EQ(r.Uti, 0);
    EXPECT_TRUE(r.UseRaws.empty());
    EXPECT_TRUE(r.Bins.empty());
    EXPECT_TRUE(r.EleCuts.empty());
    ASSERT_EQ(r.NoCuts.size(), 2u);
    EXPECT_EQ(r.NoCuts[0].Count, 4);
}

TEST(Summary, SizeTextsAreTheShortestNumbers)
{
    EXPECT_EQ(TD2Result::SizeText(2440, 1830), "2440×1830");
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet the text shows the shortest form that reads
    // back as the same value.
    EXPECT_EQ(TD2Result::SizeText(612.5, 0.1 + 0.2), "612.5×0.3");
}

// A plan of many distinct sheets, parts and remnants is summed up in linear
// time: a hundred thousand of each took twenty seconds when each was looked
// up among the ones before.
TEST(Summary, ManyDistinctSheetsAndRemnantsAreQuick)
{
    constexpr int Layouts = 100000;
    TD2RSchame plan(Layouts);
    TD2REleArr parts;
    for (int i = 0; i < Layouts; ++i) {
        TD2RGene& g = plan[size_t(i)];
        g.Name = "白玻";
        // Each length differs by 0.01, so no two sheets or remnants merge. The last length is 2000
        // + 99999 × 0.01 = 2999.99.
        g.Length = 2000 + i * 0.01;
        g.Width = 1000;
        g.Count = 1;
        g.Eles = {{0, i + 1, "件", "", 0, 0, 500, 400}};
        g.Rects = {{500, 0, 1500 + i * 0.01, 1000}};
        // Each part needs 2 and is placed once, so every part leaves one uncut.
        parts.push_back({i + 1, "件", "", 500, 400, 2, 1});
    }
    const auto start = std::chrono::steady_clock::now();
    const TD2Rslt r = TD2Result::BuildRslt(plan, TD2RPrm{}, parts);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(r.UseRaws.size(), size_t(Layouts));
    EXPECT_EQ(r.Bins.size(), size_t(Layouts));
    EXPECT_EQ(r.NoCuts.size(), size_t(Layouts));
    EXPECT_EQ(r.UseRaws.back().Size, "2999.99×1000");
    // Every remnant is distinct, so each count is 1.
    EXPECT_EQ(r.Bins[7].Count, 1);
}
