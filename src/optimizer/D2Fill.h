#pragma once

// Filling one stock sheet with parts by recursive guillotine cuts: the best of
// 20 random fills. This is the optimizer's hot loop, so it works on indices and
// plain numbers only; names are attached when a layout is kept in a plan.

#include "optimizer/D2Random.h"
#include "optimizer/D2Records.h"

#include <algorithm>
#include <vector>

// A placement without its texts: EleIdx indexes the part table of the fill.
struct TD2Place {
    int32_t EleIdx;
    double X;
    double Y;
    double Length;
    double Width;
};

struct TD2Layout {
    std::vector<TD2Place> Eles;
    std::vector<TFreeRect> Rects;
    double EleArea = 0;
    double MaxBin = 0;
    void clear()
    {
        Eles.clear();
        Rects.clear();
        EleArea = 0;
        MaxBin = 0;
    }
};

// Straight or turned, for a part that fits its rectangle: a part with grain
// never turns; else the way that fits, and when both do, the way a side
// matches the rectangle exactly, else chance.
inline bool TurnPart(double partL, double partW, bool free, double tol, double length, double width, TD2Random& rng)
{
    if (!free)
        return false;
    const bool straight = partL - tol <= length && partW - tol <= width;
    const bool across = partW - tol <= length && partL - tol <= width;
    if (straight && across) {
        if (partL == length || partW == width)
            return false;
        if (partW == length || partL == width)
            return true;
        return rng.draw(2) == 1;
    }
    return across;
}

// An attempt's layout replaces the best so far when it scores higher, or as
// high with a larger leftover; an earlier attempt wins a full tie. The kept
// layout's MaxBin is its largest leftover.
inline void KeepBetter(TD2Layout& cur, double score, TD2Layout& best, double& bestScore, double& bestLeft)
{
    double left = 0;
    for (const TFreeRect& r : cur.Rects)
        left = std::max(left, r.Length * r.Width);
    if (!(score > bestScore || (score == bestScore && left > bestLeft)))
        return;
    cur.MaxBin = left;
    bestScore = score;
    bestLeft = left;
    std::swap(cur, best);
}

// The free rectangles a part placed at r's corner leaves, pushed in the order
// that fills the first one pushed last. A part placed under the tolerance may
// stick out of its rectangle; the remainders beside it are still kept inside
// the rectangle, so overhangs never add up along a strip or a column.
template <typename Push>
void SplitRect(const TFreeRect& r, double pl, double pw, double kerf, bool horizontal, Push&& push)
{
    if (horizontal) {
        if (r.Width - pw - kerf > 0)
            push(TFreeRect{r.X, r.Y + pw + kerf, r.Length, r.Width - pw - kerf});
        if (r.Length - pl - kerf > 0)
            push(TFreeRect{r.X + pl + kerf, r.Y, r.Length - pl - kerf, std::min(pw, r.Width)});
    } else {
        if (r.Length - pl - kerf > 0)
            push(TFreeRect{r.X + pl + kerf, r.Y, r.Length - pl - kerf, r.Width});
        if (r.Width - pw - kerf > 0)
            push(TFreeRect{r.X, r.Y + pw + kerf, std::min(pl, r.Length), r.Width - pw - kerf});
    }
}

// The geometry of the part types in the order the search currently uses.
struct TD2PartTable {
    std::vector<double> Length;
    std::vector<double> Width;
    std::vector<uint8_t> NoGrain;
    int size() const { return int(Length.size()); }
    void assign(const TD2REleArr& eles, const IntArr& order);
};

class TD2SheetFill final {
public:
    explicit TD2SheetFill(const TD2RPrm& prm);

    // Best of 20 fills of one sheet. counts: the remaining quantity of every
    // part (read only); candidates: the parts still to cut, ascending. The
    // returned layout stays valid until the next call. Ends any stock that
    // Start began.
    const TD2Layout& BestLayout(const TD2PartTable& parts, const int32_t* counts, const int32_t* candidates,
                                int candidateCount, double sheetLength, double sheetWidth, TD2Random& rng);

    // Sheet after sheet from one stock, as the search builds a plan: Start
    // takes the quantities (every part with pieces and a size is a
    // candidate), BestLayout fills a sheet from what is left exactly as the
    // call above would with the remaining candidates, and Use takes pieces out
    // once a layout is kept. Only what changes is set up again, so a sheet
    // costs no time per part type.
    void Start(const TD2PartTable& parts, const int32_t* counts);
    const TD2Layout& BestLayout(double sheetLength, double sheetWidth, TD2Random& rng);
    void Use(int32_t part, int32_t pieces);
    int32_t Left(int32_t part) const { return m_count0[size_t(part)]; }
    int PartsLeft() const { return m_liveCount; }

