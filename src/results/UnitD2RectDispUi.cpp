// The result lists of the desktop program.

#include "optimizer/NumText.h"
#include "results/QtTexts.h"
#include "results/UnitD2RectDisp.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// The new item takes the texts as its columns in order, and the tree takes ownership of it.
void AddRow(QTreeWidget* tree, const QStringList& cells)
{
    auto* item = new QTreeWidgetItem(cells);
    tree->addTopLevelItem(item);
}

} // namespace

void TD2Result::FillResult(QTreeWidget* tree, const TD2Rslt& r, bool showPrice)
{
    // Each fill starts from an empty tree, so calling it again replaces the rows instead of adding
    // to them.
    tree->clear();
    // SummaryRows gives two rows of totals, a caption row, then one numbered row per sheet in
    // UseRaws.
    for (const QStringList& row : SummaryRows(r, showPrice))
        AddRow(tree, row);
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
    // The same columns as the remnant list, without the stock id.
    for (const TEleCut& c : r.NoCuts)
        AddRow(tree, {Q(c.Name), NumberText(c.Length), NumberText(c.Width), QString::number(c.Count)});
}
