#include "quote/FakeIntradayDay.h"

#include "quote/FakeQuoteServer.h"
#include "quote/IntradayReplyBuilder.h"
#include "quote/MinutePushBuilder.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MorningSlots = 121;

int minuteOfDay(int slot)
{
    return slot < MorningSlots ? 9 * 60 + 30 + slot : 13 * 60 + (slot - MorningSlots);
}

double priceAt(double previousClose, int slot)
{
    const double wander = 0.012 * std::sin(slot / 17.0) + 0.004 * std::sin(slot / 5.0);
    return std::round(previousClose * (1 + wander) * 100) / 100;
}

double volumeAt(int slot)
{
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

bool isIndex(const QString& stockKey)
{
    return stockKey.startsWith(QLatin1String("USHI")) || stockKey.startsWith(QLatin1String("USZI"));
}

// Indices carry a lead value; stocks the no-value mark (read back as -1).
qint32 leadAt(const QString& stockKey, double previousClose, int slot)
{
    return isIndex(stockKey) ? qint32(std::lround(priceAt(previousClose, slot) * 10)) : -1;
}

} // namespace

FakeIntradayDay::FakeIntradayDay(int minutesSoFar) : m_minutesSoFar(std::clamp(minutesSoFar, 1, Slots)) {}

qint64 FakeIntradayDay::secondsOfSlot(int slot)
{
    const int minute = minuteOfDay(slot);
    return QDateTime(QDate(Year, Month, Day), QTime(minute / 60, minute % 60), QTimeZone("Asia/Shanghai"))
        .toSecsSinceEpoch();
}

QByteArray FakeIntradayDay::table(const QString& stockKey, double previousClose, int year, int month, int day,
                                  int count) const
{
    IntradayReplyBuilder builder;
    builder.day(year, month, day).aShareAxis().stockKey(stockKey.toUtf8()).previousClose(previousClose);
    Totals totals;
    for (int slot = 0; slot < count; ++slot) {
        const double price = priceAt(previousClose, slot);
        totals.volume += volumeAt(slot);
        totals.amount += volumeAt(slot) * price;
        const int minute = minuteOfDay(slot);
        builder.minute(minute / 60, minute % 60, price, totals.volume, totals.amount)
            .lead(leadAt(stockKey, previousClose, slot));
    }
    return builder.table();
}

QByteArray FakeIntradayDay::todayTable(const QString& stockKey, double previousClose) const
{
    return table(stockKey, previousClose, Year, Month, Day, m_minutesSoFar);
}

QByteArray FakeIntradayDay::pastDayTable(const QString& stockKey, double previousClose, const QString& date) const
{
    const QDate day = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
    if (!day.isValid())
        return table(stockKey, previousClose, Year, Month, Day, 0);
    return table(stockKey, previousClose, day.year(), day.month(), day.day(), Slots);
}

QByteArray FakeIntradayDay::preSettlementTable(double previousClose) const
{
    QList<FakeQuoteServer::Row> rows;
    const QDate today(Year, Month, Day);
    for (int back = 5; back >= 1; --back) {
        const QDate day = today.addDays(-back);
        rows.append({{1, day.toString(QStringLiteral("yyyyMMdd")).toDouble()}, {66, previousClose + back}});
    }
    return FakeQuoteServer::recordTable(rows, {1, 66});
}

void FakeIntradayDay::advance()
{
    m_minutesSoFar = std::min(m_minutesSoFar + 1, Slots);
}

QByteArray FakeIntradayDay::nextPush(const QString& stockKey, double previousClose) const
{
    const int slot = std::min(m_minutesSoFar, Slots - 1);
    const Totals totals = totalsThrough(previousClose, slot);
    return MinutePushBuilder(double(secondsOfSlot(slot)))
        .price(priceAt(previousClose, slot))
        .volume(totals.volume)
        .amount(totals.amount)
        .lead(leadAt(stockKey, previousClose, slot))
        .stockKey(stockKey.toUtf8())
        .table();
}
