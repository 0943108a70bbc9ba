// The broker list kept in step with the user's broker list at the broker service (loopback fake):
// the simulated broker's add and the list's retries, stale and renamed brokers, details with
// their servers, the blocks, and what is refused on the way.
#include "Trade/servercfgManager.h"

#include "BrokerListFixture.h"
#include "FileBytes.h"
#include "LogCapture.h"
#include "QStringPrinting.h"

#include "Trade/JYHTTPRequestManage.h"

#include "support/FakeBrokerBook.h"

#include <gtest/gtest.h>

#include <QSet>

#include <chrono>

using namespace std::chrono_literals;
using testsupport::FakeBrokerBook;

namespace {

// Serves both as the query value sent to the service and as the text that must never appear in the
// logs.
const QString UserId = QStringLiteral("7");
// The expected names come from the fake book, so the checks follow whatever names the fake service
// publishes.
const QString DemoName = QString::fromUtf8(FakeBrokerBook::DemoBrokerName());
const QString MoniName = QString::fromUtf8(FakeBrokerBook::SimulatedBrokerName());

// The next list request goes out 0.1 s after the last answer, not before; waits for its answers.
void expectListRequestAfterTheDelay(BrokerListFixture& world)
{
    const int before = world.listRequests();
    // 99 ms leaves the delay one millisecond short, so no list request may go out yet. The next
    // millisecond must send exactly one.
    world.timers.advance(99ms);
    ASSERT_TRUE(world.settle());
    EXPECT_EQ(world.listRequests(), before);
    world.timers.advance(1ms);
    ASSERT_TRUE(world.settle());
    EXPECT_EQ(world.listRequests(), before + 1);
}

// Nothing more goes out, however long.
void expectNoMoreRequests(BrokerListFixture& world)
{
    // Counts every request the client sends, not only list requests, so a late request of any kind
    // is caught.
    const int sent = world.client.requested();
    // 2 s is twenty times the 0.1 s retry delay.
    world.timers.advance(2s);
    ASSERT_TRUE(world.settle());
    EXPECT_EQ(world.client.requested(), sent);
}

// Copies the demo broker, servers on the trade port included, and changes only its id and name.
// Each variant therefore differs from a valid broker in just the fields a test alters.
FakeListedBroker listedBroker(const QString& qsid, const QString& name)
{
    FakeListedBroker broker = FakeBrokerService::demoBroker(BrokerListFixture::TradePort);
    broker.qsid = qsid;
    broker.qsName = name;
    return broker;
}

} // namespace

// The simulated broker is never listed. One list request leads to one add, followed by four
// delayed list retries. After the fifth list, syncing goes on with the brokers that are listed and
// calls the success block once.
TEST(servercfgManagerSync, AMissingSimulatedBrokerIsAddedAndTheListAskedForUpToFourTimesMore)
{
    BrokerListFixture world(QStringLiteral("SyncRetries"));
    ASSERT_TRUE(world.writeServerList("[server_list]\n"));
    world.service.setSimulated(FakeBrokerService::Simulated::Unlisted);
    world.synchronise(UserId);
    ASSERT_TRUE(world.settle());

    ASSERT_EQ(world.listRequests(), 1);
    const FakeHttpRequest list = world.service.requestsOf("wt_query_yyb_user").front();
    EXPECT_EQ(list.queryValue("userid"), UserId);
    EXPECT_EQ(list.queryValue("app"), QString("mac"));
    ASSERT_EQ(world.service.addRequests().size(), 1);
    const FakeHttpRequest add = world.service.addRequests().front();
    // The add request's full query is pinned to these exact values.
    const std::pair<const char*, const char*> addParameters[] = {
        {"mode", "1"}, {"qsid", "356"}, {"source", "mac"}, {"type", "110010011"}, {"userid", "7"}, {"version", "e068.00.00"}};
    for (const auto& [key, value] : addParameters)
        EXPECT_EQ(add.queryValue(key), QString(value)) << key;
    // No detail is fetched while the list is still being retried.
    EXPECT_EQ(world.detailRequests(), 0);

    for (int retry = 1; retry <= 4; ++retry) {
        SCOPED_TRACE(retry);
        expectListRequestAfterTheDelay(world);
    }
    expectNoMoreRequests(world);
    EXPECT_EQ(world.listRequests(), 5);
    EXPECT_EQ(world.service.addRequests().size(), 1);
    ASSERT_EQ(world.detailRequests(), 1) << "then the removal and detail steps";
    EXPECT_EQ(world.service.requestsOf("wt_query_detail").front().queryValue("qsid"),
              QString::fromLatin1(FakeBrokerBook::DemoBrokerId()));
    EXPECT_EQ(world.successes, 1);
    EXPECT_EQ(world.manager->getBrokerNameListArray(), QStringList{DemoName});
}

