/*
 * Describes a market's trading day as periods of minutes in its own time zone. It maps slots
 * (traded minutes numbered from the open, across the break) to minutes of the day, to packed axis
 * times and to seconds since 1970. The market code picks one of three fixed schedules.
 */
#include "quote/FakeMarketHours.h"

#include "quote/IntradayReplyBuilder.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace {

constexpr int at(int hour, int minute)
{
    return hour * 60 + minute;
}

bool isHongKong(const QString& market)
{
    return market == QLatin1String("UHKM") || market == QLatin1String("UHKI") || market == QLatin1String("UHKG");
}

bool isUnitedStates(const QString& market)
{
    static const QStringList markets = {QStringLiteral("UFII"), QStringLiteral("UNQS"), QStringLiteral("UNQQ"),
                                        QStringLiteral("UNYN"), QStringLiteral("UNYA")};
    return markets.contains(market);
}

} // namespace

FakeMarketHours::FakeMarketHours(QList<Period> periods, QTimeZone timeZone)
    : m_periods(std::move(periods)), m_timeZone(std::move(timeZone))
{
}

FakeMarketHours FakeMarketHours::of(const QString& market)
{
    // Looking a zone up by name is slow; the hours of every day share these.
    static const QTimeZone shanghai("Asia/Shanghai");
    static const QTimeZone newYork("America/New_York");
    if (isHongKong(market))
        return {{{at(9, 30), at(12, 0)}, {at(13, 0), at(16, 0)}}, shanghai};
    if (isUnitedStates(market))
        return {{{at(9, 30), at(16, 0)}}, newYork};
    // Any market code not matched above gets the Shanghai and Shenzhen schedule.
    return {{{at(9, 30), at(11, 30)}, {at(13, 0), at(15, 0)}}, shanghai};
}

int FakeMarketHours::longestSlotCount()
{
    // A-share days have 121 + 121 = 242 slots, Hong Kong 151 + 181 = 332 and the United States
    // 391, so this gives 391.
    return std::max({of(QStringLiteral("USHA")).slotCount(), of(QStringLiteral("UHKM")).slotCount(),
                     of(QStringLiteral("UNQS")).slotCount()});
}

int FakeMarketHours::slotCount() const
{
    int count = 0;
    for (const Period& period : m_periods)
        count += period.end - period.start + 1;
    return count;
}

int FakeMarketHours::minuteOfDay(int slot) const
{
    for (const Period& period : m_periods) {
        const int length = period.end - period.start + 1;
        if (slot < length)
            return period.start + slot;
        slot -= length;
    }
    // A slot past the last one gives the closing minute, e.g. A-share slot 242 gives 900 (15:00).
    return m_periods.last().end;
}

QList<qint32> FakeMarketHours::axis(const QDate& day) const
{
    QList<qint32> times;
    for (const Period& period : m_periods) {
        // Each period adds two axis entries, its start and its end.
        for (const int minute : {period.start, period.end})
            times.append(IntradayReplyBuilder::packedTime(day.year(), day.month(), day.day(), minute / 60, minute % 60));
    }
    return times;
}

qint64 FakeMarketHours::secondsOfSlot(const QDate& day, int slot) const
{
    const int minute = minuteOfDay(slot);
    // The wall time is read in the market's zone, so a New York 09:30 converts through that zone's
    // offset on that date.
    return QDateTime(day, QTime(minute / 60, minute % 60), m_timeZone).toSecsSinceEpoch();
}

bool FakeMarketHours::opensPeriod(int slot) const
{
    for (const Period& period : m_periods) {
        if (slot == 0)
            return true;
        // On the A-share hours, slot 121 reaches 0 after the first period and the next turn
        // returns true (13:00). Slot 5 goes negative and returns false.
        slot -= period.end - period.start + 1;
        if (slot < 0)
            return false;
    }
    return false;
}
