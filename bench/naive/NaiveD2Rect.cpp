/*
 * Implements the plain reference version of the guillotine search. Search runs Prm.OptTm
 * generations of 30 plans each. Before each plan, OrderEles sorts the parts by a drawn key and
 * m_rng is reseeded from a master generator seeded with m_seed. BuildSchame picks a sheet
 * (priority sheets first), asks BestLayout for the best of 20 random fillings, and repeats that
 * layout as often as the stock and part counts allow. FillRect places one part per free rectangle
 * and recurses into the two remainders a cut leaves. SelectBest passes each plan to m_bests, which
 * keeps the best across generations, and the run stops early once the bound is reached.
 */
#include "NaiveD2Rect.h"

#include "optimizer/D2Bound.h"
#include "optimizer/UnitD2Rect.h"

#include <algorithm>

// Stock and parts are copied, and the parameters pass through SanitizedPrm. The sheets are sorted
// once with the optimizer's own SortRawsByArea, so both searches see the sheets in the same order.
TNaiveSearch::TNaiveSearch(const TD2RRawArr& raws, const TD2RPrm& prm, const TD2REleArr& eles, uint64_t seed)
    : Raws(raws), Eles(eles), Prm(SanitizedPrm(prm)), m_seed(seed)
{
    TD2Search::SortRawsByArea(Raws);
}

// A part whose NoGrain is not 1 must fit as it stands, with no tolerance. With NoGrain 1 the part
// may also be turned, and each side may exceed the rectangle by up to wucha: with wucha 1, a 1000
// by 500 part fits a 999 by 499 rectangle.
bool TNaiveSearch::Fits(const TD2REle& e, const TFreeRect& r)
{
    const double t = Prm.wucha;
    if (e.NoGrain != 1)
        return e.Length <= r.Length && e.Width <= r.Width;
    return (e.Length - t <= r.Length && e.Width - t <= r.Width) || (e.Width - t <= r.Length && e.Length - t <= r.Width);
}

// Returns true when the part is to be placed turned. Only a part with NoGrain 1 ever turns, and
// when only one way fits, that way is taken.
bool TNaiveSearch::Orient(const TD2REle& e, const TFreeRect& r)
{
    const double t = Prm.wucha;
    if (e.NoGrain != 1)
        return false;
    const bool straight = e.Length - t <= r.Length && e.Width - t <= r.Width;
    const bool across = e.Width - t <= r.Length && e.Length - t <= r.Width;
    // When both ways fit, a side that equals the rectangle's exactly, checked without tolerance
    // and straight first, decides. Otherwise a draw decides.
    if (straight && across) {
        if (e.Length == r.Length || e.Width == r.Width)
            return false;
        if (e.Width == r.Length || e.Length == r.Width)
            return true;
        return m_rng.draw(2) == 1;
    }
    return across;
}

TNaiveSearch::Pick TNaiveSearch::PickEle(const TFreeRect& r, const TD2REleArr& parts, const IntArr& candidates)
{
    Pick pick;
    // This draw is taken on every call, even when nothing fits. On a nonzero draw the loop stops
    // at the first fitting part in candidate order. On a zero draw it collects all fitting parts
    // and one of them is drawn.
    const int32_t draw = m_rng.draw(10);
    std::vector<Pick> fitting;
    for (size_t p = 0; p < candidates.size(); ++p) {
        if (Fits(parts[size_t(candidates[p])], r)) {
            // Pos is the part's position in candidates; FillRect uses it to erase the entry once
            // the part's count reaches zero.
            fitting.push_back({candidates[p], int(p), false});
            if (draw != 0)
                break; // first fit
        }
    }
    // An Idx of -1 tells FillRect that nothing fits this rectangle.
    if (fitting.empty())
        return pick;
    // The orientation is decided for the part taken only: deciding it for
    // every fitting part first would change nothing but the draws.
    pick = fitting[draw != 0 ? 0 : size_t(m_rng.draw(int32_t(fitting.size())))];
    pick.Turned = Orient(parts[size_t(pick.Idx)], r);
    return pick;
}