// The second list holds the simulated broker, so one retry is enough. Each listed broker then gets
// one detail request.
TEST(servercfgManagerSync, AnAddedSimulatedBrokerIsTakenFromTheNextList)
{
    BrokerListFixture world(QStringLiteral("SyncAdded"));
    ASSERT_TRUE(world.writeServerList("[server_list]\n"));
    world.service.setSimulated(FakeBrokerService::Simulated::ListedAfterAdd);
    world.synchronise(UserId);
    ASSERT_TRUE(world.settle());
    expectListRequestAfterTheDelay(world);
    expectNoMoreRequests(world);

    EXPECT_EQ(world.listRequests(), 2);
    EXPECT_EQ(world.service.addRequests().size(), 1);
    EXPECT_EQ(world.detailRequests(), 2);
    EXPECT_EQ(world.successes, 2) << "once per detail reply";
    world.manager->reInitServerInfo();
    EXPECT_EQ(world.manager->getQsidByName(MoniName), QString("356"));
}

// The default fake lists both brokers, so no add is made. A second synchronise sends no detail
// request, yet still calls the success block one more time.
TEST(servercfgManagerSync, ListedBrokersAreAddedWithTheirServersAndSyncedOnceMoreWithoutRequests)
{
    BrokerListFixture world(QStringLiteral("SyncListed"));
    ASSERT_TRUE(world.writeServerList("[server_list]\n"));
    world.synchronise(UserId);
    ASSERT_TRUE(world.settle());

    EXPECT_TRUE(world.service.addRequests().isEmpty()) << "the list holds the simulated broker";
    EXPECT_EQ(world.listRequests(), 1);
    EXPECT_EQ(world.detailRequests(), 2);
    EXPECT_EQ(world.successes, 2);
    servercfgManager& brokers = *world.manager;
    EXPECT_EQ(brokers.getBrokerNameListArray(), QStringList{DemoName});
    EXPECT_EQ(brokers.getServerListByBroker(DemoName), QStringList{"演示主站"});
    EXPECT_EQ(brokers.getServerListByBroker(MoniName), QStringList{"模拟主站"});
    EXPECT_EQ(brokers.getAuthTypeByName(DemoName), QString("交易密码|动态口令|")) << "the installed string table";
    EXPECT_EQ(brokers.getAccountTypeByName(DemoName), QString("Z-资金账号|K-客户号|"));
    EXPECT_EQ(QSet<QString>({brokers.getBrokerIdByName(DemoName), brokers.getBrokerIdByName(MoniName)}),
              QSet<QString>({"65537", "131073"}));
    // The server line uses the fake's loopback address and trade port.
    EXPECT_TRUE(readBytes(world.home.brokerFolder() + "server.ini").contains("=127.0.0.1:17666"));

    world.synchronise(UserId);
    ASSERT_TRUE(world.settle());
    EXPECT_EQ(world.detailRequests(), 2) << "every broker is configured already";
    EXPECT_EQ(world.successes, 3) << "once";
}

// After the service renames the demo broker, the old name loses its servers and the new name gets
// them, while the simulated broker keeps its id. The new id is derived from the simulated broker's
// connect-mode index: index 2 would give ((2 + 1) << 16) + 1 = 196609.
TEST(servercfgManagerSync, ARenamedBrokerIsRemovedAndAddedAgainUnderItsNewName)
{
    BrokerListFixture world(QStringLiteral("SyncRenamed"));
    ASSERT_TRUE(world.writeServerList("[server_list]\n"));
    world.synchronise(UserId);
    ASSERT_TRUE(world.settle());
    servercfgManager& brokers = *world.manager;
    brokers.reInitServerInfo();
    const QString moniMode = brokers.getBrokerIdByName(MoniName);

    FakeListedBroker renamed = FakeBrokerService::demoBroker(BrokerListFixture::TradePort);
    renamed.qsName = QStringLiteral("新演示证券");
    world.service.setBrokers({renamed});
    world.successes = 0;
    world.synchronise(UserId);
    ASSERT_TRUE(world.settle());

    EXPECT_EQ(brokers.getBrokerNameListArray(), QStringList{"新演示证券"});
    EXPECT_TRUE(brokers.getServerListByBroker(DemoName).isEmpty());
    EXPECT_EQ(brokers.getServerListByBroker("新演示证券"), QStringList{"演示主站"});
    EXPECT_EQ(brokers.getBrokerIdByName(MoniName), moniMode);
    const quint32 moniIndex = servercfgManager::getIndexByConnectMode(moniMode.toUInt());
    EXPECT_EQ(brokers.getBrokerIdByName("新演示证券"), QString::number(((moniIndex + 1) << 16) + 1))
        << "a connect mode drawn after the removal";
    // Two detail requests from the first sync, plus one for the renamed broker.
    EXPECT_EQ(world.detailRequests(), 3);
    EXPECT_EQ(world.successes, 1);
}

