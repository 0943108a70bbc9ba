/*
 * Builds candlestick series that come out the same in every run. levelOf picks a base price for
 * the key, wave shapes it bar by bar, and bars() stamps each bar with a date number or a packed
 * minute time counted back from LastDay. newest and endingAt rebuild the whole series and slice
 * it, so they match bars() on every call. refreshed is the one call that keeps state: a counter
 * per key and cycle that nudges the last close.
 */
#include "quote/FakeKLineSeries.h"

#include "quote/FakeCodeTable.h"
#include "quote/FakeQuoteServer.h"
#include "quote/IntradayReplyBuilder.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

// The A-share day has 120 traded minutes in the morning and 120 in the afternoon; minuteTimeOfBar
// splits them at 120.
constexpr int SessionMinutes = 240;
const QDate LastDay(2024, 3, 1);

qint32 dateNumber(const QDate& date)
{
    // Packs a date as yyyyMMdd, so 1 March 2024 becomes 20240301.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

QDate previousWeekday(QDate date)
{
    // Steps back at least one day, then past Saturday (6) and Sunday (7), so a Monday gives the
    // Friday before.
    do
        date = date.addDays(-1);
    while (date.dayOfWeek() > 5);
    return date;
}

// Bar i counted back from the newest (0), on a day-based cycle.
QDate dayOfBar(int cycle, int back)
{
    // Cycles 11 to 14 step by whole weeks, months, quarters and years from LastDay. Any other
    // cycle counts back weekdays one at a time, which costs `back` loop turns per bar.
    switch (cycle) {
    case 11:
        return LastDay.addDays(-7 * back);
    case 12:
        return LastDay.addMonths(-back);
    case 13:
        return LastDay.addMonths(-3 * back);
    case 14:
        return LastDay.addYears(-back);
    default: {
        QDate date = LastDay;
        for (int i = 0; i < back; ++i)
            date = previousWeekday(date);
        return date;
    }
    }
}

// The end of minute bar i counted back from the session's close on the last day.
qint32 minuteTimeOfBar(int cycle, int back)
{
    const int span = FakeKLineSeries::minutesOfCycle(cycle);
    // Gives the bars per day, e.g. 240 / 30 = 8 on the 30-minute cycle. back / perDay whole
    // weekdays are stepped back, and back % perDay bars are counted back from the close within
    // that day.
    const int perDay = SessionMinutes / span;
    QDate date = LastDay;
    for (int day = 0; day < back / perDay; ++day)
        date = previousWeekday(date);
    // sessionEnd counts traded minutes since 09:30, and it is at least one span. For example, back
    // 1 on the 60-minute cycle gives 180, read as 13:00 + 60 = 14:00. A value of 120 gives 11:30.
    const int sessionEnd = SessionMinutes - (back % perDay) * span;
    const int minuteOfDay = sessionEnd <= 120 ? 9 * 60 + 30 + sessionEnd : 13 * 60 + (sessionEnd - 120);
    return IntradayReplyBuilder::packedTime(date.year(), date.month(), date.day(), minuteOfDay / 60, minuteOfDay % 60);
}

double wave(int bar)
{
    // Stays within 0.10 of 1: a slow swing of up to 8% plus a faster ripple of up to 2%. A
    // positive level therefore gives positive prices.
    return 1 + 0.08 * std::sin(bar / 37.0) + 0.02 * std::sin(bar / 5.0);
}

// A code of the code table, or an index-futures contract of the server, ends its bars at its
// previous close, so the candlesticks join the day's quotes; any other key wanders about a level
// of its own.
double levelOf(const QString& stockKey)
{
    // Built once, on the first call. Code-table entries go in first, so a futures row only fills a
    // key the table lacks. Column 5 of a row is read as the key and column 6 as the close.
    static const QHash<QString, double> closes = [] {
        QHash<QString, double> table;
        for (const FakeCodeTable::Entry& entry : FakeCodeTable::entries())
            table.insert(entry.stockKey(), entry.previousClose);
        for (const FakeQuoteServer::Row& row : FakeQuoteServer::futuresRows()) {
            const QString key = row.value(5).toString();
            if (!table.contains(key))
                table.insert(key, row.value(6).toDouble());
        }
        return table;
    }();
    // Dividing by the last bar's wave makes bar BarCount - 1 close at the previous close, before
    // rounding to cents. A key with no positive close falls through to the hash.
    if (const double close = closes.value(stockKey); close > 0)
        return close / wave(FakeKLineSeries::BarCount - 1);
    // A 32-bit FNV-1a hash over the UTF-16 units gives a level from 5.00 to 24.99.
    quint32 hash = 2166136261u;
    for (const QChar c : stockKey)
        hash = (hash ^ c.unicode()) * 16777619u;
    return 5.0 + (hash % 2000) / 100.0;
}

double cents(double value)
{
    return std::round(value * 100) / 100;
}

} // namespace

