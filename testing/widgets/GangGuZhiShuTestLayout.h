#pragma once

#include <functional>

class QWidget;
struct FamilyPageOutlets;

// The HK and major-index container's layout at the frames of the A-share test layout
// (aGuTestGeometry) without its bottom pane and switch bar: a 1000 x 700 container, the right
// column 260 wide at x 740, the state strip (23) at 0, the chart area at 23, 647 tall, with the
// title strip (22) at 625 over the chart slot, and the top bar (30) at 670; the menu has the
// intraday and K-line items only.
std::function<QWidget*(FamilyPageOutlets&)> gangGuZhiShuTestLayout();
