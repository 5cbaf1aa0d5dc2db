#include "optimizer/D2Deep.h"

#include "optimizer/D2Gene.h"
#include "optimizer/D2Parallel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();
// Fills per sheet of a plan; with a choice of sheet types a quarter of them
// choose the type.
constexpr int Attempts = 8;
// The first plans of a round fill each sheet with a beam search first, as wide
// as BeamWidth + BeamGrowth * round; the others only part by part, which is
// cheap and keeps the values learnt from more than one plan.
constexpr int BeamPlans = 2;
constexpr int BeamWidth = 64;
constexpr int BeamGrowth = 16;
// Re-packings of the worst sheets per round of the budget, and the fills per
// sheet of each; they are cheap beside a round and what empties the last sheets.
constexpr int RepackTries = 160;
constexpr int RepackAttempts = 24;
// Re-packings tried side by side on the same plan, and how many of the worst
// sheets they start from.
constexpr int RepackBatch = 4;
constexpr int RepackAnchors = 2;

// Fills one sheet: each attempt orders the parts by their value, shaken a
// little after the first attempt, and fills the free rectangles depth first,
// taking the most valuable part that fits unless one a little further down
// matches a side of the rectangle exactly. The most valuable attempt wins.
class DeepFill final {
public:
    explicit DeepFill(const TD2RPrm& given)
    {
        const TD2RPrm prm = SanitizedPrm(given);
        m_blade = prm.Blade;
        m_tol = prm.wucha;
        m_trimL = prm.EdgL;
        m_trimR = prm.EdgR;
        m_trimT = prm.EdgT;
        m_trimB = prm.EdgB;
        m_firCut = prm.FirCut;
        m_layOut = prm.LayOut;
    }

    // The parts by value, the largest first, for jobs of many part types:
    // ordered once per set of values instead of once per sheet. Called
    // whenever the values given to Fill change, with counts that Fill's
    // counts never exceed.
    void SetValues(const double* value, const int32_t* counts, size_t count)
    {
        m_byValue.clear();
        for (size_t i = 0; i < count; ++i)
            if (counts[i] > 0)
                m_byValue.push_back(int32_t(i));
        SortPacked(m_byValue.data(), m_byValue.size(), value);
    }

    // beam: the width of the beam search over three-stage patterns the first
    // attempts use (0: none). value: as last given to SetValues.
    const TD2Layout& Fill(const TD2PartTable& parts, const int32_t* counts, const double* value, double sheetLength,
                          double sheetWidth, int attempts, int beam, TD2Random& rng)
    {
        m_parts = &parts;
        m_rng = &rng;
        m_best.clear();
        const double freeLength = sheetLength - m_trimL - m_trimR;
        const double freeWidth = sheetWidth - m_trimT - m_trimB;
        if (!(sheetLength > 0 && sheetWidth > 0 && freeLength > 0 && freeWidth > 0))
            return m_best;

        // The parts that are left and fit the trimmed sheet, with their
        // requirements as the standard fill has them.
        const double shorter = std::min(freeLength, freeWidth);
        const double longer = std::max(freeLength, freeWidth);
        // With many part types they come in the order by value, which drops
        // those used up for good: the parts of a sheet are then found in
        // what is left, not among all.
        const std::vector<int32_t>* alive = &m_byValue;
        if (m_byValue.size() > ManyParts) {
            size_t left = 0;
            for (const int32_t i : m_byValue)
                if (counts[i] > 0)
                    m_byValue[left++] = i;
            m_byValue.resize(left);
        } else {
            m_scan.clear();
            for (int32_t i = 0; i < parts.size(); ++i)
                if (counts[i] > 0)
                    m_scan.push_back(i);
            alive = &m_scan;
        }
        const size_t most = alive->size();
        m_idx.resize(most);
        m_free.resize(most);
        m_need1.resize(most);
        m_need2.resize(most);
        m_count0.resize(most);
        m_value.resize(most);
        size_t fit = 0;
        for (const int32_t i : *alive) {
            const double l = parts.Length[size_t(i)];
            const double w = parts.Width[size_t(i)];
            const bool free = parts.NoGrain[size_t(i)] != 0;
            const double n1 = free ? std::min(l, w) - m_tol : l;
            const double n2 = free ? std::max(l, w) - m_tol : w;
            if (free ? !(n1 <= shorter && n2 <= longer) : !(n1 <= freeLength && n2 <= freeWidth))
                continue;
            m_idx[fit] = i;
            m_free[fit] = free ? 1 : 0;
            m_need1[fit] = n1;
            m_need2[fit] = n2;
            m_count0[fit] = counts[i];
            m_value[fit] = value[i];
            ++fit;
        }
        m_idx.resize(fit);
        m_free.resize(fit);
        m_need1.resize(fit);
        m_need2.resize(fit);
        m_count0.resize(fit);
        m_value.resize(fit);
        const size_t n = m_idx.size();
        if (n == 0)
            return m_best;
        m_minFree1 = m_minFree2 = m_minGrain1 = m_minGrain2 = Infinite;
        for (size_t p = 0; p < n; ++p) {
            double& min1 = m_free[p] ? m_minFree1 : m_minGrain1;
            double& min2 = m_free[p] ? m_minFree2 : m_minGrain2;
            min1 = std::min(min1, m_need1[p]);
            min2 = std::min(min2, m_need2[p]);
        }
        m_left.resize(n);
        m_key.resize(n);
        m_ord.resize(n);
        m_rank.resize(n);

        double bestValue = 0;
        double bestLeft = 0;
        // Many part types: they keep the order by value but for the most
        // valuable, which each attempt shakes; the rest rarely come first
        // anyway. What lies beyond those is set up once per sheet.
        const bool many = n > ManyParts;
        const size_t shaken = many ? ShakenParts : n;
        const size_t blocks = (n + size_t(Block) - 1) / size_t(Block);
        if (many) {
            // Many parts fit only when many are left: they came by value.
            m_base.resize(n);
            for (size_t p = 0; p < n; ++p)
                m_base[p] = int32_t(p);
            m_ord = m_base;
            for (size_t p = 0; p < n; ++p)
                m_key[p] = m_value[p];
            BlockMinima(0, n);
        }
        m_left.assign(m_count0.begin(), m_count0.end());
        m_touched.clear();
        for (int attempt = 0; attempt < attempts; ++attempt) {
            for (const int32_t p : m_touched)
                m_left[size_t(p)] = m_count0[size_t(p)];
            m_touched.clear();
            if (many) {
                if (attempt > 0) {
                    for (size_t q = 0; q < ShakenParts; ++q) {
                        m_ord[q] = m_base[q];
                        m_key[size_t(m_ord[q])] = m_value[size_t(m_ord[q])] * (0.75 + 0.5 * Unit());
                    }
                    SortByKey(m_ord.data(), ShakenParts);
                    BlockMinima(0, ShakenParts);
                }
            } else {
                for (size_t p = 0; p < n; ++p) {
                    m_ord[p] = int32_t(p);
                    // Uniform in [0.75, 1.25) after the first attempt.
                    m_key[p] = attempt == 0 ? m_value[p] : m_value[p] * (0.75 + 0.5 * Unit());
                }
                SortByKey(m_ord.data(), n);
                BlockMinima(0, n);
            }
            m_blockLeft.resize(blocks);
            for (size_t b = 0; b < blocks; ++b)
                m_blockLeft[b] = int32_t(std::min(size_t(Block), n - b * size_t(Block)));
            m_rowParts = shaken;
            m_cur.clear();
            m_curValue = 0;
            m_firstPlaced = false;
            // The first attempts are beams, across and along the sheet as the
            // first cut allows; the rest fill part by part.
            const int beams = beam <= 0 || m_layOut != 0 ? 0 : (m_firCut == 0 ? 2 : 1);
            if (attempt < beams)
                Beam(m_firCut == 0 ? attempt == 1 : m_firCut == 2, freeLength, freeWidth, beam);
            else
                FillRect(m_trimL, m_trimT, freeLength, freeWidth);

            KeepBetter(m_cur, m_curValue, m_best, bestValue, bestLeft);
        }
        return m_best;
    }

private:
    double Unit() { return double(m_rng->next64() >> 11) * 0x1.0p-53; }

