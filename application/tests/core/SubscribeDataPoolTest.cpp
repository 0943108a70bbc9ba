#include "Deep_Layer/CodeEntity.h"
#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/SubscribeDataPool.h"

#include "FakeDataService.h"
#include "FakeTimerFactory.h"
#include "RecordingRequester.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"
#include "quote/PriceRow.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {
const QString Add = QStringLiteral("id=10001&instance=10001&zipversion=3&action=add&codelist=");
const QString Delete = QStringLiteral("id=10001&instance=10001&zipversion=3&action=delete&codelist=");

QSet<int> asSet(const QList<int>& ids) { return QSet<int>(ids.begin(), ids.end()); }

// The data types of an add request text, as a set.
QSet<int> dataTypesOf(const QString& text)
{
    QSet<int> ids;
    for (const QString& id : text.section(QStringLiteral("&datatype="), 1).split(QLatin1Char(',')))
        ids.insert(id.toInt());
    return ids;
}

// Destroys another subscriber from inside its own push.
class Destroyer : public RecordingRequester
{
public:
    explicit Destroyer(std::unique_ptr<RecordingRequester>& victim)
        : RecordingRequester(QStringLiteral("destroyer"), RealTime), m_victim(victim)
    {
    }

    void receiveRealTimeData(const QList<QuoteRecord>& rows) override
    {
        RecordingRequester::receiveRealTimeData(rows);
        m_victim.reset();
    }

private:
    std::unique_ptr<RecordingRequester>& m_victim;
};

struct PoolFixture
{
    QStringList texts() const { return service.writtenTexts(); }
    void clear() { service.clearRecords(); }
    void push(const QList<QuoteRecord>& rows) { service.injectPush(10001, rows); }

    FakeDataService service;
    SubscribeDataPool pool{&service};
};
}

TEST(SubscribeDataPool, FormatsAddAndDeleteRequests)
{
    PoolFixture f;
    RecordingRequester list;
    f.pool.subscribeCode({"600000", "000001"}, "USHA", {5, 6, 10}, &list);
    f.pool.disSubscribeCode({"600000", "000001"}, "USHA", &list);

    EXPECT_EQ(f.texts(), QStringList({Add + "600000,000001&market=USHA&datatype=5,6,10",
                                      Delete + "600000,000001&market=USHA"}));
    for (const FakeDataServiceWrite& write : f.service.writes()) {
        EXPECT_EQ(write.instance, 10001);
        EXPECT_EQ(write.timeoutSeconds, 10.0);
        EXPECT_EQ(write.delegate, &f.pool);
    }
    EXPECT_EQ(f.pool.entryCount(), 0);
}

TEST(SubscribeDataPool, SendsTheCallsCodesWithTheMarketsWholeSet)
{
    PoolFixture f;
    RecordingRequester first;
    RecordingRequester second;
    RecordingRequester elsewhere;
    f.pool.subscribeCode({"600000"}, "USHA", {5, 6}, &first);
    f.pool.subscribeCode({"300001"}, "USZA", {5, 99}, &elsewhere);
    f.pool.subscribeCode({"000001"}, "USHA", {5, 10}, &second);

    ASSERT_EQ(f.texts().size(), 3);
    EXPECT_TRUE(f.texts()[2].startsWith(Add + "000001&market=USHA&datatype="));
    EXPECT_EQ(dataTypesOf(f.texts()[2]), QSet<int>({5, 6, 10}));
    EXPECT_EQ(asSet(f.pool.dataTypesForMarket("USHA")), QSet<int>({5, 6, 10}));
}

TEST(SubscribeDataPool, SendsTheAddOnEveryCallEvenWhenNothingChanged)
{
    PoolFixture f;
    RecordingRequester list;
    f.pool.subscribeCode({"600000"}, "USHA", {5, 10}, &list);
    f.pool.subscribeCode({"600000"}, "USHA", {5, 10}, &list);

    const QString add = Add + "600000&market=USHA&datatype=5,10";
    EXPECT_EQ(f.texts(), QStringList({add, add}));
    EXPECT_EQ(f.pool.entry("USHA", "600000")->registeredModules().size(), 1u);
}