// Places one part at the rectangle's corner and recurses into the two remainders that a guillotine
// cut leaves. A rectangle that nothing fits is kept in layout.Rects as leftover. The parts and
// candidates passed in are the attempt's working copies, so counts fall as pieces are placed.
void TNaiveSearch::FillRect(const TFreeRect& r, TD2RGene& layout, TD2REleArr& parts, IntArr& candidates)
{
    const Pick pick = PickEle(r, parts, candidates);
    if (pick.Idx < 0) {
        layout.Rects.push_back(r);
        return;
    }
    TD2REle& e = parts[size_t(pick.Idx)];
    const double pl = pick.Turned ? e.Width : e.Length;
    const double pw = pick.Turned ? e.Length : e.Width;
    layout.Eles.push_back({pick.Idx, e.No, e.Name, e.Demo, r.X, r.Y, pl, pw});
    // first is true only for the first piece of each BestLayout attempt, which clears
    // m_firstPlaced; it lets FirCut steer just the sheet's first cut.
    const bool first = !m_firstPlaced;
    m_firstPlaced = true;
    // The part's nominal area counts, whichever way it was turned.
    layout.EleArea += e.Length * e.Width;
    e.Count -= 1;
    if (e.Count == 0)
        candidates.erase(candidates.begin() + pick.Pos);

    bool horizontal;
    // LayOut 1 and 2 fix every cut as horizontal or vertical. Otherwise the first piece follows
    // FirCut 1 (horizontal) or FirCut 2 (vertical), and every other cut direction is drawn.
    if (Prm.LayOut == 1)
        horizontal = true;
    else if (Prm.LayOut == 2)
        horizontal = false;
    else if (first && (Prm.FirCut == 1 || Prm.FirCut == 2))
        horizontal = Prm.FirCut == 1;
    else
        horizontal = m_rng.draw(2) == 0;

    // The blade width is lost between the piece and each remainder, and a remainder of zero or
    // less is not filled.
    const double k = Prm.Blade;
    if (horizontal) {
        // Horizontal: first the strip right of the piece, only as tall as the piece, then the
        // full-length strip above it. Example: rectangle 2000 by 1000, piece 600 by 400, blade 4.
        // The strip at x+604 is 1396 by 400, then the one at y+404 is 2000 by 596. The min covers
        // a piece that exceeds the rectangle within the tolerance.
        if (r.Length - pl - k > 0)
            FillRect({r.X + pl + k, r.Y, r.Length - pl - k, std::min(pw, r.Width)}, layout, parts, candidates);
        if (r.Width - pw - k > 0)
            FillRect({r.X, r.Y + pw + k, r.Length, r.Width - pw - k}, layout, parts, candidates);
    } else {
        // Vertical: first the strip above the piece, only as long as the piece, then the
        // full-height strip to its right.
        if (r.Width - pw - k > 0)
            FillRect({r.X, r.Y + pw + k, std::min(pl, r.Length), r.Width - pw - k}, layout, parts, candidates);
        if (r.Length - pl - k > 0)
            FillRect({r.X + pl + k, r.Y, r.Length - pl - k, r.Width}, layout, parts, candidates);
    }
}

