/*
 * Runs the cutting-plan search. Each generation derives 30 part orders and seeds from one master
 * generator. It builds the plans on reusable per-thread workers through RunPlans, then SelectBest
 * compares the built plans with the running bests and converts the winner into named layouts.
 * Search either hands the whole run to DeepSearch or loops over the generations until OptTm, a
 * stop request or a reached bound ends it. Under the utilisation priority, ShrinkSheets then moves
 * layouts onto smaller stock. Plan slots keep their gene vectors between generations so the
 * capacity is reused.
 */
#include "optimizer/UnitD2Rect.h"

#include "optimizer/D2Bound.h"
#include "optimizer/D2Deep.h"
#include "optimizer/D2Gene.h"
#include "optimizer/D2Parallel.h"
#include "optimizer/NumText.h"

#include <algorithm>
#include <chrono>
#include <thread>

// A plan held only as indices into the sorted Raws and the plan's own part order; ToSchame turns
// it into named layouts.
struct TD2Search::Plan {
    struct Gene {
        int32_t RawIdx = 0;
        int32_t Count = 0;
        double EleArea = 0;
        double MaxBin = 0;
        std::vector<TD2Place> Eles;
        std::vector<TFreeRect> Rects;
    };
    IntArr Order; // the part order the plan is built with
    uint64_t Seed = 0;
    bool Built = false;
    // Genes[0, GeneCount) are the layouts; the rest keep their capacity for
    // the next generation.
    std::vector<Gene> Genes;
    int GeneCount = 0;
};

// Whole cache lines: each thread writes its generator at every draw.
struct alignas(64) TD2Search::Worker {
    explicit Worker(const TD2RPrm& prm) : Fill(prm) {}
    // Each worker has its own fill state, so threads share none of it; BuildSchame restarts it for
    // every plan through Start.
    TD2SheetFill Fill;
    TD2PartTable Parts;
    // The starting quantities of the parts, in the plan's order rather than in Eles order.
    IntArr Counts;
    IntArr SheetCounts;
    // Per-part placement counters used only while the repeat count is computed; they are back to
    // zero after every layout.
    IntArr Multi;
    std::vector<std::pair<int32_t, int32_t>> SheetList; // (Prio, sheet index)
    // Reseeded from each plan's Seed, so the plan does not depend on which worker builds it.
    TD2Random Rng;
};

bool TD2Bests::Take(double uti, int32_t layHigh, double bin, double price, uint8_t priCut)
{
    bool take;
    switch (priCut) {
    case 1:
        take = layHigh < BestLayHigh; // an equal number never replaces the best
        break;
    case 2:
        // Equal prices are broken by the higher utilisation.
        take = price < BestPrice || (price == BestPrice && uti > BestUti);
        break;
    default:
        // With equal utilisation, either fewer layouts or a larger leftover sum is enough on its
        // own to replace the best. The starting bests of 9999999 layouts and price 99999999 make
        // the first plan win under the other two priorities.
        take = uti > BestUti || (uti == BestUti && layHigh < BestLayHigh) || (uti == BestUti && bin > BestBin);
        break;
    }
    if (take) {
        BestUti = uti;
        BestLayHigh = layHigh;
        BestBin = bin;
        BestPrice = price;
    }
    return take;
}

TD2Search::TD2Search(const TD2RRawArr& raws, const TD2RPrm& prm, const TD2REleArr& eles)
    : Raws(raws), Eles(eles), Prm(SanitizedPrm(prm))
{
    SortRawsByArea(Raws);
    const unsigned hw = std::thread::hardware_concurrency();
    // hardware_concurrency may report 0; the clamp then gives one thread and caps the default at
    // 8.
    m_threads = int(std::clamp(hw, 1u, 8u));
}

TD2Search::~TD2Search() = default;

void TD2Search::SetSeed(uint64_t seed)
{
    m_seeded = true;
    m_seed = seed;
}

void TD2Search::SetThreadCount(int threads)
{
    // More threads than plans in a generation would only sit idle, so the count is capped at
    // PlansPerGeneration.
    m_threads = std::clamp(threads, 1, PlansPerGeneration);
}

void TD2Search::SetProgress(TD2Progress progress)
{
    m_progress = std::move(progress);
}

void TD2Search::SortRawsByArea(TD2RRawArr& raws)
{
    // Largest area first, and the stable sort keeps the input order among equal areas. Genes store
    // indices into this sorted array, which is also what GetRaws returns.
    std::stable_sort(raws.begin(), raws.end(),
                     [](const TD2RRaw& a, const TD2RRaw& b) { return a.Length * a.Width > b.Length * b.Width; });
}

