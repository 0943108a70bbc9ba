#pragma once

#include "Platform/ChartTheme.h"

#include <optional>

class ChartAxis;
class ChartGraph;
class QColor;

// The look the demonstration items share: the given theme (slate when none), a black graph
// around a grey frame with rounded corners and a clear plot area, and paddings of one title
// size at the top and two elsewhere.
namespace DemoGraphStyle
{
void apply(ChartGraph& graph, std::optional<ChartTheme> theme);
// Axis line and grid lines in one colour, by width.
void setAxisLines(ChartAxis& axis, const QColor& colour, double axisWidth, double majorGridWidth,
                  double minorGridWidth);
}
