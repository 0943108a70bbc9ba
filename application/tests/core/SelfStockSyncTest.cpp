#include "SelfStockFixture.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace std::chrono_literals;

namespace {

const QString A = QStringLiteral("USHA600000");
const QString B = QStringLiteral("USHA600001");
const QString C = QStringLiteral("USZA000001");
const QString D = QStringLiteral("USZA000002");

struct Sync : SelfStockFixture
{
    using SelfStockFixture::SelfStockFixture;

    // What the quote login does after a verification; waits for the first download.
    void verify()
    {
        const QString updated = QStringLiteral("MySelfStocksUpdatedNotification");
        const auto lookups = lookupTexts().size() + spy.count(updated);
        store->clearLocalCache();
        store->selfStockUpdateTimerStart();
        store->requestSelfStockFromServer();
        ASSERT_TRUE(waitFor([&] { return lookupTexts().size() + spy.count(updated) > lookups; }));
    }
    qsizetype puts() const { return server.requestsOf("put").size(); }
    void waitForPuts(qsizetype count) { ASSERT_TRUE(waitFor([&] { return puts() >= count; })); settle(); }
    void settle() { ASSERT_TRUE(httpSettled()); }
};

} // namespace

TEST(SelfStockSync, FirstDownloadTakesTheServerListAndPushesNothing)
{
    Sync f;
    f.server.setServerList({A, B});
    f.verify();
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{A, B}));
    EXPECT_EQ(f.store->promoteSelfStocks(), (QStringList{A, B}));
    f.timers.advance(60s);
    f.settle();
    EXPECT_EQ(f.puts(), 0);
    ASSERT_EQ(f.server.requests().size(), 1);
    EXPECT_EQ(f.server.requests().first().kind, "get");
    EXPECT_EQ(f.server.requests().first().account, "alice");
    EXPECT_EQ(f.server.requests().first().password, "a-pw");
    EXPECT_EQ(f.server.undecodable(), 0);
}

TEST(SelfStockSync, UnchangedServerTakesTheLocalListWithItsRemovals)
{
    Sync f;
    f.server.setServerList({A, B, C});
    f.verify();
    f.store->deleteSelfStockToServer(C);
    f.timers.advance(30s);
    f.waitForPuts(1);
    EXPECT_EQ(f.server.requestsOf("put").first().list, (QStringList{A, B}));
    EXPECT_FALSE(f.store->didLocalSelfStocksChanged());
}

TEST(SelfStockSync, ChangedServerGetsTheMerge)
{
    Sync f;
    f.server.setServerList({A, B, C});
    f.verify();
    f.store->deleteSelfStockToServer(C);
    f.server.setServerList({A, B, C, D});
    f.timers.advance(30s);
    f.waitForPuts(1);
    EXPECT_EQ(f.server.requestsOf("put").first().list, (QStringList{A, B, C, D}));
}

TEST(SelfStockSync, AChangeIsPushedOnceItIsThirtySecondsOld)
{
    Sync f;
    f.verify();
    f.timers.advance(10s);
    f.store->addSelfStockToServer(A);  // t = 10
    f.timers.advance(20s);             // tick at 30: 20 s old
    f.settle();
    EXPECT_EQ(f.server.requests().size(), 1);
    f.store->addSelfStockToServer(B);  // t = 30: the age counts from here
    f.timers.advance(30s);             // tick at 60: 30 s old
    f.waitForPuts(1);
    EXPECT_EQ(f.server.requestsOf("put").first().list, (QStringList{A, B}));

    Sync g;
    g.verify();
    g.timers.advance(20s);
    g.store->addSelfStockToServer(A);  // 10 s before the tick at 30
    g.timers.advance(10s);
    g.settle();
    EXPECT_EQ(g.puts(), 0);
    g.timers.advance(30s);             // 40 s old
    g.waitForPuts(1);
}

TEST(SelfStockSync, EmptyListIsPushedAsABarAndTheParameterIsEscaped)
{
    Sync f;
    f.server.setServerList({A});
    f.verify();
    f.store->deleteSelfStockToServer(A);
    f.timers.advance(30s);
    f.waitForPuts(1);
    EXPECT_EQ(f.server.requestsOf("put").first().rawList, "|");
    for (const FakeHttpRequest& request : f.http.requests()) {
        ASSERT_TRUE(request.query.startsWith("param="));
        EXPECT_FALSE(request.query.mid(6).contains(QRegularExpression("[+/=]"))) << request.query.toStdString();
    }
}

