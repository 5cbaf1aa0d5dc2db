#include "optimizer/CutSequence.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Placements come from sums of sizes and kerfs: far below any real size, far
// above the rounding of those sums.
constexpr double Eps = 1e-6;

struct Box {
    double X0, Y0, X1, Y1;
};

// A piece still to divide and the placements it holds.
struct Task {
    Box Piece;
    std::vector<int32_t> Items;
    int32_t Level;
    bool PreferAlongX;
};

double Lo(const Box& b, bool alongX)
{
    return alongX ? b.Y0 : b.X0;
}

double Hi(const Box& b, bool alongX)
{
    return alongX ? b.Y1 : b.X1;
}

TD2Cut MakeCut(bool alongX, double at, const Box& piece, int32_t level)
{
    TD2Cut c;
    c.AlongX = alongX;
    c.At = at;
    c.From = alongX ? piece.X0 : piece.Y0;
    c.To = alongX ? piece.X1 : piece.Y1;
    c.Piece = {piece.X0, piece.Y0, piece.X1 - piece.X0, piece.Y1 - piece.Y0};
    c.Level = level;
    return c;
}

bool Same(const Box& a, const Box& b)
{
    return std::abs(a.X0 - b.X0) <= Eps && std::abs(a.Y0 - b.Y0) <= Eps && std::abs(a.X1 - b.X1) <= Eps &&
           std::abs(a.Y1 - b.Y1) <= Eps;
}

bool Inside(const Box& b, const Box& piece)
{
    return b.X0 >= piece.X0 - Eps && b.Y0 >= piece.Y0 - Eps && b.X1 <= piece.X1 + Eps && b.Y1 <= piece.Y1 + Eps;
}

class Deriver {
public:
    Deriver(const std::vector<Box>& items, double kerf) : m_items(items), m_kerf(kerf) {}

    // Appends the cuts of `root` in cutting order; false when some piece holds
    // placements no edge-to-edge cut separates.
    bool Run(const Box& root, bool preferAlongX, std::vector<TD2Cut>& out)
    {
        for (const Box& b : m_items)
            if (!Inside(b, root))
                return false;
        std::vector<Task> stack;
        Task first{root, std::vector<int32_t>(m_items.size()), 1, preferAlongX};
        std::iota(first.Items.begin(), first.Items.end(), 0);
        stack.push_back(std::move(first));
        std::vector<Task> subs;
        // A stack rather than recursion: a staircase of parts nests as deep as it has steps.
        while (!stack.empty()) {
            const Task t = std::move(stack.back());
            stack.pop_back();
            if (t.Items.empty() || (t.Items.size() == 1 && Same(m_items[size_t(t.Items[0])], t.Piece)))
                continue;
            bool divided = false;
            for (const bool alongX : {t.PreferAlongX, !t.PreferAlongX}) {
                subs.clear();
                if (Split(t, alongX, out, subs)) {
                    divided = true;
                    break;
                }
            }
            if (!divided)
                return false;
            // Reversed, so the first strip is cut up before the second.
            for (auto it = subs.rbegin(); it != subs.rend(); ++it)
                stack.push_back(std::move(*it));
        }
        return true;
    }

private:
    // Every cut of the piece across one axis: at each end of a run of
    // placements that no kerf fits into, unless the run reaches the piece's edge.
    bool Split(const Task& t, bool alongX, std::vector<TD2Cut>& out, std::vector<Task>& subs) const
    {
        std::vector<int32_t> order = t.Items;
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return Lo(m_items[size_t(a)], alongX) < Lo(m_items[size_t(b)], alongX);
        });
        const size_t before = out.size();
        const double b = Hi(t.Piece, alongX);
        double cur = Lo(t.Piece, alongX);
        for (size_t i = 0; i < order.size();) {
            const double s = Lo(m_items[size_t(order[i])], alongX);
            double e = Hi(m_items[size_t(order[i])], alongX);
            size_t j = i + 1;
            while (j < order.size() && Lo(m_items[size_t(order[j])], alongX) + Eps < e + m_kerf)
                e = std::max(e, Hi(m_items[size_t(order[j++])], alongX));
            // Each cut divides what the cuts before it left of the piece.
            Box rest = t.Piece;
            (alongX ? rest.Y0 : rest.X0) = cur;
            if (s > cur + Eps) { // waste before the run: the kerf goes on its side
                out.push_back(MakeCut(alongX, s - m_kerf, rest, t.Level));
                (alongX ? rest.Y0 : rest.X0) = s;
            }
            Box piece = rest;
            if (e < b - Eps) {
                out.push_back(MakeCut(alongX, e, rest, t.Level));
                (alongX ? piece.Y1 : piece.X1) = e;
                cur = e + m_kerf;
            }
            subs.push_back({piece,
                            std::vector<int32_t>(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j)),
                            t.Level + 1, !alongX});
            i = j;
        }
        if (out.size() == before) {
            subs.clear();
            return false;
        }
        return true;
    }

    const std::vector<Box>& m_items;
    double m_kerf;
};

} // namespace

