// The result lists of the desktop program.

#include "optimizer/NumText.h"
#include "results/QtTexts.h"
#include "results/UnitD2RectDisp.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

void AddRow(QTreeWidget* tree, const QStringList& cells)
{
    auto* item = new QTreeWidgetItem(cells);
    tree->addTopLevelItem(item);
}

} // namespace

void TD2Result::FillResult(QTreeWidget* tree, const TD2Rslt& r, bool showPrice)
{
    tree->clear();
    AddRow(tree, {u"成品面积："_s, QString::fromStdString(FixedText(r.EleArea / 1000000, 1)) + u"㎡"_s, u"原材面积："_s,
                  QString::fromStdString(FixedText(r.RawArea / 1000000, 1)) + u"㎡"_s, u"净出材率："_s,
                  QString::fromStdString(FixedText(r.Uti * 100, 1)) + u"%"_s});
    AddRow(tree, {u"原材用量："_s, QString::number(r.RawCount) + u" 张"_s, QString(), QString(),
                  showPrice ? u"价格合计："_s : QString(),
                  showPrice ? QString::fromStdString(FixedText(r.Price, 1)) : QString()});
    AddRow(tree, {u"原材名称"_s, u"原材尺寸"_s, u"切割张数"_s, QString(), QString(), QString()});
    int n = 0;
    for (const TUseRaw& u : r.UseRaws)
        AddRow(tree, {QString::number(++n) + u"# "_s + Q(u.Name), Q(u.Size), QString::number(u.Count), QString(),
                      QString(), QString()});
    tree->expandAll();
}

void TD2Result::FillBin(QTreeWidget* tree, const TD2Rslt& r)
{
    tree->clear();
    for (const TBinSize& b : r.Bins)
        AddRow(tree, {Q(b.Name), NumberText(b.Length), NumberText(b.Width), QString::number(b.Count), Q(b.DbID)});
}

void TD2Result::FillNoCut(QTreeWidget* tree, const TD2Rslt& r)
{
    tree->clear();
    for (const TEleCut& c : r.NoCuts)
        AddRow(tree, {Q(c.Name), NumberText(c.Length), NumberText(c.Width), QString::number(c.Count)});
}
