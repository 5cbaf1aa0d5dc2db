#include "optimizer/D2Fill.h"

#include <algorithm>
#include <bit>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

void TD2PartTable::assign(const TD2REleArr& eles, const IntArr& order)
{
    const size_t n = order.size();
    Length.resize(n);
    Width.resize(n);
    NoGrain.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const TD2REle& e = eles[size_t(order[i])];
        Length[i] = e.Length;
        Width[i] = e.Width;
        NoGrain[i] = e.NoGrain == 1 ? 1 : 0;
    }
}

TD2SheetFill::TD2SheetFill(const TD2RPrm& given)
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

namespace {

constexpr double None = std::numeric_limits<double>::infinity();

// std::popcount is a library call where the target lacks the instruction.
int Ones(uint64_t x)
{
#if defined(__POPCNT__)
    return std::popcount(x);
#else
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return int((x * 0x0101010101010101ULL) >> 56);
#endif
}

} // namespace

// A part without grain fits a rectangle exactly when its shorter side less the
// tolerance fits the rectangle's shorter side and its longer side its longer
// side; so each part needs two numbers, compared by kind.
void TD2SheetFill::SetNeeds(int pos, int32_t part, bool live)
{
    const size_t i = size_t(part);
    TPos& e = m_pos[size_t(pos)];
    double& need1 = m_need1[size_t(pos)];
    e.Length = m_parts->Length[i];
    e.Width = m_parts->Width[i];
    e.Idx = part;
    e.Free = m_parts->NoGrain[i];
    if (!live) {
        need1 = None;
        e.Need2 = None;
    } else if (e.Free) {
        need1 = std::min(e.Length, e.Width) - m_tol;
        e.Need2 = std::max(e.Length, e.Width) - m_tol;
    } else {
        need1 = e.Length;
        e.Need2 = e.Width;
    }
    e.Live1 = need1;
}

void TD2SheetFill::Resize(int n)
{
    const size_t size = size_t(n);
    m_candCount = n;
    m_pos.resize(size);
    m_need1.resize(size);
    m_left.resize(size);
    m_count0.resize(size);
    m_touched.clear();
}

void TD2SheetFill::BuildRanks(TRanks& ranks, uint8_t kind, bool second)
{
    const auto need = [this, second](int32_t p) { return second ? m_pos[size_t(p)].Need2 : m_need1[size_t(p)]; };
    ranks.Pos.clear();
    for (int p = 0; p < m_candCount; ++p)
        if (m_pos[size_t(p)].Free == kind && m_need1[size_t(p)] != None)
            ranks.Pos.push_back(p);
    std::sort(ranks.Pos.begin(), ranks.Pos.end(), [&need](int32_t a, int32_t b) { return need(a) < need(b); });
    const size_t count = ranks.Pos.size();
    ranks.Need.resize(count);
    for (size_t r = 0; r < count; ++r)
        ranks.Need[r] = need(ranks.Pos[r]);
    ranks.Index();
    const size_t words = size_t(m_words);
    ranks.Below.assign((count / Stride + 1) * words, 0);
    for (size_t r = 0; r + Stride <= count; r += Stride) {
        uint64_t* next = &ranks.Below[(r / Stride + 1) * words];
        std::copy_n(&ranks.Below[r / Stride * words], words, next);
        for (size_t k = r; k < r + Stride; ++k)
            next[size_t(ranks.Pos[k]) / 64] |= uint64_t(1) << (ranks.Pos[k] % 64);
    }
}

void TD2SheetFill::TRanks::Index()
{
    const size_t count = Need.size();
    Start.assign(count + 1, 0);
    if (count == 0)
        return;
    Low = Need.front();
    const double span = Need.back() - Low;
    Scale = span > 0 ? double(count) / span : 0;
    // Span is monotonic in the room, whatever the rounding: the requirements
    // of a span below a room's all fit it, those of a span above it none.
    for (size_t r = 0, b = 0; b <= count; ++b) {
        while (r < count && size_t(Span(Need[r])) < b)
            ++r;
        Start[b] = int32_t(r);
    }
}

int TD2SheetFill::TRanks::Span(double room) const
{
    const double t = (room - Low) * Scale;
    const int last = int(Need.size()) - 1;
    return t >= last ? last : t > 0 ? int(t) : 0;
}