TEST(servercfgManagerSync, AFailedAddIsTriedOnceMore)
{
    struct Case
    {
        // How many add replies the fake fails in a row. adds and lists are the expected request
        // totals.
        int failures;
        int adds;
        int lists;
    };
    // The second add succeeds: the list is asked for again.
    const Case cases[] = {{5, 2, 1}, {1, 2, 2}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.failures);
        BrokerListFixture world(QStringLiteral("SyncAddFails"));
        ASSERT_TRUE(world.writeServerList("[server_list]\n"));
        world.service.setSimulated(FakeBrokerService::Simulated::ListedAfterAdd);
        world.service.setAddFailures(test.failures);
        world.synchronise(UserId);
        ASSERT_TRUE(world.settle());
        EXPECT_EQ(world.service.addRequests().size(), test.adds);
        // Advancing 2 s would expose any later add or list retry.
        world.timers.advance(2s);
        ASSERT_TRUE(world.settle());
        EXPECT_EQ(world.service.addRequests().size(), test.adds) << "never a third time";
        EXPECT_EQ(world.listRequests(), test.lists);
        // A failed add never reaches the failure block.
        EXPECT_TRUE(world.failures.isEmpty());
    }
}

// The list request fails. The failure block gets the transfer message once, and the local list,
// here the single Alpha line, stays untouched.
TEST(servercfgManagerSync, AFailedListRequestCallsTheFailureBlockWithoutARetry)
{
    BrokerListFixture world(QStringLiteral("SyncListFails"));
    ASSERT_TRUE(world.writeServerList("[server_list]\nAlpha=9_1_1_1__,65537,Alpha\n"));
    world.service.setListFails(true);
    world.synchronise(UserId);
    ASSERT_TRUE(world.settle());
    expectNoMoreRequests(world);

    EXPECT_EQ(world.failures, QStringList{JYHTTPRequestManage::TransferFailedMessage});
    EXPECT_EQ(world.listRequests(), 1);
    EXPECT_TRUE(world.service.addRequests().isEmpty());
    EXPECT_EQ(world.successes, 0);
    EXPECT_EQ(world.manager->getBrokerNameListArray(), QStringList{"Alpha"});
}

// Every list comes back empty and without the simulated broker. After four retries, the local
// Alpha and Moni and Alpha's server section are all removed, and success is reported once.
TEST(servercfgManagerSync, AnEmptyListAfterTheRetriesRemovesEveryLocalBroker)
{
    BrokerListFixture world(QStringLiteral("SyncEmpty"));
    ASSERT_TRUE(world.writeServerList("[server_list]\nAlpha=9_1_1_1__,65537,Alpha\nMoni=356_48_1_1__,131073,Moni\n"
                                      "[Alpha]\nmain=127.0.0.1:8002\n"));
    world.service.setBrokers({});
    world.service.setSimulated(FakeBrokerService::Simulated::Unlisted);
    world.synchronise(UserId);
    ASSERT_TRUE(world.settle());
    for (int retry = 1; retry <= 4; ++retry)
        expectListRequestAfterTheDelay(world);
    expectNoMoreRequests(world);

    world.manager->reInitServerInfo();
    EXPECT_TRUE(world.manager->arrBrokerList().isEmpty());
    EXPECT_TRUE(world.manager->getServerListByBroker("Alpha").isEmpty());
    EXPECT_EQ(world.successes, 1);
}

TEST(servercfgManagerSync, AnUnusableUserIdSendsNothing)
{
    BrokerListFixture world(QStringLiteral("SyncNoUser"));
    // Null, empty, "NULL" and "NUL" are refused by every entry point, including the direct list
    // and add calls.
    for (const QString& userId : {QString(), QString(""), QString("NULL"), QString("NUL")}) {
        world.synchronise(userId);
        world.manager->sendRequestBrokerWithUserid(userId, {});
        world.manager->sendRequestAddMoniWithUserid(userId, {});
    }
    QList<QStringList> handed;
    // This fixture sets no quote user id, so the simulated broker lookup never sends a request.
    world.manager->getMoniServerInfoWithSucceedBlock(
        [&](const QString& name, const QString& mode, const QString& yybid) { handed.append({name, mode, yybid}); });
    expectNoMoreRequests(world);
    EXPECT_EQ(world.client.requested(), 0);
    EXPECT_EQ(world.successes, 0);
    EXPECT_TRUE(world.failures.isEmpty());
    EXPECT_TRUE(handed.isEmpty()) << "no quote user, no simulated broker";
}

