#include "support/FakeTradingDay.h"

#include "support/FakeRandom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int TradesAMinute = 20;
constexpr int SecondsBetweenTrades = 60 / TradesAMinute;

int sideOf(double price, double before)
{
    return price > before ? 5 : price < before ? 1 : 3;
}
}

FakeTradingDay::FakeTradingDay(const FakeInstrument& instrument, std::int64_t date, double previousClose,
                               double close, double volume, std::uint64_t stream)
    : m_instrument(instrument), m_date(date), m_previousClose(previousClose), m_stream(stream)
{
    buildPrices(close);
    buildVolumes(volume);
    buildTotals();
}

// A random walk bent so that it ends at the close: the opening gap and the minutes' moves have
// the day's volatility between them.
void FakeTradingDay::buildPrices(double close)
{
    const FakeMarketHours& hours = m_instrument.hours();
    const int count = hours.slotCount();
    FakeRandom random = FakeRandom::of({m_stream, 1});
    const double minuteVolatility = m_instrument.dailyVolatility() / std::sqrt(double(count));
    std::vector<double> walk(std::size_t(count), 0.0);
    walk[0] = 0.25 * m_instrument.dailyVolatility() * random.normal();
    for (int slot = 1; slot < count; ++slot)
        walk[slot] = walk[slot - 1] + minuteVolatility * random.normal();
    const double miss = walk[count - 1] - std::log(close / m_previousClose);
    m_minutes.resize(std::size_t(count));
    const std::int64_t midnight = hours.midnightOf(m_date);
    for (int slot = 0; slot < count; ++slot) {
        Minute& minute = m_minutes[slot];
        minute.slot = slot;
        minute.time = midnight + std::int64_t(hours.minuteOfDay(slot)) * 60;
        const double bent = walk[slot] - miss * slot / std::max(1, count - 1);
        minute.price = m_instrument.priced(m_previousClose * std::exp(bent), m_previousClose);
    }
    m_minutes.back().price = close;
}

// The usual day: busy at the open and the close, quiet at noon, a burst in each opening minute.
void FakeTradingDay::buildVolumes(double volume)
{
    const int count = int(m_minutes.size());
    FakeRandom random = FakeRandom::of({m_stream, 2});
    std::vector<double> weights(std::size_t(count), 0.0);
    double sum = 0;
    for (int slot = 0; slot < count; ++slot) {
        const double x = 2.0 * slot / std::max(1, count - 1) - 1;
        const double opening = m_instrument.hours().opensPeriod(slot) ? 3 : 1;
        weights[slot] = (1 + 1.6 * x * x) * opening * (0.6 + 0.8 * random.uniform());
        sum += weights[slot];
    }
    const double lot = m_instrument.lot();
    for (int slot = 0; slot < count; ++slot) {
        const double lots = std::max(double(tradeCountOf(slot)), std::round(volume * weights[slot] / sum / lot));
        m_minutes[slot].volume = lots * lot;
    }
}

void FakeTradingDay::buildTotals()
{
    double volume = 0;
    double amount = 0;
    int trades = 0;
    double high = 0;
    double low = std::numeric_limits<double>::max();
    for (Minute& minute : m_minutes) {
        // The minute's trades lie between its price and the one before, so the day's range is
        // that of the minutes' prices.
        volume += minute.volume;
        amount += minute.volume * averageOf(minute.slot);
        trades += tradeCountOf(minute.slot);
        high = std::max(high, minute.price);
        low = std::min(low, minute.price);
        minute.totalVolume = volume;
        minute.totalAmount = amount;
        minute.totalTrades = trades;
        minute.high = high;
        minute.low = low;
    }
}

// A minute's money per share: its trades run evenly from the price before to its own.
double FakeTradingDay::averageOf(int slot) const
{
    const double price = m_minutes.at(std::size_t(slot)).price;
    const double before = tradeCountOf(slot) == 1 ? price : m_minutes.at(std::size_t(slot - 1)).price;
    return (before + price) / 2 * m_instrument.multiplier();
}

int FakeTradingDay::tradeCountOf(int slot) const
{
    return m_instrument.hours().opensPeriod(slot) ? 1 : TradesAMinute;
}

std::vector<FakeTradingDay::Trade> FakeTradingDay::tradesOf(int slot, std::int64_t until) const
{
    const Minute& minute = m_minutes.at(std::size_t(slot));
    const double before = slot > 0 ? m_minutes.at(std::size_t(slot - 1)).price : m_previousClose;
    const int count = tradeCountOf(slot);
    FakeRandom random = FakeRandom::of({m_stream, 3, std::uint64_t(slot)});
    const double lot = m_instrument.lot();
    std::vector<double> weights(std::size_t(count), 0.0);
    double sum = 0;
    for (double& weight : weights) {
        weight = 0.2 + random.uniform();
        sum += weight;
    }
    const double spareLots = minute.volume / lot - count;
    std::vector<Trade> trades;
    double shared = 0;
    double previous = before;
    for (int index = 0; index < count; ++index) {
        Trade trade;
        trade.time = minute.time - std::int64_t(count - 1 - index) * SecondsBetweenTrades;
        if (trade.time > until)
            break;
        const bool last = index == count - 1;
        const double along = before + (minute.price - before) * (index + 1) / count;
        const double wobble = (random.uniform() - 0.5) * 4 * m_instrument.priceStep();
        trade.price = last ? minute.price
                           : std::clamp(m_instrument.priced(along + wobble, m_previousClose),
                                        std::min(before, minute.price), std::max(before, minute.price));
        const double lots = last ? minute.volume / lot - shared : 1 + std::floor(spareLots * weights[index] / sum);
        shared += lots;
        trade.volume = lots * lot;
        trade.side = sideOf(trade.price, previous);
        previous = trade.price;
        trades.push_back(trade);
    }
    return trades;
}

std::vector<FakeTradingDay::Minute> FakeTradingDay::minutesAt(std::int64_t secondsSince1970) const
{
    std::vector<Minute> shown;
    for (const Minute& minute : m_minutes) {
        if (minute.time <= secondsSince1970) {
            shown.push_back(minute);
            continue;
        }
        const std::vector<Trade> trades = tradesOf(minute.slot, secondsSince1970);
        if (trades.empty())
            break;
        Minute partial = shown.empty() ? Minute{} : shown.back();
        if (shown.empty()) {
            partial.high = trades.front().price;
            partial.low = trades.front().price;
        }
        partial.slot = minute.slot;
        partial.time = minute.time;
        partial.volume = 0;
        for (const Trade& trade : trades) {
            partial.volume += trade.volume;
            partial.totalVolume += trade.volume;
            partial.totalAmount += trade.volume * averageOf(minute.slot);
            partial.high = std::max(partial.high, trade.price);
            partial.low = std::min(partial.low, trade.price);
            ++partial.totalTrades;
        }
        partial.price = trades.back().price;
        shown.push_back(partial);
        break;
    }
    return shown;
}