// How many of the sorted requirements are at most room.
int TD2SheetFill::TRanks::Count(double room) const
{
    if (Need.empty() || !(room >= Low)) // also a room that is no number
        return 0;
    if (room >= Need.back())
        return int(Need.size());
    const int b = Span(room);
    const double* first = Need.data() + Start[size_t(b)];
    const double* last = Need.data() + Start[size_t(b) + 1];
    return int(std::upper_bound(first, last, room) - Need.data());
}

namespace {

float Smallest(const float (&v)[8])
{
#if defined(__SSE2__)
    __m128 m = _mm_min_ps(_mm_loadu_ps(v), _mm_loadu_ps(v + 4));
    m = _mm_min_ps(m, _mm_movehl_ps(m, m));
    m = _mm_min_ss(m, _mm_shuffle_ps(m, m, 1));
    return _mm_cvtss_f32(m);
#else
    float m = v[0];
    for (int i = 1; i < 8; ++i)
        m = std::min(m, v[i]);
    return m;
#endif
}

// The float next to d below (Down) or above (Up) unless d is one: the next
// float is one step of its bits, towards or away from zero.
float Down(double d)
{
    const float f = float(d);
    if (!(double(f) > d))
        return f;
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    return std::bit_cast<float>(f > 0 ? bits - 1 : bits + 1);
}

float Up(double d)
{
    const float f = float(d);
    if (!(double(f) < d))
        return f;
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    return std::bit_cast<float>(f >= 0 ? bits + 1 : bits - 1);
}

} // namespace

// The bottom entry of a position from its Live1.
void TD2SheetFill::SetEntry(int pos)
{
    const size_t p = size_t(pos);
    const TPos& e = m_pos[p];
    const double need1 = e.Live1;
    const double need2 = need1 == None ? None : e.Need2;
    float(&g)[Fields][8] = m_levels[0][p / 8].Min;
    g[e.Free ? Free1 : Grain1][p % 8] = Down(need1);
    g[e.Free ? Free2 : Grain2][p % 8] = Down(need2);
    g[Sum][p % 8] = Down(need1 + need2);
}

void TD2SheetFill::BuildIndex()
{
    m_linear = m_candCount <= LinearUpTo;
    m_rootStale = false;
    if (m_linear) {
        m_fits.resize(size_t(m_candCount));
        m_blockMin.resize(size_t((m_candCount + 7) / 8 * 4));
        for (int b = 0; b * 8 < m_candCount; ++b)
            SetBlock(b);
        SetRoot();
        return;
    }
    TGroup none;
    std::fill_n(&none.Min[0][0], Fields * 8, std::numeric_limits<float>::infinity());
    size_t groups = std::max<size_t>(1, (size_t(m_candCount) + 7) / 8);
    m_levels[0].assign(groups, none);
    for (int p = 0; p < m_candCount; ++p)
        SetEntry(p);
    m_levelCount = 1;
    while (groups > 1) {
        const std::vector<TGroup>& below = m_levels[m_levelCount - 1];
        std::vector<TGroup>& level = m_levels[m_levelCount++];
        level.assign((groups + 7) / 8, none);
        for (size_t i = 0; i < groups; ++i)
            for (int f = 0; f < Fields; ++f)
                level[i / 8].Min[f][i % 8] = Smallest(below[i].Min[f]);
        groups = level.size();
    }
    for (int f = 0; f < Fields; ++f)
        m_root[f] = Smallest(m_levels[m_levelCount - 1][0].Min[f]);

    m_words = (m_candCount + 63) / 64;
    m_liveBits.assign(size_t(m_words), 0);
    m_fitBits.assign(size_t(m_words), 0);
    for (int p = 0; p < m_candCount; ++p)
        if (m_pos[size_t(p)].Live1 != None)
            m_liveBits[size_t(p) / 64] |= uint64_t(1) << (p % 64);
    for (uint8_t kind : {0, 1}) {
        BuildRanks(m_ranks1[kind], kind, false);
        BuildRanks(m_ranks2[kind], kind, true);
    }
}

// The entry of a position after its Live1 changed, and the minima above it
// as far as they change.
void TD2SheetFill::Refresh(int pos)
{
    SetEntry(pos);
    size_t i = size_t(pos) / 8;
    for (int level = 1; level < m_levelCount; ++level, i /= 8) {
        const TGroup& below = m_levels[level - 1][i];
        TGroup& up = m_levels[level][i / 8];
        bool same = true;
        for (int f = 0; f < Fields; ++f) {
            const float m = Smallest(below.Min[f]);
            same = same && m == up.Min[f][i % 8];
            up.Min[f][i % 8] = m;
        }
        if (same)
            return; // nothing above changes either
    }
    for (int f = 0; f < Fields; ++f)
        m_root[f] = Smallest(m_levels[m_levelCount - 1][0].Min[f]);
}

