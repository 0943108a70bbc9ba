/*
 * Tests how the trade cache turns quotes into today's profit and revalued holdings, and how it
 * keeps the account's totals consistent. Each test builds its own Cache fixture and feeds it
 * funds, deals and holdings replies built as tables. Quotes are then given either straight to the
 * cache or as records and pushes injected into the fake data service. Figures are read through the
 * account's user info, and holdings through copies of the cached table once the GUI thread's queue
 * has run. The last tests replay reply and quote sequences against fresh loads, and run funds
 * replies, pushes and a reader on three threads at once.
 */
#include "Trade/CacheDataObject.h"

#include "Deep_Layer/QuoteRecord.h"
#include "Public/CustomInfo.h"
#include "Public/LeadingNumbers.h"
#include "Public/QueryQuotaDataModule.h"
#include "Trade/JYChangeQuotaDataToTradeModel.h"
#include "Trade/TradeReqType.h"

#include "CacheDataObjectFixture.h"
#include "Fixtures.h"
#include "QStringPrinting.h"
#include "support/Gb18030Text.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeResponse.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <compare>
#include <map>
#include <cmath>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

namespace cachequotes {

using namespace cachetest;
using Stocks = JYChangeQuotaDataToTradeModel::StockInfoDic;
using testsupport::Hd10Row;

// The Shanghai code held by the default Held row and quoted in most cases.
const QString Shanghai600000 = QStringLiteral("600000");

// A holdings row: code 2102, market 2108, quantity 2164, price 2124, market value 2125,
// floating profit 2147, profit ratio 3616.
struct Held
{
    std::string code = "600000";
    std::string market = "上海A股";
    std::string quantity = "1000";
    // The defaults give 1000 shares at 10 worth 10000, with a profit of 800 and a ratio of 8.5,
    // which the revaluation test scales.
    double price = 10;
    double marketValue = 10000;
    double profit = 800;
    double ratio = 8.5;
};

// Builds one row per holding, with columns in the order listed in the Held comment; the market
// name is written as GB18030 text, as the replies carry it.
std::string holdingsTable(const std::vector<Held>& holdings)
{
    std::vector<Hd10Row> rows;
    for (const Held& held : holdings) {
        rows.push_back({held.code, testsupport::Gb18030(held.market), held.quantity, held.price, held.marketValue,
                        held.profit, held.ratio});
    }
    return testsupport::buildHd10({{TextColumn | 2102, 0, 8},
                                   {TextColumn | 2108, 0, 12},
                                   {TextColumn | 2164, 0, 12},
                                   {DecimalColumn | 2124, 0, Money},
                                   {DecimalColumn | 2125, 0, Money},
                                   {DecimalColumn | 2147, 0, Money},
                                   {DecimalColumn | 3616, 0, Money}},
                                  rows);
}

// A deals row: code 2102, side 2109, quantity 2128, price 2129.
struct Deal
{
    std::string code;
    std::string side;
    int quantity;
    double price;
};

// The side is written as GB18030 text, and the cases below tell buys, sells and cancellations
// apart only by that name; the quantity is an integer column.
std::string dealsTable(const std::vector<Deal>& deals)
{
    std::vector<Hd10Row> rows;
    for (const Deal& deal : deals)
        rows.push_back({deal.code, testsupport::Gb18030(deal.side), deal.quantity, deal.price});
    return testsupport::buildHd10({{TextColumn | 2102, 0, 8},
                                   {TextColumn | 2109, 0, 12},
                                   {IntegerColumn | 2128, 0, 0xC0},
                                   {DecimalColumn | 2129, 0, Money}},
                                  rows);
}

struct Quote
{
    QString code;
    QString market;
    QString latest;
    QString previous;
};

// The map is keyed by code, so a second quote with the same code overwrites the fields of the
// first.
Stocks stocksOf(const std::vector<Quote>& quotes)
{
    Stocks stocks;
    for (const Quote& quote : quotes) {
        JYQuotaStockInfoItemToTradeModel& item = stocks[quote.code];
        item.setStrStockMarket(quote.market);
        item.setStrXinjia(quote.latest);
        item.setStrZuoshou(quote.previous);
    }
    return stocks;
}

// Field 5 carries the stock key, field 6 the previous close and field 10 the latest price, as the
// parameters name them.
QuoteRecord quoteRecord(const QString& stockKey, double latest, double previous)
{
    QuoteRecord record;
    record.set(5, QuoteValue(stockKey));
    record.set(6, QuoteValue(previous));
    record.set(10, QuoteValue(latest));
    return record;
}

// The funds (total 20000, market value 10000), then the holdings and today's deals, all worked
// through on the GUI thread.
void load(Cache& c, const std::vector<Held>& holdings, const std::vector<Deal>& deals)
{
    Funds funds;
    funds.zzc = 20000;
    funds.zsz = 10000;
    // Funds come first so the totals have a base before the deals and holdings arrive.
    c.deliver(replyOf(TradeReqType::Funds, fundsTable(funds), {}, {}));
    c.deliver(replyOf(TradeReqType::TodayDeals, dealsTable(deals), {}, {{"dataid", "calcyingkui"}}));
    c.deliver(replyOf(TradeReqType::Holdings, holdingsTable(holdings), {}, {}));
    // The replies must have produced two data_ready notices before the test goes on.
    ASSERT_TRUE(c.announced(2));
    c.drainGuiQueue();
    // Clearing the spy makes every later announced count start from zero.
    c.ready.clear();
}

double holdingsCell(const Cache& c, int row, long columnId)
{
    // Reads the cell as text from a fresh copy of the holdings table and turns it into a number
    // for comparison.
    return leadingNumber(c.copyOf(TradeReqType::Holdings, QString())->GetValueByWtId(row, columnId));
}

TEST(CacheDataObject, TodaysProfitCountsHoldingsPurchasesAndSalesOfTheQuotedAShares)
{
    // Latest 10.50 against a previous close of 10.00 is a rise of 0.50 a share.
    const Quote shanghai{Shanghai600000, QStringLiteral("USHA"), QStringLiteral("10.50"), QStringLiteral("10.00")};
    struct Case
    {
        const char* what;
        std::vector<Held> holdings;
        std::vector<Deal> deals;
        std::vector<Quote> quotes;
        QString profit;
    };
    // Held only gives 1000 x 0.50 = 500. Bought today gives the 1000 held before today x 0.50 plus
    // 200 bought at 10.20 x 0.30 = 560. Sold today gives 300 sold at 10.30 against 10.00 = 90.
    const Case cases[] = {
        {"held only", {Held()}, {}, {shanghai}, QStringLiteral("500.00")},
        {"bought today", {{"600000", "上海A股", "1200"}}, {{"600000", "买入", 200, 10.2}}, {shanghai},
         QStringLiteral("560.00")},
        {"sold today", {}, {{"600000", "卖出", 300, 10.3}}, {shanghai}, QStringLiteral("90.00")},
        {"cancellations add nothing", {}, {{"600000", "撤买", 200, 10.2}, {"600000", "卖出撤单", 300, 10.3}},
         {shanghai}, QStringLiteral("0.00")},
        {"B shares add nothing",
         {{"900901", "上海B股"}, {"600000", "上海B股"}},
         {{"900901", "买入", 100, 0.4}},
         {{QStringLiteral("900901"), QStringLiteral("USHB"), QStringLiteral("0.50"), QStringLiteral("0.45")}, shanghai},
         QStringLiteral("0.00")},
        {"a quote of the other market", {{"000001", "深圳A股"}}, {},
         {{QStringLiteral("000001"), QStringLiteral("USHA"), QStringLiteral("10.50"), QStringLiteral("10.00")}},
         QStringLiteral("0.00")},
        {"a quote of the row's market", {{"000001", "深圳A股"}}, {},
         {{QStringLiteral("000001"), QStringLiteral("USZA"), QStringLiteral("10.50"), QStringLiteral("10.00")}},
         QStringLiteral("500.00")},
    };
    // A fresh cache per case keeps figures from carrying over; the Shenzhen holding only takes a
    // quote whose market is USZA, as the last two cases expect.
    for (const Case& profitCase : cases) {
        SCOPED_TRACE(profitCase.what);
        Cache c;
        load(c, profitCase.holdings, profitCase.deals);
        // Here the quotes go straight to the cache, bypassing the fake data service.
        c.cache->calcTodayYingkuiWithStockInfoDic(stocksOf(profitCase.quotes));
        EXPECT_EQ(c.figures().strDryk(), profitCase.profit);
        ASSERT_TRUE(c.announced(1));
        // The profit announcement carries reqType 5.
        EXPECT_EQ(c.lastNotice(), notice(QStringLiteral("5")));
    }
}

TEST(CacheDataObject, ALatestPriceRevaluesTheHoldingsAndMovesTheTotals)
{
    Cache c;
    load(c, {Held(), {"000001", "深圳A股", "500", 20, 10000, 0, 8.5}}, {});
    const Stocks stocks = stocksOf(
        {{Shanghai600000, QStringLiteral("USHA"), QStringLiteral("10.50"), QStringLiteral("10.00")},
         {QStringLiteral("000001"), QStringLiteral("USZA"), QStringLiteral("21.00"), QStringLiteral("20.00")}});
    c.cache->receiveNowQuotaData(stocks, true);

    EXPECT_EQ(c.copyOf(TradeReqType::Holdings, QString())->GetValueByWtId(0, 2124), QStringLiteral("10.500"));
    // Row 0 at 10.50 is worth 1000 x 10.50 = 10500 and has a profit of 800 + 500 = 1300. Its ratio
    // scales with the profit: 8.5 x 1300 / 800 = 13.8125.
    EXPECT_DOUBLE_EQ(holdingsCell(c, 0, 2125), 10500);
    EXPECT_DOUBLE_EQ(holdingsCell(c, 0, 2147), 1300);
    EXPECT_NEAR(holdingsCell(c, 0, 3616), 13.8125, 0.0006);
    // A profit of zero: the ratio cell is left as it was, not divided by zero.
    EXPECT_DOUBLE_EQ(holdingsCell(c, 1, 2147), 500);
    EXPECT_DOUBLE_EQ(holdingsCell(c, 1, 3616), 8.5);
    EXPECT_DOUBLE_EQ(holdingsCell(c, 1, 2125), 10500);

    const ZichanDataModel figures = c.figures();
    EXPECT_EQ(figures.strZsz(), QStringLiteral("11000.00")) << "10000 and the change of 1000";
    EXPECT_EQ(figures.strZzc(), QStringLiteral("21000.00"));
    // The total profit is the two rows' 1300 + 500, and today's profit is 1000 x 0.50 + 500 x 1.00
    // = 1000.
    EXPECT_EQ(figures.strZyk(), QStringLiteral("1800.00"));
    EXPECT_EQ(figures.strDryk(), QStringLiteral("1000.00"));
    // Two notices follow the quotes, and the later one carries reqType 1537.
    ASSERT_TRUE(c.announced(2));
    EXPECT_EQ(c.ready.count(DataReady), 2);
    EXPECT_EQ(c.lastNotice(), notice(QStringLiteral("1537")));
}

// The query keeps one instrument per code: its stock key decides whether a Shenzhen holding
// takes it, for the revaluation and for today's profit alike.
TEST(CacheDataObject, AQuoteCountsOnlyForHoldingsOfItsOwnMarket)
{
    struct Case
    {
        QString stockKey;
        QString price;
        QString marketValue;
        QString profit;
    };
    // A USHA key leaves the Shenzhen holding at its reply price with no profit. A USZA key
    // revalues it: 1000 x 10.50 = 10500, which is 500 of profit.
    const Case cases[] = {
        {QStringLiteral("USHA000001"), QStringLiteral("10.000"), QStringLiteral("10000.00"), QStringLiteral("0.00")},
        {QStringLiteral("USZA000001"), QStringLiteral("10.500"), QStringLiteral("10500.00"), QStringLiteral("500.00")},
    };
    for (const Case& keyCase : cases) {
        SCOPED_TRACE(keyCase.stockKey.toStdString());
        Cache c;
        load(c, {{"000001", "深圳A股"}}, {});
        // The quote module exists once holdings and deals have been loaded.
        QueryQuotaDataModule& module = *c.cache->jyChangeQuotaDataToTradeModel()->queryQuotaDataModule();
        QuoteRecord lookup;
        lookup.set(5, QuoteValue(keyCase.stockKey));
        // The market lookup answers first and gives the code its key; then the first data instance
        // carries the quote itself.
        c.quotes.injectRecords(module.instanceQueryMarket(), {lookup});
        c.quotes.injectRecords(module.instanceBegin(), {quoteRecord(keyCase.stockKey, 10.5, 10)});

        EXPECT_EQ(c.copyOf(TradeReqType::Holdings, QString())->GetValueByWtId(0, 2124), keyCase.price);
        EXPECT_EQ(c.figures().strZsz(), keyCase.marketValue);
        EXPECT_EQ(c.figures().strDryk(), keyCase.profit);
    }
}

TEST(CacheDataObject, TotalsLeftOutByTheFundsReplyComeFromCashAndHoldings)
{
    // The funds reply gives zero totals, so the cache works them out. Market value is 10000 + 5000
    // and total profit is 800 - 100. Total assets are the market value plus 500 of sjye, and 300
    // more when extend_data sets add_jjsz with jjsz=300.
    for (const bool addFunds : {false, true}) {
        SCOPED_TRACE(addFunds);
        Cache c;
        c.deliver(replyOf(TradeReqType::Holdings,
                          holdingsTable({Held(), {"000001", "深圳A股", "500", 20, 5000, -100, -2}}), {}, {}));
        Funds funds;
        funds.zzc = 0;
        funds.zsz = 0;
        funds.sjye = 500;
        c.deliver(replyOf(TradeReqType::Funds, fundsTable(funds),
                          {{"extend_data", addFunds ? "add_jjsz=1&jjsz=300" : ""}}, {}));
        ASSERT_TRUE(c.announced(2));
        const ZichanDataModel figures = c.figures();
        EXPECT_EQ(figures.strZsz(), QStringLiteral("15000.00"));
        EXPECT_EQ(figures.strZyk(), QStringLiteral("700.00"));
        EXPECT_EQ(figures.strZzc(), addFunds ? QStringLiteral("15800.00") : QStringLiteral("15500.00"));
    }
}

TEST(CacheDataObject, TotalsFromAHoldingsReplyAreWrittenOnTheGuiThread)
{
    Cache c;
    Funds funds;
    funds.zzc = 0;
    funds.zsz = 0;
    c.deliver(replyOf(TradeReqType::Funds, fundsTable(funds), {}, {}));
    // Funds alone come first, so the figures read next are the baseline that the holdings reply
    // must not touch from its own thread.
    ASSERT_TRUE(c.announced(1));
    const ZichanDataModel before = c.figures();

    c.deliver(replyOf(TradeReqType::Holdings, holdingsTable({Held()}), {}, {}));
    EXPECT_EQ(c.figures().strZsz(), before.strZsz()) << "the reply's thread writes no figure";
    EXPECT_EQ(c.figures().strZzc(), before.strZzc());
    ASSERT_TRUE(c.announced(2));
    // The announcement that followed the holdings was made on the test's own thread, which runs
    // the GUI queue.
    EXPECT_EQ(c.lastThread(), QThread::currentThread());
    EXPECT_EQ(c.figures().strZsz(), QStringLiteral("10000.00"));
    // Total assets are the 10000 of holdings plus the funds' default 500 of sjye.
    EXPECT_EQ(c.figures().strZzc(), QStringLiteral("10500.00"));
}

TEST(CacheDataObject, WithoutAssetCalculationTheProfitStaysLiveAndTheHoldingsAsTheyCame)
{
    // Writes a customisation with CALC_ZICHAN turned off.
    const WrittenCustomisation off(true, {{QStringLiteral("CALC_ZICHAN"), false}});
    ASSERT_TRUE(off.info);
    Cache c(off.info.get());
    load(c, {Held()}, {});
    c.cache->receiveNowQuotaData(
        stocksOf({{Shanghai600000, QStringLiteral("USHA"), QStringLiteral("10.50"), QStringLiteral("10.00")}}), true);

    // Today's profit is still 1000 x 0.50, while the price cell and the totals stay as the replies
    // gave them.
    EXPECT_EQ(c.figures().strDryk(), QStringLiteral("500.00"));
    EXPECT_EQ(c.copyOf(TradeReqType::Holdings, QString())->GetValueByWtId(0, 2124), QStringLiteral("10.000"));
    EXPECT_EQ(c.figures().strZsz(), QStringLiteral("10000.00"));
    EXPECT_EQ(c.figures().strZzc(), QStringLiteral("20000.00"));
    c.drainGuiQueue();
    EXPECT_EQ(c.ready.names(), QStringList({DataReady})) << "today's profit only";
}

TEST(CacheDataObject, HoldingsWithoutRowsMakeNoProfitAndAskNoQuotes)
{
    Cache c;
    // A buy with no holdings rows still yields 0.00, and no quote request is written even after
    // the pages ask for quotes.
    load(c, {}, {{"600000", "买入", 100, 10.2}});
    EXPECT_EQ(c.figures().strDryk(), QStringLiteral("0.00"));
    EXPECT_TRUE(c.quotes.writes().isEmpty());
    c.cache->setNeedRefreshQuotaData(true);
    // Asking for a refresh still announces a profit notice with reqType 5.
    ASSERT_TRUE(c.announced(1));
    EXPECT_EQ(c.lastNotice(), notice(QStringLiteral("5")));
    EXPECT_TRUE(c.quotes.writes().isEmpty());
}

TEST(CacheDataObject, WithoutHoldingsAndDealsNoQuotesAreAsked)
{
    Cache c;
    // No deals reply ever arrives, so the quote model is never made and toggling the refresh
    // writes nothing.
    c.cache->setNeedRefreshQuotaData(true);
    c.deliver(replyOf(TradeReqType::Holdings, holdingsTable({Held()}), {}, {}));
    ASSERT_TRUE(c.announced(1));
    c.cache->setNeedRefreshQuotaData(true);
    c.cache->setNeedRefreshQuotaData(false);
    EXPECT_EQ(c.cache->jyChangeQuotaDataToTradeModel(), nullptr);
    EXPECT_TRUE(c.quotes.writes().isEmpty());
}

TEST(CacheDataObject, NeedsProfitOfShanghaiAndShenzhenMarketsAndUnnamedOnes)
{
    Cache c;
    // Only A shares of the two exchanges and rows with no market name, empty or NULL, need today's
    // profit.
    const std::pair<QString, bool> markets[] = {
        {QString(), true},
        {QStringLiteral("NULL"), true},
        {QStringLiteral("上海A股"), true},
        {QStringLiteral("深圳A股"), true},
        {QStringLiteral("上海B股"), false},
        {QStringLiteral("三板"), false},
        {QStringLiteral("香港"), false},
    };
    for (const auto& [market, needed] : markets)
        EXPECT_EQ(c.cache->NeedCalcYingkuiByMarket(market), needed) << market.toStdString();
}

// Quotes of the held A shares are asked with pushes; every answer and push gives the figures;
// hiding the pages, or clearing the cache, cancels the pushes.
TEST(CacheDataObject, HeldSharesAreQuotedLiveUntilThePagesHide)
{
    Cache c;
    const std::vector<Held> holdings{
        {"600000", "上海A股", "1200"}, {"000001", "深圳A股", "500", 20, 10000, 0, 0}, {"900901", "上海B股"}};
    load(c, holdings, {{"600000", "买入", 200, 10.2}});
    ASSERT_NE(c.cache->jyChangeQuotaDataToTradeModel(), nullptr);
    QueryQuotaDataModule& module = *c.cache->jyChangeQuotaDataToTradeModel()->queryQuotaDataModule();
    // The deals and the holdings reply each ask; the later query stands.
    EXPECT_EQ(c.quotes.writtenTexts().last(),
              QStringLiteral("id=9&instance=%1&zipversion=3&codelist=600000,000001").arg(module.instanceQueryMarket()));
    // The data items asked for are the stock key, the latest price and the previous close, the
    // same fields that quoteRecord fills.
    EXPECT_EQ(module.dataItems(), QList<int>({5, 10, 6}));

    QuoteRecord lookup600000;
    lookup600000.set(5, QuoteValue(QStringLiteral("USHA600000")));
    QuoteRecord lookup000001;
    lookup000001.set(5, QuoteValue(QStringLiteral("USZA000001")));
    // The lookups give each code its key, and then one data instance per code answers, in the
    // order of the code list.
    c.quotes.injectRecords(module.instanceQueryMarket(), {lookup600000, lookup000001});
    c.quotes.injectRecords(module.instanceBegin(), {quoteRecord(QStringLiteral("USHA600000"), 10.5, 10)});
    c.quotes.injectRecords(module.instanceBegin() + 1, {quoteRecord(QStringLiteral("USZA000001"), 20, 20)});
    // 560 is the 1000 held before today x 0.50 plus 200 bought at 10.20 x 0.30; 000001 is quoted
    // at its previous close and adds nothing.
    EXPECT_EQ(c.figures().strDryk(), QStringLiteral("560.00"));
    EXPECT_EQ(c.figures().strZsz(), QStringLiteral("10500.00"));

    // Push instance 10001 is the one that the cancel texts below name.
    c.quotes.injectPush(10001, {quoteRecord(QStringLiteral("USHA600000"), 10.6, 10)});
    EXPECT_EQ(c.figures().strDryk(), QStringLiteral("680.00")) << "200 x 0.40 + 1000 x 0.60";
    EXPECT_EQ(c.copyOf(TradeReqType::Holdings, QString())->GetValueByWtId(0, 2124), QStringLiteral("10.600"));

    // Clearing the records also empties the written texts, so the check below sees only the
    // cancels.
    c.quotes.clearRecords();
    c.cache->setNeedRefreshQuotaData(false);
    const QString cancel = QStringLiteral("id=10001&instance=10001&zipversion=3&action=delete&codelist=");
    // Each pushed code gets one cancel carrying its market key.
    EXPECT_EQ(c.quotes.writtenTexts(), QStringList({cancel + "600000&market=USHA", cancel + "000001&market=USZA"}));
    c.quotes.injectPush(10001, {quoteRecord(QStringLiteral("USHA600000"), 11, 10)});
    EXPECT_EQ(c.figures().strDryk(), QStringLiteral("680.00")) << "no push after the pages hid";

    // Turning the refresh back on and answering every instance sets the pushes up again before the
    // cache is cleared.
    c.cache->setNeedRefreshQuotaData(true);
    c.quotes.injectRecords(module.instanceQueryMarket(), {lookup600000, lookup000001});
    c.quotes.injectRecords(module.instanceBegin(), {});
    c.quotes.injectRecords(module.instanceBegin() + 1, {});
    c.quotes.clearRecords();
    c.cache->clearAllSaveSourceData();
    EXPECT_EQ(c.quotes.writtenTexts().size(), 2) << "clearing the cache cancels the pushes too";
}

// What the account's pages show: the four figures and the revalued cells of every holding.
struct Shown
{
    // Holds the figures in the order market value, total assets, total profit, today's profit,
    // followed by four cells per holding row.
    QStringList figures;
    QStringList holdings;