double TD2CutSequence::TotalLength() const
{
    double sum = 0;
    for (const TD2Cut& c : Cuts)
        sum += c.Length();
    return sum;
}

TD2CutSequence DeriveCutSequence(const TD2RGene& g, const TD2RPrm& given)
{
    const TD2RPrm prm = SanitizedPrm(given);
    TD2CutSequence seq;
    seq.Kerf = prm.Blade;
    const double k = prm.Blade;
    const double length = g.Length;
    const double width = g.Width;
    if (!(std::isfinite(length) && std::isfinite(width) && length > 0 && width > 0 && std::isfinite(k)))
        return seq;

    std::vector<Box> parts;
    parts.reserve(g.Eles.size());
    for (const TRectEle& e : g.Eles) {
        if (!(std::isfinite(e.X) && std::isfinite(e.Y) && std::isfinite(e.Length) && std::isfinite(e.Width) &&
              e.Length > 10 * Eps && e.Width > 10 * Eps))
            return seq;
        parts.push_back({e.X, e.Y, e.X + e.Length, e.Y + e.Width});
    }
    std::vector<Box> withLeftovers = parts;
    for (const TFreeRect& r : g.Rects)
        if (std::isfinite(r.X) && std::isfinite(r.Y) && r.Length > 10 * Eps && r.Width > 10 * Eps &&
            std::isfinite(r.Length) && std::isfinite(r.Width))
            withLeftovers.push_back({r.X, r.Y, r.X + r.Length, r.Y + r.Width});

    // The trims: each kerf falls on the trimmed-off side.
    std::vector<TD2Cut> trims;
    Box piece{0, 0, length, width};
    if (prm.EdgL > 0) {
        trims.push_back(MakeCut(false, prm.EdgL - k, piece, 0));
        piece.X0 = prm.EdgL;
    }
    if (prm.EdgR > 0) {
        trims.push_back(MakeCut(false, length - prm.EdgR, piece, 0));
        piece.X1 = length - prm.EdgR;
    }
    if (prm.EdgT > 0) {
        trims.push_back(MakeCut(true, prm.EdgT - k, piece, 0));
        piece.Y0 = prm.EdgT;
    }
    if (prm.EdgB > 0) {
        trims.push_back(MakeCut(true, width - prm.EdgB, piece, 0));
        piece.Y1 = width - prm.EdgB;
    }
    if (!(piece.X1 - piece.X0 > Eps && piece.Y1 - piece.Y0 > Eps))
        return seq;

    // The sheet is cut first as the plan was filled: across the chosen first
    // cut or strip direction, else across its longer side.
    bool alongX = length < width;
    if (prm.FirCut != 0)
        alongX = prm.FirCut == 1;
    else if (prm.LayOut != 0)
        alongX = prm.LayOut == 1;

    for (const bool leftovers : {true, false}) {
        if (!leftovers && withLeftovers.size() == parts.size())
            break;
        std::vector<TD2Cut> cuts = trims;
        if (Deriver(leftovers ? withLeftovers : parts, k).Run(piece, alongX, cuts)) {
            seq.Derived = true;
            seq.WithLeftovers = leftovers;
            seq.Cuts = std::move(cuts);
            return seq;
        }
    }
    return seq;
}
