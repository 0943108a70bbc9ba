#pragma once

#include "support/FakeTradingDay.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The simulated market's price paths, which the fake quote server and the fake broker both read:
// one path per instrument, drawn from a seed. Each instrument's closes walk day by day
// (weekdays) from the close it had on an anchor day, with the volatility of its kind and within
// its limits; each day is a FakeTradingDay from the close before, in the periods of its market
// and its own time zone. An instrument shows the day it trades now, up to now, or the last day
// it traded, whole. The same seed and clock give the same prices. Days are Julian day numbers.
// Thread safety: none.
class FakeMarketPaths
{
public:
    // now gives the seconds since 1970 (default: the wall clock).
    explicit FakeMarketPaths(std::uint64_t seed, std::function<std::int64_t()> now = {});

    // The close the instrument had on the anchor day and its usual volume of a day; without
    // them a key gets a close and volume of its own.
    void add(std::string_view stockKey, double anchorClose, double dayVolume);
    static std::int64_t anchorDay();
    std::int64_t now() const { return m_now(); }

    // The day the instrument shows now: today from its market's open on, else the last weekday.
    std::int64_t lastTradingDay(std::string_view stockKey) const;
    double closeOf(std::string_view stockKey, std::int64_t day);
    const FakeTradingDay& day(std::string_view stockKey, std::int64_t date);
    const FakeTradingDay& today(std::string_view stockKey) { return day(stockKey, lastTradingDay(stockKey)); }
    // A day made afresh, outside the cache (for long histories).
    FakeTradingDay madeDay(std::string_view stockKey, std::int64_t date);
    // Today's minutes up to now, the last one as far as it went, and the last trade up to now.
    std::vector<FakeTradingDay::Minute> minutesNow(std::string_view stockKey);
    FakeTradingDay::Trade lastTrade(std::string_view stockKey);
    // The usual volume of a day as added, and the mean volume of the five days before a day.
    double anchorVolumeOf(std::string_view stockKey) const { return anchorOf(stockKey).volume; }
    double usualVolumeOf(std::string_view stockKey, std::int64_t date) const;

    static std::int64_t previousWeekday(std::int64_t date);
    static std::int64_t nextWeekday(std::int64_t date);

private:
    struct Anchor
    {
        double close = 0;
        double volume = 0;
    };

    Anchor anchorOf(std::string_view stockKey) const;
    double dayVolumeOf(std::string_view stockKey, std::int64_t date) const;

    std::uint64_t m_seed;
    std::function<std::int64_t()> m_now;
    std::unordered_map<std::string, Anchor> m_anchors;
    std::unordered_map<std::string, std::unordered_map<std::int64_t, double>> m_closes;
    std::unordered_map<std::string, std::shared_ptr<FakeTradingDay>> m_days;  // by key and day
};
