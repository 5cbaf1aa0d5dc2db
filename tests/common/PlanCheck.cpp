/*
 * Checks cutting plans for rectangular sheets. Each plan is a list of layouts, and a layout's
 * placed parts and leftover rectangles become boxes with corners X0,Y0 and X1,Y1. CheckPlan runs
 * every layout through CheckLayout, then totals parts and sheets across the plan against what was
 * ordered and what is available. PartsSeparable and Guillotine test whether a layout's parts could
 * be freed by edge-to-edge cuts, while ReplayCuts replays a given cut sequence piece by piece.
 * Each string-returning checker collects its problems as messages ending in "; ", and returns an
 * empty string when it finds none.
 */
#include "common/PlanCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

namespace {

// Tolerance for comparing coordinates, so that values agreeing within rounding count as equal or
// touching.
constexpr double Eps = 1e-6;

struct Box {
    double X0, Y0, X1, Y1;
};

// Finds an edge-to-edge cut with at least the kerf between the pieces on
// either side, and recurses into both sides.
bool Guillotine(std::vector<Box> boxes, double kerf)
{
    // Zero or one box needs no further cut.
    if (boxes.size() <= 1)
        return true;
    for (int axis = 0; axis < 2; ++axis) {
        auto start = [axis](const Box& b) { return axis ? b.Y0 : b.X0; };
        auto end = [axis](const Box& b) { return axis ? b.Y1 : b.X1; };
        // Sorting by start and tracking reach, the furthest end seen so far, finds a gap. For
        // example, with kerf 3 and boxes spanning X 0-10, 5-8 and 13-20, reach is 10 before the
        // third box, and 13 >= 10 + 3, so the cut falls between the second and third.
        std::sort(boxes.begin(), boxes.end(), [&](const Box& a, const Box& b) { return start(a) < start(b); });
        double reach = end(boxes[0]);
        for (size_t i = 1; i < boxes.size(); ++i) {
            if (start(boxes[i]) + Eps >= reach + kerf) {
                std::vector<Box> first(boxes.begin(), boxes.begin() + std::ptrdiff_t(i));
                std::vector<Box> second(boxes.begin() + std::ptrdiff_t(i), boxes.end());
                return Guillotine(std::move(first), kerf) && Guillotine(std::move(second), kerf);
            }
            reach = std::max(reach, end(boxes[i]));
        }
    }
    // Neither axis has a gap wide enough for the blade, so these boxes cannot be parted by a
    // straight through cut.
    return false;
}

bool SameBox(const Box& a, const Box& b)
{
    return std::abs(a.X0 - b.X0) <= Eps && std::abs(a.Y0 - b.Y0) <= Eps && std::abs(a.X1 - b.X1) <= Eps &&
           std::abs(a.Y1 - b.Y1) <= Eps;
}

bool Overlap(const Box& a, const Box& b)
{
    // Only a shared area wider than Eps in both directions counts, so boxes that merely touch
    // along an edge do not overlap.
    return std::min(a.X1, b.X1) - std::max(a.X0, b.X0) > Eps && std::min(a.Y1, b.Y1) - std::max(a.Y0, b.Y0) > Eps;
}

std::vector<Box> PartBoxes(const TD2RGene& g)
{
    std::vector<Box> boxes;
    for (const TRectEle& p : g.Eles)
        boxes.push_back({p.X, p.Y, p.X + p.Length, p.Y + p.Width});
    return boxes;
}

} // namespace

bool PartsSeparable(const TD2RGene& g, const TD2RPrm& prm)
{
    // Each part must lie inside the sheet less its edge margins before the guillotine test is run.
    const std::vector<Box> boxes = PartBoxes(g);
    for (const Box& b : boxes)
        if (b.X0 < prm.EdgL - Eps || b.Y0 < prm.EdgT - Eps || b.X1 > g.Length - prm.EdgR + Eps ||
            b.Y1 > g.Width - prm.EdgB + Eps)
            return false;
    return Guillotine(boxes, prm.Blade);
}

