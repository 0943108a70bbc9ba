/*
 * Turns an instrument's current trading day into quote-row fields. applied first sets the prices,
 * totals and changes shared by every kind. An index then gets its statistics only; any other
 * instrument gets the book, the trade statistics and, for a future, its contract fields. Values
 * come from the minutes so far, the last trade and the usual day volume. Some fields already on
 * the base row are read and then overwritten or widened.
 */
#include "quote/FakeQuoteFields.h"

#include "support/FakeBookLevels.h"

#include <algorithm>
#include <cmath>

namespace {
// Each price field is followed by its volume field at field + 1, one pair per level of depth.
constexpr quint32 BidPrices[] = {24, 26, 28, 150, 154};
constexpr quint32 AskPrices[] = {30, 32, 34, 152, 156};
constexpr quint32 ListBidPrice = 4065737;
constexpr quint32 ListAskPrice = 4131273;

// Today's amounts by order size, in yuan, as shares of the day's amount: inflows and outflows
// of the large (two parts), medium and small orders.
constexpr std::pair<quint32, double> CapitalFlowShares[] = {{223, 0.12}, {225, 0.06}, {259, 0.15}, {237, 0.11},
                                                            {224, 0.09}, {226, 0.05}, {260, 0.16}, {238, 0.14}};

double hundredths(double value)
{
    return std::round(value * 100) / 100;
}
}

FakeQuoteFields::FakeQuoteFields(const FakeTradingDay& day, const std::vector<FakeTradingDay::Minute>& minutes,
                                 const FakeTradingDay::Trade& lastTrade, double usualVolume)
    : m_day(day), m_minutes(minutes), m_lastTrade(lastTrade), m_usualVolume(usualVolume)
{
}

FakeQuoteFields::Row FakeQuoteFields::applied(Row row) const
{
    addPrices(row);
    if (m_day.instrument().kind() == FakeInstrument::Kind::Index) {
        addIndexStatistics(row);
        return row;
    }
    addBook(row);
    addStatistics(row);
    if (m_day.instrument().kind() == FakeInstrument::Kind::Future)
        addContract(row);
    return row;
}

void FakeQuoteFields::addPrices(Row& row) const
{
    const FakeTradingDay::Minute& now = m_minutes.back();
    const double previousClose = m_day.previousClose();
    row.insert(6, previousClose);
    // The open is the first minute's price.
    row.insert(7, m_minutes.front().price);
    row.insert(8, now.high);
    row.insert(9, now.low);
    row.insert(10, now.price);
    row.insert(13, now.totalVolume);
    row.insert(19, now.totalAmount);
    row.insert(49, m_lastTrade.volume);
    // For example, a previous close of 10.00 and a price of 10.50 give 0.5 and 5.0.
    row.insert(264648, now.price - previousClose);
    row.insert(199112, (now.price - previousClose) / previousClose * 100.0);
    row.insert(1247689, hundredths((now.high - now.low) / previousClose * 100.0));
    // The rise of the last five minutes.
    const double before = m_minutes.at(m_minutes.size() - std::min<std::size_t>(m_minutes.size(), 6)).price;
    row.insert(48, hundredths((now.price - before) / before * 100.0));
    for (const auto& [field, share] : CapitalFlowShares)
        row.insert(field, std::floor(now.totalAmount * share));
    if (m_day.instrument().hasLimits()) {
        row.insert(69, m_day.instrument().limitUp(previousClose));
        row.insert(70, m_day.instrument().limitDown(previousClose));
    }
    // Extremes already on the row are only widened by today's high and low; absent ones are not
    // added.
    if (row.contains(95))
        row.insert(95, std::max(row.value(95).toDouble(), now.high));
    if (row.contains(96))
        row.insert(96, std::min(row.value(96).toDouble(), now.low));
}

