/*
 * Produces a repeatable fake trading day. Each slot's price is two sine waves around the previous
 * close, rounded to cents, and volume comes from slot arithmetic. Tables accumulate running totals
 * slot by slot. `nextPush` recomputes the same totals from slot 0, so pushes agree with tables.
 * `advance` moves the day forward one minute, up to the longest market's slot count. Index keys
 * carry a lead value derived from price.
 */
#include "quote/FakeIntradayDay.h"

#include "support/FakeMarketHours.h"
#include "quote/FakeQuoteServer.h"
#include "quote/IntradayReplyBuilder.h"
#include "quote/MinutePushBuilder.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

double priceAt(double previousClose, int slot)
{
    // The wander stays within ±1.6%. Slot 0 gives sin(0) = 0, so a previous close of 10 prices at
    // 10.00.
    const double wander = 0.012 * std::sin(slot / 17.0) + 0.004 * std::sin(slot / 5.0);
    return std::round(previousClose * (1 + wander) * 100) / 100;
}

double volumeAt(int slot)
{
    // Slot 0 gives 20000 and slot 1 gives 100*(200+37) = 23700. The modulo keeps every value
    // between 20000 and 49900.
    return 100.0 * (200 + (slot * 37) % 300);
}

struct Totals
{
    double volume = 0;
    double amount = 0;
};

Totals totalsThrough(double previousClose, int slot)
{
    Totals totals;
    for (int i = 0; i <= slot; ++i) {
        totals.volume += volumeAt(i);
        totals.amount += volumeAt(i) * priceAt(previousClose, i);
    }
    return totals;
}

FakeMarketHours hoursOf(const QString& stockKey)
{
    return FakeMarketHours::of(stockKey.left(4).toStdString());
}

bool isIndex(const QString& stockKey)
{
    return stockKey.startsWith(QLatin1String("USHI")) || stockKey.startsWith(QLatin1String("USZI"));
}

// Indices carry a lead value; stocks the no-value mark (read back as -1).
qint32 leadAt(const QString& stockKey, double previousClose, int slot)
{
    // The lead is price*10 rounded: 10.23 gives 102.
    return isIndex(stockKey) ? qint32(std::lround(priceAt(previousClose, slot) * 10)) : -1;
}

} // namespace

FakeIntradayDay::FakeIntradayDay(int minutesSoFar)
    : m_minutesSoFar(std::clamp(minutesSoFar, 1, FakeMarketHours::longestSlotCount()))
{
}

qint64 FakeIntradayDay::secondsOfSlot(const QString& market, int slot)
{
    return FakeMarketHours::of(market.toStdString()).secondsOfSlot(QDate(Year, Month, Day).toJulianDay(), slot);
}

QByteArray FakeIntradayDay::table(const QString& stockKey, double previousClose, const QDate& day, int count) const
{
    const FakeMarketHours hours = hoursOf(stockKey);
    IntradayReplyBuilder builder;
    builder.day(day.year(), day.month(), day.day())
        .hoursAxis(hours)
        .stockKey(stockKey.toUtf8())
        .previousClose(previousClose);
    Totals totals;
    // A count above the instrument's slot count is capped, and a count of 0 gives a table with no
    // minutes.
    for (int slot = 0; slot < std::min(count, hours.slotCount()); ++slot) {
        const double price = priceAt(previousClose, slot);
        totals.volume += volumeAt(slot);
        totals.amount += volumeAt(slot) * price;
        const int minute = hours.minuteOfDay(slot);
        builder.minute(minute / 60, minute % 60, price, totals.volume, totals.amount)
            .lead(leadAt(stockKey, previousClose, slot));
    }
    return builder.table();
}

QByteArray FakeIntradayDay::todayTable(const QString& stockKey, double previousClose) const
{
    return table(stockKey, previousClose, QDate(Year, Month, Day), m_minutesSoFar);
}

QByteArray FakeIntradayDay::pastDayTable(const QString& stockKey, double previousClose, const QString& date) const
{
    const QDate day = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
    // A date that does not parse as yyyyMMdd yields an empty table on the fixed day.
    if (!day.isValid())
        return table(stockKey, previousClose, QDate(Year, Month, Day), 0);
    return table(stockKey, previousClose, day, hoursOf(stockKey).slotCount());
}

QByteArray FakeIntradayDay::preSettlementTable(double previousClose) const
{
    QList<FakeQuoteServer::Row> rows;
    const QDate today(Year, Month, Day);
    // Adds rows for the five calendar days before today, oldest first. Field 66 is the previous
    // close plus `back`, so the oldest row has the highest value.
    for (int back = 5; back >= 1; --back) {
        const QDate day = today.addDays(-back);
        rows.append({{1, day.toString(QStringLiteral("yyyyMMdd")).toDouble()}, {66, previousClose + back}});
    }
    return FakeQuoteServer::recordTable(rows, {1, 66});
}

void FakeIntradayDay::advance()
{
    m_minutesSoFar = std::min(m_minutesSoFar + 1, FakeMarketHours::longestSlotCount());
}

QByteArray FakeIntradayDay::nextPush(const QString& stockKey, double previousClose) const
{
    // `todayTable` covers slots 0 to `m_minutesSoFar`-1, so this push is the next slot. It is
    // clamped to the instrument's last slot.
    const int slot = std::min(m_minutesSoFar, hoursOf(stockKey).slotCount() - 1);
    const Totals totals = totalsThrough(previousClose, slot);
    return MinutePushBuilder(double(secondsOfSlot(stockKey.left(4), slot)))
        .price(priceAt(previousClose, slot))
        .volume(totals.volume)
        .amount(totals.amount)
        .lead(leadAt(stockKey, previousClose, slot))
        .stockKey(stockKey.toUtf8())
        .table();
}
