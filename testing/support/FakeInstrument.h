#pragma once

#include "support/FakeMarketHours.h"

#include <optional>
#include <string_view>

// What the simulated market knows of one kind of instrument: how much its price moves in a day, its
// price step and trading unit, the limit of a day's move where its market has one, and the
// trading periods of its market.
class FakeInstrument
{
public:
    enum class Kind { Index, AShare, Fund, HongKong, UnitedStates, Future };

    // Of a stock key: market (four letters) and code.
    static FakeInstrument of(std::string_view stockKey);

    Kind kind() const { return m_kind; }
    const FakeMarketHours& hours() const { return m_hours; }
    // The standard deviation of a day's relative move.
    double dailyVolatility() const { return m_dailyVolatility; }
    double priceStep() const { return m_priceStep; }
    // Shares (or contracts) a trade counts in.
    double lot() const { return m_lot; }
    // Money per point and unit: 300 for an index-futures contract, 1 otherwise.
    double multiplier() const { return m_multiplier; }
    bool hasLimits() const { return m_limit.has_value(); }
    // The day's largest move as a share of the previous close; 0 without limits.
    double limitShare() const { return m_limit.value_or(0); }
    // The highest and lowest price of a day after that previous close; unbounded without limits.
    double limitUp(double previousClose) const;
    double limitDown(double previousClose) const;
    // The price on the price step, within the day's limits.
    double priced(double value, double previousClose) const;
    // The nearest price on the price step (at least one step).
    double onStep(double value) const;

private:
    FakeInstrument(Kind kind, double dailyVolatility, double priceStep, double lot, std::optional<double> limit,
                   FakeMarketHours hours);

    Kind m_kind;
    double m_dailyVolatility;
    double m_priceStep;
    double m_lot;
    double m_multiplier;
    std::optional<double> m_limit;
    FakeMarketHours m_hours;
};