// The day's book after the last trade.
void FakeQuoteFields::addBook(Row& row) const
{
    const FakeBookLevels book(m_day.instrument(), m_day.previousClose(), m_lastTrade, row.value(5).toString().toStdString());
    for (int level = 0; level < FakeBookLevels::Depth; ++level) {
        for (const quint32 field : {BidPrices[level], BidPrices[level] + 1, AskPrices[level], AskPrices[level] + 1})
            row.remove(field);
        for (const auto& [field, side] : {std::pair{BidPrices[level], &book.bids()}, std::pair{AskPrices[level], &book.asks()}}) {
            const FakeBookLevels::Level& shown = side->at(std::size_t(level));
            if (shown.price > 0) {
                row.insert(field, shown.price);
                row.insert(field + 1, shown.volume);
            }
        }
    }
    // Best bid volume minus best ask volume (fields 25 and 31), times 100; a missing side counts
    // as 0.
    row.insert(395720, (row.value(25).toDouble() - row.value(31).toDouble()) * 100);
    // The lists' bid and ask columns show the best prices.
    for (const auto& [list, best] : {std::pair{ListBidPrice, BidPrices[0]}, std::pair{ListAskPrice, AskPrices[0]}}) {
        row.remove(list);
        if (row.contains(best))
            row.insert(list, row.value(best));
    }
}

void FakeQuoteFields::addStatistics(Row& row) const
{
    const FakeTradingDay::Minute& now = m_minutes.back();
    const double change = (now.price - m_day.previousClose()) / m_day.previousClose();
    // The outer share is 0.5 plus twice the change, held within 0.2 to 0.8. For example, a 5% rise
    // gives 0.6 of the volume.
    const double outer = std::round(now.totalVolume * std::clamp(0.5 + 2 * change, 0.2, 0.8));
    row.insert(14, outer);
    row.insert(15, now.totalVolume - outer);
    // The average price per unit of the multiplier, rounded to three decimals.
    row.insert(330184, std::round(now.totalAmount / now.totalVolume / m_day.instrument().multiplier() * 1000) / 1000);
    // Volume a minute against that of the days before.
    const double minutesSoFar = double(m_minutes.size());
    // Scales the usual volume by the share of the day's minutes elapsed. For example, 60 of 240
    // minutes against a usual 1,000,000 gives 250,000, and a volume of 500,000 then shows 2.00.
    const double usualSoFar = m_usualVolume * minutesSoFar / m_day.minutes().size();
    row.insert(1771976, hundredths(now.totalVolume / usualSoFar));
    // Field 407 is used if present, else 402; both derived fields are written only for a positive
    // count.
    const double shares = row.value(407, row.value(402)).toDouble();
    if (shares > 0) {
        row.insert(1968584, now.totalVolume / shares * 100);
        row.insert(3541450, row.value(402).toDouble() * now.price);
    }
}

void FakeQuoteFields::addIndexStatistics(Row& row) const
{
    const FakeTradingDay::Minute& now = m_minutes.back();
    double sum = 0;
    // A plain mean of the minute prices, not weighted by volume.
    for (const FakeTradingDay::Minute& minute : m_minutes)
        sum += minute.price;
    row.insert(330184, hundredths(sum / double(m_minutes.size())));
    addIndexFlows(row, now.totalVolume, now.totalAmount);
}

void FakeQuoteFields::addIndexFlows(Row& row, double volume, double amount)
{
    // Fixed multiples of the day's amount and volume, floored where they are counts.
    row.insert(92, amount * 80);
    row.insert(90, amount * 60);
    row.insert(661, amount * 6);
    row.insert(22, std::floor(volume * 0.3));
    row.insert(23, std::floor(volume * 0.25));
    row.insert(250, std::floor(amount * 0.3));
    row.insert(251, std::floor(amount * 0.25));
}

// Settlements at the previous close and the running average; open interest grows with the
// day's volume.
void FakeQuoteFields::addContract(Row& row) const
{
    const FakeTradingDay::Minute& now = m_minutes.back();
    // The same average as field 330184 but unrounded. Field 54 rounds it to hundredths and field
    // 72 puts it on the instrument's price step.
    const double average = now.totalAmount / now.totalVolume / m_day.instrument().multiplier();
    row.insert(66, m_day.previousClose());
    row.insert(54, hundredths(average));
    row.insert(72, m_day.instrument().onStep(average));
    // Interest starts from field 73 if present, else the row's own 65, and adds 2% of today's
    // volume.
    const double yesterday = row.value(73, row.value(65)).toDouble();
    row.insert(65, yesterday + std::round(now.totalVolume * 0.02));
    // The last trade's volume halved and rounded, with its side copied alongside.
    row.insert(71, std::round(m_lastTrade.volume / 2));
    row.insert(12, double(m_lastTrade.side));
}
