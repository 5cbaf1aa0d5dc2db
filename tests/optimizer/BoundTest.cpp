#include "optimizer/D2Bound.h"
#include "optimizer/UnitD2Rect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TD2RRaw Sheet(double length, double width, int count, double price = 0)
{
    TD2RRaw s;
    s.Name = "s";
    s.Length = length;
    s.Width = width;
    s.Count = count;
    s.Price = price;
    return s;
}

TD2REle Part(double length, double width, int count, int noGrain = 1)
{
    TD2REle e;
    e.Name = "p";
    e.Length = length;
    e.Width = width;
    e.Count = count;
    e.NoGrain = noGrain;
    return e;
}

} // namespace

TEST(Bound, SheetsFollowTheAreaAndThePiecesThatNeedASheetEach)
{
    TD2RPrm trimmed;
    trimmed.EdgL = trimmed.EdgR = trimmed.EdgT = trimmed.EdgB = 10;
    TD2RPrm kerf;
    kerf.Blade = 10;
    TD2RPrm tolerance;
    tolerance.wucha = 5;
    const struct {
        const char* what;
        TD2RRawArr raws;
        TD2REleArr parts;
        TD2RPrm prm;
        int64_t sheets;
    } cases[] = {
        {"area, exactly full", {Sheet(100, 100, 9)}, {Part(50, 50, 8)}, {}, 2},
        {"area, a hair over", {Sheet(100, 100, 9)}, {Part(50, 50, 4), Part(1, 1, 1)}, {}, 2},
        {"trims take room", {Sheet(110, 110, 9)}, {Part(40, 40, 7)}, trimmed, 2},
        {"untrimmed it is one", {Sheet(110, 110, 9)}, {Part(40, 40, 7)}, {}, 1},
        // Four pieces of 45 with a kerf of 10 after each fill a 100 + 10 room exactly.
        {"kerf after each piece", {Sheet(100, 100, 9)}, {Part(45, 45, 4)}, kerf, 1},
        {"kerf too much for four", {Sheet(100, 100, 9)}, {Part(46, 45, 4)}, kerf, 2},
        {"a tolerance lets pieces take less", {Sheet(100, 100, 9)}, {Part(52, 52, 4)}, tolerance, 1},
        {"large pieces one each", {Sheet(100, 100, 9)}, {Part(60, 51, 5)}, {}, 5},
        // Turned, two fit side by side across: no longer one per sheet.
        {"turning lets them share", {Sheet(200, 100, 9)}, {Part(110, 60, 3), Part(90, 90, 1)}, {}, 2},
        {"one large, the rest small", {Sheet(100, 100, 9)}, {Part(90, 90, 3), Part(10, 10, 5)}, {}, 3},
        // A type with none left is no other size: the usable ones are all alike.
        {"a type with none left", {Sheet(300, 300, 0), Sheet(100, 100, 9)}, {Part(60, 60, 3)}, {}, 3},
    };
    for (const auto& c : cases) {
        const TD2Bound b = PlanBound(c.raws, c.prm, c.parts);
        EXPECT_EQ(b.Sheets, c.sheets) << c.what;
        int64_t pieces = 0;
        for (const TD2REle& e : c.parts)
            pieces += e.Count;
        EXPECT_EQ(b.Pieces, pieces) << c.what;
    }
}

TEST(Bound, GrainKeepsPiecesFromTurningIntoAFit)
{
    // 60 x 80 in a 100 x 150 sheet: two never lie side by side straight, but
    // turned two fit along the 150 side.
    const TD2RRawArr raws = {Sheet(100, 150, 9)};
    EXPECT_EQ(PlanBound(raws, {}, {Part(60, 80, 3, 0)}).Sheets, 3);
    EXPECT_EQ(PlanBound(raws, {}, {Part(60, 80, 3, 1)}).Sheets, 1);
}