    // Shown values are compared field by field, and PrintTo makes gtest failures print both lists.
    friend bool operator==(const Shown&, const Shown&) = default;
    friend void PrintTo(const Shown& shown, std::ostream* out)
    {
        *out << shown.figures.join(u' ').toStdString() << " | " << shown.holdings.join(u' ').toStdString();
    }
};

Shown shownBy(const Cache& c)
{
    const ZichanDataModel figures = c.figures();
    Shown shown{{figures.strZsz(), figures.strZzc(), figures.strZyk(), figures.strDryk()}, {}};
    const std::unique_ptr<CTradeDataTableNew> holdings = c.copyOf(TradeReqType::Holdings, QString());
    for (int row = 0; row < holdings->GetRowCount(); ++row) {
        // Reads the price, market value, profit and ratio cells of every row.
        for (const long column : {2124, 2125, 2147, 3616})
            shown.holdings.append(holdings->GetValueByWtId(row, column));
    }
    return shown;
}

// The replies and quotes an account has been given; the last of each kind stands.
struct Given
{
    // These point to the test's own objects, so two Givens are equal only when they point to the
    // same objects, which lets the map below reuse a load.
    const Funds* funds = nullptr;
    const std::vector<Held>* holdings = nullptr;
    const Stocks* quotes = nullptr;