TEST(SelfStockSync, FinalPushRunsItsCallbackOnceNothingIsPending)
{
    Sync f;
    int runs = 0;
    f.store->setLastPushCallBackBlock([&] { ++runs; });
    f.store->setLastPushCallBackBlock({});
    f.verify();
    f.store->pushSelfStockToServerBeforeApplicationDied();
    EXPECT_EQ(runs, 1);

    f.store->addSelfStockToServer(A);
    f.store->pushSelfStockToServerBeforeApplicationDied();
    EXPECT_EQ(runs, 1);
    f.waitForPuts(1);
    EXPECT_EQ(runs, 2);

    Sync broker(QStringLiteral("dingzhi-broker.plist"));
    int brokerRuns = 0;
    broker.store->setLastPushCallBackBlock([&] { ++brokerRuns; });
    broker.store->addSelfStockToServer(A);
    broker.store->pushSelfStockToServerBeforeApplicationDied();
    broker.store->requestSelfStockFromServer();
    broker.store->selfStockUpdateTimerStart();
    broker.timers.advance(300s);
    broker.settle();
    EXPECT_EQ(brokerRuns, 0);
    EXPECT_EQ(broker.http.requestCount(), 0);
}

TEST(SelfStockSync, ChangeDuringAPushStaysPending)
{
    Sync f;
    f.verify();
    f.store->addSelfStockToServer(A);
    f.server.setOnRequest([&](const FakeSelfStockRequest& request) {
        if (request.kind == "put" && !f.store->isSelfStock(B))
            f.store->addSelfStockToServer(B);
    });
    f.timers.advance(30s);
    f.waitForPuts(1);
    EXPECT_TRUE(f.store->didLocalSelfStocksChanged());
    f.timers.advance(30s);
    f.waitForPuts(2);
    EXPECT_EQ(f.server.requestsOf("put").last().list, (QStringList{A, B}));
    EXPECT_FALSE(f.store->didLocalSelfStocksChanged());
}

TEST(SelfStockSync, FailedDownloadOrPutKeepsTheChangeAndTheCallback)
{
    for (const char* failing : {"get", "put"}) {
        SCOPED_TRACE(failing);
        Sync f;
        f.verify();
        int runs = 0;
        f.store->setLastPushCallBackBlock([&] { ++runs; });
        f.store->addSelfStockToServer(A);
        f.server.setFailing(failing, true);
        f.store->pushSelfStockToServerBeforeApplicationDied();
        ASSERT_TRUE(waitFor([&] { return f.server.requestsOf(failing).size() >= (QString(failing) == "get" ? 2 : 1); }));
        f.settle();
        EXPECT_TRUE(f.store->didLocalSelfStocksChanged());
        EXPECT_EQ(runs, 0);
        f.server.setFailing(failing, false);
        f.timers.advance(30s);
        ASSERT_TRUE(waitFor([&] { return runs == 1; }));
        EXPECT_EQ(f.server.serverList(), QStringList{A});
        EXPECT_FALSE(f.store->didLocalSelfStocksChanged());
    }
}

TEST(SelfStockSync, FailedFirstDownloadIsRetriedEveryFiveMinutes)
{
    Sync f;
    f.server.setFailing("get", true);
    f.store->requestSelfStockFromServer();
    ASSERT_TRUE(waitFor([&] { return f.server.requests().size() == 1; }));
    f.settle();
    f.server.setFailing("get", false);
    f.server.setServerList({A});
    f.timers.advance(300s);
    ASSERT_TRUE(waitFor([&] { return f.store->isSelfStock(A); }));
    f.timers.advance(600s);
    f.settle();
    EXPECT_EQ(f.server.requestsOf("get").size(), 2);
}

TEST(SelfStockSync, ReverificationOfTheSameAccountKeepsThePendingList)
{
    Sync f;
    f.server.setServerList({A});
    f.verify();
    f.store->addSelfStockToServer(B);
    f.server.setServerList({A, C});
    f.verify();
    f.waitForPuts(1);
    EXPECT_EQ(f.server.requestsOf("put").first().list, (QStringList{A, B, C}));
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{A, B, C}));
}

TEST(SelfStockSync, RemovalNotYetPushedSurvivesAReverificationOfAnUnchangedServer)
{
    Sync f;
    f.server.setServerList({A, B, C});
    f.verify();
    f.store->deleteSelfStockToServer(C);
    f.verify();
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{A, B}));
    f.timers.advance(30s);
    f.waitForPuts(1);
    EXPECT_EQ(f.server.requestsOf("put").first().list, (QStringList{A, B}));
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{A, B}));
}

TEST(SelfStockSync, AnotherAccountNeverGetsTheOldAccountsList)
{
    Sync f;
    f.server.setServerList({A});
    f.verify();
    f.store->addSelfStockToServer(B);
    f.signIn(QStringLiteral("bob"), QStringLiteral("b-pw"));
    f.server.setServerList({C});
    f.verify();
    f.timers.advance(90s);
    f.settle();
    EXPECT_EQ(f.store->getSelfStock(), QStringList{C});
    EXPECT_EQ(f.puts(), 0);
    EXPECT_FALSE(f.store->didLocalSelfStocksChanged());
    EXPECT_EQ(f.server.requests().last().account, "bob");
}

TEST(SelfStockSync, LookupAfterASyncAddsNoDuplicates)
{
    Sync f;
    f.server.setServerList({A, B});
    f.verify();
    f.answerLookup({A, B});
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{A, B}));
}