std::string TD2Search::ProgressText(double uti, int32_t layouts)
{
    // For example, uti 0.87534 with 4 layouts gives 87.53%:4.
    return FixedText(uti * 100, 2) + "%:" + std::to_string(layouts);
}

void TD2Search::OrderEles(IntArr& order, int32_t r) const
{
    // Sorts the order in place by the chosen key, descending. Because the sort is stable, ties
    // keep the previous order, so successive calls build on each other across plans.
    auto byKey = [&](auto key) {
        std::stable_sort(order.begin(), order.end(),
                         [&](int32_t a, int32_t b) { return key(Eles[size_t(a)]) > key(Eles[size_t(b)]); });
    };
    switch (r) {
    case 0:
        byKey([](const TD2REle& e) { return e.Length * e.Width; });
        break;
    case 1:
        byKey([](const TD2REle& e) { return e.Length + e.Width; });
        break;
    case 2:
        byKey([](const TD2REle& e) { return e.Length; });
        break;
    case 3:
        byKey([](const TD2REle& e) { return e.Width; });
        break;
    case 4:
        byKey([](const TD2REle& e) { return double(e.Count); });
        break;
    default: // 5 and 6 keep the order
        break;
    }
}

void TD2Search::BuildSchame(Worker& w, Plan& plan) const
{
    const size_t n = plan.Order.size();
    w.Parts.assign(Eles, plan.Order);
    w.Counts.resize(n);
    // Multi must start at zero for every part; the repeat count below depends on that.
    w.Multi.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        w.Counts[i] = Eles[size_t(plan.Order[i])].Count;
    w.Fill.Start(w.Parts, w.Counts.data());
    w.SheetCounts.resize(Raws.size());
    w.SheetList.clear();
    for (size_t s = 0; s < Raws.size(); ++s) {
        w.SheetCounts[s] = Raws[s].Count;
        w.SheetList.emplace_back(Raws[s].Prio, int32_t(s));
    }
    w.Rng.reseed(plan.Seed);
    // Only the count is reset; the gene vectors keep their capacity for reuse.
    plan.GeneCount = 0;

    while (!w.SheetList.empty() && w.Fill.PartsLeft() > 0) {
        // PickRaw: a preferred sheet while there is one, else any.
        int preferred = 0;
        for (const auto& e : w.SheetList)
            preferred += e.first == 1;
        size_t pos = 0;
        if (preferred > 0) {
            int k = w.Rng.draw(preferred);
            while (w.SheetList[pos].first != 1 || k-- > 0)
                ++pos;
        } else {
            pos = size_t(w.Rng.draw(int32_t(w.SheetList.size())));
        }
        const size_t s = size_t(w.SheetList[pos].second);
        // A sheet type with no stock left is removed and the choice is drawn again.
        if (w.SheetCounts[s] <= 0) {
            w.SheetList.erase(w.SheetList.begin() + std::ptrdiff_t(pos));
            continue;
        }
        const TD2Layout& lay = w.Fill.BestLayout(Raws[s].Length, Raws[s].Width, w.Rng);
        // A sheet type on which no remaining part fits is removed for the rest of this plan.
        if (lay.Eles.empty()) {
            w.SheetList.erase(w.SheetList.begin() + std::ptrdiff_t(pos));
            continue;
        }

        // RepeatCount: as often as every part's remaining quantity allows.
        int32_t repeat = 99999999;
        for (const TD2Place& p : lay.Eles)
            ++w.Multi[size_t(p.EleIdx)];
        for (const TD2Place& p : lay.Eles) {
            int32_t& m = w.Multi[size_t(p.EleIdx)];
            // Zeroing after the first visit counts each part index once and leaves Multi clear for
            // the next layout.
            if (m > 0) {
                repeat = std::min(repeat, w.Fill.Left(p.EleIdx) / m);
                m = 0;
            }
        }
        repeat = std::min(repeat, w.SheetCounts[s]);

        // A new gene is created only when no slot kept from earlier plans is free.
        if (size_t(plan.GeneCount) == plan.Genes.size())
            plan.Genes.emplace_back();
        Plan::Gene& g = plan.Genes[size_t(plan.GeneCount++)];
        g.RawIdx = int32_t(s);
        g.Count = repeat;
        g.EleArea = lay.EleArea;
        g.MaxBin = lay.MaxBin;
        g.Eles.assign(lay.Eles.begin(), lay.Eles.end());
        g.Rects.assign(lay.Rects.begin(), lay.Rects.end());

        w.SheetCounts[s] -= repeat;
        if (w.SheetCounts[s] <= 0)
            w.SheetList.erase(w.SheetList.begin() + std::ptrdiff_t(pos));
        // Use is called once per placement, so a part placed twice on the layout loses 2 * repeat
        // pieces.
        for (const TD2Place& p : lay.Eles)
            w.Fill.Use(p.EleIdx, repeat);
    }
}

