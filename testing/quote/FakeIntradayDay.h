#pragma once

#include <QByteArray>
#include <QString>

class QDate;

// The trading day the fake quote server tells intraday charts about: Monday 4 March 2024 in
// each market's own hours (FakeMarketHours), a price that wanders about the previous close,
// growing cumulative volume and amount. The day has reached a minute of trading, the same
// for every market (a market that has closed stays at its close); each pushed minute is the
// next one, so pushes fall in trading hours whatever the wall clock.
class FakeIntradayDay
{
public:
    static constexpr int Year = 2024;
    static constexpr int Month = 3;
    static constexpr int Day = 4;

    explicit FakeIntradayDay(int minutesSoFar = 90);

    int minutesSoFar() const { return m_minutesSoFar; }
    // The body of the day's curve so far; the whole day for a past date ("yyyyMMdd").
    QByteArray todayTable(const QString& stockKey, double previousClose) const;
    QByteArray pastDayTable(const QString& stockKey, double previousClose, const QString& date) const;
    // Records of field 1 (date as yyyyMMdd) and 66 (pre-settlement) of the last few days.
    QByteArray preSettlementTable(double previousClose) const;
    // The body of the push of the minute after those so far (the last minute at the close).
    QByteArray nextPush(const QString& stockKey, double previousClose) const;
    // The day reaches its next minute.
    void advance();
    // Seconds since 1970 of a minute slot of the market's day.
    static qint64 secondsOfSlot(const QString& market, int slot);

private:
    QByteArray table(const QString& stockKey, double previousClose, const QDate& day, int count) const;

    int m_minutesSoFar;
};