// The usable rectangle is the sheet less its four edge margins. A sheet with no positive usable
// area gives an empty layout.
TD2RGene TNaiveSearch::BestLayout(const TD2REleArr& parts, const IntArr& candidates, const TD2RRaw& sheet)
{
    TD2RGene result;
    const TFreeRect sheetRect{double(Prm.EdgL), double(Prm.EdgT), sheet.Length - Prm.EdgL - Prm.EdgR,
                              sheet.Width - Prm.EdgT - Prm.EdgB};
    if (!(sheet.Length > 0 && sheet.Width > 0 && sheetRect.Length > 0 && sheetRect.Width > 0))
        return result;
    // Utilisation is measured against the whole sheet, margins included.
    const double sheetArea = sheet.Length * sheet.Width;
    double bestUti = 0;
    double bestLeft = 0;
    // Runs twenty fillings, each from fresh copies of the parts and candidates and each with its
    // own random draws. The filling with the highest utilisation wins, with ties going to the
    // larger biggest leftover rectangle; MaxBin is set on the winner only.
    for (int attempt = 0; attempt < 20; ++attempt) {
        TD2REleArr work = parts;
        IntArr cands = candidates;
        TD2RGene layout;
        m_firstPlaced = false;
        FillRect(sheetRect, layout, work, cands);
        const double uti = layout.EleArea / sheetArea;
        double left = 0;
        for (const TFreeRect& r : layout.Rects)
            left = std::max(left, r.Length * r.Width);
        // The comparisons are strict, so among equal attempts the first stays. An attempt that
        // places nothing still beats the starting zero through its leftover area, so the result
        // may hold no parts; BuildSchame then drops the sheet because its Eles is empty.
        if (uti > bestUti || (uti == bestUti && left > bestLeft)) {
            layout.MaxBin = left;
            bestUti = uti;
            bestLeft = left;
            result = layout;
        }
    }
    return result;
}

// Stable descending sort of Eles by area, length plus width, length, width or count; any other
// value keeps the current order. Eles is sorted in place and kept between plans, so parts with
// equal keys keep the order an earlier sort left.
void TNaiveSearch::OrderEles(int32_t r)
{
    auto byKey = [&](auto key) {
        std::stable_sort(Eles.begin(), Eles.end(), [&](const TD2REle& a, const TD2REle& b) { return key(a) > key(b); });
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
    default:
        break;
    }
}

// Builds one plan from full copies of the stock and the parts, so every plan of a population
// starts from the same quantities.
TD2RSchame TNaiveSearch::BuildSchame()
{
    TD2RSchame plan;
    TD2RRawArr raws = Raws;
    TD2REleArr eles = Eles;
    Int2Arr sheetList;
    // Each entry is a pair of priority and sheet index. An entry is erased when its sheet runs out
    // or takes nothing.
    for (size_t s = 0; s < raws.size(); ++s)
        sheetList.push_back({raws[s].Prio, int32_t(s)});
    // Lists the parts still wanted that have a positive size. It is rebuilt after each layout
    // because the counts change.
    auto candidatesNow = [&] {
        IntArr c;
        for (size_t i = 0; i < eles.size(); ++i)
            if (eles[i].Count > 0 && eles[i].Length > 0 && eles[i].Width > 0)
                c.push_back(int32_t(i));
        return c;
    };
    IntArr candidates = candidatesNow();
    // Ends when no sheet or no part is left; parts still counted at that point are not in the
    // plan.
    while (!sheetList.empty() && !candidates.empty()) {
        IntArr preferred;
        for (size_t p = 0; p < sheetList.size(); ++p)
            if (sheetList[p][0] == 1)
                preferred.push_back(int32_t(p));
        // A sheet of priority 1 is drawn while any remains; only after that is the draw taken over
        // all sheets.
        const size_t pos = preferred.empty() ? size_t(m_rng.draw(int32_t(sheetList.size())))
                                             : size_t(preferred[size_t(m_rng.draw(int32_t(preferred.size())))]);
        const size_t s = size_t(sheetList[pos][1]);
        if (raws[s].Count <= 0) {
            sheetList.erase(sheetList.begin() + std::ptrdiff_t(pos));
            continue;
        }
        TD2RGene layout = BestLayout(eles, candidates, raws[s]);
        if (layout.Eles.empty()) {
            sheetList.erase(sheetList.begin() + std::ptrdiff_t(pos));
            continue;
        }
        layout.RawIdx = int32_t(s);
        layout.DbID = raws[s].DbID;
        layout.Name = raws[s].Name;
        layout.Price = raws[s].Price;
        layout.Length = raws[s].Length;
        layout.Width = raws[s].Width;
        // The layout is repeated as often as every part in it still has pieces for, and no more
        // often than the sheets left allow. Example: three of part A (10 left) and one of part B
        // (2 left) give min(10/3, 2/1) = 2 repeats, which is then capped by the sheet count.
        int32_t repeat = 99999999;
        IntArr seen;
        for (const TRectEle& p : layout.Eles) {
            if (std::find(seen.begin(), seen.end(), p.EleIdx) != seen.end())
                continue;
            seen.push_back(p.EleIdx);
            const auto m = int32_t(std::count_if(layout.Eles.begin(), layout.Eles.end(),
                                                 [&](const TRectEle& q) { return q.EleIdx == p.EleIdx; }));
            repeat = std::min(repeat, eles[size_t(p.EleIdx)].Count / m);
        }
        // raws[s].Count is at least 1 here, because exhausted sheets were erased above.
        repeat = std::min(repeat, raws[s].Count);
        layout.Count = repeat;
        plan.push_back(layout);
        raws[s].Count -= repeat;
        if (raws[s].Count <= 0)
            sheetList.erase(sheetList.begin() + std::ptrdiff_t(pos));
        // Every placement takes repeat pieces of its part, so a part placed three times loses
        // three times the repeat.
        for (const TRectEle& p : layout.Eles)
            eles[size_t(p.EleIdx)].Count -= repeat;
        candidates = candidatesNow();
    }
    return plan;
}

