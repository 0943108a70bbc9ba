#include "quote/FakeCodeTable.h"
#include "quote/FakeMarket.h"
#include "quote/FakeQuoteRequest.h"
#include "quote/FakeQuoteServer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {
constexpr quint64 Seed = 20261216;
}

// An instrument of each kind and the time zone of its market.
struct SimulatedInstrument
{
    const char* key;
    const char* timeZone;
};

inline void PrintTo(const SimulatedInstrument& instrument, std::ostream* out)
{
    *out << instrument.key;
}

// A simulated server on a clock the test moves.
struct SimulatedMarket
{
    explicit SimulatedMarket(quint64 seed = Seed) : server([this] { return now; })
    {
        server.setRows(FakeQuoteServer::rowsOf(FakeCodeTable::entries()) + FakeQuoteServer::futuresRows());
        server.simulate(seed);
    }

    FakeQuoteServer::Row quote(const QString& key) const { return server.row(key).value(); }
    FakeMarket& market() const { return *server.market(); }

    qint64 now = 0;
    FakeQuoteServer server;
};

namespace {
using Instrument = SimulatedInstrument;
using Market = SimulatedMarket;

qint64 at(const QDate& day, int hour, int minute, const char* timeZone, int second = 0)
{
    return QDateTime(day, QTime(hour, minute, second), QTimeZone(timeZone)).toSecsSinceEpoch();
}

const QDate Wednesday(2026, 12, 16);

double number(const FakeQuoteServer::Row& row, quint32 field)
{
    return row.value(field).toDouble();
}

// Instants from before the open to after the close of the instrument's day, some in the
// middle of a minute.
QList<qint64> instantsOf(const Instrument& instrument, const QDate& day)
{
    QList<qint64> instants;
    for (int minutes = 9 * 60 + 20; minutes <= 16 * 60 + 20; minutes += 7)
        instants.append(at(day, minutes / 60, minutes % 60, instrument.timeZone, minutes % 59));
    return instants;
}
}

class FakeMarketInvariants : public ::testing::TestWithParam<Instrument>
{
protected:
    QString key() const { return QString::fromLatin1(GetParam().key); }
    Market simulated;
};

INSTANTIATE_TEST_SUITE_P(Kinds, FakeMarketInvariants,
                         ::testing::Values(Instrument{"USHI1A0001", "Asia/Shanghai"},
                                           Instrument{"USHA600000", "Asia/Shanghai"},
                                           Instrument{"USZA300750", "Asia/Shanghai"},
                                           Instrument{"USHJ510050", "Asia/Shanghai"},
                                           Instrument{"UHKM00700", "Asia/Shanghai"},
                                           Instrument{"UNQSAAPL", "America/New_York"},
                                           Instrument{"UIFFIF2412", "Asia/Shanghai"}));

TEST_P(FakeMarketInvariants, EveryPriceStaysWithinTheDaysLimits)
{
    const FakeInstrument instrument = FakeInstrument::of(key().toStdString());
    for (const qint64 instant : instantsOf(GetParam(), Wednesday)) {
        simulated.now = instant;
        const FakeQuoteServer::Row quote = simulated.quote(key());
        const double previousClose = number(quote, 6);
        const double up = instrument.limitUp(previousClose);
        const double down = instrument.limitDown(previousClose);
        if (instrument.hasLimits()) {
            EXPECT_DOUBLE_EQ(number(quote, 69), up);
            EXPECT_DOUBLE_EQ(number(quote, 70), down);
        }
        for (const quint32 field : {7u, 8u, 9u, 10u, 24u, 30u}) {
            if (quote.contains(field)) {
                EXPECT_LE(number(quote, field), up) << field;
                EXPECT_GE(number(quote, field), down) << field;
            }
        }
        for (const FakeTradingDay::Minute& minute : simulated.market().minutesNow(key())) {
            EXPECT_LE(minute.price, up);
            EXPECT_GE(minute.price, down);
        }
    }
}