QList<FakeKLineSeries::Bar> FakeKLineSeries::bars(const QString& stockKey, int cycle) const
{
    const double level = levelOf(stockKey);
    QList<Bar> series;
    series.reserve(BarCount);
    // Each bar opens at the close before it; the first bar opens at the level itself.
    double previous = level;
    for (int i = 0; i < BarCount; ++i) {
        const int back = BarCount - 1 - i;
        const double close = cents(level * wave(i));
        // (i * 37) % 900 runs over 0 to 899, so volume stays between 100,000 and 189,900.
        const double volume = 100.0 * (1000 + (i * 37) % 900);
        const qint32 time = cycle >= 15 ? minuteTimeOfBar(cycle, back) : dateNumber(dayOfBar(cycle, back));
        // The high and low reach 0.05 beyond the larger and smaller of the open and close.
        series.append({time, previous, std::max(previous, close) + 0.05, std::min(previous, close) - 0.05, close,
                       volume, volume * close, 0.5});
        previous = close;
    }
    return series;
}

QList<FakeKLineSeries::Bar> FakeKLineSeries::newest(const QString& stockKey, int cycle, int count) const
{
    const QList<Bar> series = bars(stockKey, cycle);
    // A negative count gives no bars; a count above the size gives them all.
    return series.mid(std::max<qsizetype>(0, series.size() - std::max(count, 0)));
}

QList<FakeKLineSeries::Bar> FakeKLineSeries::endingAt(const QString& stockKey, int cycle, int count, qint64 time) const
{
    const QList<Bar> series = bars(stockKey, cycle);
    // Only an exact time matches; a time that falls between bars gives an empty list.
    const auto end = std::find_if(series.begin(), series.end(), [time](const Bar& bar) { return bar.time == time; });
    if (end == series.end())
        return {};
    const qsizetype last = end - series.begin();
    // For example, a match at index 5 with count 10 gives first 0, so six bars come back.
    const qsizetype first = std::max<qsizetype>(0, last + 1 - std::max(count, 0));
    return series.mid(first, last + 1 - first);
}

FakeKLineSeries::Bar FakeKLineSeries::refreshed(const QString& stockKey, int cycle)
{
    Bar bar = bars(stockKey, cycle).last();
    // The counter is never reset, and bars() regenerates the base close each time. The n-th call
    // for "key/cycle" is therefore n cents above the generated close. The high is raised only if
    // the close passes it.
    const int moves = ++m_refreshes[stockKey + QLatin1Char('/') + QString::number(cycle)];
    bar.close = cents(bar.close + 0.01 * moves);
    bar.high = std::max(bar.high, bar.close);
    return bar;
}

int FakeKLineSeries::minutesOfCycle(int cycle)
{
    // Any other cycle, 19 included, spans 60 minutes.
    switch (cycle) {
    case 15: return 1;
    case 16: return 5;
    case 17: return 15;
    case 18: return 30;
    default: return 60;
    }
}
