#pragma once

#include <functional>

class QWidget;
struct FamilyPageOutlets;

// The fund container's layout at the frames of the A-share test layout (aGuTestGeometry): the
// bottom pane 147 open, the switch bar 26, the state strip 23, the title strip 22, the right
// column 260 wide at x 740 of a 1000 x 700 container; no diagnosis item in the menu.
std::function<QWidget*(FamilyPageOutlets&)> fundTestLayout();
