#include "results/UnitD2RectDisp.h"

#include "optimizer/CutSequence.h"
#include "optimizer/NumText.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <unordered_map>

namespace {

int32_t Saturated(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Keys of the sheets used and of the remnants, so that a plan of many
// distinct sheets or remnants is summed up in linear time.
std::string UseKey(const std::string& name, const std::string& size)
{
    return name + '\x1f' + size;
}

std::string BinKey(double length, double width, const std::string& dbId)
{
    std::string key(2 * sizeof(uint64_t), '\0');
    const uint64_t l = std::bit_cast<uint64_t>(length + 0.0); // +0.0 makes -0 and 0 one key
    const uint64_t w = std::bit_cast<uint64_t>(width + 0.0);
    std::copy_n(reinterpret_cast<const char*>(&l), sizeof l, key.data());
    std::copy_n(reinterpret_cast<const char*>(&w), sizeof w, key.data() + sizeof l);
    return key + dbId;
}

} // namespace

std::string TD2Result::SizeText(double length, double width)
{
    return FloatText(length) + "×" + FloatText(width);
}

std::string TD2Result::CutsText(const TD2RGene& layout, const TD2RPrm& prm)
{
    const TD2CutSequence seq = DeriveCutSequence(layout, prm);
    if (!seq.Derived)
        return "无法推出切割顺序";
    return "切割次数：" + std::to_string(seq.Cuts.size()) + "   切割总长：" + FixedText(seq.TotalLength() / 1000, 2) +
           "米";
}

const std::vector<std::string>& TD2Result::CutListCaptions()
{
    static const std::vector<std::string> captions = {"图号", "原材名称", "原材尺寸", "切割张数", "序号",  "零件名称",
                                                      "备注", "长",       "宽",       "每张数量", "总数量"};
    return captions;
}

std::vector<std::vector<std::string>> TD2Result::CutList(const TD2RSchame& plan, const TD2Rslt& summary)
{
    std::vector<std::vector<std::string>> rows;
    for (size_t gi = 0; gi < plan.size() && gi < summary.EleCuts.size(); ++gi) {
        const TD2RGene& g = plan[gi];
        // The remark is the placement's own, the first of its part number.
        std::unordered_map<int32_t, const std::string*> demos;
        for (const TRectEle& e : g.Eles)
            demos.try_emplace(e.No, &e.Demo);
        for (const TEleCut& c : summary.EleCuts[gi]) {
            const auto found = demos.find(c.No);
            const std::string demo = found != demos.end() ? *found->second : std::string();
            rows.push_back({std::to_string(gi + 1), g.Name, SizeText(g.Length, g.Width), std::to_string(g.Count),
                            std::to_string(c.No), c.Name, demo, FloatText(c.Length), FloatText(c.Width),
                            std::to_string(c.Count), std::to_string(int64_t(c.Count) * g.Count)});
        }
    }
    return rows;
}

TD2Rslt TD2Result::BuildRslt(const TD2RSchame& plan, const TD2RPrm& prm, const TD2REleArr& parts)
{
    TD2Rslt r;
    // Counts add up in 64 bits: a plan of huge counts (a hand-edited file)
    // must not wrap around.
    int64_t rawCount = 0;
    std::vector<int64_t> left(parts.size());
    for (size_t k = 0; k < parts.size(); ++k)
        left[k] = parts[k].Count;
    r.EleCuts.resize(plan.size());
    std::unordered_map<std::string, size_t> useIndex, binIndex;
    std::unordered_map<int32_t, size_t> cutIndex;
    for (size_t gi = 0; gi < plan.size(); ++gi) {
        const TD2RGene& g = plan[gi];
        r.RawArea += g.Length * g.Width * g.Count;
        rawCount += g.Count;
        r.EleArea += g.Count * g.EleArea;
        r.Price += g.Length * g.Width * g.Count * g.Price / 1000000;

        const std::string size = SizeText(g.Length, g.Width);
        const auto [used, newSheet] = useIndex.try_emplace(UseKey(g.Name, size), r.UseRaws.size());
        if (newSheet)
            r.UseRaws.push_back({g.Name, size, g.Count});
        else
            r.UseRaws[used->second].Count = Saturated(int64_t(r.UseRaws[used->second].Count) + g.Count);

        for (const TFreeRect& rc : g.Rects) {
            // A rectangle cleared when its layout moved to a smaller sheet has
            // no size and is never a remnant.
            if (rc.Length <= 0 || rc.Width <= 0 || rc.Length < prm.BinL || rc.Width < prm.BinW)
                continue;
            const auto [bin, newBin] = binIndex.try_emplace(BinKey(rc.Length, rc.Width, g.DbID), r.Bins.size());
            if (newBin)
                r.Bins.push_back({g.DbID, g.Name, rc.Length, rc.Width, g.Count});
            else
                r.Bins[bin->second].Count = Saturated(int64_t(r.Bins[bin->second].Count) + g.Count);
        }

        // A placement whose No names no part of the list (a hand-edited file)
        // is still listed on its layout but takes nothing from the parts.
        for (const TRectEle& p : g.Eles)
            if (p.No >= 1 && size_t(p.No) <= left.size())
                left[size_t(p.No - 1)] -= g.Count;

        std::vector<TEleCut>& cuts = r.EleCuts[gi];
        cutIndex.clear();
        for (const TRectEle& p : g.Eles) {
            const auto [cut, newCut] = cutIndex.try_emplace(p.No, cuts.size());
            if (newCut)
                cuts.push_back({p.No, p.Name, p.Length, p.Width, 1});
            else
                ++cuts[cut->second].Count;
        }
    }
    for (size_t k = 0; k < parts.size(); ++k)
        if (left[k] != 0) {
            const TD2REle& e = parts[k];
            r.NoCuts.push_back({e.No, e.Name, e.Length, e.Width, Saturated(left[k])});
        }
    r.RawCount = Saturated(rawCount);
    r.Uti = r.RawArea != 0 ? r.EleArea / r.RawArea : 0;
    return r;
}