    int Pick(double length, double width, bool& turned)
    {
        const double shorter = std::min(length, width);
        const double longer = std::max(length, width);
        // Most rectangles that take nothing are slivers below every part.
        if (!(shorter >= m_minFree1 && longer >= m_minFree2) && !(length >= m_minGrain1 && width >= m_minGrain2))
            return -1;
        const double room1[2] = {length, shorter};
        const double room2[2] = {width, longer};
        constexpr int LookAhead = 6;
        int first = -1;
        int seen = 0;
        const int n = int(m_ord.size());
        for (int b = 0, q0 = 0; q0 < n && seen < LookAhead; ++b, q0 += Block) {
            if (m_blockLeft[size_t(b)] == 0 ||
                ((m_blockFree1[size_t(b)] > shorter || m_blockFree2[size_t(b)] > longer) &&
                 (m_blockGrain1[size_t(b)] > length || m_blockGrain2[size_t(b)] > width)))
                continue;
            const int q1 = std::min(n, q0 + Block);
            for (int q = q0; q < q1; ++q) {
                const int32_t p = m_ord[size_t(q)];
                if (m_left[size_t(p)] == 0)
                    continue;
                const int f = m_free[size_t(p)];
                if (!(m_need1[size_t(p)] <= room1[f] && m_need2[size_t(p)] <= room2[f]))
                    continue;
                if (first < 0)
                    first = p;
                const size_t i = size_t(m_idx[size_t(p)]);
                const double l = m_parts->Length[i];
                const double w = m_parts->Width[i];
                const bool exact = l == length || w == width || (f && (w == length || l == width));
                if (exact && m_key[size_t(p)] >= 0.5 * m_key[size_t(first)]) {
                    turned = Turned(p, length, width);
                    return p;
                }
                if (++seen >= LookAhead)
                    break;
            }
        }
        if (first >= 0)
            turned = Turned(first, length, width);
        return first;
    }

    // Orders parts by m_key, the largest first, ties by position.
    void SortByKey(int32_t* parts, size_t count) { SortPacked(parts, count, m_key.data()); }

    // Orders items by key, the largest first, ties by number. The keys go
    // as floats with the number in one integer: sorting those is a good
    // deal faster than comparing through the keys.
    void SortPacked(int32_t* items, size_t count, const double* key)
    {
        m_packed.resize(count);
        for (size_t q = 0; q < count; ++q) {
            const float k = float(key[size_t(items[q])]);
            uint32_t bits;
            std::memcpy(&bits, &k, sizeof bits);
            // Bits that order as the floats do, then turned for largest first.
            bits ^= (bits >> 31) != 0 ? 0xFFFFFFFFu : 0x80000000u;
            m_packed[q] = uint64_t(~bits) << 32 | uint32_t(items[q]);
        }
        std::sort(m_packed.begin(), m_packed.end());
        for (size_t q = 0; q < count; ++q)
            items[q] = int32_t(uint32_t(m_packed[q]));
    }

    // Smallest requirements per block of the order from `from` to `to` (whole
    // blocks): a block none of whose parts fits a rectangle is passed over
    // whole. Parts used up later leave the minima low, which only costs a
    // look.
    void BlockMinima(size_t from, size_t to)
    {
        const size_t blocks = (m_ord.size() + size_t(Block) - 1) / size_t(Block);
        m_blockFree1.resize(blocks);
        m_blockFree2.resize(blocks);
        m_blockGrain1.resize(blocks);
        m_blockGrain2.resize(blocks);
        for (size_t b = from / size_t(Block); b < (to + size_t(Block) - 1) / size_t(Block); ++b)
            m_blockFree1[b] = m_blockFree2[b] = m_blockGrain1[b] = m_blockGrain2[b] = Infinite;
        for (size_t q = from; q < to; ++q) {
            const size_t p = size_t(m_ord[q]);
            const size_t b = q / size_t(Block);
            m_rank[p] = int32_t(q);
            double& min1 = m_free[p] ? m_blockFree1[b] : m_blockGrain1[b];
            double& min2 = m_free[p] ? m_blockFree2[b] : m_blockGrain2[b];
            min1 = std::min(min1, m_need1[p]);
            min2 = std::min(min2, m_need2[p]);
        }
    }

