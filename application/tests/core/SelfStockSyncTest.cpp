/*
 * Drives a SelfStock store against a fake server and fake timers to pin down how the watch list
 * syncs. The first download after a verification replaces the local list. A local change is pushed
 * as a "put" once it is thirty seconds old at a timer tick, and a server list that changed since
 * the download is merged rather than overwritten. Each test builds a Sync fixture and calls
 * verify() to start the first download and wait for it. It then moves the fake clock with
 * timers.advance and waits on puts or settle before checking what the fake server recorded.
 */
#include "SelfStockFixture.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace std::chrono_literals;

namespace {

// Server lists are set in this order, and the tests expect that order to be kept in what the store
// holds and what it pushes.
const QString StockA = QStringLiteral("USHA600000");
const QString StockB = QStringLiteral("USHA600001");
const QString StockC = QStringLiteral("USZA000001");
const QString StockD = QStringLiteral("USZA000002");

// Inheriting the constructors lets a test pass a config file name, as the broker case does with
// "dingzhi-broker.plist".
struct Sync : SelfStockFixture
{
    using SelfStockFixture::SelfStockFixture;

    // What the quote login does after a verification; waits for the first download.
    void verify()
    {
        const QString updated = QStringLiteral("MySelfStocksUpdatedNotification");
        // The download counts as done once a market lookup is sent or the updated notification is
        // posted. The baseline is taken before the calls, so a second verify() waits for its own
        // download and not for the earlier one.
        const auto lookups = lookupTexts().size() + spy.count(updated);
        store->clearLocalCache();
        store->selfStockUpdateTimerStart();
        store->requestSelfStockFromServer();
        ASSERT_TRUE(waitFor([&] { return lookupTexts().size() + spy.count(updated) > lookups; }));
    }
    qsizetype puts() const { return server.requestsOf("put").size(); }
    // Settling after the count is reached means no HTTP exchange is still running when the test
    // asserts.
    void waitForPuts(qsizetype count) { ASSERT_TRUE(waitFor([&] { return puts() >= count; })); settle(); }
    void settle() { ASSERT_TRUE(httpSettled()); }
};

} // namespace

// Nothing changed locally, so a minute of ticks sends no put. The only request is the get with the
// fixture's account "alice" and password "a-pw", and every request the fake server got could be
// decoded.
TEST(SelfStockSync, FirstDownloadTakesTheServerListAndPushesNothing)
{
    Sync f;
    f.server.setServerList({StockA, StockB});
    f.verify();
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{StockA, StockB}));
    EXPECT_EQ(f.store->promoteSelfStocks(), (QStringList{StockA, StockB}));
    f.timers.advance(60s);
    f.settle();
    EXPECT_EQ(f.puts(), 0);
    ASSERT_EQ(f.server.requests().size(), 1);
    EXPECT_EQ(f.server.requests().first().kind, "get");
    EXPECT_EQ(f.server.requests().first().account, "alice");
    EXPECT_EQ(f.server.requests().first().password, "a-pw");
    EXPECT_EQ(f.server.undecodable(), 0);
}

// The server still holds A, B, C at push time, so the local list wins with C removed. The put
// carries A, B, and afterwards no change is pending.
TEST(SelfStockSync, UnchangedServerTakesTheLocalListWithItsRemovals)
{
    Sync f;
    f.server.setServerList({StockA, StockB, StockC});
    f.verify();
    f.store->deleteSelfStockToServer(StockC);
    f.timers.advance(30s);
    f.waitForPuts(1);
    EXPECT_EQ(f.server.requestsOf("put").first().list, (QStringList{StockA, StockB}));
    EXPECT_FALSE(f.store->didLocalSelfStocksChanged());
}

// The server gained D between the download and the push, so the put carries the merge. Local A, B
// with server A, B, C, D gives A, B, C, D, and C comes back despite the local delete.
TEST(SelfStockSync, ChangedServerGetsTheMerge)
{
    Sync f;
    f.server.setServerList({StockA, StockB, StockC});
    f.verify();
    f.store->deleteSelfStockToServer(StockC);
    f.server.setServerList({StockA, StockB, StockC, StockD});
    f.timers.advance(30s);
    f.waitForPuts(1);
    EXPECT_EQ(f.server.requestsOf("put").first().list, (QStringList{StockA, StockB, StockC, StockD}));
}