// Offers each plan of the population to m_bests with its utilisation, its layout count minus one,
// its summed MaxBin and its price, and Take weighs these by PriCut. The last plan Take accepts
// becomes Best and is copied before the population is freed. If none is accepted, Best keeps the
// previous generation's plan.
void TNaiveSearch::SelectBest(const TD2RPop& pop)
{
    const TD2RSchame* taken = nullptr;
    for (const TD2RSchame& plan : pop) {
        const int32_t n = int32_t(plan.size()) - 1;
        const double uti = SchameUti(plan);
        const double cost = SchamePrice(plan);
        double bin = 0;
        for (const TD2RGene& g : plan)
            bin += g.MaxBin;
        if (m_bests.Take(uti, n, bin, cost, Prm.PriCut))
            taken = &plan;
    }
    if (taken)
        Best = *taken;
}

void TNaiveSearch::Search()
{
    // With no sheets or no parts, Best stays empty.
    if (Raws.empty() || Eles.empty())
        return;
    // The master generator draws each plan's ordering key and seed, so the same m_seed repeats the
    // same run.
    TD2Random master(m_seed);
    const TD2Bound bound = PlanBound(Raws, Prm, Eles);
    for (int32_t gen = 0; gen < Prm.OptTm; ++gen) {
        TD2RPop pop;
        // Builds thirty plans per generation; a plan with no layout, because nothing fit any
        // sheet, is left out.
        for (int i = 0; i < 30; ++i) {
            OrderEles(master.draw(7));
            m_rng.reseed(master.next64());
            TD2RSchame plan = BuildSchame();
            if (!plan.empty())
                pop.push_back(plan);
        }
        SelectBest(pop);
        // Nothing can beat a plan at the bound.
        int64_t pieces = 0;
        // Counts the pieces placed: each layout's placements times its repeat count.
        for (const TD2RGene& g : Best)
            pieces += int64_t(g.Eles.size()) * g.Count;
        // BestLayHigh + 1 turns the layout count minus one that SelectBest handed over back into a
        // layout count.
        if (!Best.empty() &&
            BoundReached(bound, m_bests.BestUti, m_bests.BestLayHigh + 1, m_bests.BestPrice, pieces, Prm.PriCut))
            break;
    }
    // Sheets are shrunk only when the priority is utilisation.
    if (Prm.PriCut == 0)
        TD2Search::ShrinkSheets(Best, Raws, Prm);
}
