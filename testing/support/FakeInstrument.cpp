/*
 * Maps a stock key to the trading rules the simulation uses for it, and rounds prices to those
 * rules. `of` picks one of six parameter sets by the key's four-letter market prefix and code, and
 * attaches that market's hours from `FakeMarketHours::of`. `onStep` rounds a price to the step,
 * `limitUp` and `limitDown` set the day's band around a previous close, and `priced` combines the
 * two.
 */
#include "support/FakeInstrument.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// True when text begins with any of the prefixes; `substr` clamps to the text's length, so a
// prefix longer than the text never matches.
bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [text](std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; });
}
}

FakeInstrument::FakeInstrument(Kind kind, double dailyVolatility, double priceStep, double lot,
                               std::optional<double> limit, FakeMarketHours hours)
    : m_kind(kind),
      m_dailyVolatility(dailyVolatility),
      m_priceStep(priceStep),
      m_lot(lot),
      m_multiplier(kind == Kind::Future ? 300 : 1),
      m_limit(limit),
      m_hours(std::move(hours))
{
}

FakeInstrument FakeInstrument::of(std::string_view stockKey)
{
    const std::string_view market = stockKey.substr(0, 4);
    // A key shorter than four characters gives an empty code here rather than throwing from
    // `substr`.
    const std::string_view code = stockKey.substr(std::min<std::size_t>(4, stockKey.size()));
    FakeMarketHours hours = FakeMarketHours::of(market);
    // Order matters: UHKI is in this list and also starts with UHK, so it must be tested before
    // the plain UHK check below.
    if (startsWithAny(market, {"USHI", "USZI", "UHKI", "UFII"}))
        return {Kind::Index, 0.010, 0.01, 100, std::nullopt, hours};
    if (startsWithAny(market, {"USHA", "USZA"})) {
        // The growth boards move twice as far in a day.
        const double limit = startsWithAny(code, {"300", "301", "688"}) ? 0.20 : 0.10;
        return {Kind::AShare, 0.020, 0.01, 100, limit, hours};
    }
    if (startsWithAny(market, {"USHJ", "USZJ"}))
        return {Kind::Fund, 0.012, 0.001, 100, 0.10, hours};
    if (startsWithAny(market, {"UHK"}))
        return {Kind::HongKong, 0.018, 0.01, 100, std::nullopt, hours};
    if (market == "UIFF")
        return {Kind::Future, 0.012, 0.2, 1, 0.10, hours};
    return {Kind::UnitedStates, 0.016, 0.01, 1, std::nullopt, hours};
}

double FakeInstrument::limitUp(double previousClose) const
{
    if (!m_limit)
        return std::numeric_limits<double>::max();
    // Example: a previous close of 10.00 with a 0.10 limit gives onStep(11.0), which is 11.00.
    return onStep(previousClose * (1 + *m_limit));
}

double FakeInstrument::limitDown(double previousClose) const
{
    // Without a limit the floor is one price step, the same minimum `onStep` keeps, so a price
    // never reaches zero.
    if (!m_limit)
        return m_priceStep;
    return onStep(previousClose * (1 - *m_limit));
}

double FakeInstrument::priced(double value, double previousClose) const
{
    // Rounds first and clamps after. Example: 11.37 after a close of 10.00 with a 10% limit
    // becomes 11.00.
    return std::clamp(onStep(value), limitDown(previousClose), limitUp(previousClose));
}

double FakeInstrument::onStep(double value) const
{
    // Whole steps, with no digits past those of the step (0.2 is 0.2, not 0.20000000000000001).
    const double digits = m_priceStep < 0.01 ? 1000 : m_priceStep < 0.1 ? 100 : 10;
    // Example with step 0.2: 7.33 / 0.2 is 36.65, which rounds to 37; 37 × 0.2 × 10 rounds to 74,
    // giving 7.4. Any value under one step comes back as the step itself.
    return std::max(m_priceStep, std::round(std::round(value / m_priceStep) * m_priceStep * digits) / digits);
}