TEST(SubscribeDataPool, CancelsACodeOnlyWhenItsLastSubscriberLeaves)
{
    PoolFixture f;
    RecordingRequester first;
    RecordingRequester second;
    f.pool.subscribeCode({"600000"}, "USHA", {5, 10}, &first);
    f.pool.subscribeCode({"600000"}, "USHA", {5, 10}, &second);
    f.clear();

    f.pool.disSubscribeCode({"600000"}, "USHA", &first);
    EXPECT_TRUE(f.texts().isEmpty());
    ASSERT_TRUE(f.pool.entry("USHA", "600000"));

    f.pool.disSubscribeCode({"600000"}, "USHA", &second);
    EXPECT_EQ(f.texts(), QStringList({Delete + "600000&market=USHA"}));
    EXPECT_FALSE(f.pool.entry("USHA", "600000"));
}

TEST(SubscribeDataPool, ResendsACodeWhoseLeaverShrankTheMarketSet)
{
    PoolFixture f;
    RecordingRequester stays;
    RecordingRequester leaves;
    f.pool.subscribeCode({"600000"}, "USHA", {5, 6}, &stays);
    f.pool.subscribeCode({"600000"}, "USHA", {5, 6, 10}, &leaves);
    f.clear();

    f.pool.disSubscribeCode({"600000"}, "USHA", &leaves);
    ASSERT_EQ(f.texts().size(), 1);
    EXPECT_TRUE(f.texts()[0].startsWith(Add + "600000&market=USHA&datatype="));
    EXPECT_EQ(dataTypesOf(f.texts()[0]), QSet<int>({5, 6}));
    EXPECT_EQ(asSet(f.pool.entry("USHA", "600000")->subscribeDataTypes()), QSet<int>({5, 6}));
}

TEST(SubscribeDataPool, SendsNothingWhenAnotherCodeKeepsTheMarketSet)
{
    PoolFixture f;
    RecordingRequester stays;
    RecordingRequester leaves;
    f.pool.subscribeCode({"600000"}, "USHA", {5, 6}, &stays);
    f.pool.subscribeCode({"000001"}, "USHA", {5, 10}, &stays);
    f.pool.subscribeCode({"600000"}, "USHA", {5, 10}, &leaves);
    f.clear();

    f.pool.disSubscribeCode({"600000"}, "USHA", &leaves);
    EXPECT_TRUE(f.texts().isEmpty());
    EXPECT_EQ(asSet(f.pool.entry("USHA", "600000")->subscribeDataTypes()), QSet<int>({5, 6}));
}

TEST(SubscribeDataPool, AddsASingleExtraTypeOfASecondSubscriber)
{
    PoolFixture f;
    RecordingRequester first;
    RecordingRequester second;
    f.pool.subscribeCode({"600000"}, "USHA", {5, 10}, &first);
    f.pool.subscribeCode({"600000"}, "USHA", {13}, &second);

    EXPECT_EQ(f.texts().last(), Add + "600000&market=USHA&datatype=5,10,13");
    EXPECT_EQ(f.pool.entry("USHA", "600000")->subscribeDataTypes(), QList<int>({5, 10, 13}));
}

TEST(SubscribeDataPool, HandsEachSubscriberOneCallWithAllItsRowsOfThePush)
{
    PoolFixture f;
    RecordingRequester list("list", RecordingRequester::RealTime);
    RecordingRequester mute("mute");
    RecordingRequester other("other", RecordingRequester::RealTime);
    f.pool.subscribeCode({"600000", "600519", "601398"}, "USHA", {5, 10}, &list);
    f.pool.subscribeCode({"600519"}, "USHA", {5, 10}, &mute);
    f.pool.subscribeCode({"600519"}, "USHA", {5, 10}, &other);
    const QList<QuoteRecord> rows = {priceRow("USHA601398", 5.1), priceRow("USHA600519", 1688), priceRow("USHA600000", 7.12)};
    f.push(rows);

    ASSERT_EQ(list.pushes.size(), 1);
    EXPECT_EQ(list.pushes[0], rows);
    EXPECT_EQ(other.pushes, QList<QList<QuoteRecord>>({{rows[1]}}));
    EXPECT_TRUE(mute.pushes.isEmpty());
    EXPECT_EQ(f.pool.entry("USHA", "600519")->data(), rows[1]);
}

