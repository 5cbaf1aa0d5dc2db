#include "optimizer/D2Bound.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Room {
    double Length; // trimmed extent grown by one kerf
    double Width;
    double Area() const { return Length * Width; }
};

// Piece extents the fill may ask for: a tolerance lets a piece take that much
// less room, and a kerf follows every piece.
double Need(double side, double tol, double kerf)
{
    return std::max(side - tol, 0.0) + kerf;
}

bool Fits(const TD2REle& e, const Room& r, double tol, double kerf)
{
    const double l = Need(e.Length, tol, kerf);
    const double w = Need(e.Width, tol, kerf);
    return (l <= r.Length && w <= r.Width) || (e.NoGrain == 1 && w <= r.Length && l <= r.Width);
}

// No two such pieces fit side by side in either direction, whichever way
// they lie, and two pieces on one sheet are always separated by a straight cut.
bool TakesOwnSheet(const TD2REle& e, const Room& r, double tol, double kerf)
{
    const double l = Need(e.Length, tol, kerf);
    const double w = Need(e.Width, tol, kerf);
    const bool straight = 2 * l > r.Length && 2 * w > r.Width;
    const bool turned = 2 * w > r.Length && 2 * l > r.Width;
    return straight && (e.NoGrain != 1 || turned);
}

} // namespace

TD2Bound PlanBound(const TD2RRawArr& raws, const TD2RPrm& given, const TD2REleArr& eles)
{
    const TD2RPrm prm = SanitizedPrm(given);
    const double tol = prm.wucha;
    const double kerf = prm.Blade;
    TD2Bound bound;

    std::vector<Room> rooms;
    double areaRatio = std::numeric_limits<double>::infinity(); // raw area per unit of room
    double priceRatio = std::numeric_limits<double>::infinity();
    // The sheet types a plan can use; "one size" when they are all alike.
    const TD2RRaw* first = nullptr;
    size_t firstRoom = 0;
    bool oneSize = true;
    for (const TD2RRaw& s : raws) {
        const Room r{s.Length - prm.EdgL - prm.EdgR + kerf, s.Width - prm.EdgT - prm.EdgB + kerf};
        rooms.push_back(r);
        if (s.Count <= 0 || !(r.Length > kerf && r.Width > kerf))
            continue;
        areaRatio = std::min(areaRatio, s.Length * s.Width / r.Area());
        priceRatio = std::min(priceRatio, s.Length * s.Width * s.Price / 1000000 / r.Area());
        if (!first) {
            first = &s;
            firstRoom = rooms.size() - 1;
        }
        oneSize = oneSize && s.Length == first->Length && s.Width == first->Width;
    }
    if (!std::isfinite(areaRatio))
        return bound;

    int64_t pieces = 0;
    double need = 0;
    double eleArea = 0;
    int64_t own = 0;
    for (const TD2REle& e : eles) {
        if (e.Count <= 0 || !(e.Length > 0 && e.Width > 0))
            continue; // never cut
        bool fits = false;
        for (size_t s = 0; s < raws.size(); ++s)
            fits = fits || (raws[s].Count > 0 && Fits(e, rooms[s], tol, kerf));
        if (!fits)
            return bound; // no plan cuts it
        pieces += e.Count;
        need += Need(e.Length, tol, kerf) * Need(e.Width, tol, kerf) * e.Count;
        eleArea += e.Length * e.Width * e.Count;
        if (oneSize && TakesOwnSheet(e, rooms[firstRoom], tol, kerf))
            own += e.Count;
    }
    if (pieces == 0)
        return bound;
    bound.Pieces = pieces;

    double rawArea = need * areaRatio;
    double price = need * priceRatio;
    if (oneSize) {
        const TD2RRaw& s = *first;
        // A hair of slack keeps rounding from asking for a sheet more.
        const auto byArea = int64_t(std::ceil(need / rooms[firstRoom].Area() - 1e-9));
        bound.Sheets = std::max<int64_t>({byArea, own, 1});
        rawArea = double(bound.Sheets) * s.Length * s.Width;
        double cheapest = std::numeric_limits<double>::infinity();
        for (size_t t = 0; t < raws.size(); ++t)
            if (raws[t].Count > 0 && rooms[t].Length > kerf && rooms[t].Width > kerf)
                cheapest = std::min(cheapest, raws[t].Price);
        price = double(bound.Sheets) * s.Length * s.Width * cheapest / 1000000;
    }
    bound.Uti = rawArea > 0 ? eleArea / rawArea : 1;
    bound.Price = price;
    return bound;
}

bool BoundReached(const TD2Bound& bound, double uti, int32_t layouts, double price, int64_t pieces, uint8_t priCut)
{
    if (priCut == 1)
        return layouts == 1;
    if (bound.Pieces <= 0 || pieces != bound.Pieces)
        return false;
    const bool utiReached = uti >= bound.Uti * (1 - 1e-9);
    if (priCut == 2)
        return utiReached && price <= bound.Price * (1 + 1e-9);
    return utiReached;
}