void TD2Search::SelectBest(const std::vector<Plan*>& population)
{
    // Plans are measured from the sheet table and offered to m_bests in slot order, which does not
    // depend on the threads. Take updates the bests, so a later plan must beat the earlier winner;
    // the last plan taken becomes Best.
    const Plan* taken = nullptr;
    for (const Plan* plan : population) {
        double rawArea = 0;
        double eleArea = 0;
        double price = 0;
        double bin = 0;
        for (int k = 0; k < plan->GeneCount; ++k) {
            const Plan::Gene& g = plan->Genes[size_t(k)];
            const TD2RRaw& r = Raws[size_t(g.RawIdx)];
            rawArea += r.Length * r.Width * g.Count;
            eleArea += g.EleArea * g.Count;
            price += r.Length * r.Width * g.Count * r.Price / 1000000;
            bin += g.MaxBin;
        }
        const double uti = rawArea != 0 ? eleArea / rawArea : 0;
        // GeneCount - 1 matches the layouts-minus-one form of BestLayHigh.
        if (m_bests.Take(uti, plan->GeneCount - 1, bin, price, Prm.PriCut))
            taken = plan;
    }
    // When no plan beats the running bests, Best keeps the result of an earlier generation.
    if (taken)
        Best = ToSchame(*taken);
}

TD2RSchame TD2Search::ToSchame(const Plan& plan) const
{
    TD2RSchame out;
    out.reserve(size_t(plan.GeneCount));
    for (int k = 0; k < plan.GeneCount; ++k) {
        const Plan::Gene& g = plan.Genes[size_t(k)];
        // The placements' part indices refer to the plan's order, and GeneFor maps them back to
        // Eles through that order.
        out.push_back(GeneFor(Raws[size_t(g.RawIdx)], g.RawIdx, g.Count, g.EleArea, g.MaxBin, g.Eles, g.Rects, Eles,
                              &plan.Order));
    }
    return out;
}

void TD2Search::RunGeneration(std::vector<Plan>& slots, std::vector<Worker>& workers)
{
    // Slots that a stop request leaves unbuilt are marked unbuilt and kept out of the population.
    const std::vector<bool> built = RunPlans(
        int(slots.size()), int(workers.size()), Stop,
        [&](int i, int w) { BuildSchame(workers[size_t(w)], slots[size_t(i)]); },
        [&](int n) {
            if (m_progress.PlanBuilt)
                m_progress.PlanBuilt(n);
        });
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i].Built = built[i];
}

