/*
 * Adapts FakeMarketPaths, which works with Julian day numbers and std::string keys, to the Qt
 * types and wire tables of the fake quote server. Quote rows, intraday replies, pushes and trade
 * rows read the instrument's current day through today() and stop at the clock m_now. Past days
 * come from day() or madeDay(). Day bars of finished days are cached per key and last trading day,
 * and today's bar is appended fresh on each call. Minute bars and trade rows are rebuilt on every
 * request.
 */
#include "quote/FakeMarket.h"

#include "quote/FakeBarGrouping.h"
#include "quote/FakeKLineSeries.h"
#include "quote/FakeQuoteFields.h"
#include "quote/IntradayReplyBuilder.h"
#include "quote/MinutePushBuilder.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

std::string keyOf(const QString& stockKey)
{
    return stockKey.toStdString();
}

QDate previousWeekday(const QDate& date)
{
    return QDate::fromJulianDay(FakeMarketPaths::previousWeekday(date.toJulianDay()));
}

bool isIndex(const QString& stockKey)
{
    return FakeInstrument::of(keyOf(stockKey)).kind() == FakeInstrument::Kind::Index;
}

// Indices carry a lead value; stocks none.
std::optional<qint32> leadOf(const QString& stockKey, double price)
{
    // The lead is the price in tenths, rounded, e.g. 3051.27 gives 30513.
    return isIndex(stockKey) ? std::optional<qint32>(qint32(std::lround(price * 10))) : std::nullopt;
}

}

// m_now is declared before m_paths, so it is set first and the paths get the wall-clock default
// rather than an empty function.
FakeMarket::FakeMarket(quint64 seed, std::function<qint64()> now)
    : m_now(now ? std::move(now) : [] { return QDateTime::currentSecsSinceEpoch(); }), m_paths(seed, m_now)
{
}

QDate FakeMarket::anchorDay()
{
    return QDate::fromJulianDay(FakeMarketPaths::anchorDay());
}

void FakeMarket::add(const QString& stockKey, double anchorClose, double dayVolume)
{
    m_paths.add(keyOf(stockKey), anchorClose, dayVolume);
}

QDate FakeMarket::lastTradingDay(const QString& stockKey) const
{
    return QDate::fromJulianDay(m_paths.lastTradingDay(keyOf(stockKey)));
}

double FakeMarket::closeOf(const QString& stockKey, const QDate& day)
{
    return m_paths.closeOf(keyOf(stockKey), day.toJulianDay());
}

const FakeTradingDay& FakeMarket::day(const QString& stockKey, const QDate& date)
{
    return m_paths.day(keyOf(stockKey), date.toJulianDay());
}

const FakeTradingDay& FakeMarket::today(const QString& stockKey)
{
    return m_paths.today(keyOf(stockKey));
}

std::vector<FakeTradingDay::Minute> FakeMarket::minutesNow(const QString& stockKey)
{
    return m_paths.minutesNow(keyOf(stockKey));
}

FakeMarket::Row FakeMarket::quote(const Row& base)
{
    // Column 5 of the base row holds the stock key that every lookup here uses.
    const QString stockKey = base.value(5).toString();
    const FakeTradingDay& shown = today(stockKey);
    // Only the minutes up to the injected clock are used; FakeQuoteFields reads the last of them
    // as the current state.
    const std::vector<FakeTradingDay::Minute> minutes = shown.minutesAt(m_now());
    const FakeTradingDay::Trade last = m_paths.lastTrade(keyOf(stockKey));
    const double usual = m_paths.usualVolumeOf(keyOf(stockKey), shown.date());
    return FakeQuoteFields(shown, minutes, last, usual).applied(base);
}

namespace {
QByteArray intradayTable(const QString& stockKey, const FakeTradingDay& day,
                         const std::vector<FakeTradingDay::Minute>& minutes)
{
    const FakeMarketHours& hours = day.instrument().hours();
    const QDate date = QDate::fromJulianDay(day.date());
    IntradayReplyBuilder builder;
    // The header carries the date, the market's period axis, the key and the previous close, ahead
    // of the minute records.
    builder.day(date.year(), date.month(), date.day())
        .hoursAxis(hours)
        .stockKey(stockKey.toUtf8())
        .previousClose(day.previousClose());
    for (const FakeTradingDay::Minute& minute : minutes) {
        // Slots become minutes of the day. On the A-share hours slot 120 is 11:30 and slot 121 is
        // 13:00, because both ends of a period are traded.
        const int minuteOfDay = hours.minuteOfDay(minute.slot);
        builder.minute(minuteOfDay / 60, minuteOfDay % 60, minute.price, minute.totalVolume, minute.totalAmount);
        // An index gets a lead record after each minute; a stock gets none.
        if (const auto lead = leadOf(stockKey, minute.price))
            builder.lead(*lead);
    }
    return builder.table();
}
}