// With a quote user id set and no simulated broker stored locally, the lookup asks the service for
// that id's list. The block then receives the name, the stored id and a yybid of "1".
TEST(servercfgManagerSync, AMissingSimulatedBrokerIsFetchedForTheQuoteUser)
{
    BrokerListFixture world(QStringLiteral("SyncMoni"));
    ASSERT_TRUE(world.writeServerList("[server_list]\n"));
    world.accounts.bridge.setAQuotaUserID(UserId);
    QList<QStringList> handed;
    world.manager->getMoniServerInfoWithSucceedBlock(
        [&](const QString& name, const QString& mode, const QString& yybid) { handed.append({name, mode, yybid}); });
    ASSERT_TRUE(world.settle());

    EXPECT_EQ(world.service.requestsOf("wt_query_yyb_user").front().queryValue("userid"), UserId);
    ASSERT_FALSE(handed.isEmpty());
    EXPECT_EQ(handed.back(), (QStringList{MoniName, world.manager->getBrokerIdByName(MoniName), "1"}));
}

// Each refused broker differs from a valid one: a comma or "../" in the name, an underscore in the
// id, a comma in the version, an underscore in the account type, a line break in yybid, or the
// name Server_List. Of Good's servers only ok remains. The others have port 70000, an empty host,
// a host with a port, "=" in the name, or the SSL protocol.
TEST(servercfgManagerSync, RefusedBrokersAndServersFromTheServiceAreWrittenNowhere)
{
    BrokerListFixture world(QStringLiteral("SyncRefused"));
    ASSERT_TRUE(world.writeServerList("[server_list]\n"));
    FakeListedBroker good = listedBroker("501", "Good");
    good.servers = {{"ok", "127.0.0.1", "QOVAN,8002"},
                    {"far", "127.0.0.1", "QOVAN,70000"},
                    {"nameless", "", "QOVAN,8003"},
                    {"dotted", "127.0.0.1:9", "QOVAN,8004"},
                    {"x=y", "127.0.0.1", "QOVAN,8005"},
                    {"sslonly", "127.0.0.1", "SSL,443"}};
    FakeListedBroker underscoreId = listedBroker("5_03", "Underscore");
    FakeListedBroker commaVersion = listedBroker("504", "Comma");
    commaVersion.version = "1,2";
    FakeListedBroker underscoreType = listedBroker("505", "AccountType");
    underscoreType.accountType = "|Z_x";
    FakeListedBroker lineBreak = listedBroker("506", "Line");
    lineBreak.authType = "0";
    lineBreak.yybid = "1\n[Good]";
    world.service.setBrokers({good, listedBroker("502", "Bad,Name"), listedBroker("503", "../Slash"), underscoreId,
                              commaVersion, underscoreType, lineBreak, listedBroker("507", "Server_List")});
    LogCapture log;
    world.synchronise(UserId);
    ASSERT_TRUE(world.settle());

    // Eight listed brokers plus the simulated one each get a detail request, and each reply calls
    // the success block even when its data are refused.
    EXPECT_EQ(world.detailRequests(), 9);
    EXPECT_EQ(world.successes, 9);
    EXPECT_EQ(world.manager->getBrokerNameListArray(), QStringList{"Good"});
    EXPECT_EQ(world.manager->getServerListByBroker("Good"), QStringList{"ok"});
    const QByteArray onDisk = readBytes(world.home.brokerFolder() + "server.ini");
    for (const char* refused : {"Bad", "Slash", "Underscore", "Comma", "AccountType", "Line", "far", "nameless", "x=y"})
        EXPECT_FALSE(onDisk.contains(refused)) << refused;
    // The count pins this sync's output in the brokers category. The second check keeps the
    // query's user id out of every traced line.
    const QStringList traces = log.lines().filter(QStringLiteral("qovan.trade.brokers"));
    EXPECT_EQ(traces.size(), 11) << traces.join(u'\n').toStdString();
    EXPECT_TRUE(traces.filter(UserId).isEmpty()) << "the user's id is not traced";
}
