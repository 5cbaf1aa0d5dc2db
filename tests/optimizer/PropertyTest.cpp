// Plans checked over many random jobs: sound whatever the input, the same for
// a seed whatever the number of threads, and the same as the plain reference
// implementation of the search.

#include "NaiveD2Rect.h"
#include "common/PlanCheck.h"
#include "optimizer/CutSequence.h"
#include "optimizer/UnitD2Rect.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

struct Job {
    TD2RRawArr Raws;
    TD2REleArr Eles;
    TD2RPrm Prm;
};

Job RandomJob(uint32_t seed, bool withTolerance)
{
    std::mt19937 gen(seed);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    Job job;
    const int sheetTypes = uni(1, 3);
    for (int s = 0; s < sheetTypes; ++s) {
        TD2RRaw r;
        r.No = s + 1;
        r.Name = "S" + std::to_string(s + 1);
        r.Length = uni(800, 3300);
        r.Width = uni(600, 2500);
        r.Count = uni(0, 8) == 0 ? 0 : uni(1, 30);
        r.Prio = uni(0, 3) == 0;
        r.Price = uni(0, 2) * 35.5;
        r.DbID = uni(0, 1) ? "-1" : std::to_string(uni(1, 99));
        job.Raws.push_back(r);
    }
    const int partTypes = uni(1, 25);
    for (int p = 0; p < partTypes; ++p) {
        TD2REle e;
        e.No = p + 1;
        e.Name = "P" + std::to_string(p + 1);
        e.Length = uni(40, 2600) + (uni(0, 3) == 0 ? 0.5 : 0.0);
        e.Width = uni(40, 1600);
        e.Count = uni(0, 12);
        e.NoGrain = uni(0, 2) != 0;
        job.Eles.push_back(e);
    }
    NormalizeGrain(job.Eles);
    job.Prm.OptTm = uni(1, 2);
    job.Prm.Blade = std::vector<double>{0, 3, 4.5, 10}[size_t(uni(0, 3))];
    job.Prm.PriCut = uint8_t(uni(0, 2));
    job.Prm.FirCut = uint8_t(uni(0, 2));
    job.Prm.LayOut = uint8_t(uni(0, 2));
    job.Prm.EdgL = uni(0, 20);
    job.Prm.EdgR = uni(0, 20);
    job.Prm.EdgT = uni(0, 20);
    job.Prm.EdgB = uni(0, 20);
    job.Prm.wucha = withTolerance ? uni(1, 6) : 0;
    return job;
}

// The shape of a large workshop job: hundreds of part types of one to three
// pieces each, so that parts run out within almost every fill, on sheets that
// take dozens of them.
Job ManyTypesJob(uint32_t seed)
{
    std::mt19937 gen(seed);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    Job job;
    const int sheetTypes = uni(1, 2);
    for (int s = 0; s < sheetTypes; ++s) {
        TD2RRaw r;
        r.No = s + 1;
        r.Name = "S" + std::to_string(s + 1);
        r.Length = uni(2440, 3660);
        r.Width = uni(1830, 2440);
        r.Count = uni(5, 40);
        r.Prio = uni(0, 3) == 0;
        r.Price = 45.5 + 10 * s;
        job.Raws.push_back(r);
    }
    const int partTypes = uni(300, 700);
    for (int p = 0; p < partTypes; ++p) {
        TD2REle e;
        e.No = p + 1;
        e.Name = "P" + std::to_string(p + 1);
        e.Length = uni(60, 900) + (uni(0, 3) == 0 ? 0.5 : 0.0);
        e.Width = uni(60, 700);
        e.Count = uni(1, 3);
        e.NoGrain = uni(0, 4) != 0;
        job.Eles.push_back(e);
    }
    NormalizeGrain(job.Eles);
    job.Prm.OptTm = 1;
    job.Prm.Blade = std::vector<double>{0, 3, 4.5}[size_t(uni(0, 2))];
    job.Prm.PriCut = uint8_t(uni(0, 2));
    job.Prm.FirCut = uint8_t(uni(0, 2));
    job.Prm.LayOut = uint8_t(uni(0, 2));
    job.Prm.EdgL = uni(0, 20);
    job.Prm.EdgR = uni(0, 20);
    job.Prm.EdgT = uni(0, 20);
    job.Prm.EdgB = uni(0, 20);
    job.Prm.wucha = uni(0, 2) == 0 ? uni(1, 4) : 0;
    return job;
}

TD2RSchame Plan(const Job& job, uint64_t seed, int threads)
{
    TD2Search search(job.Raws, job.Prm, job.Eles);
    search.SetSeed(seed);
    search.SetThreadCount(threads);
    search.Search();
    return search.GetBest();
}

struct CutTally {
    int Derived = 0;
    int Refused = 0;
};