    // One piece of the part is placed; a block whose parts are all used up
    // is passed over from then on.
    void Take(int32_t pos)
    {
        if (m_left[size_t(pos)] == m_count0[size_t(pos)])
            m_touched.push_back(pos);
        if (--m_left[size_t(pos)] == 0)
            --m_blockLeft[size_t(m_rank[size_t(pos)] / Block)];
    }

    // Straight or turned as the standard fill decides it: a side that matches
    // the rectangle exactly wins, else chance.
    bool Turned(int pos, double length, double width)
    {
        const size_t i = size_t(m_idx[size_t(pos)]);
        return TurnPart(m_parts->Length[i], m_parts->Width[i], m_free[size_t(pos)], m_tol, length, width, *m_rng);
    }

    struct Node {
        int32_t Parent = -1;
        int32_t Pos = -1; // part position; -1 the empty sheet
        uint8_t Turned = 0;
        uint8_t Ins = 0; // 0 a new strip, 1 a new stack, 2 beside in the stack
        double A1p = 0;  // where the strip starts along A
        double A1 = 0;   // where it ends
        double B2p = 0;  // where the stack starts along B
        double B2 = 0;   // where it ends
        double A3 = 0;   // where its last part ends along A
        double Value = 0;
        double Area = 0;
    };
    struct Cand {
        double Guide;
        double Value;
        int32_t Row; // the parent's place in the level
        int32_t Pos;
        uint8_t Turned;
        uint8_t Ins;
    };
    // A beam search over three-stage patterns: strips across axis A, stacks
    // in a strip, parts side by side in a stack, each part trimmed to its
    // stack. A node adds one part: a new strip, a new stack in the strip or
    // beside the last part of the stack. The nodes of a depth are ranked by
    // the glass wasted in front of them per value placed; the most valuable
    // node found is kept and what its pattern leaves free is filled part by
    // part. alongX: axis A is the sheet's length (the first cuts vertical).
    void Beam(bool alongX, double freeLength, double freeWidth, int width)
    {
        const double k = m_blade;
        const double A = alongX ? freeLength : freeWidth;
        const double B = alongX ? freeWidth : freeLength;
        // The counts left at a node, by place in the order: of the parts a
        // node may try only.
        const size_t n = m_rowParts;
        m_nodes.clear();
        m_nodes.push_back(Node{});
        m_level.assign(1, 0);
        m_rows.resize(n);
        for (size_t q = 0; q < n; ++q)
            m_rows[q] = m_count0[size_t(m_ord[q])];
        size_t best = 0;
        for (;;) {
            m_cands.clear();
            m_keep = size_t(width);
            for (size_t li = 0; li < m_level.size(); ++li) {
                const Node& at = m_nodes[size_t(m_level[li])];
                const int32_t* row = m_rows.data() + li * n;
                const bool empty = at.Pos < 0;
                int tried = 0;
                for (size_t q = 0; q < n; ++q) {
                    const int32_t p = m_ord[q];
                    if (row[q] == 0)
                        continue;
                    if (++tried > MaxBeamParts)
                        break;
                    const size_t i = size_t(m_idx[size_t(p)]);
                    const double l = m_parts->Length[i];
                    const double w = m_parts->Width[i];
                    const double value = at.Value + m_value[size_t(p)];
                    const double area = at.Area + l * w;
                    for (int t = 0; t < (m_free[size_t(p)] ? 2 : 1); ++t) {
                        const double ea = alongX == (t == 0) ? l : w;
                        const double eb = alongX == (t == 0) ? w : l;
                        const Cand base{0, value, int32_t(li), p, uint8_t(t), 0};
                        // The glass in front of the child: the strips before,
                        // the stacks before in the strip, the stack to its part.
                        if (!empty && at.A3 + k + ea <= at.A1 && eb <= at.B2 - at.B2p) {
                            const double front =
                                at.A1p * B + (at.A1 - at.A1p) * at.B2p + (at.A3 + k + ea - at.A1p) * (at.B2 - at.B2p);
                            AddCandidate(base, 2, front, area);
                        }
                        if (!empty && ea <= at.A1 - at.A1p && at.B2 + k + eb <= B) {
                            const double front = at.A1p * B + (at.A1 - at.A1p) * (at.B2 + k) + ea * eb;
                            AddCandidate(base, 1, front, area);
                        }
                        const double start = empty ? 0 : at.A1 + k;
                        if (start + ea <= A && eb <= B)
                            AddCandidate(base, 0, start * B + ea * eb, area);
                    }
                }
            }
            if (m_cands.empty())
                break;
            const size_t keep = m_cands.size();
            std::sort_heap(m_cands.begin(), m_cands.end(), Better{});
            m_nextRows.resize(keep * n);
            m_nextLevel.clear();
            for (size_t j = 0; j < keep; ++j) {
                const Cand& c = m_cands[j];
                std::copy_n(m_rows.data() + size_t(c.Row) * n, n, m_nextRows.data() + j * n);
                --m_nextRows[j * n + size_t(m_rank[size_t(c.Pos)])];
                m_nextLevel.push_back(int32_t(m_nodes.size()));
                m_nodes.push_back(Child(m_level[size_t(c.Row)], c, alongX));
                if (c.Value > m_nodes[best].Value)
                    best = m_nodes.size() - 1;
            }
            m_level.swap(m_nextLevel);
            m_rows.swap(m_nextRows);
        }
        PlaceBeam(best, alongX, A, B);
    }