    // The defaulted comparison orders by the pointers, member by member, which is all std::map
    // needs as a key.
    friend auto operator<=>(const Given&, const Given&) = default;
};

void deliverFunds(Cache& c, const Funds& funds)
{
    c.deliver(replyOf(TradeReqType::Funds, fundsTable(funds), {}, {}));
}

void deliverHoldings(Cache& c, const std::vector<Held>& holdings)
{
    c.deliver(replyOf(TradeReqType::Holdings, holdingsTable(holdings), {}, {}));
}

// A fresh login given the same replies and quotes, each made once.
Shown freshLoad(const Given& given, std::map<Given, Shown>& loaded)
{
    // Each distinct Given is loaded only once, however many steps repeat it.
    if (const auto found = loaded.find(given); found != loaded.end())
        return found->second;
    Cache c;
    deliverFunds(c, *given.funds);
    // The fresh load gets an empty deals reply, as the replayed account does.
    c.deliver(replyOf(TradeReqType::TodayDeals, dealsTable({}), {}, {{"dataid", "calcyingkui"}}));
    deliverHoldings(c, *given.holdings);
    c.drainGuiQueue();
    // With no quotes given yet, the shown figures are those of the replies alone.
    if (given.quotes)
        c.cache->receiveNowQuotaData(*given.quotes, false);
    return loaded[given] = shownBy(c);
}

// Refreshes, reconnects and pushes in any order show what a fresh load of the same replies and
// quotes shows: nothing is counted twice.
TEST(CacheDataObject, RefreshesReconnectsAndPushesShowWhatAFreshLoadShows)
{
    Funds funds;
    funds.zzc = 20000;
    funds.zsz = 10000;
    // The later funds move total assets by 400 and market value by 200.
    Funds later = funds;
    later.zzc = 20400;
    later.zsz = 10200;
    // The default Held plus a Shenzhen row carrying a loss of 200.
    const std::vector<Held> holdings{Held(), {"000001", "深圳A股", "500", 20, 10000, -200, -2}};
    // The broker's prices moved since: a holdings reply with no funds reply.
    const std::vector<Held> moved{{"600000", "上海A股", "1000", 10.2, 10200, 1000, 10.8},
                                  {"000001", "深圳A股", "500", 20.4, 10200, 0, 0}};
    // Both codes are quoted against previous closes of 10.00 and 20.00, and only the latest prices
    // vary.
    const auto quotes = [](const char* shanghai, const char* shenzhen) {
        return stocksOf({{Shanghai600000, QStringLiteral("USHA"), QString::fromLatin1(shanghai), QStringLiteral("10.00")},
                         {QStringLiteral("000001"), QStringLiteral("USZA"), QString::fromLatin1(shenzhen),
                          QStringLiteral("20.00")}});
    };
    const Stocks up = quotes("10.50", "21.00");
    const Stocks down = quotes("9.80", "19.50");

    // A step: the funds, the holdings, a quote answer or push, or a reconnect (funds, today's
    // deals and holdings again).
    struct Step
    {
        enum Kind { FundsReply, HoldingsReply, Quotes, Reconnect } kind;
        const Funds* funds = nullptr;
        const std::vector<Held>* holdings = nullptr;
        const Stocks* quotes = nullptr;
    };
    const Step givenFunds{Step::FundsReply, &funds};
    const Step laterFunds{Step::FundsReply, &later};
    const Step refresh{Step::HoldingsReply, nullptr, &holdings};
    const Step refreshMoved{Step::HoldingsReply, nullptr, &moved};
    const Step pushUp{Step::Quotes, nullptr, nullptr, &up};
    const Step pushDown{Step::Quotes, nullptr, nullptr, &down};
    // A reconnect brings back the original funds and holdings together.
    const Step reconnect{Step::Reconnect, &funds, &holdings};
    const struct
    {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"holdings refreshed three times", {givenFunds, refresh, pushUp, refresh, refresh, pushUp, refresh}},
        {"a reconnect", {givenFunds, refresh, pushUp, reconnect, pushUp, reconnect}},
        {"pushes between refreshes", {givenFunds, refresh, pushUp, refresh, pushDown, refresh, pushUp, pushDown}},
        {"holdings without a funds reply", {givenFunds, refresh, pushUp, refreshMoved, pushUp, refreshMoved, pushDown}},
        {"the funds refreshed", {givenFunds, refresh, pushUp, laterFunds, pushDown, laterFunds, refresh}},
    };
    // Shared across the cases, so identical Givens load only once.
    std::map<Given, Shown> loaded;
    for (const auto& sequence : cases) {
        Cache c;
        // An empty deals reply is given once before any step, as freshLoad does, so the replay and
        // the fresh load start alike.
        c.deliver(replyOf(TradeReqType::TodayDeals, dealsTable({}), {}, {{"dataid", "calcyingkui"}}));
        Given given;
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            SCOPED_TRACE(std::string(sequence.what) + ", step " + std::to_string(i + 1));
            const Step& step = sequence.steps[i];
            if (step.kind == Step::FundsReply || step.kind == Step::Reconnect) {
                given.funds = step.funds;
                deliverFunds(c, *step.funds);
            }
            if (step.kind == Step::Reconnect)
                c.deliver(replyOf(TradeReqType::TodayDeals, dealsTable({}), {}, {{"dataid", "calcyingkui"}}));
            if (step.kind == Step::HoldingsReply || step.kind == Step::Reconnect) {
                given.holdings = step.holdings;
                deliverHoldings(c, *step.holdings);
            }
            // Each reply was taken on its thread before delivery returned; the GUI thread's part
            // runs here.
            c.drainGuiQueue();
            if (step.kind == Step::Quotes) {
                given.quotes = step.quotes;
                c.cache->receiveNowQuotaData(*step.quotes, true);
            }
            // Until holdings arrive no fresh load can be built, so steps before that are not
            // compared.
            if (given.holdings) {
                EXPECT_EQ(shownBy(c), freshLoad(given, loaded));
            }
        }
    }
}

