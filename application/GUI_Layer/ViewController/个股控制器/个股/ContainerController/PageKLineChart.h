#pragma once

#include "PageChart.h"

#include <QVariantList>

#include <cstdint>

class QKeyEvent;

// The candlestick chart of a page container.
class PageKLineChart : public PageChart
{
public:
    // The bars of the cycle (5 day, 11 to 19 the other cycles).
    virtual void requestData(std::uint64_t cycle) = 0;
    // The stock identity (name, code, kind text) shown in the chart's title.
    virtual void setTitleDataArray(const QVariantList& titles) = 0;
    // The shown bars again with the current ex-rights fragment, keeping the scroll position.
    virtual void requestExRight(std::uint64_t cycle) = 0;
    // "", "fuquan=Q" or "fuquan=B", carried on every bar request.
    virtual QString exRightStateStr() const = 0;
    virtual void setExRightStateStr(const QString& state) = 0;
    virtual void zoomInKLine() = 0;
    virtual void zoomOutKLine() = 0;
    // Negative steps go toward older bars.
    virtual void moveKLineWithSteps(std::int32_t steps) = 0;
    // Space, Return and keypad Enter; true when the chart took the key.
    virtual bool keyDownInGeGuController(const QKeyEvent* event) = 0;
};
