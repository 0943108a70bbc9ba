#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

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

private:
    FakeMarketHours(QList<Period> periods, QByteArray timeZone);

    QList<Period> m_periods;
    QByteArray m_timeZone;
};
