#pragma once

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerLayout.h"

#include <functional>

// The A-share container's layout at fixed starting frames (origin bottom-left, y up): a
// 1000 x 700 container, the right column 260 wide at x 740, from the bottom up the bottom pane
// (147, open), the switch bar (26) at 147, the state strip (23) at 173, the chart area at 196,
// 474 tall, with the title strip (22) at 452 over the chart slot, and the top bar (30) at 670.
FamilyPageContainerLayout::Geometry aGuTestGeometry();
std::function<QWidget*(FamilyPageOutlets&)> aGuTestLayout();
// Another family's layout at the same frames, under its class name and with its menu.
std::function<QWidget*(FamilyPageOutlets&)> familyTestLayout(const QString& className,
                                                             FamilyPageContainerLayout::Menu menu);