void TD2SheetFill::SetBlock(int block)
{
    double* m = &m_blockMin[size_t(block) * 4];
    std::fill_n(m, 4, None);
    for (int p = block * 8; p < std::min(m_candCount, block * 8 + 8); ++p) {
        const TPos& e = m_pos[size_t(p)];
        if (e.Live1 == None)
            continue;
        const int k = e.Free ? 0 : 2;
        m[k] = std::min(m[k], e.Live1);
        m[k + 1] = std::min(m[k + 1], e.Need2);
    }
}

// Without the tree, the smallest requirements of the live parts.
void TD2SheetFill::SetRoot()
{
    std::fill_n(m_root, int(Fields), None);
    for (int p = 0; p < m_candCount; ++p) {
        const TPos& e = m_pos[size_t(p)];
        if (e.Live1 == None)
            continue;
        double& min1 = m_root[e.Free ? Free1 : Grain1];
        double& min2 = m_root[e.Free ? Free2 : Grain2];
        min1 = std::min(min1, e.Live1);
        min2 = std::min(min2, e.Need2);
        m_root[Sum] = std::min(m_root[Sum], e.Live1 + e.Need2);
    }
}

// A part is taken out (need1 infinite) or put back. Within an attempt the
// minima above stay as they were: too small is safe, only less selective,
// and the attempt's end then puts back the entry alone.
void TD2SheetFill::SetLive(int pos, double need1, bool forGood)
{
    m_pos[size_t(pos)].Live1 = need1;
    if (m_linear) {
        // Minima too small meanwhile are safe.
        if (forGood)
            SetBlock(pos / 8);
        m_rootStale = m_rootStale || forGood;
        return;
    }
    const uint64_t bit = uint64_t(1) << (pos % 64);
    if (need1 == None)
        m_liveBits[size_t(pos) / 64] &= ~bit;
    else
        m_liveBits[size_t(pos) / 64] |= bit;
    if (forGood)
        Refresh(pos);
    else
        SetEntry(pos);
}

const TD2Layout& TD2SheetFill::BestLayout(const TD2PartTable& parts, const int32_t* counts, const int32_t* candidates,
                                          int candidateCount, double sheetLength, double sheetWidth, TD2Random& rng)
{
    m_parts = &parts;
    m_rng = &rng;
    Resize(candidateCount);
    for (int p = 0; p < candidateCount; ++p) {
        SetNeeds(p, candidates[p], true);
        m_count0[size_t(p)] = counts[size_t(candidates[p])];
        m_left[size_t(p)] = m_count0[size_t(p)];
    }
    m_liveCount = candidateCount;
    BuildIndex();
    return Attempt20(sheetLength, sheetWidth);
}

void TD2SheetFill::Start(const TD2PartTable& parts, const int32_t* counts)
{
    m_parts = &parts;
    const int n = parts.size();
    Resize(n);
    m_liveCount = 0;
    for (int i = 0; i < n; ++i) {
        const size_t p = size_t(i);
        // Parts of no quantity or no size are never cut.
        const bool live = counts[p] > 0 && parts.Length[p] > 0 && parts.Width[p] > 0;
        SetNeeds(i, i, live);
        m_count0[p] = counts[p];
        m_left[p] = counts[p];
        m_liveCount += live;
    }
    BuildIndex();
}

const TD2Layout& TD2SheetFill::BestLayout(double sheetLength, double sheetWidth, TD2Random& rng)
{
    if (m_rootStale) {
        SetRoot();
        m_rootStale = false;
    }
    m_rng = &rng;
    return Attempt20(sheetLength, sheetWidth);
}

void TD2SheetFill::Use(int32_t part, int32_t pieces)
{
    const size_t p = size_t(part);
    m_count0[p] -= pieces;
    m_left[p] = m_count0[p];
    if (m_count0[p] <= 0 && m_need1[p] != None) {
        m_need1[p] = None;
        --m_liveCount;
        SetLive(part, None, true);
    }
}