    // The candidates of a depth are kept in a heap whose top is the worst
    // of them: only those that beat it get in once it is full.
    void AddCandidate(Cand c, uint8_t ins, double front, double area)
    {
        c.Ins = ins;
        c.Guide = (front - area) / c.Value;
        if (m_cands.size() < m_keep) {
            m_cands.push_back(c);
            std::push_heap(m_cands.begin(), m_cands.end(), Better{});
            return;
        }
        if (c.Guide > m_cands.front().Guide || !Better{}(c, m_cands.front()))
            return;
        // The worst goes: the new one sinks from the top to its place.
        const Better better;
        const size_t size = m_cands.size();
        size_t at = 0;
        for (;;) {
            size_t child = 2 * at + 1;
            if (child >= size)
                break;
            if (child + 1 < size && better(m_cands[child], m_cands[child + 1]))
                ++child;
            if (!better(c, m_cands[child]))
                break;
            m_cands[at] = m_cands[child];
            at = child;
        }
        m_cands[at] = c;
    }

    // a ranks before b: less waste per value, then more value; the rest
    // only makes the order total.
    struct Better {
        bool operator()(const Cand& a, const Cand& b) const
        {
            if (a.Guide != b.Guide)
                return a.Guide < b.Guide;
            if (a.Value != b.Value)
                return a.Value > b.Value;
            if (a.Row != b.Row)
                return a.Row < b.Row;
            if (a.Pos != b.Pos)
                return a.Pos < b.Pos;
            if (a.Turned != b.Turned)
                return a.Turned < b.Turned;
            return a.Ins < b.Ins;
        }
    };

    Node Child(int32_t parent, const Cand& c, bool alongX) const
    {
        const Node& at = m_nodes[size_t(parent)];
        const double k = m_blade;
        Node n = at;
        n.Parent = parent;
        n.Pos = c.Pos;
        n.Turned = c.Turned;
        n.Ins = c.Ins;
        n.Value = c.Value;
        const size_t i = size_t(m_idx[size_t(c.Pos)]);
        n.Area = at.Area + m_parts->Length[i] * m_parts->Width[i];
        const double ea = Extent(n, alongX, true);
        const double eb = Extent(n, alongX, false);
        if (c.Ins == 2) {
            n.A3 = at.A3 + k + ea;
        } else if (c.Ins == 1) {
            n.B2p = at.B2 + k;
            n.B2 = n.B2p + eb;
            n.A3 = at.A1p + ea;
        } else {
            n.A1p = at.Pos < 0 ? 0 : at.A1 + k;
            n.A1 = n.A1p + ea;
            n.B2p = 0;
            n.B2 = eb;
            n.A3 = n.A1;
        }
        return n;
    }

    // The parts of the node's pattern, then the free rectangles it leaves,
    // filled part by part with what is left.
    void PlaceBeam(size_t node, bool alongX, double A, double B)
    {
        m_path.clear();
        for (size_t at = node; m_nodes[at].Pos >= 0; at = size_t(m_nodes[at].Parent))
            m_path.push_back(int32_t(at));
        std::reverse(m_path.begin(), m_path.end());
        for (const int32_t at : m_path)
            Take(m_nodes[size_t(at)].Pos);
        m_firstPlaced = true;
        m_spare.clear();
        const double k = m_blade;
        // In A/B coordinates: a free rectangle to fill once the pattern is placed.
        auto spare = [&](double a, double b, double ea, double eb) {
            if (ea > 0 && eb > 0)
                m_spare.push_back(alongX ? TFreeRect{a, b, ea, eb} : TFreeRect{b, a, eb, ea});
        };
        size_t stackFrom = 0; // first part of the current stack in m_path
        auto closeStack = [&](size_t to, const Node& last) {
            for (size_t j = stackFrom; j < to; ++j) {
                const Node& c = m_nodes[size_t(m_path[j])];
                const double ea = Extent(c, alongX, true);
                const double eb = Extent(c, alongX, false);
                spare(c.A3 - ea, last.B2p + eb + k, ea, last.B2 - last.B2p - eb - k);
            }
            spare(last.A3 + k, last.B2p, last.A1 - last.A3 - k, last.B2 - last.B2p);
        };
        for (size_t j = 0; j < m_path.size(); ++j) {
            const Node& c = m_nodes[size_t(m_path[j])];
            if (j > 0 && c.Ins != 2) {
                const Node& last = m_nodes[size_t(m_path[j - 1])];
                closeStack(j, last);
                if (c.Ins == 0)
                    spare(last.A1p, last.B2 + k, last.A1 - last.A1p, B - last.B2 - k);
                stackFrom = j;
            }
            const size_t i = size_t(m_idx[size_t(c.Pos)]);
            const double ea = Extent(c, alongX, true);
            const double eb = Extent(c, alongX, false);
            const double a = c.A3 - ea;
            const double b = c.B2p;
            const double pl = alongX ? ea : eb;
            const double pw = alongX ? eb : ea;
            m_cur.Eles.push_back({int32_t(i), m_trimL + (alongX ? a : b), m_trimT + (alongX ? b : a), pl, pw});
            m_cur.EleArea += m_parts->Length[i] * m_parts->Width[i];
            m_curValue += m_value[size_t(c.Pos)];
        }
        if (!m_path.empty()) {
            const Node& last = m_nodes[size_t(m_path.back())];
            closeStack(m_path.size(), last);
            spare(last.A1p, last.B2 + k, last.A1 - last.A1p, B - last.B2 - k);
            spare(last.A1 + k, 0, A - last.A1 - k, B);
        } else {
            spare(0, 0, A, B);
        }
        for (const TFreeRect& r : m_spare)
            FillRect(m_trimL + r.X, m_trimT + r.Y, r.Length, r.Width);
    }

    // A node's part extent along axis A (or B).
    double Extent(const Node& c, bool alongX, bool alongA) const
    {
        const size_t i = size_t(m_idx[size_t(c.Pos)]);
        const double ex = c.Turned ? m_parts->Width[i] : m_parts->Length[i];
        const double ey = c.Turned ? m_parts->Length[i] : m_parts->Width[i];
        return alongX == alongA ? ex : ey;
    }

