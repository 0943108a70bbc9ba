#pragma once

#include "quote/FakeInstrument.h"

#include <QDate>
#include <QList>

// One instrument's trading day in the fake market: a price path of one price a traded minute,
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
        qint64 time = 0;  // seconds since 1970 of the minute's label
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
        qint64 time = 0;
        double price = 0;
        double volume = 0;
        int side = 3;  // 5 up, 1 down, 3 neither
    };

    // stream picks the day's numbers; the same stream gives the same day.
    FakeTradingDay(const FakeInstrument& instrument, const QDate& date, double previousClose, double close,
                   double volume, quint64 stream);

    const FakeInstrument& instrument() const { return m_instrument; }
    QDate date() const { return m_date; }
    double previousClose() const { return m_previousClose; }
    double close() const { return m_minutes.last().price; }
    qint64 opening() const { return m_minutes.first().time; }
    // The minutes that traded up to the instant, the last one as far as it went; all of them
    // from the close on, none before the open.
    QList<Minute> minutesAt(qint64 secondsSince1970) const;
    const QList<Minute>& minutes() const { return m_minutes; }
    // The minute's trades up to the instant.
    QList<Trade> tradesOf(int slot, qint64 until) const;

private:
    void buildPrices(double close);
    void buildVolumes(double volume);
    void buildTotals();
    int tradeCountOf(int slot) const;
    double averageOf(int slot) const;

    FakeInstrument m_instrument;
    QDate m_date;
    double m_previousClose;
    quint64 m_stream;
    QList<Minute> m_minutes;
};
