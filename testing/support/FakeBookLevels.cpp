/*
 * Builds the five bid and five ask levels from the last trade. The trade's side sets where the
 * best prices sit, and a generator seeded by the trade's time and the stock key draws the lot
 * counts, so the same trade of the same stock always shows the same book.
 */
#include "support/FakeBookLevels.h"

#include "support/FakeRandom.h"

#include <cmath>

FakeBookLevels::FakeBookLevels(const FakeInstrument& instrument, double previousClose,
                               const FakeTradingDay::Trade& lastTrade, std::string_view stockKey)
{
    const double step = instrument.priceStep();
    const double last = lastTrade.price;
    // Side 1 puts the last price at the best bid, one step under the ask; any other side puts it
    // at the best ask. Example: last 10.00, step 0.01, side 1 gives bid 10.00 and ask 10.01.
    const double bestBid = lastTrade.side == 1 ? last : last - step;
    const double bestAsk = lastTrade.side == 1 ? last + step : last;
    FakeRandom random = FakeRandom::of({std::uint64_t(lastTrade.time), FakeRandom::hashOf(stockKey)});
    const double lot = instrument.lot();
    for (int level = 0; level < Depth; ++level) {
        const double bid = instrument.onStep(bestBid - step * level);
        const double ask = instrument.onStep(bestAsk + step * level);
        // Each side draws its own lot count, rounded from 5 to 65, and it is multiplied by the lot
        // size below. Both draws happen even for a level that is dropped, so the later levels'
        // volumes stay the same whatever the limits.
        const double bidLots = std::round(5 + 60 * random.uniform());
        const double askLots = std::round(5 + 60 * random.uniform());
        // The bid must also be above 0, so a cheap stock deep in its book keeps the default
        // price-0 level.
        if (bid >= instrument.limitDown(previousClose) && bid > 0)
            m_bids[std::size_t(level)] = {bid, bidLots * lot};
        if (ask <= instrument.limitUp(previousClose))
            m_asks[std::size_t(level)] = {ask, askLots * lot};
    }
}