TEST(Bound, YieldAndPriceOfTheFewestSheets)
{
    const TD2RRawArr raws = {Sheet(100, 100, 9, 50), Sheet(100, 100, 9, 30)};
    const TD2Bound b = PlanBound(raws, {}, {Part(50, 50, 6)});
    EXPECT_EQ(b.Sheets, 2);
    EXPECT_DOUBLE_EQ(b.Uti, 15000.0 / 20000);
    EXPECT_DOUBLE_EQ(b.Price, 2 * 10000 * 30 / 1e6);

    // Sheets of several sizes: the yield cannot pass the part area over the
    // least raw area that holds it, counted with the best sheet's ratio.
    const TD2Bound mixed = PlanBound({Sheet(200, 100, 9), Sheet(100, 100, 9)}, {}, {Part(50, 50, 6)});
    EXPECT_EQ(mixed.Sheets, 0);
    EXPECT_DOUBLE_EQ(mixed.Uti, 1);
}

TEST(Bound, NoCompletePlanWhenAPieceFitsNoSheet)
{
    const struct {
        const char* what;
        TD2RRawArr raws;
        TD2REleArr parts;
    } cases[] = {
        {"too large", {Sheet(100, 100, 9)}, {Part(50, 50, 2), Part(120, 10, 1)}},
        {"fits only a sheet type with none left", {Sheet(100, 100, 9), Sheet(300, 300, 0)}, {Part(200, 10, 1)}},
        {"with grain it cannot turn", {Sheet(100, 300, 9)}, {Part(200, 10, 1, 0)}},
        {"nothing to cut", {Sheet(100, 100, 9)}, {Part(50, 50, 0)}},
        {"no sheets", {}, {Part(50, 50, 1)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanBound(c.raws, {}, c.parts).Pieces, -1) << c.what;
}

TEST(Bound, ReachedOnlyByAPlanNothingCanReplace)
{
    TD2Bound b;
    b.Pieces = 10;
    b.Sheets = 2;
    b.Uti = 0.75;
    b.Price = 0.6;
    const struct {
        const char* what;
        double uti;
        int32_t layouts;
        double price;
        int64_t pieces;
        uint8_t priCut;
        bool reached;
    } cases[] = {
        {"yield at the bound", 0.75, 2, 1, 10, 0, true},
        {"yield below", 0.7499, 2, 1, 10, 0, false},
        {"pieces left out", 0.8, 1, 1, 9, 0, false},
        {"one layout under fewest layouts", 0.3, 1, 9, 3, 1, true},
        {"two layouts under fewest layouts", 0.75, 2, 0.6, 10, 1, false},
        {"price and yield at their bounds", 0.75, 3, 0.6, 10, 2, true},
        {"cheapest, but a better yield may tie it", 0.7, 3, 0.6, 10, 2, false},
        {"yield at the bound, dearer", 0.75, 3, 0.7, 10, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoundReached(b, c.uti, c.layouts, c.price, c.pieces, c.priCut), c.reached) << c.what;
}

TEST(Bound, BothSearchesStopAtTheBoundAndSaySo)
{
    // Four quarters of a sheet: any plan cuts them from one sheet.
    for (const uint8_t search : {0, 1}) {
        TD2RPrm prm;
        prm.OptTm = 50;
        prm.Search = search;
        TD2Search s({Sheet(100, 100, 9)}, prm, {Part(50, 50, 4)});
        s.SetSeed(3);
        std::vector<std::string> texts;
        s.SetProgress({{}, [&](const std::string& t) { texts.push_back(t); }});
        s.Search();
        ASSERT_EQ(texts.size(), 1u) << int(search);
        EXPECT_EQ(texts[0], std::string("100.00%:1") + BoundReachedText) << int(search);
        EXPECT_EQ(s.GetBestLayouts(), 1);
    }
}

TEST(Bound, ASearchBelowTheBoundRunsEveryGenerationWithoutTheNote)
{
    // The area of one 70 x 70 and three 40 x 40 fits a 100 x 100 sheet, but
    // beside the large piece there are only 30 wide strips: two sheets.
    for (const uint8_t search : {0, 1}) {
        TD2RPrm prm;
        prm.OptTm = 3;
        prm.Search = search;
        TD2Search s({Sheet(100, 100, 9)}, prm, {Part(70, 70, 1), Part(40, 40, 3)});
        s.SetSeed(3);
        std::vector<std::string> texts;
        s.SetProgress({{}, [&](const std::string& t) { texts.push_back(t); }});
        s.Search();
        ASSERT_EQ(texts.size(), 3u) << int(search);
        for (const std::string& t : texts)
            EXPECT_EQ(t.find(BoundReachedText), std::string::npos) << t;
    }
}
