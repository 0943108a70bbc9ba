/*
 * Deterministic trades per stock key: tradesSoFar() keeps a counter per key, trade() derives every
 * field from the index, the previous close and the set day alone, newest() replays the latest
 * indexes without moving the counter, and next() emits the counter's trade and advances it.
 */
#include "quote/FakeTickSeries.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {
constexpr int OpeningTrades = 60;
constexpr int SecondsApart = 20;
}

int& FakeTickSeries::tradesSoFar(const QString& stockKey)
{
    auto found = m_trades.find(stockKey);
    if (found == m_trades.end())
        found = m_trades.insert(stockKey, OpeningTrades);
    return *found;
}

FakeTickSeries::Row FakeTickSeries::trade(int index, double previousClose) const
{
    const QTimeZone shanghai("Asia/Shanghai");
    const QDate day = QDateTime::fromSecsSinceEpoch(m_daySeconds, shanghai).date();
    const qint64 opening = QDateTime(day, QTime(9, 30), shanghai).toSecsSinceEpoch();
    static constexpr int Directions[] = {5, 1, 3};
    // The step is a thousandth of the close after rounding to one decimal, at least 0.01: a close
    // of 12.34 gives round(123.4) / 10000 = 0.0123.
    const double step = std::max(0.01, std::round(previousClose * 10) / 10000);
    const double volume = 100.0 * (index % 7 + 1) * (index % 3 + 1);
    return {{1, double(opening + qint64(index) * SecondsApart)},
            {10, std::round((previousClose + step * ((index * 7) % 11 - 5)) * 1000) / 1000},
            {12, double(Directions[index % 3])},
            {13, 100.0 * index * (index + 1)},
            {18, double(index * 3 + 1)},
            {49, volume},
            {71, volume * (index % 5 - 2) / 2}};
}

QList<FakeTickSeries::Row> FakeTickSeries::newest(const QString& stockKey, double previousClose, int count)
{
    const int trades = tradesSoFar(stockKey);
    QList<Row> rows;
    for (int index = std::max(0, trades - count); index < trades; ++index)
        rows.append(trade(index, previousClose));
    return rows;
}

FakeTickSeries::Row FakeTickSeries::next(const QString& stockKey, double previousClose)
{
    // The post-increment hands trade() the old count, so the first next() on a new key gives index
    // 60.
    Row row = trade(tradesSoFar(stockKey)++, previousClose);
    row.insert(5, stockKey);
    return row;
}
