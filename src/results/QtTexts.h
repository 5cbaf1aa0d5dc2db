#pragma once

// The summary's numbers and texts as Qt text, for the lists and the drawing.

#include "optimizer/NumText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

// The shortest decimal text of a value: 600, 612.5.
inline QString NumberText(double value)
{
    return QString::fromStdString(FloatText(value));
}

inline QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

struct TD2Rslt;

// The rows of the summary list, six texts each: the totals, the sheet count
// and (when shown) the price total, the captions of the sheets used, then
// one row per sheet used ("1# 白玻", "2440×1830", "3").
QList<QStringList> SummaryRows(const TD2Rslt& summary, bool showPrice);
