#pragma once

#include "GUI_Layer/Drawing/PlotItem.h"

// A fixed demonstration graph of two titled, labelled axes over 0 to 10, created by nothing.
// Main thread only.
class Axis : public PlotItem
{
public:
    Axis();

    void renderInGraphHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme, bool animated) override;
};
