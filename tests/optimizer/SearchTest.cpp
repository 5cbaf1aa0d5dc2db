/*
 * Exercises the plan search through its static helpers and through full runs. The helpers are
 * sheet ordering, the progress text, the best-plan rule for each priority and moving layouts onto
 * smaller sheets. The runs cover preferred sheets, parts that fit nowhere, empty inputs, progress
 * callbacks and stopping. Each run builds a TD2Search from sheets, parameters and parts, sets a
 * seed and possibly a thread count and callbacks, calls Search and then reads GetBest, with
 * CheckPlan judging the result where a plan is expected.
 */
#include "common/PlanCheck.h"
#include "optimizer/UnitD2Rect.h"
#include "results/UnitD2RectDisp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Sets only the fields these tests vary; every other field keeps the value TD2RRaw starts with.
TD2RRaw Sheet(int no, const char* name, double length, double width, int count, int prio = 0)
{
    TD2RRaw s;
    s.No = no;
    s.Name = name;
    s.Length = length;
    s.Width = width;
    s.Count = count;
    s.Prio = prio;
    return s;
}

TD2REle Part(int no, double length, double width, int count, int noGrain = 1)
{
    TD2REle e;
    e.No = no;
    e.Name = "P" + std::to_string(no);
    e.Length = length;
    e.Width = width;
    e.Count = count;
    e.NoGrain = noGrain;
    return e;
}

// Five part types and 35 pieces in all. Only part 4 has a grain. Part 5, at 2000 x 900, fills a
// large share of a 2440 x 1830 sheet.
TD2REleArr SomeParts()
{
    return {Part(1, 800, 600, 7), Part(2, 1200, 450, 5), Part(3, 500, 500, 9), Part(4, 700, 300, 12, 0),
            Part(5, 2000, 900, 2)};
}

} // namespace

TEST(Search, SheetsAreSortedByAreaLargestFirstAndStable)
{
    // The areas are 1, 2, 1 and 9 million. "dbac" shows largest first, and a and c, which tie at
    // one million, keep their input order.
    TD2RRawArr raws = {Sheet(1, "a", 1000, 1000, 1), Sheet(2, "b", 2000, 1000, 1), Sheet(3, "c", 500, 2000, 1),
                       Sheet(4, "d", 3000, 3000, 1)};
    TD2Search::SortRawsByArea(raws);
    std::string order;
    for (const TD2RRaw& r : raws)
        order += r.Name;
    EXPECT_EQ(order, "dbac");
}

TEST(Search, ProgressTextHasTwoDecimalsAndTheLayoutCount)
{
    // The fraction becomes a percentage with two decimals (0.87534 gives 87.53), followed by a
    // colon and the count unchanged.
    EXPECT_EQ(TD2Search::ProgressText(0.87534, 4), "87.53%:4");
    EXPECT_EQ(TD2Search::ProgressText(1, 1), "100.00%:1");
    EXPECT_EQ(TD2Search::ProgressText(0, 10000000), "0.00%:10000000");
}

TEST(Search, TheBestPlanIsJudgedByThePriority)
{
    struct Plan {
        double uti;
        int32_t layouts;
        double bin;
        double price;
        bool taken;
    };
    // In the last case, prices of 100000000 and 1e9 are refused even at 0.9 yield, while 99999998
    // is taken at 0.5. So the starting best price lies between those values.
    const struct {
        const char* what;
        uint8_t priCut;
        std::vector<Plan> plans;
    } cases[] = {
        {"fewest layouts: the first of two equal counts wins, better yield or not",
         1,
         {{0.80, 4, 0, 0, true}, {0.70, 3, 0, 0, true}, {0.95, 3, 0, 0, false}, {0.99, 5, 0, 0, false}}},
        {"utilisation: equal yield with fewer layouts, or a larger leftover sum",
         0,
         {{0.80, 4, 10, 0, true},
          {0.80, 3, 5, 0, true},
          {0.80, 3, 5, 0, false},
          {0.80, 5, 6, 0, true},
          {0.79, 1, 99, 0, false},
          {0.81, 9, 0, 0, true}}},
        {"price: all free, the first on cost, the rest only on better yield",
         2,
         {{0.70, 3, 0, 0, true}, {0.70, 2, 0, 0, false}, {0.75, 5, 0, 0, true}, {0.74, 1, 0, 0, false}}},
        {"price: a plan costing more than the starting best never becomes the best",
         2,
         {{0.9, 1, 0, 100000000, false}, {0.9, 1, 0, 1e9, false}, {0.5, 2, 0, 99999998, true}}},
    };
    for (const auto& c : cases) {
        TD2Bests bests;
        for (size_t i = 0; i < c.plans.size(); ++i) {
            const Plan& p = c.plans[i];
            // Plans are offered in order, and Take says whether each one became the new best. The
            // layout count is passed as one less than the case holds.
            EXPECT_EQ(bests.Take(p.uti, p.layouts - 1, p.bin, p.price, c.priCut), p.taken) << c.what << ", plan " << i;
        }
    }
}