// Funds replies on a worker while quote pushes revalue the holdings on the GUI thread and a view
// on a third thread copies the tables and reads the figures: every figure whole, the total assets
// always the market value plus 10000 of cash, no lock waits for ever.
TEST(CacheDataObject, QuotePushesAndFundsRepliesNeverTearTheFigures)
{
    // The worker sends this many funds replies, and as many announcements are awaited.
    constexpr int Rounds = 150;
    // Stands in for the lock of Qt's event queue, which the thread sanitizer cannot see.
    std::mutex eventQueue;
    Cache c;
    // There are two holdings, but only 600000 gets a key and a quote below.
    load(c, {Held(), {"000001", "深圳A股", "500", 20, 10000, 0, 0}}, {});
    c.cache->setNeedRefreshQuotaData(true);
    QueryQuotaDataModule& module = *c.cache->jyChangeQuotaDataToTradeModel()->queryQuotaDataModule();
    QuoteRecord lookup;
    lookup.set(5, QuoteValue(QStringLiteral("USHA600000")));
    c.quotes.injectRecords(module.instanceQueryMarket(), {lookup});
    c.quotes.injectRecords(module.instanceBegin(), {quoteRecord(QStringLiteral("USHA600000"), 10.5, 10)});

    std::atomic<bool> finished{false};
    std::thread fundsWorker([&] {
        for (int i = 0; i < Rounds; ++i) {
            Funds funds;
            // Total assets always exceed market value by exactly 10000, which is the relation the
            // viewer checks.
            funds.zzc = 20000 + i;
            funds.zsz = 10000 + i;
            const std::unique_ptr<CTradeResponse> reply = replyOf(TradeReqType::Funds, fundsTable(funds), {}, {});
            // Each save runs only while the GUI loop is not processing events, as a real post into
            // the queue would.
            const std::lock_guard posting(eventQueue);
            c.cache->saveSourceData(reply.get());
        }
        finished = true;
    });

    std::atomic<bool> stopViewing{false};
    QStringList torn;
    std::thread viewer([&] {
        // Money must read with two decimals and prices with three; a half-written value would
        // break the pattern.
        const QRegularExpression money(QStringLiteral("^-?\\d+\\.\\d{2}$"));
        const QRegularExpression price(QStringLiteral("^\\d+\\.\\d{3}$"));
        const auto check = [&torn](const QRegularExpression& pattern, const QString& text) {
            // Empty text is not counted as torn.
            if (!text.isEmpty() && !pattern.match(text).hasMatch())
                torn.append(text);
        };
        while (!stopViewing) {
            const std::unique_ptr<CTradeDataTableNew> holdings = c.copyOf(TradeReqType::Holdings, QString());
            check(price, holdings->GetValueByWtId(0, 2124));
            check(price, holdings->GetValueByWtId(0, 2125));
            const ZichanDataModel figures = c.figures();
            for (const QString& figure : {figures.strZzc(), figures.strZsz(), figures.strZyk(), figures.strDryk()})
                check(money, figure);
            // Total assets minus market value must stay at 10000 within half a cent; figures mixed
            // from two funds replies would break that.
            if (std::abs(leadingNumber(figures.strZzc()) - leadingNumber(figures.strZsz()) - 10000) > 0.005)
                torn.append(figures.strZzc() + u'/' + figures.strZsz());
        }
    });

    const QDeadlineTimer deadline(std::chrono::seconds(60));
    int push = 0;
    // Runs until the worker is done and all announcements have come, or until the minute runs out.
    while ((!finished || c.ready.count(DataReady) < Rounds) && !deadline.hasExpired()) {
        {
            const std::lock_guard running(eventQueue);
            QCoreApplication::processEvents();
            // Prices cycle through 10.01 up to 10.49 and then 10.00, repeating every 50 pushes.
            c.quotes.injectPush(10001, {quoteRecord(QStringLiteral("USHA600000"), 10 + (++push % 50) * 0.01, 10)});
        }
        // Lets the worker post between two runs of the queue.
        std::this_thread::yield();
    }
    fundsWorker.join();
    // Runs what the last posts left in the queue before the viewer stops.
    c.drainGuiQueue();
    stopViewing = true;
    viewer.join();
    // An expired deadline means the announcements stalled before reaching the expected count.
    EXPECT_FALSE(deadline.hasExpired()) << c.ready.count(DataReady) << " announcements";
    EXPECT_TRUE(torn.isEmpty()) << torn.join(u' ').toStdString();
}

} // namespace cachequotes