const TD2Layout& TD2SheetFill::Attempt20(double sheetLength, double sheetWidth)
{
    m_best.clear();
    const double freeLength = sheetLength - m_trimL - m_trimR;
    const double freeWidth = sheetWidth - m_trimT - m_trimB;
    // Trims that eat the whole sheet leave nothing to place parts on.
    if (!(sheetLength > 0 && sheetWidth > 0 && freeLength > 0 && freeWidth > 0))
        return m_best;

    const double sheetArea = sheetLength * sheetWidth;
    double bestUti = 0;
    double bestLeft = 0;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        m_cur.clear();
        m_firstPlaced = false;

        FillRect(m_trimL, m_trimT, freeLength, freeWidth);

        // Back to the stock of the sheet: only what this attempt took.
        for (const int32_t p : m_touched) {
            m_left[size_t(p)] = m_count0[size_t(p)];
            if (m_pos[size_t(p)].Live1 != m_need1[size_t(p)])
                SetLive(p, m_need1[size_t(p)], false);
        }
        m_touched.clear();

        KeepBetter(m_cur, m_cur.EleArea / sheetArea, m_best, bestUti, bestLeft);
    }
    return m_best;
}

// The free rectangles wait on a stack instead of the call stack: a long strip
// of small parts nests as deep as it has parts. The second rectangle of a cut
// is pushed first, so the first is filled completely before it, as the
// recursion would.
void TD2SheetFill::FillRect(double x, double y, double length, double width)
{
    size_t top = 0;
    // Pushes without a call: at most two a turn, room made beforehand.
    const auto push = [this, &top](const TFreeRect& r, int from) { m_stack[top++] = {r, from}; };
    if (m_stack.size() < 2)
        m_stack.resize(64);
    push({x, y, length, width}, 0);
    while (top > 0) {
        if (m_stack.size() < top + 2)
            m_stack.resize(2 * m_stack.size());
        const TFreeRect r = m_stack[top - 1].Rect;
        const int from = m_stack[--top].From;

        bool turned = false;
        const int pos = PickEle(r.Length, r.Width, from, turned);
        if (pos < 0) {
            m_cur.Rects.push_back(r);
            continue;
        }
        const TPos& e = m_pos[size_t(pos)];
        const double partL = e.Length;
        const double partW = e.Width;
        const double pl = turned ? partW : partL;
        const double pw = turned ? partL : partW;
        m_cur.Eles.push_back({e.Idx, r.X, r.Y, pl, pw});
        const bool first = !m_firstPlaced;
        m_firstPlaced = true;
        m_cur.EleArea += partL * partW;

        if (m_left[size_t(pos)] == m_count0[size_t(pos)])
            m_touched.push_back(pos);
        if (--m_left[size_t(pos)] == 0)
            SetLive(pos, None, false);

        bool horizontal;
        if (m_layOut == 1)
            horizontal = true;
        else if (m_layOut == 2)
            horizontal = false;
        else if (first && (m_firCut == 1 || m_firCut == 2))
            horizontal = m_firCut == 1;
        else
            horizontal = m_rng->draw(2) == 0;

        const double k = m_blade;
        // Nothing before the first fit of a rectangle fits the smaller ones
        // cut from it either.
        const int next = m_firstFit;
        SplitRect(r, pl, pw, k, horizontal, [&](const TFreeRect& rest) { push(rest, next); });
    }
}

// The orientation of a fitting part: straight when a side matches the
// rectangle exactly, turned when a turned side does, else at random.
bool TD2SheetFill::Turned(const TPos& e, double length, double width)
{
    return TurnPart(e.Length, e.Width, e.Free, m_tol, length, width, *m_rng);
}

// Bit i set: entry i of the group may fit (at the bottom: fits) the room.
unsigned TD2SheetFill::FitMask(const TGroup& g, const TRoom& r)
{
#if defined(__SSE2__)
    // Four entries a comparison; the same <= as below.
    const __m128 shorter = _mm_set1_ps(r.Shorter);
    const __m128 longer = _mm_set1_ps(r.Longer);
    const __m128 length = _mm_set1_ps(r.Length);
    const __m128 width = _mm_set1_ps(r.Width);
    const __m128 sum = _mm_set1_ps(r.Sum);
    unsigned mask = 0;
    for (int i = 0; i < 8; i += 4) {
        const __m128 free = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(g.Min[Free1] + i), shorter),
                                       _mm_cmple_ps(_mm_loadu_ps(g.Min[Free2] + i), longer));
        const __m128 grain = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(g.Min[Grain1] + i), length),
                                        _mm_cmple_ps(_mm_loadu_ps(g.Min[Grain2] + i), width));
        const __m128 both = _mm_cmple_ps(_mm_loadu_ps(g.Min[Sum] + i), sum);
        mask |= unsigned(_mm_movemask_ps(_mm_and_ps(_mm_or_ps(free, grain), both))) << i;
    }
    return mask;
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 8; ++i) {
        const bool free = (g.Min[Free1][i] <= r.Shorter) & (g.Min[Free2][i] <= r.Longer);
        const bool grain = (g.Min[Grain1][i] <= r.Length) & (g.Min[Grain2][i] <= r.Width);
        mask |= unsigned((free | grain) & (g.Min[Sum][i] <= r.Sum)) << i;
    }
    return mask;
