#pragma once

#include "PageChart.h"

// The intraday chart of a page container.
class PageIntradayChart : public PageChart
{
public:
    // Curve and snapshot requests for the stock set.
    virtual void requestData() = 0;
    // Fixed ids the container gives the chart; 0 keeps the chart's default.
    virtual void setInstanceId(int instanceId) = 0;
};