void TD2Search::Search()
{
    RawHigh = int32_t(Raws.size()) - 1;
    EleHigh = int32_t(Eles.size()) - 1;
    // Returns before the bests are reset, so with no sheets or no parts any earlier result stays
    // in place.
    if (RawHigh == -1 || EleHigh == -1)
        return;
    m_bests = TD2Bests{};
    Best.clear();

    // All plan orders and seeds come from this generator in a fixed sequence, so with SetSeed the
    // whole run repeats exactly.
    TD2Random master(m_seeded ? m_seed
                              : uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    const TD2Bound bound = PlanBound(Raws, Prm, Eles);
    if (Prm.Search == 1) {
        TD2DeepRun run;
        run.Seed = master.next64();
        run.Threads = m_threads;
        run.Rounds = Prm.OptTm;
        run.Progress = &m_progress;
        run.Stop = &Stop;
        run.Bound = bound;
        DeepSearch(Raws, Prm, Eles, run, m_bests, Best);
        if (Prm.PriCut == 0)
            ShrinkSheets(Best, Raws, Prm);
        return;
    }
    // Each Search starts from the identity order; the generations then change it cumulatively.
    m_order.resize(Eles.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = int32_t(i);

    std::vector<Plan> slots(PlansPerGeneration);
    std::vector<Plan*> population;
    std::vector<Worker> workers;
    workers.reserve(size_t(m_threads));
    for (int t = 0; t < m_threads; ++t)
        workers.emplace_back(Prm);
    for (int32_t gen = 0; gen < Prm.OptTm; ++gen) {
        if (Stop.load(std::memory_order_relaxed))
            break;
        // The part order of every plan follows from the one before it, and
        // every plan gets its own generator from the run's generator: a plan
        // is then the same whichever thread builds it.
        for (Plan& plan : slots) {
            OrderEles(m_order, master.draw(7));
            plan.Order = m_order;
            plan.Seed = master.next64();
            plan.Built = false;
        }
        RunGeneration(slots, workers);
        population.clear();
        // Plans without any layout are left out along with the unbuilt ones.
        for (Plan& plan : slots)
            if (plan.Built && plan.GeneCount > 0)
                population.push_back(&plan);
        SelectBest(population);
        // Counts every part that Best cuts: each layout's placements times its sheet count.
        int64_t pieces = 0;
        for (const TD2RGene& g : Best)
            pieces += int64_t(g.Eles.size()) * g.Count;
        const bool reached = !Best.empty() && BoundReached(bound, m_bests.BestUti, m_bests.BestLayHigh + 1,
                                                           m_bests.BestPrice, pieces, Prm.PriCut);
        if (m_progress.GenerationDone)
            m_progress.GenerationDone(ProgressText(m_bests.BestUti, m_bests.BestLayHigh + 1) +
                                      (reached ? BoundReachedText : ""));
        // Ends early only after the generation has been reported.
        if (reached)
            break;
    }
    if (Prm.PriCut == 0)
        ShrinkSheets(Best, Raws, Prm);
}

void TD2Search::ShrinkSheets(TD2RSchame& plan, const TD2RRawArr& raws, const TD2RPrm& prm)
{
    // avail is each type's stock minus the sheets the plan already takes from it; genes with an
    // index outside the table take none.
    std::vector<int64_t> avail(raws.size());
    for (size_t s = 0; s < raws.size(); ++s)
        avail[s] = raws[s].Count;
    for (const TD2RGene& g : plan)
        if (g.RawIdx >= 0 && size_t(g.RawIdx) < raws.size())
            avail[size_t(g.RawIdx)] -= g.Count;

    // Types are tried in Raws order, largest area first when the array is sorted. A layout moved
    // to one type can be moved again by a later, smaller one.
    for (size_t s = 0; s < raws.size(); ++s) {
        const TD2RRaw& r = raws[s];
        // The size is read once per type, so layouts split off below are visited only by later
        // types.
        const size_t layouts = plan.size();
        for (size_t li = 0; li < layouts; ++li) {
            if (avail[s] <= 0)
                break;
            if (plan[li].RawIdx == int32_t(s))
                continue;
            double needL = 0;
            double needW = 0;
            // Placements already include the left and top trims, so only the right and bottom
            // trims are added. Parts ending at x 1200 and 1450 with EdgR 10 need a length of 1460.
            for (const TRectEle& e : plan[li].Eles) {
                needL = std::max(needL, e.X + e.Length);
                needW = std::max(needW, e.Y + e.Width);
            }
            needL += prm.EdgR;
            needW += prm.EdgB;
            // The new sheet must be no larger than the current one in both dimensions and must
            // still hold every part.
            if (!(r.Length <= plan[li].Length && r.Width <= plan[li].Width && r.Length >= needL && r.Width >= needW))
                continue;
            if (avail[s] >= plan[li].Count) {
                avail[s] -= plan[li].Count;
            } else {
                // Stock falls short, so the layout is split: with Count 5 and avail 2, two sheets
                // move and a copy with 3 stays on the old type, appended at the end.
                TD2RGene rest = plan[li];
                rest.Count = plan[li].Count - int32_t(avail[s]);
                plan[li].Count = int32_t(avail[s]);
                avail[s] = 0;
                plan.push_back(std::move(rest));
            }
            // The reference is taken only after push_back, because push_back may reallocate and
            // leave an earlier reference dangling.
            TD2RGene& g = plan[li];
            g.RawIdx = int32_t(s);
            g.DbID = r.DbID;
            g.Name = r.Name;
            g.Price = r.Price;
            g.Length = r.Length;
            g.Width = r.Width;
            // Leftovers end where the new sheet's trims begin: the trimmed edge
            // is no glass a remnant can be cut from.
            const double maxX = g.Length - prm.EdgR;
            const double maxY = g.Width - prm.EdgB;
            for (TFreeRect& rc : g.Rects) {
                // Leftovers lying beyond the trim lines become empty all-zero rectangles; the
                // others are clipped to the trim lines.
                if (rc.X >= maxX || rc.Y > maxY) {
                    rc = TFreeRect{};
                    continue;
                }
                if (rc.X + rc.Length > maxX)
                    rc.Length = maxX - rc.X;
                if (rc.Y + rc.Width > maxY)
                    rc.Width = maxY - rc.Y;
            }
        }
    }
}
