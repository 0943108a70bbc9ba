#pragma once

#include "Platform/ChartLineStyle.h"
#include "Platform/ChartTextStyle.h"

#include <QColor>

#include <optional>

// A graph's legend: a box inside the plot area's top-left corner listing the shown plots in
// the order they were added, each with its swatch and its title (the identifier when it has
// none). Sizes are in points.
struct ChartLegend
{
    ChartTextStyle textStyle;
    std::optional<QColor> fill;
    std::optional<ChartLineStyle> borderLineStyle = ChartLineStyle();
    double cornerRadius = 0;
    // Distance of the box from the plot area's top and left edges.
    double inset = 5;

    bool operator==(const ChartLegend&) const = default;
};
