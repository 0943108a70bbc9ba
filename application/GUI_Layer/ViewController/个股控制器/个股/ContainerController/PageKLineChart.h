#pragma once

#include "PageChart.h"

#include <QVariantList>

#include <cstdint>

// The candlestick chart of a page container.
class PageKLineChart : public PageChart
{
public:
    // The bars of the cycle (5 day, 11 to 19 the other cycles).
    virtual void requestData(std::uint64_t cycle) = 0;
    // The stock identity (name, code, kind text) shown in the chart's title.
    virtual void setTitleDataArray(const QVariantList& titles) = 0;
};