// Ticks fall every 30 s after verify(). B, added at t = 30, restarts the age, so the tick at 60
// pushes both. In the second fixture, A added at t = 20 is 10 s old at the tick at 30 and is only
// pushed at 60.
TEST(SelfStockSync, AChangeIsPushedOnceItIsThirtySecondsOld)
{
    Sync f;
    f.verify();
    f.timers.advance(10s);
    f.store->addSelfStockToServer(StockA);  // t = 10
    f.timers.advance(20s);             // tick at 30: 20 s old
    f.settle();
    EXPECT_EQ(f.server.requests().size(), 1);
    f.store->addSelfStockToServer(StockB);  // t = 30: the age counts from here
    f.timers.advance(30s);             // tick at 60: 30 s old
    f.waitForPuts(1);
    EXPECT_EQ(f.server.requestsOf("put").first().list, (QStringList{StockA, StockB}));

    Sync g;
    g.verify();
    g.timers.advance(20s);
    g.store->addSelfStockToServer(StockA);  // 10 s before the tick at 30
    g.timers.advance(10s);
    g.settle();
    EXPECT_EQ(g.puts(), 0);
    g.timers.advance(30s);             // 40 s old
    g.waitForPuts(1);
}

// Deleting the only stock leaves an empty list, sent as "|", the same text toCodeList({}) gives.
// After the six characters of "param=", no query may hold a raw '+', '/' or '='.
TEST(SelfStockSync, EmptyListIsPushedAsABarAndTheParameterIsEscaped)
{
    Sync f;
    f.server.setServerList({StockA});
    f.verify();
    f.store->deleteSelfStockToServer(StockA);
    f.timers.advance(30s);
    f.waitForPuts(1);
    EXPECT_EQ(f.server.requestsOf("put").first().rawList, "|");
    for (const FakeHttpRequest& request : f.http.requests()) {
        ASSERT_TRUE(request.query.startsWith("param="));
        EXPECT_FALSE(request.query.mid(6).contains(QRegularExpression("[+/=]"))) << request.query.toStdString();
    }
}

// The empty block does not displace the earlier callback: the push with nothing pending still runs
// it at once. With a change pending, it runs only after the put. The broker fixture sends no
// request at all, even across 300 s of ticks.
TEST(SelfStockSync, FinalPushRunsItsCallbackOnceNothingIsPending)
{
    Sync f;
    int runs = 0;
    f.store->setLastPushCallBackBlock([&] { ++runs; });
    f.store->setLastPushCallBackBlock({});
    f.verify();
    f.store->pushSelfStockToServerBeforeApplicationDied();
    EXPECT_EQ(runs, 1);

    f.store->addSelfStockToServer(StockA);
    f.store->pushSelfStockToServerBeforeApplicationDied();
    EXPECT_EQ(runs, 1);
    f.waitForPuts(1);
    EXPECT_EQ(runs, 2);

    Sync broker(QStringLiteral("dingzhi-broker.plist"));
    int brokerRuns = 0;
    broker.store->setLastPushCallBackBlock([&] { ++brokerRuns; });
    broker.store->addSelfStockToServer(StockA);
    broker.store->pushSelfStockToServerBeforeApplicationDied();
    broker.store->requestSelfStockFromServer();
    broker.store->selfStockUpdateTimerStart();
    broker.timers.advance(300s);
    broker.settle();
    EXPECT_EQ(brokerRuns, 0);
    EXPECT_EQ(broker.http.requestCount(), 0);
}

// The fake server's hook adds B while the first put is being served. That change stays pending
// after the put, and the next tick pushes A and B and clears it.
TEST(SelfStockSync, ChangeDuringAPushStaysPending)
{
    Sync f;
    f.verify();
    f.store->addSelfStockToServer(StockA);
    f.server.setOnRequest([&](const FakeSelfStockRequest& request) {
        if (request.kind == "put" && !f.store->isSelfStock(StockB))
            f.store->addSelfStockToServer(StockB);
    });
    f.timers.advance(30s);
    f.waitForPuts(1);
    EXPECT_TRUE(f.store->didLocalSelfStocksChanged());
    f.timers.advance(30s);
    f.waitForPuts(2);
    EXPECT_EQ(f.server.requestsOf("put").last().list, (QStringList{StockA, StockB}));
    EXPECT_FALSE(f.store->didLocalSelfStocksChanged());
}

