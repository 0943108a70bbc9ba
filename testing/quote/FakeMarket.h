#pragma once

#include "quote/RecordTableBuilder.h"
#include "support/FakeMarketPaths.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

// The fake quote server's market: the replies and pushes of the simulated market's price paths
// (FakeMarketPaths), which the fake broker reads too. The same seed and clock give the same
// replies.
class FakeMarket
{
public:
    using Row = QMap<quint32, QVariant>;
    using Bar = RecordTableBuilder::Bar;
    static constexpr int HistoryDays = 2000;
    static constexpr int TradeCountLimit = 2000;

    // now gives the seconds since 1970 (default: the wall clock).
    explicit FakeMarket(quint64 seed, std::function<qint64()> now = {});

    // The close the instrument had on the anchor day and its usual volume of a day; without
    // them a key gets a close and volume of its own.
    void add(const QString& stockKey, double anchorClose, double dayVolume);
    static QDate anchorDay();

    // The day the instrument shows now: today from its market's open on, else the last weekday.
    QDate lastTradingDay(const QString& stockKey) const;
    double closeOf(const QString& stockKey, const QDate& day);
    const FakeTradingDay& day(const QString& stockKey, const QDate& date);
    const FakeTradingDay& today(const QString& stockKey);
    // Today's minutes up to now, the last one as far as it went.
    std::vector<FakeTradingDay::Minute> minutesNow(const QString& stockKey);

    // The row with its prices, volumes, amounts, book and statistics as they stand now.
    Row quote(const Row& base);
    // The body of today's intraday curve up to now, a past day's whole curve ("yyyyMMdd"), the
    // closes of the days before today (fields 1 and 66), and today's newest minute as pushed.
    QByteArray todayTable(const QString& stockKey);
    QByteArray pastDayTable(const QString& stockKey, const QString& date);
    QByteArray preSettlementTable(const QString& stockKey);
    QByteArray minutePush(const QString& stockKey);
    // The newest `count` bars of a cycle (5 days, 11 weeks, 12 months, 13 quarters, 14 years,
    // 15 to 19 one, five, 15, 30 and 60 minutes), the last one today's so far; or the `count`
    // bars up to and including the bar of that time.
    QList<Bar> newestBars(const QString& stockKey, int cycle, int count);
    QList<Bar> barsEndingAt(const QString& stockKey, int cycle, int count, qint64 time);
    // Today's newest trades up to now, oldest first, as rows of fields 1, 10, 12, 13, 18, 49 and
    // 71; and those after an instant.
    QList<Row> newestTrades(const QString& stockKey, int count);
    QList<Row> tradesAfter(const QString& stockKey, qint64 secondsSince1970);

private:
    QList<Bar> dayBars(const QString& stockKey);
    QList<Bar> minuteBars(const QString& stockKey, int span, int count);
    QList<Bar> barsOf(const QString& stockKey, int cycle, int count);

    std::function<qint64()> m_now;
    FakeMarketPaths m_paths;
    QHash<QString, QList<Bar>> m_pastDayBars;  // by key and last trading day
};