TEST_P(FakeMarketInvariants, HighLowAmplitudeAndChangeFollowThePath)
{
    for (const qint64 instant : instantsOf(GetParam(), Wednesday)) {
        simulated.now = instant;
        const FakeQuoteServer::Row quote = simulated.quote(key());
        // The path so far: the prices of the whole minutes and the trades of the current one.
        const std::vector<FakeTradingDay::Minute> minutes = simulated.market().minutesNow(key());
        QList<double> prices;
        for (std::size_t i = 0; i + 1 < minutes.size(); ++i)
            prices.append(minutes[i].price);
        for (const FakeTradingDay::Trade& trade : simulated.market().today(key()).tradesOf(minutes.back().slot, instant))
            prices.append(trade.price);
        const auto [low, high] = std::minmax_element(prices.begin(), prices.end());
        const double previousClose = number(quote, 6);
        EXPECT_DOUBLE_EQ(number(quote, 8), *high);
        EXPECT_DOUBLE_EQ(number(quote, 9), *low);
        EXPECT_DOUBLE_EQ(number(quote, 7), minutes.front().price);
        EXPECT_DOUBLE_EQ(number(quote, 1247689), std::round((*high - *low) / previousClose * 10000) / 100);
        EXPECT_DOUBLE_EQ(number(quote, 264648), number(quote, 10) - previousClose);
        EXPECT_NEAR(number(quote, 199112), (number(quote, 10) - previousClose) / previousClose * 100, 1e-9);
    }
}

TEST_P(FakeMarketInvariants, TheIntradaysLastMinuteIsTheQuote)
{
    for (const qint64 instant : instantsOf(GetParam(), Wednesday)) {
        simulated.now = instant;
        const FakeQuoteServer::Row quote = simulated.quote(key());
        const FakeTradingDay::Minute last = simulated.market().minutesNow(key()).back();
        EXPECT_DOUBLE_EQ(last.price, number(quote, 10));
        EXPECT_DOUBLE_EQ(last.totalVolume, number(quote, 13));
        EXPECT_DOUBLE_EQ(last.totalAmount, number(quote, 19));
    }
}

TEST_P(FakeMarketInvariants, TradesAddUpToTheMinutesAndTheDay)
{
    for (const qint64 instant : instantsOf(GetParam(), Wednesday)) {
        simulated.now = instant;
        const FakeTradingDay& day = simulated.market().today(key());
        for (const FakeTradingDay::Minute& minute : simulated.market().minutesNow(key())) {
            double volume = 0;
            for (const FakeTradingDay::Trade& trade : day.tradesOf(minute.slot, instant)) {
                EXPECT_LE(trade.time, instant);
                EXPECT_GT(trade.volume, 0);
                volume += trade.volume;
            }
            EXPECT_DOUBLE_EQ(volume, minute.volume);
        }
        const QList<FakeMarket::Row> trades = simulated.market().newestTrades(key(), 50);
        ASSERT_FALSE(trades.isEmpty());
        EXPECT_DOUBLE_EQ(number(trades.last(), 13), number(simulated.quote(key()), 13));
        EXPECT_DOUBLE_EQ(number(trades.last(), 10), number(simulated.quote(key()), 10));
        for (qsizetype i = 1; i < trades.size(); ++i)
            EXPECT_DOUBLE_EQ(number(trades[i], 13) - number(trades[i - 1], 13), number(trades[i], 49));
    }
}

TEST_P(FakeMarketInvariants, TheAmountNeverFallsWithinTheDay)
{
    double before = 0;
    const qint64 opening = simulated.market().day(key(), Wednesday).opening();
    for (qint64 instant = opening; instant < opening + 8 * 3600; instant += 37) {
        simulated.now = instant;
        const double amount = number(simulated.quote(key()), 19);
        ASSERT_GE(amount, before) << instant;
        before = amount;
    }
}

TEST_P(FakeMarketInvariants, TheBookBracketsTheLastPrice)
{
    const bool index = FakeInstrument::of(key().toStdString()).kind() == FakeInstrument::Kind::Index;
    for (const qint64 instant : instantsOf(GetParam(), Wednesday)) {
        simulated.now = instant;
        const FakeQuoteServer::Row quote = simulated.quote(key());
        // An index has no book.
        ASSERT_EQ(quote.contains(24) || quote.contains(30), !index);
        EXPECT_EQ(quote.value(4065737), quote.value(24));
        EXPECT_EQ(quote.value(4131273), quote.value(30));
        if (quote.contains(24)) {
            EXPECT_LE(number(quote, 24), number(quote, 10));
        }
        if (quote.contains(30)) {
            EXPECT_GE(number(quote, 30), number(quote, 10));
        }
        for (const auto& [better, worse] : {std::pair{24u, 26u}, {26u, 28u}, {28u, 150u}, {150u, 154u}}) {
            if (quote.contains(worse)) {
                EXPECT_LT(number(quote, worse), number(quote, better));
            }
        }
    }
}

