#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The trading periods of a market's day in the simulated market: Hong Kong 09:30-12:00 and
// 13:00-16:00, the United States 09:30-16:00 of New York, every other market Shanghai and
// Shenzhen's 09:30-11:30 and 13:00-15:00. A slot is one traded minute; the slots of all periods
// follow each other without the breaks. Days are Julian day numbers of the market's own calendar
// (China's time all year, New York's with its summer time).
class FakeMarketHours
{
public:
    // Minutes of the day, both ends traded.
    struct Period
    {
        int start;
        int end;
    };

    static FakeMarketHours of(std::string_view market);
    // The slots of the longest trading day of any market.
    static int longestSlotCount();
    static bool isWeekday(std::int64_t julianDay);

    int slotCount() const;
    // Minute of the day of a slot; a slot past the close is the closing minute.
    int minuteOfDay(int slot) const;
    // Seconds since 1970 of the day's midnight and of a slot of the day.
    std::int64_t midnightOf(std::int64_t julianDay) const;
    std::int64_t secondsOfSlot(std::int64_t julianDay, int slot) const;
    // The market's day at the instant.
    std::int64_t dayOf(std::int64_t secondsSince1970) const;
    // Whether the slot opens one of the periods.
    bool opensPeriod(int slot) const;
    const std::vector<Period>& periods() const { return m_periods; }

private:
    enum class Zone { China, NewYork };

    FakeMarketHours(std::vector<Period> periods, Zone zone);
    int utcOffsetOn(std::int64_t julianDay) const;

    std::vector<Period> m_periods;
    Zone m_zone;
};