    static constexpr int Attempts = 20;

private:
    // What the inner loop reads of a position, together.
    struct TPos {
        double Live1;  // m_need1 of this attempt, infinite once used up
        double Need2;  // grain: Width; else longer side - tolerance
        double Length; // of the part
        double Width;
        int32_t Idx;  // part index
        uint8_t Free; // 1: no grain, may turn
    };
    // Eight entries of a level of the tree: at the bottom the requirements of
    // eight positions, above the smallest of eight groups below. By kind,
    // infinite for the other kind and once used up; the sum of both
    // requirements, never more than the sum of the room's sides for a fit,
    // weeds out groups whose two minima come from different parts. Floats
    // rounded down against rooms rounded up: four entries a comparison and
    // no fit ever missed; a fit at the bottom is then confirmed exactly.
    enum TField { Free1, Free2, Grain1, Grain2, Sum, Fields };
    struct TGroup {
        float Min[Fields][8];
    };
    struct TRoom {
        float Length;
        float Width;
        float Shorter;
        float Longer;
        float Sum;
    };
    static constexpr int MaxLevels = 12;
    // The candidates of one kind sorted by one requirement, and at every
    // Stride-th rank the set of the positions ranked below it.
    struct TRanks {
        std::vector<double> Need;
        std::vector<int32_t> Pos;
        std::vector<uint64_t> Below; // (Need.size() / Stride + 1) sets of m_words words
        // Need cut into equal spans, Start[b] the first rank of span b, so
        // that counting looks at one span only.
        std::vector<int32_t> Start;
        double Low = 0;
        double Scale = 0;
        void Index();
        int Span(double room) const;
        int Count(double room) const;
    };
    static constexpr int Stride = 8;
    // Up to this many positions a scan by blocks beats the tree and the sets.
    static constexpr int LinearUpTo = 128;

    void Resize(int n);
    void SetNeeds(int pos, int32_t part, bool live);
    void BuildIndex();
    void BuildRanks(TRanks& ranks, uint8_t kind, bool second);
    void Refresh(int pos);
    void SetEntry(int pos);
    static unsigned FitMask(const TGroup& g, const TRoom& r);
    void SetLive(int pos, double need1, bool forGood);
    const TD2Layout& Attempt20(double sheetLength, double sheetWidth);
    void FillRect(double x, double y, double length, double width);
    int PickEle(double length, double width, int from, bool& turned);
    int FirstFit(double length, double width, const TRoom& room, int from) const;
    int CountFits(double length, double width, int from);
    int NthFit(int n, int from) const;
    void SetRoot();
    void SetBlock(int block);
    bool Turned(const TPos& e, double length, double width);

    double m_blade;
    double m_tol;
    double m_trimL;
    double m_trimR;
    double m_trimT;
    double m_trimB;
    int m_firCut;
    int m_layOut;

    // Indexed by the position in the candidate list (after Start: the part
    // index, parts that are no candidates never live). A part leaves by
    // getting an unreachable first requirement, so positions stay.
    const TD2PartTable* m_parts = nullptr;
    TD2Random* m_rng = nullptr;
    int m_candCount = 0;
    int m_liveCount = 0;
    std::vector<TPos> m_pos;
    std::vector<double> m_need1;    // grain: Length; else shorter side - tolerance; infinite when no candidate
    std::vector<int32_t> m_count0;  // pieces left before the sheet
    std::vector<int32_t> m_left;    // pieces left in this attempt
    std::vector<int32_t> m_touched; // positions that lost pieces in this attempt
    // For the first fit: a tree of eight branches, level 0 the positions,
    // the last level one group. A group whose minima cannot fit a rectangle
    // holds no part below it that fits it.
    std::vector<TGroup> m_levels[MaxLevels];
    int m_levelCount = 1;
    double m_root[Fields] = {}; // the smallest of the top group
    // Few positions: no tree and no sets, a scan that skips blocks of eight
    // whose minima (Free1, Free2, Grain1, Grain2) cannot fit.
    bool m_linear = true;
    bool m_rootStale = false;
    std::vector<double> m_blockMin; // four a block
    std::vector<int32_t> m_fits;    // the fits of a scan
    // For all fits: bit sets over the positions, so that counting the fits
    // and finding the n-th takes no test per part.
    int m_words = 0;
    std::vector<uint64_t> m_liveBits; // finite Live1
    std::vector<uint64_t> m_fitBits;  // the last CountFits
    TRanks m_ranks1[2];               // by kind (1: no grain), m_need1
    TRanks m_ranks2[2];               // Need2
    struct TPending {
        TFreeRect Rect;
        int From; // no position before it fits
    };
    std::vector<TPending> m_stack; // free rectangles still to fill
    int m_firstFit = 0;            // of the last rectangle that took a part
    TD2Layout m_cur;
    TD2Layout m_best;
    bool m_firstPlaced = false;
};

// Convenience for callers outside the search: fills one sheet of the given
// type and returns the layout with names attached and the sheet fields set.
TD2RGene BestLayoutFor(const TD2REleArr& parts, const IntArr& candidates, const TD2RRaw& sheet, const TD2RPrm& prm,
                       TD2Random& rng);