std::string ReplayCuts(const TD2RGene& g, const TD2RPrm& prm, const TD2CutSequence& seq)
{
    std::ostringstream err;
    const double k = prm.Blade;
    if (seq.Kerf != k)
        err << "kerf " << seq.Kerf << " instead of " << k << "; ";
    // Items hold the parts first and then the leftovers, so an index below partCount names a part
    // and higher indices name leftovers in the messages.
    std::vector<Box> items = PartBoxes(g);
    const size_t partCount = items.size();
    if (seq.WithLeftovers)
        for (const TFreeRect& r : g.Rects)
            if (r.Length > 0 && r.Width > 0)
                items.push_back({r.X, r.Y, r.X + r.Length, r.Y + r.Width});
    // Pieces start as the whole sheet. Each cut must divide one of them exactly and replaces it
    // with the pieces on either side of the blade.
    std::vector<Box> pieces{{0, 0, g.Length, g.Width}};
    bool trimsDone = false;
    for (size_t i = 0; i < seq.Cuts.size(); ++i) {
        const TD2Cut& c = seq.Cuts[i];
        const Box divided{c.Piece.X, c.Piece.Y, c.Piece.X + c.Piece.Length, c.Piece.Y + c.Piece.Width};
        // Edge trims are level 0 and must all come before any other cut.
        if (c.Level == 0 && trimsDone)
            err << "cut " << i + 1 << " trims an edge after other cuts; ";
        trimsDone = trimsDone || c.Level != 0;
        const auto it = std::find_if(pieces.begin(), pieces.end(), [&](const Box& b) { return SameBox(b, divided); });
        if (it == pieces.end()) {
            err << "cut " << i + 1 << " divides no piece left by the cuts before it; ";
            continue;
        }
        // A cut along X sits at a Y coordinate, so lo and hi are the piece's Y extent, and from
        // and to are the X extent the cut must span.
        const double lo = c.AlongX ? divided.Y0 : divided.X0;
        const double hi = c.AlongX ? divided.Y1 : divided.X1;
        const double from = c.AlongX ? divided.X0 : divided.Y0;
        const double to = c.AlongX ? divided.X1 : divided.Y1;
        if (std::abs(c.From - from) > Eps || std::abs(c.To - to) > Eps)
            err << "cut " << i + 1 << " does not run edge to edge of its piece; ";
        // The blade band runs from At to At + k and must reach into the inside of the piece.
        if (!(c.At < hi - Eps && c.At + k > lo + Eps))
            err << "cut " << i + 1 << " at " << c.At << " misses its piece " << lo << "-" << hi << "; ";
        for (size_t j = 0; j < items.size(); ++j) {
            const Box& b = items[j];
            if (!Overlap(b, divided))
                continue;
            const double blo = c.AlongX ? b.Y0 : b.X0;
            const double bhi = c.AlongX ? b.Y1 : b.X1;
            // An item whose span reaches into the band from At to At + k would be cut through.
            if (blo < c.At + k - Eps && bhi > c.At + Eps)
                err << "cut " << i + 1 << " goes through " << (j < partCount ? "part " : "leftover ") << j << "; ";
        }
        // For example, piece 0,0-100,50 cut along X at 20 with kerf 3 gives pieces Y 0-20 and Y
        // 23-50. A half with no area, as when the band reaches the piece's edge, is dropped.
        Box first = divided, second = divided;
        (c.AlongX ? first.Y1 : first.X1) = std::min(hi, c.At);
        (c.AlongX ? second.Y0 : second.X0) = std::max(lo, c.At + k);
        pieces.erase(it);
        for (const Box& b : {first, second})
            if (b.X1 - b.X0 > Eps && b.Y1 - b.Y0 > Eps)
                pieces.push_back(b);
    }
    // Every item must equal a piece of its own; taken stops two equal items from claiming the same
    // piece.
    std::vector<bool> taken(pieces.size(), false);
    for (size_t j = 0; j < items.size(); ++j) {
        const auto it = std::find_if(pieces.begin(), pieces.end(), [&](const Box& b) { return SameBox(b, items[j]); });
        if (it == pieces.end() || taken[size_t(it - pieces.begin())])
            err << (j < partCount ? "part " : "leftover ") << j << " does not come out as a piece of its own; ";
        else
            taken[size_t(it - pieces.begin())] = true;
    }
    // Pieces left unclaimed are waste and must not hold any part of an item.
    for (size_t p = 0; p < pieces.size(); ++p)
        if (!taken[p])
            for (size_t j = 0; j < items.size(); ++j)
                if (Overlap(pieces[p], items[j]))
                    err << "a waste piece holds " << (j < partCount ? "part " : "leftover ") << j << "; ";
    return err.str();
}

