/*
 * Works out when each market trades and where a traded minute falls in seconds since 1970. `of`
 * picks the periods and the time zone from a market key. The calendar helpers convert Julian day
 * numbers to Gregorian years and weekdays, and they feed the New York summer-time rule in
 * `utcOffsetOn`; `midnightOf`, `dayOf` and `secondsOfSlot` all build on that offset. Slots number
 * the traded minutes of the periods end to end, so `slotCount`, `minuteOfDay` and `opensPeriod`
 * all walk the periods in the same order.
 */
#include "support/FakeMarketHours.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::int64_t SecondsADay = 86400;
constexpr std::int64_t JulianDayOf1970 = 2440588;
constexpr int ChinaOffset = 8 * 3600;
constexpr int NewYorkOffset = -5 * 3600;

// Minutes since midnight; at(9, 30) is 570.
constexpr int at(int hour, int minute)
{
    return hour * 60 + minute;
}

bool isHongKong(std::string_view market)
{
    return market == "UHKM" || market == "UHKI" || market == "UHKG";
}

bool isUnitedStates(std::string_view market)
{
    constexpr std::array<std::string_view, 5> markets{"UFII", "UNQS", "UNQQ", "UNYN", "UNYA"};
    return std::find(markets.begin(), markets.end(), market) != markets.end();
}

// Rounds toward negative infinity where `/` truncates toward zero: floorDiv(-1, 7) is -1, not 0,
// so negative days and seconds map correctly.
std::int64_t floorDiv(std::int64_t value, std::int64_t by)
{
    return value / by - (value % by < 0 ? 1 : 0);
}

// The Julian day of a date of the Gregorian calendar.
std::int64_t julianDayOf(int year, int month, int day)
{
    // Counts years from March so that the leap day ends the year; 400-year eras of 146097 days
    // keep the arithmetic periodic.
    const int shifted = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(shifted, 400);
    const int yearOfEra = int(shifted - era * 400);
    // Day of the March-based year: March gives month index 0, and (153·m+2)/5 adds up the
    // alternating 31- and 30-day months from March on.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Trace: for 1970-01-01, era 4 plus day of era 135080 gives 719468, so the result is exactly
    // `JulianDayOf1970`.
    return era * 146097 + dayOfEra - 719468 + JulianDayOf1970;
}

int yearOf(std::int64_t julianDay)
{
    const std::int64_t days = julianDay - JulianDayOf1970 + 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const int dayOfEra = int(days - era * 146097);
    // Inverse of `julianDayOf`: the divisions take out the leap days, so dividing by 365 gives the
    // March-based year within the era.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int monthIndex = (5 * dayOfYear + 2) / 153;
    // Month indexes 10 and 11 are January and February, which belong to the next calendar year
    // because the count starts in March.
    return int(yearOfEra + era * 400) + (monthIndex >= 10 ? 1 : 0);
}

// Monday 1 to Sunday 7.
int dayOfWeek(std::int64_t julianDay)
{
    // Julian day numbers modulo 7 give 0 for Monday; for example 2440588 leaves 3, so 1970-01-01
    // is 4, a Thursday.
    return int(julianDay - floorDiv(julianDay, 7) * 7) + 1;
}

// The nth Sunday of a month.
std::int64_t sundayOf(int year, int month, int nth)
{
    const std::int64_t first = julianDayOf(year, month, 1);
    // (7 - weekday) % 7 is the number of days from the 1st to the first Sunday: a Sunday 1st (7)
    // adds 0, a Monday 1st (1) adds 6.
    return first + (7 - dayOfWeek(first)) % 7 + 7 * (nth - 1);
}

// New York keeps summer time from the second Sunday of March to the first of November; the
// trading periods lie far from the hour of the change.
bool newYorkSummerOn(std::int64_t julianDay)
{
    const int year = yearOf(julianDay);
    // Compares whole days, so the day of the March change counts as summer and the November change
    // day does not.
    return julianDay >= sundayOf(year, 3, 2) && julianDay < sundayOf(year, 11, 1);
}

} // namespace

FakeMarketHours::FakeMarketHours(std::vector<Period> periods, Zone zone) : m_periods(std::move(periods)), m_zone(zone)
{
}

FakeMarketHours FakeMarketHours::of(std::string_view market)
{
    if (isHongKong(market))
        return {{{at(9, 30), at(12, 0)}, {at(13, 0), at(16, 0)}}, Zone::China};
    if (isUnitedStates(market))
        return {{{at(9, 30), at(16, 0)}}, Zone::NewYork};
    // Any key not matched above, including unknown strings, gets this two-period day in China's
    // zone.
    return {{{at(9, 30), at(11, 30)}, {at(13, 0), at(15, 0)}}, Zone::China};
}

int FakeMarketHours::longestSlotCount()
{
    // One key for each of the three layouts `of` returns: 242 slots for China, 332 for Hong Kong
    // and 391 for the United States, so this gives 391.
    return std::max({of("USHA").slotCount(), of("UHKM").slotCount(), of("UNQS").slotCount()});
}

bool FakeMarketHours::isWeekday(std::int64_t julianDay)
{
    // Saturday (6) and Sunday (7) are the only days excluded; holidays are not considered.
    return dayOfWeek(julianDay) <= 5;
}

int FakeMarketHours::utcOffsetOn(std::int64_t julianDay) const
{
    if (m_zone == Zone::China)
        return ChinaOffset;
    // Winter is UTC-5 and summer UTC-4, while China stays at UTC+8 all year.
    return NewYorkOffset + (newYorkSummerOn(julianDay) ? 3600 : 0);
}

std::int64_t FakeMarketHours::midnightOf(std::int64_t julianDay) const
{
    // Local midnight as a UTC instant: for China this is 16:00 UTC on the day before.
    return (julianDay - JulianDayOf1970) * SecondsADay - utcOffsetOn(julianDay);
}

std::int64_t FakeMarketHours::dayOf(std::int64_t secondsSince1970) const
{
    // The day by the winter offset first (Julian day 0 fell in winter), then by that day's.
    const std::int64_t standardDay = floorDiv(secondsSince1970 + utcOffsetOn(0), SecondsADay) + JulianDayOf1970;
    return floorDiv(secondsSince1970 + utcOffsetOn(standardDay), SecondsADay) + JulianDayOf1970;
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
    return m_periods.back().end;
}

std::int64_t FakeMarketHours::secondsOfSlot(std::int64_t julianDay, int slot) const
{
    return midnightOf(julianDay) + std::int64_t(minuteOfDay(slot)) * 60;
}

bool FakeMarketHours::opensPeriod(int slot) const
{
    for (const Period& period : m_periods) {
        if (slot == 0)
            return true;
        // Skips a whole period; a negative result means the slot lay inside that period but not at
        // its start. Example: China's slot 121 becomes 0 and opens the 13:00 period.
        slot -= period.end - period.start + 1;
        if (slot < 0)
            return false;
    }
    return false;
}