TEST(SubscribeDataPool, KeysEntriesByMarketAndCode)
{
    PoolFixture f;
    RecordingRequester shanghai("sh", RecordingRequester::RealTime);
    RecordingRequester shenzhen("sz", RecordingRequester::RealTime);
    f.pool.subscribeCode({"000001"}, "USHA", {5, 10}, &shanghai);
    f.pool.subscribeCode({"000001"}, "USZA", {5, 13}, &shenzhen);
    ASSERT_EQ(f.pool.entryCount(), 2);
    EXPECT_EQ(f.pool.dataTypesForMarket("USZA"), QList<int>({5, 13}));

    f.push({priceRow("USZA000001", 10.45)});
    EXPECT_TRUE(shanghai.pushes.isEmpty());
    EXPECT_EQ(shenzhen.pushes, QList<QList<QuoteRecord>>({{priceRow("USZA000001", 10.45)}}));

    f.clear();
    f.pool.disSubscribeCode({"000001"}, "USZA", &shenzhen);
    EXPECT_EQ(f.texts(), QStringList({Delete + "000001&market=USZA"}));
    EXPECT_TRUE(f.pool.entry("USHA", "000001"));
}

TEST(SubscribeDataPool, DeliversTheKnownRowsOfAPushWithUnknownOnes)
{
    PoolFixture f;
    RecordingRequester list("list", RecordingRequester::RealTime);
    f.pool.subscribeCode({"600000", "000001"}, "USHA", {5, 10}, &list);
    QuoteRecord withoutKey;
    withoutKey.set(10, QuoteValue(1.0));
    f.push({priceRow("USHA600000", 7.1), priceRow("USHA999999", 1), withoutKey, priceRow("USHA", 2), priceRow("USHA000001", 9.9)});

    EXPECT_EQ(list.pushes, QList<QList<QuoteRecord>>({{priceRow("USHA600000", 7.1), priceRow("USHA000001", 9.9)}}));
}

