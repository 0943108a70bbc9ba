#pragma once

#include "quote/RecordTableBuilder.h"
#include "support/FakeTradingDay.h"

#include <QList>

#include <vector>

// Candlestick bars from the simulated market's days: a day's bar from its minutes, day bars grouped
// into weeks, months, quarters and years (each bar dated by its last day), and a day's minutes
// grouped into bars of a span within each trading period (each bar timed at its end).
class FakeBarGrouping
{
public:
    using Bar = RecordTableBuilder::Bar;

    // turnoverBase: the volume that counts as a turnover of 1.
    static Bar dayBar(const FakeTradingDay& day, const std::vector<FakeTradingDay::Minute>& minutes, double turnoverBase);
    // Cycles 11 to 14; day bars as they are for any other cycle.
    static QList<Bar> grouped(const QList<Bar>& dayBars, int cycle);
    static QList<Bar> minuteBars(const FakeTradingDay& day, const std::vector<FakeTradingDay::Minute>& minutes, int span,
                                 double turnoverBase);
};