// Every layout's cut sequence, replayed, gives exactly its placements; it is
// refused only when the parts overlap under a tolerance so that no cuts could
// separate them, and without a tolerance the leftovers come out too.
void ExpectCutSequences(const TD2RSchame& plan, const TD2RPrm& prm, const std::string& what, CutTally& tally)
{
    for (size_t li = 0; li < plan.size(); ++li) {
        const TD2CutSequence seq = DeriveCutSequence(plan[li], prm);
        if (seq.Derived) {
            ++tally.Derived;
            EXPECT_EQ(ReplayCuts(plan[li], prm, seq), "") << what << " layout " << li;
            if (prm.wucha == 0) {
                EXPECT_TRUE(seq.WithLeftovers) << what << " layout " << li;
            }
        } else {
            ++tally.Refused;
            EXPECT_GT(prm.wucha, 0) << what << " layout " << li;
            EXPECT_FALSE(PartsSeparable(plan[li], prm)) << what << " layout " << li << " was cuttable";
        }
    }
}

} // namespace

// Both searches keep every rule; the deep one on fewer jobs, as it takes longer.
TEST(PlanProperties, EveryPlanIsSound)
{
    for (const uint8_t search : {0, 1}) {
        CutTally tally;
        for (uint32_t seed = 1; seed <= (search == 0 ? 150u : 60u); ++seed) {
            for (bool tolerance : {false, true}) {
                Job job = RandomJob(seed, tolerance);
                job.Prm.Search = search;
                const TD2RSchame plan = Plan(job, seed, 2);
                const std::string what = std::string(search ? "deep " : "") + "job " + std::to_string(seed) +
                                         (tolerance ? " with tolerance" : "");
                EXPECT_EQ(CheckPlan(plan, job.Raws, job.Eles, job.Prm), "") << what;
                ExpectCutSequences(plan, job.Prm, what, tally);
            }
        }
        EXPECT_GT(tally.Derived, 0);
    }
}

TEST(PlanProperties, PlansMovedOntoSmallerSheetsStaySound)
{
    int moved = 0;
    CutTally tally;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Job job = RandomJob(seed, false);
        job.Prm.PriCut = 0;
        job.Prm.Search = seed % 4 == 0;
        job.Raws = {{1, "big", "-1", "", 0, 2440, 1830, 60, 0},
                    {2, "mid", "5", "", 0, 2200, 1650, 4, 0},
                    {3, "small", "-1", "", 0, 1830, 1220, 4, 0}};
        const TD2RSchame plan = Plan(job, seed, 2);
        EXPECT_EQ(CheckPlan(plan, job.Raws, job.Eles, job.Prm), "") << "job " << seed;
        ExpectCutSequences(plan, job.Prm, "job " + std::to_string(seed), tally);
        for (const TD2RGene& g : plan)
            moved += g.Name != "big";
    }
    EXPECT_GT(moved, 0) << "no layout was ever moved: the test shows nothing";
}

TEST(PlanProperties, ASeedGivesTheSamePlanWhateverTheThreads)
{
    for (uint32_t seed = 200; seed < 220; ++seed) {
        Job job = RandomJob(seed, seed % 2);
        job.Prm.Search = seed >= 210;
        const TD2RSchame one = Plan(job, seed, 1);
        EXPECT_EQ(Plan(job, seed, 2), one) << "job " << seed;
        EXPECT_EQ(Plan(job, seed, 5), one) << "job " << seed;
    }
}

TEST(PlanProperties, TheSearchGivesThePlanOfThePlainImplementation)
{
    for (uint32_t seed = 300; seed < 340; ++seed) {
        const Job job = RandomJob(seed, seed % 3 == 0);
        TNaiveSearch naive(job.Raws, job.Prm, job.Eles, seed);
        naive.Search();
        const TD2RSchame fast = Plan(job, seed, 2);
        EXPECT_EQ(fast, naive.GetBest()) << "job " << seed;
    }
}

TEST(PlanProperties, TheSearchGivesThePlanOfThePlainImplementationForManyTypesOfFewPieces)
{
    for (uint32_t seed = 400; seed < 406; ++seed) {
        const Job job = ManyTypesJob(seed);
        TNaiveSearch naive(job.Raws, job.Prm, job.Eles, seed);
        naive.Search();
        const TD2RSchame fast = Plan(job, seed, 2);
        EXPECT_EQ(fast, naive.GetBest()) << "job " << seed;
    }
}

// The deep search orders the parts of such jobs once per plan and shakes only
// the most valuable: its plans stay sound and do not depend on the threads.
// Every other job has stock to spare and a free layout, so that the beam and
// the re-packing run on sheets of hundreds of part types too.
TEST(PlanProperties, DeepPlansForManyTypesOfFewPiecesAreSound)
{
    CutTally tally;
    for (uint32_t seed = 420; seed < 424; ++seed) {
        Job job = ManyTypesJob(seed);
        job.Prm.Search = 1;
        if (seed % 2) {
            job.Prm.LayOut = 0;
            job.Prm.PriCut = 0;
            for (TD2RRaw& r : job.Raws)
                r.Count = 300;
        }
        const TD2RSchame plan = Plan(job, seed, 2);
        EXPECT_EQ(CheckPlan(plan, job.Raws, job.Eles, job.Prm), "") << "job " << seed;
        ExpectCutSequences(plan, job.Prm, "job " + std::to_string(seed), tally);
        EXPECT_EQ(Plan(job, seed, 1), plan) << "job " << seed;
        EXPECT_EQ(Plan(job, seed, 5), plan) << "job " << seed;
    }
}