    void FillRect(double x, double y, double length, double width)
    {
        m_stack.clear();
        m_stack.push_back({x, y, length, width});
        while (!m_stack.empty()) {
            const TFreeRect r = m_stack.back();
            m_stack.pop_back();

            bool turned = false;
            const int pos = Pick(r.Length, r.Width, turned);
            if (pos < 0) {
                m_cur.Rects.push_back(r);
                continue;
            }
            const size_t i = size_t(m_idx[size_t(pos)]);
            const double partL = m_parts->Length[i];
            const double partW = m_parts->Width[i];
            const double pl = turned ? partW : partL;
            const double pw = turned ? partL : partW;
            m_cur.Eles.push_back({int32_t(i), r.X, r.Y, pl, pw});
            const bool first = !m_firstPlaced;
            m_firstPlaced = true;
            m_cur.EleArea += partL * partW;
            m_curValue += m_value[size_t(pos)];
            Take(pos);

            const double k = m_blade;
            bool horizontal;
            if (m_layOut == 1)
                horizontal = true;
            else if (m_layOut == 2)
                horizontal = false;
            else if (first && (m_firCut == 1 || m_firCut == 2))
                horizontal = m_firCut == 1;
            else if (m_rng->draw(4) == 0)
                horizontal = m_rng->draw(2) == 0;
            else {
                // Keep the larger free rectangle whole.
                const double restL = std::max(r.Length - pl - k, 0.0);
                const double restW = std::max(r.Width - pw - k, 0.0);
                const double byH = std::max(r.Length * restW, restL * std::min(pw, r.Width));
                const double byV = std::max(restL * r.Width, std::min(pl, r.Length) * restW);
                horizontal = byH >= byV;
            }
            SplitRect(r, pl, pw, k, horizontal, [this](const TFreeRect& rest) { m_stack.push_back(rest); });
        }
    }

    double m_blade = 0;
    double m_tol = 0;
    double m_trimL = 0;
    double m_trimR = 0;
    double m_trimT = 0;
    double m_trimB = 0;
    int m_firCut = 0;
    int m_layOut = 0;

    const TD2PartTable* m_parts = nullptr;
    TD2Random* m_rng = nullptr;
    std::vector<int32_t> m_idx;
    std::vector<uint8_t> m_free;
    std::vector<double> m_need1;
    std::vector<double> m_need2;
    std::vector<int32_t> m_count0;
    std::vector<double> m_value;
    std::vector<int32_t> m_left;
    std::vector<double> m_key;
    std::vector<int32_t> m_ord;
    std::vector<int32_t> m_base; // the parts by value, when there are many
    std::vector<uint64_t> m_packed;
    std::vector<int32_t> m_byValue; // all parts by value, from SetValues
    std::vector<int32_t> m_scan;    // the parts left, when few types
    std::vector<int32_t> m_touched; // positions taken from by this attempt
    size_t m_rowParts = 0;          // the parts of the order a beam node may try
    // More part types than ManyParts on a sheet: only the ShakenParts most
    // valuable are shaken, and beam nodes try only those.
    static constexpr size_t ManyParts = 256;
    static constexpr size_t ShakenParts = 64;
    // Parts a node tries, the most valuable first: enough to rank, and it
    // bounds a node's work on jobs of thousands of part types.
    static constexpr int MaxBeamParts = 16;
    std::vector<Node> m_nodes;
    std::vector<Cand> m_cands;
    size_t m_keep = 0; // the beam's width
    std::vector<int32_t> m_nextLevel;
    std::vector<int32_t> m_level;
    std::vector<int32_t> m_rows; // remaining counts per node of the level
    std::vector<int32_t> m_nextRows;
    std::vector<int32_t> m_path;
    std::vector<TFreeRect> m_spare;
    static constexpr int Block = 8;
    static_assert(ShakenParts % size_t(Block) == 0 && ShakenParts < ManyParts, "the shaken parts are whole blocks");
    std::vector<double> m_blockFree1; // per block of m_ord: smallest requirements
    std::vector<double> m_blockFree2;
    std::vector<double> m_blockGrain1;
    std::vector<double> m_blockGrain2;
    std::vector<int32_t> m_blockLeft; // per block: parts not used up
    std::vector<int32_t> m_rank;      // a part's place in m_ord
    std::vector<TFreeRect> m_stack;
    TD2Layout m_cur;
    TD2Layout m_best;
    double m_minFree1 = 0; // smallest requirements of the parts of this sheet
    double m_minFree2 = 0;
    double m_minGrain1 = 0;
    double m_minGrain2 = 0;
    double m_curValue = 0;
    bool m_firstPlaced = false;
};

struct Gene {
    int32_t RawIdx = 0;
    int32_t Count = 0;
    TD2Layout Lay;
};

struct DeepPlan {
    uint64_t Seed = 0;
    std::vector<Gene> Genes; // [0, GeneCount) are the layouts
    int GeneCount = 0;
    double Uti = 0;
    double Price = 0;
    double Bin = 0;
    int64_t Pieces = 0;
};

// One re-packing: the sheets it empties, what it made of their pieces.
struct RepackTry {
    std::vector<int> Pool;
    uint64_t Seed = 0;
    DeepPlan Trial;
    IntArr Types; // sheets per type before less after
    bool Success = false;
    bool Kept = false;
};

class Search final {
public:
    Search(const TD2RRawArr& raws, const TD2RPrm& prm, const TD2REleArr& eles, const TD2DeepRun& run)
        : m_raws(raws), m_prm(SanitizedPrm(prm)), m_eles(eles), m_run(run)
    {
        IntArr identity(eles.size());
        for (size_t i = 0; i < identity.size(); ++i)
            identity[i] = int32_t(i);
        m_parts.assign(eles, identity);
        m_corr.assign(eles.size(), 1.0);
        for (int t = 0; t < std::max(run.Threads, 1); ++t)
            m_workers.emplace_back(m_prm);
    }

