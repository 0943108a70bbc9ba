/*
 * Generates the same daily closes, volumes and trading days for every instrument from a seed and a
 * clock. Closes fill `m_closes` lazily, walking weekday by weekday outward from the anchor day.
 * Each move comes from a `FakeRandom` stream keyed by seed, stock and day, so a close does not
 * depend on which days were asked for first. `day` builds a `FakeTradingDay` from the previous
 * close, the day's close and its volume, and caches it in `m_days`. `today`, `minutesNow` and
 * `lastTrade` pick the day from the clock.
 */
#include "support/FakeMarketPaths.h"

#include "support/FakeRandom.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {
constexpr std::size_t DayCacheLimit = 2000;
constexpr double MoveLimit = 4;  // standard deviations: inside every kind's limits
constexpr std::int64_t AnchorJulianDay = 2461376;  // 1 December 2026
}

FakeMarketPaths::FakeMarketPaths(std::uint64_t seed, std::function<std::int64_t()> now)
    : m_seed(seed), m_now(now ? std::move(now) : [] { return std::int64_t(std::time(nullptr)); })
{
}

std::int64_t FakeMarketPaths::anchorDay()
{
    return AnchorJulianDay;
}

std::int64_t FakeMarketPaths::previousWeekday(std::int64_t date)
{
    // Always moves at least one day, so a weekday returns the weekday before it, not itself.
    do
        --date;
    while (!FakeMarketHours::isWeekday(date));
    return date;
}

std::int64_t FakeMarketPaths::nextWeekday(std::int64_t date)
{
    do
        ++date;
    while (!FakeMarketHours::isWeekday(date));
    return date;
}

void FakeMarketPaths::add(std::string_view stockKey, double anchorClose, double dayVolume)
{
    // Non-positive values are ignored, which leaves the key on its hash-derived anchor.
    if (anchorClose > 0 && dayVolume > 0)
        m_anchors[std::string(stockKey)] = {anchorClose, dayVolume};
}

FakeMarketPaths::Anchor FakeMarketPaths::anchorOf(std::string_view stockKey) const
{
    const auto found = m_anchors.find(std::string(stockKey));
    if (found != m_anchors.end())
        return found->second;
    // An unknown key gets a close between 5.00 and 24.99 in cent steps, chosen by hash, and a
    // volume of 1e6.
    return {5.0 + double(FakeRandom::hashOf(stockKey) % 2000) / 100, 1.0e6};
}

std::int64_t FakeMarketPaths::lastTradingDay(std::string_view stockKey) const
{
    const FakeMarketHours hours = FakeInstrument::of(stockKey).hours();
    const std::int64_t now = m_now();
    const std::int64_t today = hours.dayOf(now);
    // Before the first slot's instant on a weekday, the previous weekday is shown whole; weekends
    // always fall back to it.
    if (FakeMarketHours::isWeekday(today) && now >= hours.secondsOfSlot(today, 0))
        return today;
    return previousWeekday(today);
}

double FakeMarketPaths::closeOf(std::string_view stockKey, std::int64_t wanted)
{
    const FakeInstrument instrument = FakeInstrument::of(stockKey);
    std::unordered_map<std::int64_t, double>& closes = m_closes[std::string(stockKey)];
    // Seeds the walk: the anchor close, rounded to the step, is the fixed point from which every
    // other close is derived.
    if (closes.empty())
        closes.emplace(anchorDay(), instrument.onStep(anchorOf(stockKey).close));
    // Weekend dates map to the Friday before.
    const std::int64_t target = FakeMarketHours::isWeekday(wanted) ? wanted : previousWeekday(wanted);
    if (const auto known = closes.find(target); known != closes.end())
        return known->second;
    const std::uint64_t key = FakeRandom::hashOf(stockKey);
    // The move into a day, the same walking forward or back.
    const auto moveInto = [&](std::int64_t day) {
        const double draw =
            std::clamp(FakeRandom::of({m_seed, key, std::uint64_t(day), 1}).normal(), -MoveLimit, MoveLimit);
        return std::exp(instrument.dailyVolatility() * draw);
    };
    std::int64_t day = anchorDay();
    while (day < target) {
        const std::int64_t next = nextWeekday(day);
        if (!closes.count(next)) {
            const double before = closes.at(day);
            // Walking forward clamps each close to the limits around the close before it.
            closes.emplace(next, instrument.priced(before * moveInto(next), before));
        }
        day = next;
    }
    while (day > target) {
        const std::int64_t previous = previousWeekday(day);
        if (!closes.count(previous))
            closes.emplace(previous, instrument.onStep(closes.at(day) / moveInto(day)));
        day = previous;
    }
    return closes.at(target);
}

double FakeMarketPaths::dayVolumeOf(std::string_view stockKey, std::int64_t date) const
{
    const double draw = FakeRandom::of({m_seed, FakeRandom::hashOf(stockKey), std::uint64_t(date), 2}).normal();
    // Volume varies by a factor of exp(0.3·draw), at most exp(1.2), about 3.3, either way; tag 2
    // keeps these draws apart from the close draws tagged 1.
    return anchorOf(stockKey).volume * std::exp(0.3 * std::clamp(draw, -MoveLimit, MoveLimit));
}

double FakeMarketPaths::usualVolumeOf(std::string_view stockKey, std::int64_t date) const
{
    double sum = 0;
    std::int64_t day = date;
    for (int back = 0; back < 5; ++back) {
        // The five weekdays strictly before `date`; the day itself is not counted.
        day = previousWeekday(day);
        sum += dayVolumeOf(stockKey, day);
    }
    return sum / 5;
}

const FakeTradingDay& FakeMarketPaths::day(std::string_view stockKey, std::int64_t date)
{
    const std::string cacheKey = std::string(stockKey) + '/' + std::to_string(date);
    const auto found = m_days.find(cacheKey);
    if (found != m_days.end())
        return *found->second;
    // Clears the whole cache at once, so a reference returned by `day` stays valid only until the
    // cache next fills.
    if (m_days.size() >= DayCacheLimit)
        m_days.clear();
    return *m_days.emplace(cacheKey, std::make_shared<FakeTradingDay>(madeDay(stockKey, date))).first->second;
}

FakeTradingDay FakeMarketPaths::madeDay(std::string_view stockKey, std::int64_t date)
{
    // Takes one number from a stream keyed by seed, stock and day, with no tag, to drive that
    // day's intraday path.
    const std::uint64_t stream = FakeRandom::of({m_seed, FakeRandom::hashOf(stockKey), std::uint64_t(date)}).next();
    // Passes the previous weekday's close and the day's own close, both taken from the same walk.
    return FakeTradingDay(FakeInstrument::of(stockKey), date, closeOf(stockKey, previousWeekday(date)),
                          closeOf(stockKey, date), dayVolumeOf(stockKey, date), stream);
}

std::vector<FakeTradingDay::Minute> FakeMarketPaths::minutesNow(std::string_view stockKey)
{
    return today(stockKey).minutesAt(m_now());
}

FakeTradingDay::Trade FakeMarketPaths::lastTrade(std::string_view stockKey)
{
    const FakeTradingDay& shown = today(stockKey);
    const std::int64_t now = m_now();
    // Takes the slot of the latest minute visible at now, and the last of its trades up to now.
    return shown.tradesOf(shown.minutesAt(now).back().slot, now).back();
}