QByteArray FakeMarket::todayTable(const QString& stockKey)
{
    return intradayTable(stockKey, today(stockKey), minutesNow(stockKey));
}

QByteArray FakeMarket::pastDayTable(const QString& stockKey, const QString& date)
{
    const QDate asked = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
    const QDate last = lastTradingDay(stockKey);
    // An invalid date, a weekend, a day after the last trading day or a day more than ten years
    // before it gets a table holding only the key.
    if (!asked.isValid() || asked.dayOfWeek() > 5 || asked > last || asked < last.addYears(-10))
        return IntradayReplyBuilder().stockKey(stockKey.toUtf8()).table();
    const FakeTradingDay& past = day(stockKey, asked);
    // The last trading day may still be running, so it is cut at the clock; earlier days are sent
    // whole.
    return intradayTable(stockKey, past, asked == last ? past.minutesAt(m_now()) : past.minutes());
}

QByteArray FakeMarket::preSettlementTable(const QString& stockKey)
{
    QList<QDate> days;
    // Collects the five weekdays before the last trading day, oldest first, leaving that day
    // itself out.
    for (QDate day = lastTradingDay(stockKey); days.size() < 5;) {
        day = previousWeekday(day);
        days.prepend(day);
    }
    RecordTableBuilder table;
    table.field(1, RecordTableBuilder::Double, 8).field(66, RecordTableBuilder::Double, 8);
    for (const QDate& day : days) {
        // The date goes in as a number, e.g. 20240301.0, next to that day's close.
        table.record({RecordTableBuilder::real(day.toString(QStringLiteral("yyyyMMdd")).toDouble()),
                      RecordTableBuilder::real(closeOf(stockKey, day))});
    }
    return table.build();
}

QByteArray FakeMarket::minutePush(const QString& stockKey)
{
    // Only the newest minute is pushed, as far as it has gone.
    const FakeTradingDay::Minute minute = minutesNow(stockKey).back();
    MinutePushBuilder push(double(minute.time));
    push.price(minute.price).volume(minute.totalVolume).amount(minute.totalAmount).stockKey(stockKey.toUtf8());
    if (const auto lead = leadOf(stockKey, minute.price))
        push.lead(*lead);
    return push.table();
}

QList<FakeMarket::Bar> FakeMarket::dayBars(const QString& stockKey)
{
    const QDate last = lastTradingDay(stockKey);
    // The key changes when the last trading day moves, so a new day builds a fresh history;
    // earlier entries stay in the hash.
    const QString cacheKey = stockKey + QLatin1Char('/') + QString::number(last.toJulianDay());
    const double turnoverBase = m_paths.anchorVolumeOf(keyOf(stockKey)) * 100;
    auto past = m_pastDayBars.find(cacheKey);
    if (past == m_pastDayBars.end()) {
        QList<QDate> days;
        // HistoryDays - 1 past weekdays, oldest first, so the list holds HistoryDays bars once
        // today's bar is added.
        for (QDate day = last; days.size() < HistoryDays - 1;) {
            day = previousWeekday(day);
            days.prepend(day);
        }
        // The returned close is dropped; only the call on m_paths for the weekday before the
        // oldest bar matters here.
        closeOf(stockKey, previousWeekday(days.first()));
        QList<Bar> bars;
        for (const QDate& date : days) {
            const FakeTradingDay whole = m_paths.madeDay(keyOf(stockKey), date.toJulianDay());
            bars.append(FakeBarGrouping::dayBar(whole, whole.minutes(), turnoverBase));
        }
        past = m_pastDayBars.insert(cacheKey, bars);
    }
    // A copy, so appending today's bar leaves the cached list unchanged.
    QList<Bar> bars = *past;
    bars.append(FakeBarGrouping::dayBar(today(stockKey), minutesNow(stockKey), turnoverBase));
    return bars;
}