    bool Run(TD2Bests& bests, TD2RSchame& best)
    {
        TD2Random master(m_run.Seed);
        std::vector<DeepPlan> plans(TD2Search::PlansPerGeneration);
        const TD2Progress empty;
        const TD2Progress& progress = m_run.Progress ? *m_run.Progress : empty;
        for (int32_t round = 0; round < m_run.Rounds; ++round) {
            if (m_run.Stop->load(std::memory_order_relaxed))
                break;
            for (DeepPlan& plan : plans)
                plan.Seed = master.next64();
            // The beam widens from round to round.
            const int beam = BeamWidth + BeamGrowth * round;
            const std::vector<bool> built = RunPlans(
                int(plans.size()), int(m_workers.size()), *m_run.Stop,
                [&](int i, int w) {
                    Build(m_workers[size_t(w)], plans[size_t(i)], i, Attempts, i < BeamPlans ? beam : 0);
                },
                [&](int n) {
                    if (progress.PlanBuilt)
                        progress.PlanBuilt(n);
                });
            const DeepPlan* roundBest = nullptr;
            TD2Bests roundBests;
            for (size_t i = 0; i < plans.size(); ++i) {
                const DeepPlan& plan = plans[i];
                if (!built[i] || plan.GeneCount == 0)
                    continue;
                if (roundBests.Take(plan.Uti, plan.GeneCount - 1, plan.Bin, plan.Price, m_prm.PriCut))
                    roundBest = &plan;
                if (bests.Take(plan.Uti, plan.GeneCount - 1, plan.Bin, plan.Price, m_prm.PriCut)) {
                    best = ToSchame(plan);
                    m_bestPieces = plan.Pieces;
                    m_bestPlan = plan;
                }
            }
            if (roundBest)
                Correct(*roundBest);
            // The last round ends with the re-packing of the worst sheets.
            if (round == m_run.Rounds - 1 && m_bestPlan.GeneCount > 0 && m_prm.PriCut != 1 && !Reached(bests))
                Repack(m_bestPlan, RepackTries * m_run.Rounds, bests, best);
            const bool reached = Reached(bests);
            if (progress.GenerationDone)
                progress.GenerationDone(TD2Search::ProgressText(bests.BestUti, bests.BestLayHigh + 1) +
                                        (reached ? BoundReachedText : ""));
            if (reached)
                return true;
        }
        return false;
    }

private:
    bool Reached(const TD2Bests& bests) const
    {
        return m_bestPieces > 0 && BoundReached(m_run.Bound, bests.BestUti, bests.BestLayHigh + 1, bests.BestPrice,
                                                m_bestPieces, m_prm.PriCut);
    }

    struct Worker {
        explicit Worker(const TD2RPrm& prm) : Fill(prm) {}
        DeepFill Fill;
        IntArr Counts;
        IntArr SheetCounts;
        std::vector<uint8_t> Dead;
        std::vector<double> Value;
        IntArr Multi;
        TD2Layout Chosen;
        TD2Random Rng;
    };

