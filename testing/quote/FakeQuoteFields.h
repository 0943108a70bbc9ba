#pragma once

#include "support/FakeTradingDay.h"

#include <QMap>
#include <QVariant>

#include <vector>

// A quote row's fields as a simulated trading day stands: prices, volume and amount, change and
// amplitude, the five-level book around the last trade, the limits, volume ratio, turnover,
// rise speed, the average price, the amounts by order size and what each kind adds (an index's
// statistics, a contract's settlement and open interest). Fields the day does not decide (name,
// share counts, ratios of the accounts) stay as the base row has them.
class FakeQuoteFields
{
public:
    using Row = QMap<quint32, QVariant>;

    // usualVolume: the mean volume of the days before, for the volume ratio.
    FakeQuoteFields(const FakeTradingDay& day, const std::vector<FakeTradingDay::Minute>& minutes,
                    const FakeTradingDay::Trade& lastTrade, double usualVolume);

    Row applied(Row row) const;
    // An index's market values and its volume and amount by order size, from the day's totals.
    static void addIndexFlows(Row& row, double volume, double amount);

private:
    void addPrices(Row& row) const;
    void addBook(Row& row) const;
    void addStatistics(Row& row) const;
    void addIndexStatistics(Row& row) const;
    void addContract(Row& row) const;

    const FakeTradingDay& m_day;
    const std::vector<FakeTradingDay::Minute>& m_minutes;
    FakeTradingDay::Trade m_lastTrade;
    double m_usualVolume;
};
