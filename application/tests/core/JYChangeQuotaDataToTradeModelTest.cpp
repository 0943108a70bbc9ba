/*
 * Checks how JYChangeQuotaDataToTradeModel turns quote records, keyed by numeric field ids, into
 * per-code items of formatted text and hands them to its delegate. The static price and volume
 * formatters are tested directly, and setStockQuotaDataSource is fed records built by record().
 * The query and push path runs through a FakeDataService and a SubscribeDataPool held by Bridge,
 * and RecordingDelegate logs each delivery. Every model takes engineConfig(), whose configuration
 * decides how many decimals each code is shown with.
 */
#include "Trade/JYChangeQuotaDataToTradeModel.h"

#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "Public/QueryQuotaDataModule.h"
#include "Trade/configmanager.h"

#include "FakeDataService.h"
#include "QStringPrinting.h"
#include "TradeEngineHome.h"

#include <gtest/gtest.h>

namespace quotatotrade {

using Stocks = JYChangeQuotaDataToTradeModel::StockInfoDic;

// A number the model treats as no value. Field 6 set to it leaves strZuoshou empty, and a later
// update of field 10 with it keeps the earlier latest price.
constexpr double NoValue = 4294967295.0;

// One delivery: the address of the collection passed, so a test can check it is the model's own,
// and whether it came from a push.
struct Told
{
    const Stocks* stocks;
    bool isPush;
};

class RecordingDelegate : public JYChangeQuotaDataToTradeModelDelegate
{
public:
    void receiveNowQuotaData(const Stocks& stocks, bool isPush) override
    {
        told.push_back({&stocks, isPush});
        // The latest price is read during the call because every delivery passes the same
        // collection, updated in place. Reading it afterwards would show only the last value.
        latestPrices.append(stocks.value(QStringLiteral("600000")).strXinjia());
    }

    std::vector<Told> told;
    QStringList latestPrices;
};

QuoteRecord record(const std::vector<std::pair<std::uint32_t, QuoteValue>>& values)
{
    QuoteRecord built;
    for (const auto& [id, value] : values)
        built.set(id, value);
    return built;
}

// The decimals' masks come from the test engine's configuration: the shared one, made here first,
// would install the templates wherever this test runs, and the engine's home would find none.
const configmanager& engineConfig()
{
    static const configmanager config({nullptr, nullptr, nullptr, TradeEngineHome::publicModule()});
    return config;
}

// The model over the fake data service, its delegate recorded.
struct Bridge
{
    Bridge() { model.setDelegate(&delegate); }

    // Asks for the code with pushes and answers the lookup with its stock key.
    void askWithPushes(const QString& code, const QString& stockKey)
    {
        // Asks for fields 5, 10 and 6 for one code with pushes on. The injected record answers the
        // model's market lookup, and its stock key supplies the market (USZA for USZA000001) that
        // the cancel text later carries.
        model.requestNowQueryDataItems({5, 10, 6}, {code}, true);
        service.injectRecords(module().instanceQueryMarket(), {record({{5, QuoteValue(stockKey)}})});
    }
    // queryQuotaDataModule() stays null until a request with both ids and codes is made, so
    // module() may only be used after askWithPushes.
    QueryQuotaDataModule& module() const { return *model.queryQuotaDataModule(); }