std::string CheckLayout(const TD2RGene& g, const TD2RPrm& prm)
{
    std::ostringstream err;
    // wucha is how far a part may run past the far edges of the trimmed sheet and overlap a
    // neighbour; leftovers get no such allowance.
    const double t = prm.wucha;
    const double x0 = prm.EdgL, y0 = prm.EdgT;
    const double x1 = g.Length - prm.EdgR, y1 = g.Width - prm.EdgB;
    std::vector<Box> boxes;
    for (const TRectEle& p : g.Eles) {
        if (p.X < x0 - Eps || p.Y < y0 - Eps || p.X + p.Length > x1 + t + Eps || p.Y + p.Width > y1 + t + Eps)
            err << "part " << p.No << " at " << p.X << "," << p.Y << " size " << p.Length << "x" << p.Width
                << " leaves the trimmed sheet " << x0 << "," << y0 << "-" << x1 << "," << y1 << "; ";
        boxes.push_back({p.X, p.Y, p.X + p.Length, p.Y + p.Width});
    }
    for (const TFreeRect& r : g.Rects) {
        if (r.Length == 0 || r.Width == 0) // cleared when the layout moved to a smaller sheet
            continue;
        if (r.Length < 0 || r.Width < 0 || r.X < x0 - Eps || r.Y < y0 - Eps || r.X + r.Length > x1 + Eps ||
            r.Y + r.Width > y1 + Eps)
            err << "leftover " << r.X << "," << r.Y << " " << r.Length << "x" << r.Width << " is out of place; ";
    }
    // Under a tolerance a part may be up to that much larger than its space,
    // so neighbours may overlap by as much, never more.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            const double overlapX = std::min(a.X1, b.X1) - std::max(a.X0, b.X0);
            const double overlapY = std::min(a.Y1, b.Y1) - std::max(a.Y0, b.Y0);
            // Overlap is judged by the narrower direction, so two parts crossing by 0.5 in X and
            // 40 in Y pass under a tolerance of 1.
            if (overlapX > Eps && overlapY > Eps && std::min(overlapX, overlapY) > t + Eps)
                err << "placements " << i << " and " << j << " overlap by " << overlapX << "x" << overlapY << "; ";
        }
    // With any tolerance the boxes may overlap, so the guillotine test runs only on exact layouts.
    if (t == 0 && !Guillotine(boxes, prm.Blade))
        err << "no guillotine cut sequence with kerf " << prm.Blade << "; ";
    return err.str();
}

std::string CheckPlan(const TD2RSchame& plan, const TD2RRawArr& sheets, const TD2REleArr& parts, const TD2RPrm& prm)
{
    std::ostringstream err;
    // placed maps part numbers to copies cut, and usedSheets maps a key of name, DbID and size to
    // sheets consumed.
    std::map<int, long long> placed;
    std::map<std::string, long long> usedSheets;
    for (size_t li = 0; li < plan.size(); ++li) {
        const TD2RGene& g = plan[li];
        if (g.Count < 1)
            err << "layout " << li << " has count " << g.Count << "; ";
        if (g.Eles.empty())
            err << "layout " << li << " has no placements; ";
        const std::string problem = CheckLayout(g, prm);
        if (!problem.empty())
            err << "layout " << li << ": " << problem;
        // A layout is cut Count times, so it uses that many sheets and each of its placements
        // yields that many parts.
        usedSheets[g.Name + "|" + g.DbID + "|" + std::to_string(g.Length) + "x" + std::to_string(g.Width)] += g.Count;
        for (const TRectEle& p : g.Eles) {
            // Part numbers are 1-based positions in parts.
            if (p.No < 1 || size_t(p.No) > parts.size()) {
                err << "placement of unknown part " << p.No << "; ";
                continue;
            }
            const TD2REle& e = parts[size_t(p.No - 1)];
            const bool straight = p.Length == e.Length && p.Width == e.Width;
            const bool turned = p.Length == e.Width && p.Width == e.Length;
            // A part may be turned only when its NoGrain is 1.
            if (!straight && !(turned && e.NoGrain == 1))
                err << "part " << p.No << " placed as " << p.Length << "x" << p.Width << "; ";
            placed[p.No] += g.Count;
        }
    }
    for (const auto& [no, n] : placed)
        if (n > parts[size_t(no - 1)].Count)
            err << "part " << no << " cut " << n << " times of " << parts[size_t(no - 1)].Count << "; ";
    // Sheets with the same key are pooled. available[key] yields 0 for a key that no sheet offers,
    // so any use of such a sheet is reported.
    std::map<std::string, long long> available;
    for (const TD2RRaw& s : sheets)
        available[s.Name + "|" + s.DbID + "|" + std::to_string(s.Length) + "x" + std::to_string(s.Width)] += s.Count;
    for (const auto& [key, n] : usedSheets)
        if (n > available[key])
            err << "sheet " << key << " used " << n << " times of " << available[key] << "; ";
    return err.str();
}
