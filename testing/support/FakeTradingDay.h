#pragma once

#include "support/FakeInstrument.h"

#include <cstdint>
#include <vector>

// One instrument's trading day in the simulated market: a price path of one price a traded minute,
// from the previous close to the day's close and within the day's limits, a volume a minute
// that is high at the open and the close and low at noon, and the trades of every minute (a
// single one at the start of a period, one every three seconds otherwise) whose volumes add up
// to the minute's and whose prices stay between the minute's and the one before. A minute's
// amount counts its volume at the mean of those two prices. What the day shows at an instant is
// what traded up to it.
class FakeTradingDay
{
public:
    // The day's totals after a minute, or after what traded of it so far.
    struct Minute
    {
        int slot = 0;
        std::int64_t time = 0;  // seconds since 1970 of the minute's label
        double price = 0;
        double volume = 0;  // of this minute
        double totalVolume = 0;
        double totalAmount = 0;
        double high = 0;
        double low = 0;
        int totalTrades = 0;
    };
    struct Trade
    {
        std::int64_t time = 0;
        double price = 0;
        double volume = 0;
        int side = 3;  // 5 up, 1 down, 3 neither
    };

    // date: a Julian day; stream picks the day's numbers; the same stream gives the same day.
    FakeTradingDay(const FakeInstrument& instrument, std::int64_t date, double previousClose, double close,
                   double volume, std::uint64_t stream);

    const FakeInstrument& instrument() const { return m_instrument; }
    std::int64_t date() const { return m_date; }
    double previousClose() const { return m_previousClose; }
    double close() const { return m_minutes.back().price; }
    std::int64_t opening() const { return m_minutes.front().time; }
    // The minutes that traded up to the instant, the last one as far as it went; all of them
    // from the close on, none before the open.
    std::vector<Minute> minutesAt(std::int64_t secondsSince1970) const;
    const std::vector<Minute>& minutes() const { return m_minutes; }
    // The minute's trades up to the instant.
    std::vector<Trade> tradesOf(int slot, std::int64_t until) const;

private:
    void buildPrices(double close);
    void buildVolumes(double volume);
    void buildTotals();
    int tradeCountOf(int slot) const;
    double averageOf(int slot) const;

    FakeInstrument m_instrument;
    std::int64_t m_date;
    double m_previousClose;
    std::uint64_t m_stream;
    std::vector<Minute> m_minutes;
};