TEST(Search, PreferredSheetsAreUsedFirst)
{
    // Two sheet types of the same size: the preferred one must be used up.
    const TD2RRawArr raws = {Sheet(1, "normal", 2440, 1830, 100, 0), Sheet(2, "preferred", 2440, 1830, 2, 1)};
    // Runs the standard search (0) and the deep one (1). The sum adds each layout's Count, which
    // is the number of sheets it is cut on.
    for (const uint8_t kind : {0, 1}) {
        TD2RPrm prm;
        prm.OptTm = 2;
        prm.PriCut = 1;
        prm.Search = kind;
        TD2Search search(raws, prm, SomeParts());
        search.SetSeed(7);
        search.Search();
        int preferred = 0;
        for (const TD2RGene& g : search.GetBest())
            if (g.Name == "preferred")
                preferred += g.Count;
        EXPECT_EQ(preferred, 2) << int(kind);
    }
}

TEST(Search, APartTooLargeForEverySheetIsLeftUncutAndTheRestIsPlanned)
{
    TD2REleArr parts = SomeParts();
    parts.push_back(Part(6, 5000, 100, 2));
    const TD2RRawArr raws = {Sheet(1, "s", 2440, 1830, 50)};
    TD2RPrm prm;
    prm.OptTm = 1;
    TD2Search search(raws, prm, parts);
    search.SetSeed(3);
    search.Search();
    // The 5000-long part exceeds the 2440 sheet in either direction. BuildRslt therefore lists
    // both pieces in NoCuts, while CheckPlan still accepts the rest of the plan.
    const TD2Rslt r = TD2Result::BuildRslt(search.GetBest(), prm, parts);
    ASSERT_EQ(r.NoCuts.size(), 1u);
    EXPECT_EQ(r.NoCuts[0].No, 6);
    EXPECT_EQ(r.NoCuts[0].Count, 2);
    EXPECT_EQ(CheckPlan(search.GetBest(), raws, parts, prm), "");
}

TEST(Search, NothingToPlanGivesAnEmptyPlan)
{
    const struct {
        const char* what;
        TD2RRawArr raws;
        TD2REleArr parts;
    } cases[] = {
        {"no sheets", {}, SomeParts()},
        {"no parts", {Sheet(1, "s", 2440, 1830, 5)}, {}},
        {"nothing fits", {Sheet(1, "s", 300, 300, 5)}, SomeParts()},
        {"no sheets left", {Sheet(1, "s", 2440, 1830, 0)}, SomeParts()},
        {"nothing wanted", {Sheet(1, "s", 2440, 1830, 5)}, {Part(1, 100, 100, 0), Part(2, 100, 100, -3)}},
    };
    // Every way of having nothing to place ends in an empty plan for both searches, including part
    // counts of zero or below.
    for (const auto& c : cases) {
        for (const uint8_t kind : {0, 1}) {
            TD2RPrm prm;
            prm.OptTm = 2;
            prm.Search = kind;
            TD2Search search(c.raws, prm, c.parts);
            search.SetSeed(1);
            search.Search();
            EXPECT_TRUE(search.GetBest().empty()) << c.what << " search " << int(kind);
        }
    }
}

TEST(Search, ProgressComesAfterEveryPlanAndEveryGeneration)
{
    for (int threads : {1, 2, 3, 4}) {
        TD2RPrm prm;
        prm.OptTm = 3;
        prm.Search = threads > 2; // the deep search reports alike
        // A part no sheet holds keeps the plans from the bound, which would end the run early.
        TD2REleArr parts = SomeParts();
        parts.push_back(Part(6, 5000, 100, 1));
        TD2Search search({Sheet(1, "s", 2440, 1830, 50)}, prm, parts);
        search.SetSeed(5);
        // Cases 1 and 2 run the standard search on one and two threads, and cases 3 and 4 run the
        // deep search on one and two threads.
        search.SetThreadCount(threads > 2 ? threads - 2 : threads);
        std::vector<int> plans;
        std::vector<std::string> texts;
        const auto caller = std::this_thread::get_id();
        bool sameThread = true;
        // The plan callback also records whether it ran on the thread that called Search, even
        // when worker threads exist.
        search.SetProgress({[&](int i) {
                                plans.push_back(i);
                                sameThread = sameThread && std::this_thread::get_id() == caller;
                            },
                            [&](const std::string& t) { texts.push_back(t); }});
        search.Search();
        // With OptTm 3 this expects three generations of 30 plans each, numbered 1 to 30 every
        // time. There is one text per generation, and the last one shows the final best.
        ASSERT_EQ(plans.size(), 90u);
        for (size_t k = 0; k < plans.size(); ++k)
            EXPECT_EQ(plans[k], int(k % 30) + 1);
        EXPECT_TRUE(sameThread) << "callbacks on the searching thread";
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts.back(), TD2Search::ProgressText(search.GetBestUti(), search.GetBestLayouts()));
    }
}