TEST_P(FakeMarketInvariants, TheLastDayBarIsTheDaysIntraday)
{
    for (const qint64 instant : instantsOf(GetParam(), Wednesday)) {
        simulated.now = instant;
        const std::vector<FakeTradingDay::Minute> minutes = simulated.market().minutesNow(key());
        const QList<FakeMarket::Bar> bars = simulated.market().newestBars(key(), 5, 2);
        ASSERT_EQ(bars.size(), 2);
        const FakeMarket::Bar& bar = bars.last();
        const QDate day = simulated.market().lastTradingDay(key());
        EXPECT_EQ(bar.time, day.year() * 10000 + day.month() * 100 + day.day());
        EXPECT_DOUBLE_EQ(bar.open, minutes.front().price);
        EXPECT_DOUBLE_EQ(bar.high, minutes.back().high);
        EXPECT_DOUBLE_EQ(bar.low, minutes.back().low);
        EXPECT_DOUBLE_EQ(bar.close, minutes.back().price);
        EXPECT_DOUBLE_EQ(bar.volume, minutes.back().totalVolume);
        EXPECT_DOUBLE_EQ(bar.amount, minutes.back().totalAmount);
        EXPECT_DOUBLE_EQ(bars.first().close, number(simulated.quote(key()), 6));
    }
}

TEST_P(FakeMarketInvariants, ANewDayContinuesFromTheLastClose)
{
    simulated.now = at(Wednesday, 23, 0, GetParam().timeZone);
    const double wednesdayClose = number(simulated.quote(key()), 10);
    EXPECT_EQ(simulated.market().lastTradingDay(key()), Wednesday);
    EXPECT_DOUBLE_EQ(wednesdayClose, simulated.market().day(key(), Wednesday).close());
    simulated.now = at(Wednesday.addDays(1), 11, 0, GetParam().timeZone);
    EXPECT_EQ(simulated.market().lastTradingDay(key()), Wednesday.addDays(1));
    EXPECT_DOUBLE_EQ(number(simulated.quote(key()), 6), wednesdayClose);
    const QList<FakeMarket::Bar> bars = simulated.market().newestBars(key(), 5, 2);
    EXPECT_EQ(bars.first().time, 20261216);
    EXPECT_DOUBLE_EQ(bars.first().close, wednesdayClose);
}

TEST(FakeMarket, OutsideItsSessionAMarketShowsItsLastDayWhole)
{
    Market simulated;
    // Saturday: Friday's session, whole.
    simulated.now = at(QDate(2026, 12, 19), 10, 0, "Asia/Shanghai");
    const QDate friday(2026, 12, 18);
    EXPECT_EQ(simulated.market().lastTradingDay(QStringLiteral("USHA600000")), friday);
    EXPECT_EQ(simulated.market().minutesNow(QStringLiteral("USHA600000")).size(), 242u);
    EXPECT_EQ(simulated.market().newestBars(QStringLiteral("USHA600000"), 5, 1).last().time, 20261218);
    // Before Monday's open: still Friday's.
    simulated.now = at(QDate(2026, 12, 21), 9, 0, "Asia/Shanghai");
    EXPECT_EQ(simulated.market().lastTradingDay(QStringLiteral("USHA600000")), friday);
    // New York trades on its own clock: at 23:00 in Shanghai on a Monday it is in its session.
    simulated.now = at(QDate(2026, 12, 21), 23, 0, "Asia/Shanghai");
    EXPECT_EQ(simulated.market().lastTradingDay(QStringLiteral("UNQSAAPL")), QDate(2026, 12, 21));
    EXPECT_LT(simulated.market().minutesNow(QStringLiteral("UNQSAAPL")).size(), 391u);
}

