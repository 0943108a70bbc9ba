#pragma once

#include "support/FakeTradingDay.h"

#include <array>
#include <string_view>

// The five-level book a stock of the simulated market shows after a trade: five levels a side,
// one price step apart, the last trade at the best price of the side it took, no level past the
// day's limits, and volumes drawn from the trade's time and the stock.
class FakeBookLevels
{
public:
    // A level past the limits has price 0 and no volume.
    struct Level
    {
        double price = 0;
        double volume = 0;
    };
    static constexpr int Depth = 5;

    FakeBookLevels(const FakeInstrument& instrument, double previousClose, const FakeTradingDay::Trade& lastTrade,
                   std::string_view stockKey);

    const std::array<Level, Depth>& bids() const { return m_bids; }
    const std::array<Level, Depth>& asks() const { return m_asks; }

private:
    std::array<Level, Depth> m_bids;
    std::array<Level, Depth> m_asks;
};
