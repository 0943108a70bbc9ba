#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTimeZone>

// The trading periods of a market's day as the fake quote server tells intraday charts about
// them: Hong Kong 09:30-12:00 and 13:00-16:00, the United States 09:30-16:00 of New York,
// every other market Shanghai and Shenzhen's 09:30-11:30 and 13:00-15:00. A slot is one
// traded minute; the slots of all periods follow each other without the breaks.
class FakeMarketHours
{
public:
    // Minutes of the day, both ends traded.
    struct Period
    {
        int start;
        int end;
    };

    static FakeMarketHours of(const QString& market);
    // The slots of the longest trading day of any market.
    static int longestSlotCount();

    int slotCount() const;
    // Minute of the day of a slot; a slot past the close is the closing minute.
    int minuteOfDay(int slot) const;
    // Packed start and end times of the periods on the day, as extension field 32770 holds them.
    QList<qint32> axis(const QDate& day) const;
    // Seconds since 1970 of a slot of the day, read in the market's own time zone.
    qint64 secondsOfSlot(const QDate& day, int slot) const;
    // Whether the slot opens one of the periods.
    bool opensPeriod(int slot) const;
    const QTimeZone& timeZone() const { return m_timeZone; }
    const QList<Period>& periods() const { return m_periods; }

private:
    FakeMarketHours(QList<Period> periods, QTimeZone timeZone);

    QList<Period> m_periods;
    QTimeZone m_timeZone;
};