// Today's minute bars so far after those of the days before, as many as asked.
QList<FakeMarket::Bar> FakeMarket::minuteBars(const QString& stockKey, int span, int count)
{
    const double turnoverBase = m_paths.anchorVolumeOf(keyOf(stockKey)) * 100;
    // Starts with today's bars so far and prepends whole earlier days until count is reached. The
    // result can therefore exceed count by up to a day's bars, which newestBars trims.
    QList<Bar> bars = FakeBarGrouping::minuteBars(today(stockKey), minutesNow(stockKey), span, turnoverBase);
    for (QDate date = lastTradingDay(stockKey); bars.size() < count;) {
        date = previousWeekday(date);
        const FakeTradingDay whole = m_paths.madeDay(keyOf(stockKey), date.toJulianDay());
        bars = FakeBarGrouping::minuteBars(whole, whole.minutes(), span, turnoverBase) + bars;
    }
    return bars;
}

QList<FakeMarket::Bar> FakeMarket::barsOf(const QString& stockKey, int cycle, int count)
{
    if (cycle >= 15)
        return minuteBars(stockKey, FakeKLineSeries::minutesOfCycle(cycle), std::min(count, HistoryDays));
    return FakeBarGrouping::grouped(dayBars(stockKey), cycle);
}

QList<FakeMarket::Bar> FakeMarket::newestBars(const QString& stockKey, int cycle, int count)
{
    const QList<Bar> bars = barsOf(stockKey, cycle, count);
    return bars.mid(std::max<qsizetype>(0, bars.size() - std::max(count, 0)));
}

QList<FakeMarket::Bar> FakeMarket::barsEndingAt(const QString& stockKey, int cycle, int count, qint64 time)
{
    // Minute bars of earlier days need the days back to that time.
    const QList<Bar> bars = barsOf(stockKey, cycle, HistoryDays);
    // Only an exact time matches; otherwise the reply is empty, as in FakeKLineSeries.
    const auto end = std::find_if(bars.begin(), bars.end(), [time](const Bar& bar) { return bar.time == time; });
    if (end == bars.end())
        return {};
    const qsizetype last = end - bars.begin();
    const qsizetype first = std::max<qsizetype>(0, last + 1 - std::max(count, 0));
    return bars.mid(first, last + 1 - first);
}

namespace {
FakeMarket::Row tradeRow(const FakeTradingDay::Trade& trade, double totalVolume, int totalTrades, bool future)
{
    // A contract's trade opens or closes a share of its lots.
    const double interestChange = future ? std::round(trade.volume * (int(trade.time / 3 % 5) - 2) / 2) : 0;
    return {{1, double(trade.time)},   {10, trade.price}, {12, double(trade.side)}, {13, totalVolume},
            {18, double(totalTrades)}, {49, trade.volume}, {71, interestChange}};
}
}

QList<FakeMarket::Row> FakeMarket::tradesAfter(const QString& stockKey, qint64 secondsSince1970)
{
    const FakeTradingDay& shown = today(stockKey);
    const bool future = shown.instrument().kind() == FakeInstrument::Kind::Future;
    const std::vector<FakeTradingDay::Minute> minutes = shown.minutesAt(m_now());
    QList<Row> rows;
    // Walks the minutes newest first. The limit is checked only between minutes, so the last
    // minute walked is taken whole.
    for (auto minute = minutes.crbegin(); minute != minutes.crend() && rows.size() < TradeCountLimit; ++minute) {
        const std::vector<FakeTradingDay::Trade> trades = shown.tradesOf(minute->slot, m_now());
        // The totals start at the minute's end and are stepped back trade by trade. Each row thus
        // carries the totals as they stood right after its trade.
        double totalVolume = minute->totalVolume;
        int totalTrades = minute->totalTrades;
        QList<Row> ofMinute;
        for (auto trade = trades.crbegin(); trade != trades.crend() && trade->time > secondsSince1970; ++trade) {
            ofMinute.prepend(tradeRow(*trade, totalVolume, totalTrades, future));
            totalVolume -= trade->volume;
            --totalTrades;
        }
        rows = ofMinute + rows;
        // If some trade of this minute is at or before the instant, every earlier minute is too,
        // so the walk stops.
        if (std::size_t(ofMinute.size()) < trades.size())
            break;
    }
    return rows;
}

QList<FakeMarket::Row> FakeMarket::newestTrades(const QString& stockKey, int count)
{
    // Instant 0 takes every trade of the day up to the limit. Of those, the newest count are kept,
    // with count clamped to 0..TradeCountLimit.
    const QList<Row> rows = tradesAfter(stockKey, 0);
    return rows.mid(std::max<qsizetype>(0, rows.size() - std::clamp(count, 0, TradeCountLimit)));
}
