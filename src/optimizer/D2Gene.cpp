/*
 * Builds a plan gene from one kept layout: it copies the sheet's identity, price and size, the
 * count, part area and leftovers, and gives each placement its part's number, name and demo.
 */
#include "optimizer/D2Gene.h"

TD2RGene GeneFor(const TD2RRaw& sheet, int32_t rawIdx, int32_t count, double eleArea, double maxBin,
                 const std::vector<TD2Place>& eles, const std::vector<TFreeRect>& rects, const TD2REleArr& parts,
                 const IntArr* order)
{
    TD2RGene g;
    g.RawIdx = rawIdx;
    g.DbID = sheet.DbID;
    g.Name = sheet.Name;
    g.Price = sheet.Price;
    g.Length = sheet.Length;
    g.Width = sheet.Width;
    g.Count = count;
    g.EleArea = eleArea;
    g.MaxBin = maxBin;
    g.Rects = rects;
    g.Eles.reserve(eles.size());
    for (const TD2Place& p : eles) {
        // With order, EleIdx is a rank in that order and maps to the part's index in parts;
        // without it, EleIdx indexes parts directly.
        const TD2REle& e = parts[size_t(order ? (*order)[size_t(p.EleIdx)] : p.EleIdx)];
        g.Eles.push_back({p.EleIdx, e.No, e.Name, e.Demo, p.X, p.Y, p.Length, p.Width});
    }
    return g;
}