TEST(SubscribeDataPool, DropsEmptyAndUnsafeCodesAndRefusesUnsafeMarkets)
{
    struct Case
    {
        const char* name;
        QStringList codes;
        QString market;
        QString sentCodes;  // empty: nothing registered or sent
        int entries;
    };
    const QList<Case> cases = {
        {"EmptyCode", {"600000", "", "000001"}, "USHA", "600000,000001", 2},
        {"AmpersandCode", {"600000", "60&0", "000001"}, "USHA", "600000,000001", 2},
        {"CommaCode", {"600000", "1,2"}, "USHA", "600000", 1},
        {"OnlyBadCodes", {"", "a=b"}, "USHA", "", 0},
        {"UnsafeMarket", {"600000"}, "US&A", "", 0},
        {"EmptyMarket", {"600000"}, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PoolFixture f;
        RecordingRequester list;
        f.pool.subscribeCode(c.codes, c.market, {5, 10}, &list);
        const bool sent = !c.sentCodes.isEmpty();
        EXPECT_EQ(f.texts(), sent ? QStringList({Add + c.sentCodes + "&market=USHA&datatype=5,10"}) : QStringList());
        EXPECT_EQ(f.pool.entryCount(), c.entries);

        f.clear();
        f.pool.disSubscribeCode(c.codes, c.market, &list);
        EXPECT_EQ(f.texts(), sent ? QStringList({Delete + c.sentCodes + "&market=USHA"}) : QStringList());
        EXPECT_EQ(f.pool.entryCount(), 0);
    }
}

TEST(SubscribeDataPool, DropsPushesAfterClearDataPool)
{
    PoolFixture f;
    RecordingRequester list("list", RecordingRequester::RealTime);
    f.pool.subscribeCode({"600000"}, "USHA", {5, 10}, &list);
    f.clear();
    f.pool.clearDataPool();
    f.push({priceRow("USHA600000", 7.1)});

    EXPECT_TRUE(list.pushes.isEmpty());
    EXPECT_TRUE(f.texts().isEmpty());
    EXPECT_TRUE(f.pool.dataTypesForMarket("USHA").isEmpty());
}

TEST(SubscribeDataPool, CancelsTheCodesOfADestroyedSubscriber)
{
    PoolFixture f;
    RecordingRequester stays("stays", RecordingRequester::RealTime);
    auto goes = std::make_unique<RecordingRequester>("goes", RecordingRequester::RealTime);
    f.pool.subscribeCode({"600000", "600519"}, "USHA", {5, 10}, goes.get());
    f.pool.subscribeCode({"000001"}, "USZA", {5, 10}, goes.get());
    f.pool.subscribeCode({"600519"}, "USHA", {5, 10}, &stays);
    f.clear();

    goes.reset();
    EXPECT_EQ(f.texts(), QStringList({Delete + "600000&market=USHA", Delete + "000001&market=USZA"}));
    f.push({priceRow("USHA600519", 1688)});
    EXPECT_EQ(stays.pushes.size(), 1);
    EXPECT_EQ(f.pool.entry("USHA", "600519")->registeredModules(), std::vector<ReceiveDispatchData*>({&stays}));
}

TEST(SubscribeDataPool, SkipsASubscriberDestroyedByAnEarlierOneDuringAPush)
{
    PoolFixture f;
    auto victim = std::make_unique<RecordingRequester>("victim", RecordingRequester::RealTime);
    Destroyer destroyer(victim);
    f.pool.subscribeCode({"600000"}, "USHA", {5, 10}, &destroyer);
    f.pool.subscribeCode({"600000"}, "USHA", {5, 10}, victim.get());
    f.push({priceRow("USHA600000", 7.1)});

    EXPECT_EQ(destroyer.pushes.size(), 1);
    EXPECT_FALSE(victim);
    EXPECT_EQ(f.pool.entry("USHA", "600000")->registeredModules(), std::vector<ReceiveDispatchData*>({&destroyer}));
}

TEST(SubscribeDataPool, PushOfTheQuoteServerReachesTheSubscriber)
{
    FakeTimerFactory timers;
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    MacDataService service{std::make_unique<MacDataServiceSocketTransport>(&timers)};
    SubscribeDataPool pool(&service);
    RecordingRequester list("list", RecordingRequester::RealTime);
    service.connect(QStringLiteral("127.0.0.1"), server.port(), 5.0, nullptr, "login");
    pool.subscribeCode({"600000"}, "USHA", {5, 10}, &list);
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));
    EXPECT_EQ(server.requestTexts(), QStringList({Add + "600000&market=USHA&datatype=5,10"}));

    server.push({{{5, QStringLiteral("USHA600000")}, {10, 7.25}}}, {5, 10});
    ASSERT_TRUE(waitFor([&] { return list.pushes.size() == 1; }));
    ASSERT_EQ(list.pushes[0].size(), 1);
    EXPECT_EQ(list.pushes[0][0].get(5)->toText(), QStringLiteral("USHA600000"));
    EXPECT_DOUBLE_EQ(list.pushes[0][0].get(10)->toDouble(), 7.25);
}

// Emptying the pool sends nothing, but the server still pushes what was subscribed: each page
// that held a code before drops it as it leaves, and the last one to leave cancels it.
TEST(SubscribeDataPool, AfterEmptyingTheLastPageThatHeldACodeCancelsItAsItLeaves)
{
    PoolFixture f;
    RecordingRequester list("list", RecordingRequester::RealTime);
    RecordingRequester panel("panel", RecordingRequester::RealTime);
    auto ticker = std::make_unique<RecordingRequester>("ticker", RecordingRequester::RealTime);
    f.pool.subscribeCode({"600000", "600519"}, "USHA", {5, 10}, &list);
    f.pool.subscribeCode({"600519"}, "USHA", {5, 10}, &panel);
    f.pool.subscribeCode({"000001"}, "USZA", {5, 10}, ticker.get());
    f.pool.clearDataPool();
    f.clear();
    EXPECT_EQ(f.pool.entryCount(), 0);
    EXPECT_EQ(f.pool.leftoverCount(), 3);

    f.pool.disSubscribeCode({"600000", "600519"}, "USHA", &list);
    EXPECT_EQ(f.texts(), QStringList({Delete + "600000&market=USHA"})) << "the panel still holds 600519";
    f.pool.disSubscribeCode({"600519"}, "USHA", &list);
    EXPECT_EQ(f.texts().size(), 1) << "a page drops its hold once";
    f.pool.disSubscribeCode({"600519"}, "USHA", &panel);
    ticker.reset();
    EXPECT_EQ(f.texts(), QStringList({Delete + "600000&market=USHA", Delete + "600519&market=USHA",
                                      Delete + "000001&market=USZA"}));
    EXPECT_EQ(f.pool.leftoverCount(), 0);
    f.push({priceRow("USHA600519", 1688)});
    EXPECT_TRUE(panel.pushes.isEmpty());
}