#endif
}

// The first position from `from` on that fits: the groups in position order,
// entering only entries that may fit. Up from the start as far as needed,
// then down into the first entry that may fit, and on to its next one when
// nothing below it does.
int TD2SheetFill::FirstFit(double length, double width, const TRoom& room, int from) const
{
    const double shorter = std::min(length, width);
    const double longer = std::max(length, width);
    // Index 0: a part with grain, 1: without.
    const double room1[2] = {length, shorter};
    const double room2[2] = {width, longer};
    // Often the part that fitted the larger rectangle fits this one too.
    const TPos* pos = m_pos.data();
    const TPos& at = pos[from];
    if (at.Live1 <= room1[at.Free] && at.Need2 <= room2[at.Free])
        return from;
    unsigned masks[MaxLevels]; // entries of the group still to visit
    size_t groups[MaxLevels];  // the group visited on each level
    groups[0] = size_t(from) / 8;
    masks[0] = FitMask(m_levels[0][groups[0]], room) & (0xFFu << (from % 8));
    int level = 0;
    int climbed = 0; // levels above it have no mask yet
    for (;;) {
        if (masks[level] != 0) {
            const size_t entry = groups[level] * 8 + size_t(std::countr_zero(masks[level]));
            masks[level] &= masks[level] - 1;
            if (level == 0) {
                const TPos& e = pos[entry];
                if (e.Live1 <= room1[e.Free] && e.Need2 <= room2[e.Free])
                    return int(entry);
                continue;
            }
            --level;
            groups[level] = entry;
            masks[level] = FitMask(m_levels[level][entry], room);
            continue;
        }
        if (level + 1 == m_levelCount)
            return -1;
        if (level == climbed) {
            const size_t below = groups[level];
            groups[level + 1] = below / 8;
            masks[level + 1] = FitMask(m_levels[level + 1][below / 8], room) & (0xFFu << (below % 8 + 1));
            ++climbed;
        }
        ++level;
    }
}

// Every position that fits, as a bit set: for each kind the parts whose first
// requirement fits and those whose second does, from the sets kept every
// Stride ranks and the few ranks beyond them tested one by one.
int TD2SheetFill::CountFits(double length, double width, int from)
{
    const double shorter = std::min(length, width);
    const double longer = std::max(length, width);
    const double room1[2] = {length, shorter};
    const double room2[2] = {width, longer};
    const size_t words = size_t(m_words);
    int fit1[2];
    int fit2[2];
    const uint64_t* below1[2];
    const uint64_t* below2[2];
    for (int k = 0; k < 2; ++k) {
        fit1[k] = m_ranks1[k].Count(room1[k]);
        fit2[k] = m_ranks2[k].Count(room2[k]);
        below1[k] = &m_ranks1[k].Below[size_t(fit1[k] / Stride) * words];
        below2[k] = &m_ranks2[k].Below[size_t(fit2[k] / Stride) * words];
    }
    const uint64_t* live = m_liveBits.data();
    uint64_t* fits = m_fitBits.data();
    const size_t fromWord = size_t(from) / 64;
    for (size_t w = fromWord; w < words; ++w)
        fits[w] = live[w] & ((below1[0][w] & below2[0][w]) | (below1[1][w] & below2[1][w]));
    // Branch-free: whether the part fits is anyone's guess.
    const auto add = [fits, live](int32_t p, bool fit) {
        fits[size_t(p) / 64] |= live[size_t(p) / 64] & uint64_t(fit) << (p % 64);
    };
    for (int k = 0; k < 2; ++k) {
        for (int r = fit1[k] / Stride * Stride; r < fit1[k]; ++r) {
            const int32_t p = m_ranks1[k].Pos[size_t(r)];
            add(p, m_pos[size_t(p)].Need2 <= room2[k]);
        }
        for (int r = fit2[k] / Stride * Stride; r < fit2[k]; ++r) {
            const int32_t p = m_ranks2[k].Pos[size_t(r)];
            add(p, m_need1[size_t(p)] <= room1[k]);
        }
    }
    int count = 0;
    for (size_t w = fromWord; w < words; ++w)
        count += Ones(fits[w]);
    return count;
}

