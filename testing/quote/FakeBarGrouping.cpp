/*
 * Turns simulated minutes into day bars, and groups day bars or minutes into longer bars.
 * `grouped` and `minuteBars` both walk their input in order: a bar starts whenever the group key
 * differs from the previous one, and otherwise the bar is merged into the last. `merge` keeps the
 * first open and the widest high and low, takes the later time and close, and adds up volume,
 * amount and turnover. Only consecutive items with equal keys merge.
 */
#include "quote/FakeBarGrouping.h"

#include "quote/IntradayReplyBuilder.h"

#include <QDateTime>

#include <algorithm>

namespace {
qint32 dateNumber(const QDate& date)
{
    // Gives year*10000 + month*100 + day, the yyyymmdd number that `dateOf` splits back.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

QDate dateOf(qint32 number)
{
    return QDate(number / 10000, number / 100 % 100, number % 100);
}

// Which bar of the cycle a day falls in.
qint64 groupOf(const QDate& date, int cycle)
{
    switch (cycle) {
    case 11: {
        int year = 0;
        const int week = date.weekNumber(&year);
        // Uses the ISO week and its week-year, so days around the new year group with the week
        // that owns them.
        return year * 100 + week;
    }
    case 12: return date.year() * 100 + date.month();
    // Quarters are numbered 0 to 3: month 5 gives (5-1)/3 = 1, so the key is year*10 + 1.
    case 13: return date.year() * 10 + (date.month() - 1) / 3;
    case 14: return date.year();
    default: return dateNumber(date);
    }
}

void merge(FakeBarGrouping::Bar& into, const FakeBarGrouping::Bar& later)
{
    into.time = later.time;
    into.high = std::max(into.high, later.high);
    into.low = std::min(into.low, later.low);
    into.close = later.close;
    into.volume += later.volume;
    into.amount += later.amount;
    into.turnover += later.turnover;
}
}

FakeBarGrouping::Bar FakeBarGrouping::dayBar(const FakeTradingDay& day, const std::vector<FakeTradingDay::Minute>& minutes,
                                             double turnoverBase)
{
    // `minutes` must not be empty. High, low, close, volume and amount come from the last minute
    // alone; only the open comes from the first.
    const FakeTradingDay::Minute& last = minutes.back();
    return {dateNumber(QDate::fromJulianDay(day.date())), minutes.front().price, last.high,          last.low,
            last.price,             last.totalVolume,      last.totalAmount,   last.totalVolume / turnoverBase};
}

QList<FakeBarGrouping::Bar> FakeBarGrouping::grouped(const QList<Bar>& dayBars, int cycle)
{
    QList<Bar> bars;
    // The `isEmpty` check below always appends the first bar, so this -1 is never compared against
    // a real key.
    qint64 group = -1;
    for (const Bar& bar : dayBars) {
        const qint64 next = groupOf(dateOf(bar.time), cycle);
        if (bars.isEmpty() || next != group)
            bars.append(bar);
        else
            merge(bars.last(), bar);
        group = next;
    }
    return bars;
}

QList<FakeBarGrouping::Bar> FakeBarGrouping::minuteBars(const FakeTradingDay& day,
                                                        const std::vector<FakeTradingDay::Minute>& minutes, int span,
                                                        double turnoverBase)
{
    const FakeMarketHours& hours = day.instrument().hours();
    const QDate date = QDate::fromJulianDay(day.date());
    QList<Bar> bars;
    qint64 group = -1;
    const FakeTradingDay::Minute* before = nullptr;
    for (const FakeTradingDay::Minute& minute : minutes) {
        const int minuteOfDay = hours.minuteOfDay(minute.slot);
        // Picks the first period whose end is at or after the minute.
        const auto period = std::find_if(hours.periods().cbegin(), hours.periods().cend(),
                                         [minuteOfDay](const FakeMarketHours::Period& p) { return minuteOfDay <= p.end; });
        // A period's first minute opens the bar after it.
        const int index = std::max(0, (minuteOfDay - period->start - 1) / span);
        // Clamping to the period's end makes a short last bar end when the period closes.
        const int end = std::min(period->end, period->start + (index + 1) * span);
        // The key is period index*10000 + bar index, which stays distinct while a period has fewer
        // than 10000 bars.
        const qint64 next = qint64(period - hours.periods().cbegin()) * 10000 + index;
        // Per-minute volume is the difference of running totals. The first minute takes its total
        // as it stands.
        const double volume = minute.totalVolume - (before ? before->totalVolume : 0);
        const double amount = minute.totalAmount - (before ? before->totalAmount : 0);
        // A period opens with one trade at its first price; every other minute trades from the
        // price before it.
        const double open = before && !hours.opensPeriod(minute.slot) ? before->price : minute.price;
        const Bar bar{IntradayReplyBuilder::packedTime(date.year(), date.month(), date.day(), end / 60, end % 60),
                      open,
                      std::max(open, minute.price),
                      std::min(open, minute.price),
                      minute.price,
                      volume,
                      amount,
                      volume / turnoverBase};
        if (bars.isEmpty() || next != group)
            bars.append(bar);
        else
            merge(bars.last(), bar);
        group = next;
        // Points into `minutes`, which outlives the loop because it is taken by reference.
        before = &minute;
    }
    return bars;
}