// A page that subscribes a code again after the emptying holds it anew: the pages that held it
// before no longer cancel it, and it goes when its new subscribers leave.
TEST(SubscribeDataPool, ACodeSubscribedAgainAfterEmptyingGoesWithItsNewSubscribers)
{
    PoolFixture f;
    RecordingRequester list("list", RecordingRequester::RealTime);
    RecordingRequester panel("panel", RecordingRequester::RealTime);
    f.pool.subscribeCode({"600000"}, "USHA", {5, 10}, &list);
    f.pool.clearDataPool();
    f.pool.subscribeCode({"600000"}, "USHA", {5, 10}, &panel);
    f.clear();
    EXPECT_EQ(f.pool.leftoverCount(), 0);

    f.pool.disSubscribeCode({"600000"}, "USHA", &list);
    EXPECT_TRUE(f.texts().isEmpty());
    f.push({priceRow("USHA600000", 7.1)});
    EXPECT_EQ(panel.pushes.size(), 1);
    EXPECT_TRUE(list.pushes.isEmpty());
    f.pool.disSubscribeCode({"600000"}, "USHA", &panel);
    EXPECT_EQ(f.texts(), QStringList({Delete + "600000&market=USHA"}));
}

// A new connection starts with nothing subscribed: emptying the pool after it keeps nothing,
// and a page leaving then sends nothing.
TEST(SubscribeDataPool, AfterANewConnectionNothingFromBeforeIsCancelled)
{
    PoolFixture f;
    RecordingRequester list("list", RecordingRequester::RealTime);
    f.pool.subscribeCode({"600000"}, "USHA", {5, 10}, &list);
    f.service.connect(QStringLiteral("127.0.0.1"), 1, 5.0, nullptr, "login");
    f.service.simulateConnected();
    f.pool.clearDataPool();
    f.clear();
    EXPECT_EQ(f.pool.leftoverCount(), 0);

    f.pool.disSubscribeCode({"600000"}, "USHA", &list);
    EXPECT_TRUE(f.texts().isEmpty());
}

// Against the quote server: after a reload a page that leaves drops the codes nobody renewed,
// while a code another view still holds stays subscribed.
TEST(SubscribeDataPool, APageLeavingAfterAReloadLeavesTheServerOnlyWhatOthersHold)
{
    FakeTimerFactory timers;
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    MacDataService service{std::make_unique<MacDataServiceSocketTransport>(&timers)};
    SubscribeDataPool pool(&service);
    RecordingRequester list("list", RecordingRequester::RealTime);
    RecordingRequester panel("panel", RecordingRequester::RealTime);
    service.connect(QStringLiteral("127.0.0.1"), server.port(), 5.0, nullptr, "login");
    pool.subscribeCode({"600000", "600519"}, "USHA", {5, 10}, &list);
    pool.subscribeCode({"600519"}, "USHA", {5, 10}, &panel);
    ASSERT_TRUE(waitFor([&] { return server.quoteSubscriptions().size() == 2; }));

    pool.clearDataPool();
    pool.disSubscribeCode({"600000", "600519"}, "USHA", &list);
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 3; }));
    EXPECT_EQ(server.requestTexts().last(), Delete + "600000&market=USHA");
    EXPECT_EQ(server.quoteSubscriptions(), QStringList({"USHA600519"}));

    pool.disSubscribeCode({"600519"}, "USHA", &panel);
    ASSERT_TRUE(waitFor([&] { return server.quoteSubscriptions().isEmpty(); }));
}