// The position of the n-th fit (from 0) of the last CountFits.
int TD2SheetFill::NthFit(int n, int from) const
{
    for (size_t w = size_t(from) / 64;; ++w) {
        uint64_t bits = m_fitBits[w];
        const int here = Ones(bits);
        if (n >= here) {
            n -= here;
            continue;
        }
        for (; n > 0; --n)
            bits &= bits - 1;
        return int(w * 64) + std::countr_zero(bits);
    }
}

int TD2SheetFill::PickEle(double length, double width, int from, bool& turned)
{
    const int32_t draw = m_rng->draw(10);
    const double shorter = std::min(length, width);
    const double longer = std::max(length, width);
    // Most rectangles that take nothing are slivers below every part.
    if (((m_root[Free1] > shorter || m_root[Free2] > longer) && (m_root[Grain1] > length || m_root[Grain2] > width)) ||
        m_root[Sum] > length + width)
        return -1;
    // Index 0: a part with grain, 1: without.
    const double room1[2] = {length, shorter};
    const double room2[2] = {width, longer};
    const TPos* pos = m_pos.data();
    const auto fits = [&](int p) { return pos[p].Live1 <= room1[pos[p].Free] && pos[p].Need2 <= room2[pos[p].Free]; };
    // The first that fits, taken nine times in ten, and where the fits begin.
    int p = from;
    if (m_linear) {
        const double* block = m_blockMin.data();
        const auto first = [&]() {
            for (int b = p / 8; b * 8 < m_candCount; ++b) {
                const double* m = block + 4 * b;
                if ((m[0] > shorter || m[1] > longer) && (m[2] > length || m[3] > width))
                    continue;
                for (int q = std::max(p, b * 8); q < std::min(m_candCount, b * 8 + 8); ++q)
                    if (fits(q))
                        return q;
            }
            return -1;
        };
        p = first();
        if (p < 0)
            return -1;
    } else {
        p = FirstFit(length, width, {Up(length), Up(width), Up(shorter), Up(longer), Up(length + width)}, from);
        if (p < 0)
            return -1;
    }
    m_firstFit = p;
    // Once in ten: any that fits. Its orientation is decided once it is
    // taken; deciding it for every fitting part first would change only the
    // draws.
    if (draw == 0 && m_linear) {
        int found = 0;
        for (int q = p; q < m_candCount; ++q)
            if (fits(q))
                m_fits[size_t(found++)] = q;
        p = m_fits[size_t(m_rng->draw(found))];
    } else if (draw == 0) {
        p = NthFit(m_rng->draw(CountFits(length, width, p)), p);
    }
    turned = Turned(pos[p], length, width);
    return p;
}

TD2RGene BestLayoutFor(const TD2REleArr& parts, const IntArr& candidates, const TD2RRaw& sheet, const TD2RPrm& prm,
                       TD2Random& rng)
{
    IntArr order(parts.size());
    IntArr counts(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        order[i] = int32_t(i);
        counts[i] = parts[i].Count;
    }
    TD2PartTable table;
    table.assign(parts, order);
    TD2SheetFill fill(prm);
    const TD2Layout& lay = fill.BestLayout(table, counts.data(), candidates.data(), int(candidates.size()),
                                           sheet.Length, sheet.Width, rng);
    TD2RGene g;
    g.DbID = sheet.DbID;
    g.Name = sheet.Name;
    g.Price = sheet.Price;
    g.Length = sheet.Length;
    g.Width = sheet.Width;
    g.Count = 1;
    g.EleArea = lay.EleArea;
    g.MaxBin = lay.MaxBin;
    g.Rects = lay.Rects;
    g.Eles.reserve(lay.Eles.size());
    for (const TD2Place& p : lay.Eles) {
        const TD2REle& e = parts[size_t(p.EleIdx)];
        g.Eles.push_back({p.EleIdx, e.No, e.Name, e.Demo, p.X, p.Y, p.Length, p.Width});
    }
    return g;
}
