#include "support/BrokerPrices.h"

#include "support/FakeBrokerBook.h"

#include "quote/FakeCodeTable.h"
#include "quote/FakeQuoteServer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <cstdio>
#include <cstring>

// The fake broker following the simulated market and the fake quote server running it, with
// one seed on one clock the test moves: what the trade page shows of a stock must be what the
// chart and the quote panel beside it show.
namespace {

using testsupport::BrokerPrices;
using testsupport::BrokerQuote;
using testsupport::BrokerSecurity;
using testsupport::FakeBrokerBook;

constexpr quint64 Seed = 1;
constexpr quint32 BidPrices[] = {24, 26, 28, 150, 154};
constexpr quint32 AskPrices[] = {30, 32, 34, 152, 156};

struct SharedMarket
{
    SharedMarket() : quotes([this] { return now; })
    {
        quotes.setRows(FakeQuoteServer::rowsOf(FakeCodeTable::entries()));
        quotes.simulate(Seed);
        book.Prices().FollowMarket(Seed, [this] { return std::int64_t(now); });
    }

    FakeQuoteServer::Row quoteOf(const BrokerSecurity& security) const
    {
        return quotes.row(QString::fromStdString(BrokerPrices::StockKeyOf(security))).value();
    }

    qint64 now = 0;
    FakeQuoteServer quotes;
    FakeBrokerBook book = FakeBrokerBook::DemoBook();
};

// Shanghai time on Wednesday 16 December 2026: before the open, the open, the morning, the
// lunch break, the last second and after the close.
QList<qint64> instants()
{
    const QTimeZone shanghai("Asia/Shanghai");
    QList<qint64> instants;
    for (const QTime& time : {QTime(9, 20), QTime(9, 30), QTime(10, 17, 31), QTime(11, 45), QTime(14, 59, 59),
                              QTime(15, 30)})
        instants.append(QDateTime(QDate(2026, 12, 16), time, shanghai).toSecsSinceEpoch());
    return instants;
}

bool onTheTick(double price)
{
    return std::abs(price * 100 - std::round(price * 100)) < 1e-6;
}

double doubleAt(const testsupport::TradeReply& reply, std::size_t offset)
{
    const std::string& bytes = reply.fields.at(offset);
    double value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

testsupport::BrokerRequest requestOf(unsigned short type, std::map<std::string, std::string> fields)
{
    testsupport::BrokerRequest request;
    request.type = type;
    request.account = "12345678";
    request.fields = std::move(fields);
    return request;
}

}

TEST(BrokerPrices, AListedStockStandsAtTheQuoteServersPricesLimitsAndLevels)
{
    SharedMarket market;
    for (const qint64 instant : instants()) {
        market.now = instant;
        for (const BrokerSecurity& security : testsupport::BrokerSecurities()) {
            if (security.IsNewShare())
                continue;
            const BrokerQuote broker = market.book.Prices().QuoteOf(security);
            const FakeQuoteServer::Row quote = market.quoteOf(security);
            SCOPED_TRACE(std::string(security.code) + " at " + std::to_string(instant));
            EXPECT_DOUBLE_EQ(broker.latest, quote.value(10).toDouble());
            EXPECT_DOUBLE_EQ(broker.previousClose, quote.value(6).toDouble());
            EXPECT_DOUBLE_EQ(broker.limitUp, quote.value(69).toDouble());
            EXPECT_DOUBLE_EQ(broker.limitDown, quote.value(70).toDouble());
            EXPECT_NEAR(broker.previousClose * (1 + broker.limitShare), broker.limitUp, 0.005)
                << "the client works the limit out from the share";
            EXPECT_TRUE(onTheTick(broker.latest)) << broker.latest;
            for (std::size_t level = 0; level < 5; ++level) {
                EXPECT_DOUBLE_EQ(broker.bids[level].price, quote.value(BidPrices[level]).toDouble()) << level;
                EXPECT_DOUBLE_EQ(broker.bids[level].volume, quote.value(BidPrices[level] + 1).toDouble()) << level;
                EXPECT_DOUBLE_EQ(broker.asks[level].price, quote.value(AskPrices[level]).toDouble()) << level;
                EXPECT_DOUBLE_EQ(broker.asks[level].volume, quote.value(AskPrices[level] + 1).toDouble()) << level;
            }
        }
    }
}

TEST(BrokerPrices, TheBrokersRepliesAndFillsCarryTheMarketsPrices)
{
    SharedMarket market;
    market.now = QDateTime(QDate(2026, 12, 16), QTime(10, 17, 31), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch();
    const BrokerSecurity& stock = *testsupport::FindBrokerSecurity("600000");
    const FakeQuoteServer::Row quote = market.quoteOf(stock);
    std::vector<testsupport::TradeReply> pushes;

    const testsupport::TradeReply information = market.book.Answer(requestOf(1025, {{"stockcode", "600000"}}), pushes);
    ASSERT_EQ(information.errorCode, 0);
    EXPECT_DOUBLE_EQ(doubleAt(information, 326), quote.value(10).toDouble()) << "latest";
    EXPECT_DOUBLE_EQ(doubleAt(information, 170), quote.value(6).toDouble()) << "previous close";
    EXPECT_DOUBLE_EQ(doubleAt(information, 374), quote.value(24).toDouble()) << "best bid";
    EXPECT_DOUBLE_EQ(doubleAt(information, 398), quote.value(30).toDouble()) << "best ask";

    // A purchase at the last price fills at once, at that price.
    char latest[16];
    std::snprintf(latest, sizeof latest, "%.2f", quote.value(10).toDouble());
    const testsupport::TradeReply order = market.book.Answer(
        requestOf(258, {{"stockcode", "600000"}, {"price", latest}, {"amount", "100"}}), pushes);
    ASSERT_EQ(order.errorCode, 0);
    const testsupport::BrokerLedger& ledger = *market.book.Ledger("12345678");
    ASSERT_FALSE(ledger.deals.empty());
    EXPECT_DOUBLE_EQ(ledger.deals.back().price, quote.value(10).toDouble());
    EXPECT_TRUE(onTheTick(ledger.deals.back().price)) << ledger.deals.back().price;
    const testsupport::BrokerFunds funds = ledger.Funds(market.book.Prices());
    EXPECT_NEAR(funds.marketValue, 1100 * quote.value(10).toDouble() + 500 * market.book.Prices().LatestOf("000001"),
                0.005)
        << "the holdings are valued at the market's prices";
}

TEST(BrokerPrices, NewSharesKeepTheirIssuePrice)
{
    SharedMarket market;
    market.now = instants().at(2);
    const BrokerSecurity& share = *testsupport::FindBrokerSecurity("732888");
    const BrokerQuote quote = market.book.Prices().QuoteOf(share);
    EXPECT_DOUBLE_EQ(quote.latest, share.latest);
    EXPECT_DOUBLE_EQ(quote.limitUp, share.latest);
    EXPECT_DOUBLE_EQ(quote.limitDown, share.latest);
    EXPECT_EQ(quote.limitShare, 0);
}