TEST(FakeMarket, DuringTheSessionEachPushMovesTheDayOn)
{
    Market simulated;
    simulated.now = at(Wednesday, 10, 15, "Asia/Shanghai", 1);
    const FakeQuoteServer::Row before = simulated.quote(QStringLiteral("USHA600000"));
    simulated.now += 3;
    const FakeQuoteServer::Row after = simulated.quote(QStringLiteral("USHA600000"));
    EXPECT_GT(number(after, 13), number(before, 13));
    EXPECT_GT(number(after, 19), number(before, 19));
}

TEST(FakeMarket, TheSameSeedGivesTheSameReplies)
{
    Market first;
    Market second;
    Market other(Seed + 1);
    const QStringList requests = {
        QStringLiteral("id=1&instance=7&codelist=600000,600519,000001&market=USHA&datatype=5,6,7,8,9,10,13,19,24,30"),
        QStringLiteral("id=3&instance=8&code=600000&market=USHA"),
        QStringLiteral("id=5&instance=9&code=600000&market=USHA&start=-120&end=0"),
        QStringLiteral("id=16&instance=10&code=600000&market=USHA&start=-60&end=0"),
        QStringLiteral("id=4&instance=11&code=600000&market=USHA&start=-30&end=0&datatype=1,10,12,13,49"),
    };
    for (Market* market : {&first, &second, &other})
        market->now = at(Wednesday, 13, 47, "Asia/Shanghai", 31);
    for (const QString& text : requests) {
        const FakeQuoteRequest request = FakeQuoteRequest::parse(0, text);
        const auto reply = [&request](Market& market) {
            switch (request.id()) {
            case 1: return market.server.recordTableReply(request);
            case 3: return market.server.intradayReply(request);
            case 4: return market.server.tickHistoryReply(request);
            default: return market.server.kLineReply(request);
            }
        };
        EXPECT_EQ(reply(first), reply(second)) << text.toStdString();
        EXPECT_NE(reply(first), reply(other)) << text.toStdString();
    }
}

TEST(FakeMarket, EveryInstrumentWalksItsOwnPath)
{
    Market simulated;
    simulated.now = at(Wednesday, 16, 0, "Asia/Shanghai");
    const auto moves = [&](const QString& key) {
        QList<double> ratios;
        const QList<FakeMarket::Bar> bars = simulated.market().newestBars(key, 5, 30);
        for (qsizetype i = 1; i < bars.size(); ++i)
            ratios.append(std::round(bars[i].close / bars[i - 1].close * 1000));
        return ratios;
    };
    const QStringList keys = {QStringLiteral("USHA600000"), QStringLiteral("USHA600519"), QStringLiteral("USHI1A0001"),
                              QStringLiteral("USHJ510050"), QStringLiteral("UIFFIF2412")};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        for (qsizetype j = i + 1; j < keys.size(); ++j)
            EXPECT_NE(moves(keys[i]), moves(keys[j])) << keys[i].toStdString() << " " << keys[j].toStdString();
    }
}

TEST(FakeMarket, ListsReadTheSameStateAsQuotes)
{
    Market simulated;
    simulated.now = at(Wednesday, 10, 40, "Asia/Shanghai", 17);
    simulated.server.setListMembers(QStringLiteral("D2"), {QStringLiteral("USHA600000"), QStringLiteral("USHA600519")});
    const FakeQuoteRequest page = FakeQuoteRequest::parse(
        0, QStringLiteral("id=7&instance=3&blockid=D2&sortid=199112&sortorder=D&sortbegin=0&sortcount=2"));
    const FakeQuoteRequest rows = FakeQuoteRequest::parse(
        0, QStringLiteral("id=1&instance=3&codelist=600000,600519&market=USHA&datatype=199112"));
    const auto change = [&](const QString& key) { return number(simulated.quote(key), 199112); };
    const bool firstHigher = change(QStringLiteral("USHA600000")) > change(QStringLiteral("USHA600519"));
    const QByteArray listed = simulated.server.listPageReply(page);
    EXPECT_LT(listed.indexOf(firstHigher ? "USHA600000" : "USHA600519"),
              listed.indexOf(firstHigher ? "USHA600519" : "USHA600000"));
    EXPECT_EQ(simulated.server.recordTableReply(rows), simulated.server.recordTableReply(rows));
}