    // Declared in dependency order: the pool takes the service, and the model takes both plus the
    // config. Destruction runs in reverse, so the model goes before the delegate, pool and service
    // it points to.
    FakeDataService service;
    SubscribeDataPool pool{&service};
    RecordingDelegate delegate;
    JYChangeQuotaDataToTradeModel model{{&service, &pool, &engineConfig()}};
};

TEST(JYChangeQuotaDataToTradeModel, PricesShowTheCodesDecimalsAndVolumesWholeLots)
{
    // Decimals 1 to 3 are used as given; 0 and 4 fall back to two places, so 12.5 reads 12.50.
    const std::pair<quint64, QString> prices[] = {
        {3, QStringLiteral("12.500")}, {1, QStringLiteral("12.5")}, {2, QStringLiteral("12.50")},
        {0, QStringLiteral("12.50")},  {4, QStringLiteral("12.50")},
    };
    for (const auto& [decimals, text] : prices)
        EXPECT_EQ(JYChangeQuotaDataToTradeModel::nPriceChangeStringWithPrecisionType(decimals, 12.5), text) << decimals;
    // With 1e300 the text matches printf's %.2f of the double, so the value is not narrowed to
    // single precision, where it would overflow.
    EXPECT_EQ(JYChangeQuotaDataToTradeModel::nPriceChangeStringWithPrecisionType(2, 1e300),
              QString::asprintf("%.2f", 1e300))
        << "beyond single precision: never inf";

    // Volumes are shown in whole lots of 100, dropping the remainder: 12345 gives 123, 99 gives 0,
    // and -50 gives 0.
    const std::pair<double, QString> volumes[] = {
        {12345, QStringLiteral("123")},
        {99, QStringLiteral("0")},
        {100, QStringLiteral("1")},
        {-50, QStringLiteral("0")},
    };
    for (const auto& [volume, text] : volumes)
        EXPECT_EQ(JYChangeQuotaDataToTradeModel::nAmountChangeStringWithAmount(volume), text) << volume;
}

TEST(JYChangeQuotaDataToTradeModel, AnswersFillItemsAtTheCodesDecimals)
{
    JYChangeQuotaDataToTradeModel model({nullptr, nullptr, &engineConfig()});
    model.setStockQuotaDataSource(
        {{QStringLiteral("600000"),
          record({{5, QuoteValue(QStringLiteral("USHA600000"))}, {6, QuoteValue(10.0)}, {10, QuoteValue(10.5)},
                  {24, QuoteValue(10.49)}, {25, QuoteValue(12345)}, {30, QuoteValue(10.51)}, {35, QuoteValue(99)},
                  {55, QuoteValue(QStringLiteral("浦发银行"))}, {69, QuoteValue(11.0)}, {70, QuoteValue(9.0)},
                  {154, QuoteValue(10.45)}, {157, QuoteValue(800)}})},
         {QStringLiteral("500001"), record({{5, QuoteValue(QStringLiteral("USHA500001"))}, {10, QuoteValue(1.5)}})}});

    const JYQuotaStockInfoItemToTradeModel stock = model.changeQuotaDataDic().value(QStringLiteral("600000"));
    // 600000 is shown with two decimals and 500001 with three (1.5 reads 1.500 below), so the
    // decimals depend on the code through the configuration.
    EXPECT_EQ(stock.nPrecisionType(), 2u);
    EXPECT_EQ(stock.strStockMarket(), QStringLiteral("USHA"));
    EXPECT_EQ(stock.strStockName(), QStringLiteral("浦发银行"));
    EXPECT_EQ(stock.strXinjia(), QStringLiteral("10.50"));
    EXPECT_EQ(stock.strZuoshou(), QStringLiteral("10.00"));
    EXPECT_EQ(stock.strZhangTing(), QStringLiteral("11.00"));
    EXPECT_EQ(stock.strDieTing(), QStringLiteral("9.00"));
    EXPECT_EQ(stock.strBuyPrice(1), QStringLiteral("10.49"));
    EXPECT_EQ(stock.strBuyAmount(1), QStringLiteral("123"));
    EXPECT_EQ(stock.strSellPrice(1), QStringLiteral("10.51"));
    EXPECT_EQ(stock.strSellAmount(3), QStringLiteral("0"));
    EXPECT_EQ(stock.strBuyPrice(5), QStringLiteral("10.45"));
    EXPECT_EQ(stock.strSellAmount(5), QStringLiteral("8"));
    EXPECT_TRUE(stock.strBuyPrice(2).isNull()) << "not given";
    EXPECT_TRUE(stock.strBuyPrice(6).isNull()) << "no such level";

    const JYQuotaStockInfoItemToTradeModel fund = model.changeQuotaDataDic().value(QStringLiteral("500001"));
    EXPECT_EQ(fund.nPrecisionType(), 3u);
    EXPECT_EQ(fund.strXinjia(), QStringLiteral("1.500"));
}

TEST(JYChangeQuotaDataToTradeModel, FieldsWithoutAValueKeepTheirText)
{
    JYChangeQuotaDataToTradeModel model({nullptr, nullptr, &engineConfig()});
    const QString code = QStringLiteral("600000");
    // A placeholder text for the key and the no-value number for field 6 both give empty texts.
    model.setStockQuotaDataSource(
        {{code, record({{5, QuoteValue(QStringLiteral("NULL"))}, {6, QuoteValue(NoValue)}})}});
    EXPECT_EQ(model.changeQuotaDataDic().value(code).strStockMarket(), QStringLiteral(""));
    EXPECT_EQ(model.changeQuotaDataDic().value(code).strZuoshou(), QStringLiteral(""));

    // Two successive sources for the same code, the second merging into the item the first made.
    // Each of its values (a short placeholder, the no-value number, infinity, an empty name and a
    // text where a price belongs) leaves that field's earlier text in place.
    model.setStockQuotaDataSource({{code, record({{5, QuoteValue(QStringLiteral("USHA600000"))}, {6, QuoteValue(10.0)},
                                                  {10, QuoteValue(10.5)}, {25, QuoteValue(500)},
                                                  {55, QuoteValue(QStringLiteral("浦发银行"))}})}});
    model.setStockQuotaDataSource(
        {{code, record({{5, QuoteValue(QStringLiteral("NUL"))}, {10, QuoteValue(NoValue)}, {25, QuoteValue(qInf())},
                        {55, QuoteValue(QStringLiteral(""))}, {6, QuoteValue(QStringLiteral("9.9"))}})}});
    const JYQuotaStockInfoItemToTradeModel stock = model.changeQuotaDataDic().value(code);
    EXPECT_EQ(stock.strStockMarket(), QStringLiteral("USHA"));
    EXPECT_EQ(stock.strXinjia(), QStringLiteral("10.50"));
    EXPECT_EQ(stock.strZuoshou(), QStringLiteral("10.00")) << "a text is not a price";
    EXPECT_EQ(stock.strBuyAmount(1), QStringLiteral("5"));
    EXPECT_EQ(stock.strStockName(), QStringLiteral("浦发银行"));
}

TEST(JYChangeQuotaDataToTradeModel, AskingWithoutIdsOrCodesMakesNoQuery)
{
    Bridge bridge;
    // Empty codes, then empty ids: neither builds a query module, and stopping with nothing
    // subscribed writes nothing.
    bridge.model.requestNowQueryDataItems({5, 10, 6}, {}, true);
    bridge.model.requestNowQueryDataItems({}, {QStringLiteral("600000")}, true);
    bridge.model.stopPushQuotaData();
    EXPECT_EQ(bridge.model.queryQuotaDataModule(), nullptr);
    EXPECT_TRUE(bridge.service.writes().isEmpty());
}

TEST(JYChangeQuotaDataToTradeModel, TheDelegateGetsTheSameCollectionUpdatedInPlace)
{
    Bridge bridge;
    bridge.askWithPushes(QStringLiteral("600000"), QStringLiteral("USHA600000"));
    // The first answer comes on the module's begin instance; the two pushes arrive on instance
    // 10001, the number the cancel text names.
    bridge.service.injectRecords(bridge.module().instanceBegin(),
                                 {record({{5, QuoteValue(QStringLiteral("USHA600000"))}, {6, QuoteValue(10.0)},
                                          {10, QuoteValue(10.5)}})});
    bridge.service.injectPush(10001, {record({{5, QuoteValue(QStringLiteral("USHA600000"))}, {10, QuoteValue(10.6)}})});
    bridge.service.injectPush(10001, {record({{5, QuoteValue(QStringLiteral("USHA600000"))}, {10, QuoteValue(10.7)}})});

    ASSERT_EQ(bridge.delegate.told.size(), 3u);
    // All three deliveries pass the address of the model's own collection, so a delegate that
    // needs a snapshot must copy it during the call.
    for (const Told& told : bridge.delegate.told)
        EXPECT_EQ(told.stocks, &bridge.model.changeQuotaDataDic());
    EXPECT_FALSE(bridge.delegate.told[0].isPush);
    EXPECT_TRUE(bridge.delegate.told[1].isPush);
    EXPECT_EQ(bridge.delegate.latestPrices,
              QStringList({QStringLiteral("10.50"), QStringLiteral("10.60"), QStringLiteral("10.70")}));
    EXPECT_EQ(bridge.model.changeQuotaDataDic().value(QStringLiteral("600000")).strZuoshou(), QStringLiteral("10.00"))
        << "kept when a push leaves it out";
}

TEST(JYChangeQuotaDataToTradeModel, StoppingCancelsTheSubscription)
{
    Bridge bridge;
    bridge.askWithPushes(QStringLiteral("000001"), QStringLiteral("USZA000001"));
    bridge.service.injectRecords(bridge.module().instanceBegin(), {});
    bridge.service.clearRecords();

    bridge.model.stopPushQuotaData();
    // Stopping writes exactly one delete for the code, carrying the USZA market taken from the
    // lookup answer.
    EXPECT_EQ(bridge.service.writtenTexts(),
              QStringList(
                  {QStringLiteral("id=10001&instance=10001&zipversion=3&action=delete&codelist=000001&market=USZA")}));
    bridge.service.injectPush(10001, {record({{5, QuoteValue(QStringLiteral("USZA000001"))}, {10, QuoteValue(11.0)}})});
    EXPECT_EQ(bridge.delegate.told.size(), 1u) << "only the answer";
}

} // namespace quotatotrade
