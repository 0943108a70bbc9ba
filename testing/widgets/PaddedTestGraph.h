#pragma once

#include <memory>

class ChartGraph;

// A white 300 x 200 graph without axes, with paddings 10 / 20 / 30 / 40 (left, top, right,
// bottom) and frame paddings 5 on each side: its plot area runs from (15, 45) to (265, 175),
// y up, which is widget x 15 to 265 and y 25 to 155.
std::unique_ptr<ChartGraph> paddedTestGraph();