TEST(Search, AStopFinishesThePlanUnderWayJudgesTheGenerationAndEnds)
{
    for (const uint8_t kind : {0, 1}) {
        TD2RPrm prm;
        prm.OptTm = 10;
        prm.Search = kind;
        TD2Search search({Sheet(1, "s", 2440, 1830, 50)}, prm, SomeParts());
        search.SetSeed(9);
        search.SetThreadCount(1);
        int plans = 0;
        int generations = 0;
        // A stop requested inside the callback for plan 3 lets that plan finish, closes the
        // generation with a single text callback, and still leaves a best plan.
        search.SetProgress({[&](int i) {
                                plans = i;
                                if (i == 3)
                                    search.RequestStop();
                            },
                            [&](const std::string&) { ++generations; }});
        search.Search();
        EXPECT_EQ(plans, 3) << int(kind);
        EXPECT_EQ(generations, 1) << int(kind);
        EXPECT_FALSE(search.GetBest().empty()) << int(kind);
    }
    TD2RPrm prm;
    prm.OptTm = 10;

    TD2Search early({Sheet(1, "s", 2440, 1830, 50)}, prm, SomeParts());
    early.RequestStop(); // before the run starts: nothing is built
    early.Search();
    EXPECT_TRUE(early.GetBest().empty());
}

TEST(Search, AStopFromAnotherThreadEndsALongRun)
{
    TD2REleArr parts;
    for (int i = 1; i <= 60; ++i)
        parts.push_back(Part(i, 100.0 + 13 * (i % 17), 80.0 + 7 * (i % 11), 10));
    // A part no sheet holds keeps every plan from the bound, so only the stop ends the run.
    parts.push_back(Part(61, 5000, 100, 1));
    TD2RPrm prm;
    prm.OptTm = 100000;
    TD2Search search({Sheet(1, "s", 2440, 1830, 1000)}, prm, parts);
    std::atomic<int> generations{0};
    // The plan callback is null, so either callback may be left out.
    search.SetProgress({nullptr, [&](const std::string&) { ++generations; }});
    std::thread runner([&] { search.Search(); });
    // Waiting for two generations makes the stop land mid-run. A generation count far below OptTm
    // shows the stop ended the run, not the limit.
    while (generations.load() < 2)
        std::this_thread::yield();
    search.RequestStop();
    runner.join();
    EXPECT_LT(generations.load(), 100000);
    EXPECT_FALSE(search.GetBest().empty());
}

TEST(Search, ShrinkSheetsMovesALayoutOntoASmallerSheetItFits)
{
    // A layout used 5 times on 3000 x 2000 needing 2400 x 1700 with trims; two
    // unused 2500 x 1800 sheets take two of them.
    TD2RRawArr raws = {Sheet(1, "big", 3000, 2000, 10), Sheet(2, "small", 2500, 1800, 2)};
    TD2Search::SortRawsByArea(raws);
    TD2RPrm prm;
    prm.EdgR = 10;
    prm.EdgB = 10;
    TD2RGene g;
    g.RawIdx = 0;
    g.Name = "big";
    g.DbID = "-1";
    g.Length = 3000;
    g.Width = 2000;
    g.Count = 5;
    g.Eles = {{0, 1, "P1", "", 0, 0, 2390, 1690}};
    // Of these leftovers, the third lies wholly past 2490 x 1790 and the fourth starts at 2492, so
    // both shrink to nothing. The first two are clipped.
    g.Rects = {
        {0, 1690, 3000, 310}, {2390, 0, 610, 1690}, {2600, 1900, 50, 50}, {2492, 0, 300, 100}, {0, 1790, 100, 50}};
    g.EleArea = 2390 * 1690;
    TD2RSchame plan = {g};
    TD2Search::ShrinkSheets(plan, raws, prm);
    // Only two of the five sheets can move, so a copy on the small sheet comes first. The original
    // keeps Count 3 with its rectangles and parts untouched.
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].Name, "small");
    EXPECT_EQ(plan[0].RawIdx, 1);
    EXPECT_EQ(plan[0].Count, 2);
    EXPECT_EQ(plan[0].Length, 2500);
    // Cut back to the trimmed edge (2490 x 1790); a rectangle starting at the
    // bottom edge keeps its place with no width left.
    const TRectArr cut = {{0, 1690, 2490, 100}, {2390, 0, 100, 1690}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1790, 100, 0}};
    EXPECT_EQ(plan[0].Rects, cut);
    EXPECT_EQ(plan[1].Name, "big");
    EXPECT_EQ(plan[1].Count, 3);
    EXPECT_EQ(plan[1].Rects, g.Rects);
    EXPECT_EQ(plan[1].Eles, g.Eles);

    // Enough small sheets: the whole layout moves, no copy.
    raws[1].Count = 9;
    TD2RSchame whole = {g};
    TD2Search::ShrinkSheets(whole, raws, prm);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].Count, 5);
    EXPECT_EQ(whole[0].Name, "small");

    // Needs more than the small sheet offers: stays.
    TD2RSchame stays = {g};
    // 2495 plus the right trim of 10 is 2505, more than the 2500 small sheet.
    stays[0].Eles[0].Length = 2495;
    TD2Search::ShrinkSheets(stays, raws, prm);
    EXPECT_EQ(stays[0].Name, "big");
}