TEST(SelfStockSync, FailedDownloadOrPutKeepsTheChangeAndTheCallback)
{
    // The same scenario is run once with gets failing and once with puts failing.
    for (const char* failing : {"get", "put"}) {
        SCOPED_TRACE(failing);
        Sync f;
        f.verify();
        int runs = 0;
        f.store->setLastPushCallBackBlock([&] { ++runs; });
        f.store->addSelfStockToServer(StockA);
        f.server.setFailing(failing, true);
        f.store->pushSelfStockToServerBeforeApplicationDied();
        // The final push begins with a download. A failing get therefore reaches two requests,
        // counting verify()'s own, while a failing put reaches one.
        ASSERT_TRUE(waitFor([&] { return f.server.requestsOf(failing).size() >= (QString(failing) == "get" ? 2 : 1); }));
        f.settle();
        EXPECT_TRUE(f.store->didLocalSelfStocksChanged());
        EXPECT_EQ(runs, 0);
        f.server.setFailing(failing, false);
        f.timers.advance(30s);
        ASSERT_TRUE(waitFor([&] { return runs == 1; }));
        EXPECT_EQ(f.server.serverList(), QStringList{StockA});
        EXPECT_FALSE(f.store->didLocalSelfStocksChanged());
    }
}

// No verify() here. The failed get is retried after 300 s and picks up A, and the following 600 s
// bring no third get, so retrying stops after a success.
TEST(SelfStockSync, FailedFirstDownloadIsRetriedEveryFiveMinutes)
{
    Sync f;
    f.server.setFailing("get", true);
    f.store->requestSelfStockFromServer();
    ASSERT_TRUE(waitFor([&] { return f.server.requests().size() == 1; }));
    f.settle();
    f.server.setFailing("get", false);
    f.server.setServerList({StockA});
    f.timers.advance(300s);
    ASSERT_TRUE(waitFor([&] { return f.store->isSelfStock(StockA); }));
    f.timers.advance(600s);
    f.settle();
    EXPECT_EQ(f.server.requestsOf("get").size(), 2);
}

// The second verification downloads A, C while B is pending. The put carrying the merge A, B, C is
// sent without the clock moving.
TEST(SelfStockSync, ReverificationOfTheSameAccountKeepsThePendingList)
{
    Sync f;
    f.server.setServerList({StockA});
    f.verify();
    f.store->addSelfStockToServer(StockB);
    f.server.setServerList({StockA, StockC});
    f.verify();
    f.waitForPuts(1);
    EXPECT_EQ(f.server.requestsOf("put").first().list, (QStringList{StockA, StockB, StockC}));
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{StockA, StockB, StockC}));
}

// A re-verification against the unchanged server A, B, C does not bring back the C that was
// removed but not yet pushed.
TEST(SelfStockSync, RemovalNotYetPushedSurvivesAReverificationOfAnUnchangedServer)
{
    Sync f;
    f.server.setServerList({StockA, StockB, StockC});
    f.verify();
    f.store->deleteSelfStockToServer(StockC);
    f.verify();
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{StockA, StockB}));
    f.timers.advance(30s);
    f.waitForPuts(1);
    EXPECT_EQ(f.server.requestsOf("put").first().list, (QStringList{StockA, StockB}));
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{StockA, StockB}));
}

// B was added for alice but never pushed. After bob signs in, the list is bob's server list C, no
// put is sent in 90 s, nothing is pending, and the last request carries bob's account.
TEST(SelfStockSync, AnotherAccountNeverGetsTheOldAccountsList)
{
    Sync f;
    f.server.setServerList({StockA});
    f.verify();
    f.store->addSelfStockToServer(StockB);
    f.signIn(QStringLiteral("bob"), QStringLiteral("b-pw"));
    f.server.setServerList({StockC});
    f.verify();
    f.timers.advance(90s);
    f.settle();
    EXPECT_EQ(f.store->getSelfStock(), QStringList{StockC});
    EXPECT_EQ(f.puts(), 0);
    EXPECT_FALSE(f.store->didLocalSelfStocksChanged());
    EXPECT_EQ(f.server.requests().last().account, "bob");
}

TEST(SelfStockSync, LookupAfterASyncAddsNoDuplicates)
{
    Sync f;
    f.server.setServerList({StockA, StockB});
    f.verify();
    // A lookup answer naming keys already held leaves the synced list as it was.
    f.answerLookup({StockA, StockB});
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{StockA, StockB}));
}