    void Build(Worker& w, DeepPlan& plan, int index, int attempts, int beam) const
    {
        const size_t n = m_eles.size();
        w.Rng.reseed(plan.Seed);
        w.Counts.resize(n);
        w.Value.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const TD2REle& e = m_eles[i];
            w.Counts[i] = e.Count > 0 && e.Length > 0 && e.Width > 0 ? e.Count : 0;
            // The first plan of a round follows the values as learnt; the
            // others shake them a little.
            const double shake = index == 0 ? 1 : 0.9 + 0.2 * double(w.Rng.next64() >> 11) * 0x1.0p-53;
            w.Value[i] = e.Length * e.Width * m_corr[i] * shake;
        }
        w.SheetCounts.resize(m_raws.size());
        for (size_t s = 0; s < m_raws.size(); ++s)
            w.SheetCounts[s] = m_raws[s].Count;
        plan.GeneCount = 0;
        Pack(w, plan, attempts, beam);
        Measure(plan);
    }

    // Sheets one after the other for the pieces in w.Counts, from the sheets
    // in w.SheetCounts, appended to the plan, by the values in w.Value.
    void Pack(Worker& w, DeepPlan& plan, int attempts, int beam) const
    {
        w.Fill.SetValues(w.Value.data(), w.Counts.data(), m_eles.size());
        w.Multi.assign(m_eles.size(), 0);
        w.Dead.assign(m_raws.size(), 0);
        int64_t pieces = 0;
        for (int32_t c : w.Counts)
            pieces += c;
        while (pieces > 0) {
            bool preferred = false;
            for (size_t s = 0; s < m_raws.size(); ++s)
                preferred = preferred || (!w.Dead[s] && w.SheetCounts[s] > 0 && m_raws[s].Prio == 1);
            int chosen = -1;
            double chosenScore = 0;
            int open = 0;
            for (size_t s = 0; s < m_raws.size(); ++s)
                open += !w.Dead[s] && w.SheetCounts[s] > 0 && (!preferred || m_raws[s].Prio == 1);
            // With a choice of sheet types, a few fills of each choose the
            // type, which then gets all its fills.
            const int trial = open > 1 ? std::max(1, attempts / 4) : attempts;
            for (size_t s = 0; s < m_raws.size(); ++s) {
                const TD2RRaw& r = m_raws[s];
                if (w.Dead[s] || w.SheetCounts[s] <= 0 || (preferred && r.Prio != 1))
                    continue;
                const TD2Layout& lay = w.Fill.Fill(m_parts, w.Counts.data(), w.Value.data(), r.Length, r.Width, trial,
                                                   trial < attempts ? 0 : beam, w.Rng);
                if (lay.Eles.empty()) {
                    w.Dead[s] = 1; // nothing left fits it
                    continue;
                }
                double score = lay.EleArea / (r.Length * r.Width);
                if (m_prm.PriCut == 2 && r.Price > 0)
                    score /= r.Price;
                if (chosen < 0 || score > chosenScore) {
                    chosen = int(s);
                    chosenScore = score;
                    w.Chosen = lay;
                }
            }
            if (chosen < 0)
                break;
            const size_t s = size_t(chosen);
            if (trial < attempts) {
                const TD2Layout& lay = w.Fill.Fill(m_parts, w.Counts.data(), w.Value.data(), m_raws[s].Length,
                                                   m_raws[s].Width, attempts, beam, w.Rng);
                if (lay.EleArea > w.Chosen.EleArea)
                    w.Chosen = lay;
            }
            int32_t repeat = w.SheetCounts[s];
            for (const TD2Place& p : w.Chosen.Eles)
                ++w.Multi[size_t(p.EleIdx)];
            for (const TD2Place& p : w.Chosen.Eles) {
                int32_t& m = w.Multi[size_t(p.EleIdx)];
                if (m > 0) {
                    repeat = std::min(repeat, w.Counts[size_t(p.EleIdx)] / m);
                    m = 0;
                }
            }
            if (size_t(plan.GeneCount) == plan.Genes.size())
                plan.Genes.emplace_back();
            Gene& g = plan.Genes[size_t(plan.GeneCount++)];
            g.RawIdx = int32_t(s);
            g.Count = repeat;
            g.Lay = w.Chosen;
            w.SheetCounts[s] -= repeat;
            for (const TD2Place& p : w.Chosen.Eles)
                w.Counts[size_t(p.EleIdx)] -= repeat;
            pieces -= int64_t(w.Chosen.Eles.size()) * repeat;
        }
    }

    static double Used(const Gene& g, const TD2RRaw& r) { return g.Lay.EleArea / (r.Length * r.Width); }

    // The worst sheets of the plan and a few others are emptied and their
    // pieces packed again, onto sheets that cost less if they go, else more
    // tightly (the fuller sheets get fuller, the worst one emptier), which is
    // what lets a later try empty it. The tries of a batch start from the
    // same plan on all threads; a success is kept when no try kept before it
    // took its sheets and, after the first, when it takes no more sheets of
    // any type than it gives back. So the plan does not depend on the number
    // of threads.
    void Repack(DeepPlan& plan, int tries, TD2Bests& bests, TD2RSchame& best)
    {
        TD2Random rng(m_run.Seed ^ 0x5851f42d4c957f2dULL);
        DeepPlan next;
        std::vector<int> order;
        std::vector<uint8_t> taken;
        for (int t = 0; t < tries && plan.GeneCount > 1; t += RepackBatch) {
            if (m_run.Stop->load(std::memory_order_relaxed))
                break;
            // The sheets by how well they are used, worst first. Each try
            // empties one of the worst; the others it draws from the next
            // worst, or every other try from all.
            order.clear();
            for (int k = 0; k < plan.GeneCount; ++k)
                order.push_back(k);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return Used(plan.Genes[size_t(a)], m_raws[size_t(plan.Genes[size_t(a)].RawIdx)]) <
                       Used(plan.Genes[size_t(b)], m_raws[size_t(plan.Genes[size_t(b)].RawIdx)]);
            });
            const int count = std::min(RepackBatch, tries - t);
            for (int j = 0; j < count; ++j) {
                RepackTry& r = m_tries[size_t(j)];
                const int anchor = j % std::min(int(order.size()), RepackAnchors);
                const int size = std::min(int(order.size()), 2 + rng.draw(3));
                r.Pool.assign(1, order[size_t(anchor)]);
                const int reach = (t + j) % 2 ? int(order.size()) : std::min(int(order.size()), anchor + 2 * size + 3);
                while (int(r.Pool.size()) < size) {
                    const int k = order[size_t(rng.draw(reach))];
                    if (std::find(r.Pool.begin(), r.Pool.end(), k) == r.Pool.end())
                        r.Pool.push_back(k);
                }
                r.Seed = rng.next64();
            }
            const std::vector<bool> built = RunPlans(
                count, int(m_workers.size()), *m_run.Stop,
                [&](int j, int w) { TryRepack(m_workers[size_t(w)], plan, m_tries[size_t(j)]); }, [](int) {});

            // The successful tries in order, each on sheets of its own. The
            // first was packed from the stock the plan leaves; a later one
            // may not take more sheets of any type than it gives back, or
            // two could count on the same spare sheet.
            taken.assign(size_t(plan.GeneCount), 0);
            bool any = false;
            for (int j = 0; j < count; ++j) {
                RepackTry& r = m_tries[size_t(j)];
                r.Kept = false;
                if (!built[size_t(j)] || !r.Success)
                    continue;
                bool free = true;
                for (const int k : r.Pool)
                    free = free && !taken[size_t(k)];
                for (const int32_t d : r.Types)
                    free = free && (!any || d >= 0);
                if (!free)
                    continue;
                for (const int k : r.Pool)
                    taken[size_t(k)] = 1;
                r.Kept = true;
                any = true;
            }
            if (!any)
                continue;
            // The new plan: the layouts not pooled (less the sheet that came
            // back), then the new ones.
            next.GeneCount = 0;
            auto add = [&next](const Gene& g, int32_t sheets) {
                if (sheets <= 0)
                    return;
                if (size_t(next.GeneCount) == next.Genes.size())
                    next.Genes.emplace_back();
                Gene& to = next.Genes[size_t(next.GeneCount++)];
                to = g;
                to.Count = sheets;
            };
            for (int k = 0; k < plan.GeneCount; ++k)
                add(plan.Genes[size_t(k)], plan.Genes[size_t(k)].Count - taken[size_t(k)]);
            for (int j = 0; j < count; ++j) {
                const RepackTry& r = m_tries[size_t(j)];
                for (int k = 0; r.Kept && k < r.Trial.GeneCount; ++k)
                    add(r.Trial.Genes[size_t(k)], r.Trial.Genes[size_t(k)].Count);
            }
            Measure(next);
            std::swap(plan, next);
            if (bests.Take(plan.Uti, plan.GeneCount - 1, plan.Bin, plan.Price, m_prm.PriCut)) {
                best = ToSchame(plan);
                m_bestPieces = plan.Pieces;
            }
        }
    }

    // One sheet of each pooled layout comes back with its pieces, which are
    // packed again from the stock the rest of the plan leaves. It succeeds on
    // sheets that cost less (less money under the price priority, else less
    // glass; at the same price less glass), or on the same sheets used more
    // unevenly.
    void TryRepack(Worker& w, const DeepPlan& plan, RepackTry& r) const
    {
        TD2Random rng(r.Seed);
        w.Counts.assign(m_eles.size(), 0);
        w.Value.resize(m_eles.size());
        for (size_t i = 0; i < m_eles.size(); ++i)
            w.Value[i] = m_eles[i].Length * m_eles[i].Width * (0.95 + 0.1 * double(rng.next64() >> 11) * 0x1.0p-53);
        w.SheetCounts.resize(m_raws.size());
        for (size_t s = 0; s < m_raws.size(); ++s)
            w.SheetCounts[s] = m_raws[s].Count;
        r.Types.assign(m_raws.size(), 0);
        double squaresBefore = 0;
        double areaBefore = 0;
        double priceBefore = 0;
        for (int k = 0; k < plan.GeneCount; ++k) {
            const Gene& g = plan.Genes[size_t(k)];
            const bool pooled = std::find(r.Pool.begin(), r.Pool.end(), k) != r.Pool.end();
            w.SheetCounts[size_t(g.RawIdx)] -= g.Count - (pooled ? 1 : 0);
            if (!pooled)
                continue;
            const TD2RRaw& raw = m_raws[size_t(g.RawIdx)];
            ++r.Types[size_t(g.RawIdx)];
            const double u = Used(g, raw);
            squaresBefore += u * u;
            areaBefore += raw.Length * raw.Width;
            priceBefore += raw.Length * raw.Width * raw.Price;
            for (const TD2Place& p : g.Lay.Eles)
                ++w.Counts[size_t(p.EleIdx)];
        }
        int64_t pieces = 0;
        for (int32_t c : w.Counts)
            pieces += c;
        w.Rng.reseed(rng.next64());
        r.Trial.GeneCount = 0;
        Pack(w, r.Trial, RepackAttempts, 0);
        int64_t placed = 0;
        double squaresAfter = 0;
        double areaAfter = 0;
        double priceAfter = 0;
        bool sameTypes = true;
        for (int k = 0; k < r.Trial.GeneCount; ++k) {
            const Gene& g = r.Trial.Genes[size_t(k)];
            const TD2RRaw& raw = m_raws[size_t(g.RawIdx)];
            placed += int64_t(g.Lay.Eles.size()) * g.Count;
            r.Types[size_t(g.RawIdx)] -= g.Count;
            const double u = Used(g, raw);
            squaresAfter += u * u * g.Count;
            areaAfter += raw.Length * raw.Width * g.Count;
            priceAfter += raw.Length * raw.Width * raw.Price * g.Count;
        }
        for (const int32_t d : r.Types)
            sameTypes = sameTypes && d == 0;
        const auto less = [](double after, double before) { return after < before * (1 - 1e-12); };
        const bool samePrice = !less(priceAfter, priceBefore) && !less(priceBefore, priceAfter);
        const bool fewer = m_prm.PriCut == 2
                               ? less(priceAfter, priceBefore) || (samePrice && less(areaAfter, areaBefore))
                               : less(areaAfter, areaBefore);
        const bool tighter = sameTypes && squaresAfter > squaresBefore * (1 + 1e-12);
        r.Success = placed == pieces && (fewer || tighter);
    }

    void Measure(DeepPlan& plan) const
    {
        double rawArea = 0;
        double eleArea = 0;
        plan.Price = 0;
        plan.Bin = 0;
        plan.Pieces = 0;
        for (int k = 0; k < plan.GeneCount; ++k) {
            const Gene& g = plan.Genes[size_t(k)];
            const TD2RRaw& r = m_raws[size_t(g.RawIdx)];
            rawArea += r.Length * r.Width * g.Count;
            eleArea += g.Lay.EleArea * g.Count;
            plan.Price += r.Length * r.Width * g.Count * r.Price / 1000000;
            plan.Bin += g.Lay.MaxBin;
            plan.Pieces += int64_t(g.Lay.Eles.size()) * g.Count;
        }
        plan.Uti = rawArea != 0 ? eleArea / rawArea : 0;
    }

    // Parts on a poorly used sheet cost more glass than their area: they are
    // worth more next round and go first.
    void Correct(const DeepPlan& plan)
    {
        std::vector<double> sum(m_eles.size(), 0);
        std::vector<double> seen(m_eles.size(), 0);
        for (int k = 0; k < plan.GeneCount; ++k) {
            const Gene& g = plan.Genes[size_t(k)];
            const TD2RRaw& r = m_raws[size_t(g.RawIdx)];
            const double used = g.Lay.EleArea / (r.Length * r.Width);
            if (!(used > 0))
                continue;
            for (const TD2Place& p : g.Lay.Eles) {
                sum[size_t(p.EleIdx)] += g.Count / used;
                seen[size_t(p.EleIdx)] += g.Count;
            }
        }
        for (size_t i = 0; i < m_eles.size(); ++i) {
            const double target = seen[i] > 0 ? sum[i] / seen[i] : 2;
            m_corr[i] = 0.5 * m_corr[i] + 0.5 * target;
        }
    }

    TD2RSchame ToSchame(const DeepPlan& plan) const
    {
        TD2RSchame out;
        out.reserve(size_t(plan.GeneCount));
        for (int k = 0; k < plan.GeneCount; ++k) {
            const Gene& g = plan.Genes[size_t(k)];
            out.push_back(GeneFor(m_raws[size_t(g.RawIdx)], g.RawIdx, g.Count, g.Lay.EleArea, g.Lay.MaxBin, g.Lay.Eles,
                                  g.Lay.Rects, m_eles, nullptr));
        }
        return out;
    }

    const TD2RRawArr& m_raws;
    const TD2RPrm m_prm;
    const TD2REleArr& m_eles;
    const TD2DeepRun& m_run;
    TD2PartTable m_parts;
    std::vector<double> m_corr;
    std::vector<Worker> m_workers;
    std::vector<RepackTry> m_tries{size_t(RepackBatch)};
    int64_t m_bestPieces = 0;
    DeepPlan m_bestPlan;
};

} // namespace

bool DeepSearch(const TD2RRawArr& raws, const TD2RPrm& prm, const TD2REleArr& eles, const TD2DeepRun& run,
                TD2Bests& bests, TD2RSchame& best)
{
    Search search(raws, prm, eles, run);
    return search.Run(bests, best);
}
