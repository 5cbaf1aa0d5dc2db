#pragma once

// The summary's numbers and texts as Qt text, for the lists and the drawing.

#include "optimizer/NumText.h"

#include <QString>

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
