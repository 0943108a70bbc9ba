// One account's trade session against the fake trade server, through the real engine and trade
// library: login phases, a query with its pushes, the cache's replies and a closed link.
#include "Trade/commumodule.h"

#include "Platform/NotificationCenter.h"
#include "Trade/CacheDataObject.h"
#include "Trade/TradeRequest.h"
#include "Trade/UserInfoModel.h"
#include "Trade/UserManager.h"

#include "BrokerSessionFixture.h"
#include "QStringPrinting.h"
#include "RecordingTradeRequester.h"
#include "TradeAccountFixture.h"
#include "WaitFor.h"
#include "support/BrokerReplyTables.h"
#include "support/FakeBrokerServer.h"
#include "support/SanitizerBuild.h"
#include "support/ThreadStartBarrier.h"

#include "clientinterface/CClientEnvConfig.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <iostream>
#include <random>
#include <thread>

using testsupport::BrokerAccount;
using testsupport::BrokerPacket;
using testsupport::FakeBrokerBook;
using testsupport::FakeBrokerServer;
using testsupport::WaitUntil;

namespace {

// The stock query's request type: send() gives it the "stockcode" field, and server replies are
// matched to it by the low twelve bits of their type word.
constexpr int StockQuery = 1025;
// The packet type the fake server records for a login request; each session below must send
// exactly one.
constexpr unsigned short LoginRequest = 16;

// An account on a real session, with a requester's send.
struct BrokerSession : BrokerSessionFixture
{
    // The field is "stockcode", or "cmd" for a command.
    void send(RecordingTradeRequester& requester, qint64 instanceId, int reqType, bool needPush,
              const char* field = nullptr)
    {
        // The request is tied to a user manager of its own rather than the fixture's account list.
        TradeRequest request(&noActiveAccount);
        request.setNsInsid(instanceId);
        // Replies and pushes for this request are recorded on the given requester, which the tests
        // poll for counts.
        request.setDelegate(&requester);
        request.setBNeedPush(needPush);
        request.setRequestParamInteger(TradeRequest::ReqTypeKey, reqType);
        // Any request type other than the stock query carries its field as "cmd"; a null field is
        // passed as it stands.
        request.setRequestParamStr(reqType == StockQuery ? "stockcode" : "cmd", field);
        session.sendTradeRequest(&request);
    }

    UserManager noActiveAccount;
};

} // namespace

// The demo broker's two accounts: one of the quick key packet, one with a key pair and a
// communication password.
TEST(commumoduleBroker, TheLoginCarriesTheSessionVariablesAndReachesTheAccount)
{
    // The demo book must hold at least two accounts, since both of the first two are logged in
    // below.
    const std::vector<BrokerAccount> accounts = FakeBrokerBook::DemoBook().Accounts();
    for (const BrokerAccount& demo : {accounts[0], accounts[1]}) {
        SCOPED_TRACE(demo.account);
        // Each account gets a fresh session and fake server, so packet and login counts start from
        // zero.
        BrokerSession broker;
        ASSERT_TRUE(broker.logIn(demo)) << "the account saw " << broker.replyTypes().size() << " login phases";
        EXPECT_NE(broker.session.dwSessionId(), 0u);
        EXPECT_TRUE(broker.server.LoggedIn(0));
        EXPECT_EQ(broker.failures.count(QStringLiteral("wtlogin_fail")), 0);
        // The account took its details from the server's login phases.
        ASSERT_TRUE(WaitUntil([&] { return broker.account->isUserLogin(); }));
        EXPECT_EQ(broker.accounts.users.getActiveUser(), broker.account);
        {
            // The user info is held under its lock for the whole block and released when the block
            // ends.
            const auto details = broker.account->lockUserInfo();
            const UserInfoModel& info = broker.account->getUserInfo();
            EXPECT_EQ(info.strZjzh(), QString::fromStdString(demo.fundAccount));
            EXPECT_EQ(info.strGdxm(), QString::fromStdString(demo.holderName));
            // There is one market entry for each holder account, and each market maps back to its
            // holder below.
            EXPECT_EQ(info.marketArray().size(), qsizetype(demo.holders.size()));
            for (const auto& [market, holder] : demo.holders)
                EXPECT_EQ(info.getGdzhBySetCode(QString::fromStdString(market)), QString::fromStdString(holder));
        }

        // The expected tail is read back from the environment variables that the login wrote under
        // the session's domain.
        const QByteArray domain = broker.session.getSessionDomain();
        const std::string addParams = GetClientEnvVariable(domain.constData(), "AddParams", "").c_str();
        const std::string loginSecond = GetClientEnvVariable(domain.constData(), "LoginSecond", "").c_str();
        std::vector<BrokerPacket> logins;
        for (const BrokerPacket& packet : broker.server.Packets())
            if (packet.type == LoginRequest)
                logins.push_back(packet);
        ASSERT_EQ(logins.size(), 1u);
        // For example, AddParams "os=mac\n…" and LoginSecond "crypt_name=X\n" give a tail of both
        // joined by one newline, which must close the decoded login.
        const std::string tail = addParams + "\n" + loginSecond;
        // This guards the substr below, which would throw if the decoded text were shorter than
        // the tail.
        ASSERT_GE(logins[0].decoded.size(), tail.size());
        EXPECT_EQ(logins[0].decoded.substr(logins[0].decoded.size() - tail.size()), tail)
            << "the common block ends with the added parameters, then the second login text";
        EXPECT_EQ(logins[0].account, demo.account);
    }
}

TEST(commumoduleBroker, RepliesPushesAndTheCachesRepliesFindTheirWay)
{
    BrokerSession broker;
    ASSERT_TRUE(broker.logIn(FakeBrokerBook::DemoBook().Accounts().front()));
    RecordingTradeRequester view;
    broker.send(view, 100001, StockQuery, true, "600000");
    ASSERT_TRUE(WaitUntil([&] { return view.count() == 1; }));
    // An empty errorcode means success, and an empty push_reply marks a direct answer rather than
    // a push.
    EXPECT_EQ(view.replies()[0]->GetValue("errorcode"), "");
    EXPECT_EQ(view.replies()[0]->GetValue("push_reply"), "");

    // The server repeats its answer unasked (the login's query of the day's orders has its own).
    const std::vector<testsupport::TradeReply> answers = broker.server.Replies(0);
    const auto answer = std::find_if(answers.rbegin(), answers.rend(),
                                     [](const testsupport::TradeReply& reply) { return (reply.typeWord & 0xFFF) == StockQuery; });
    ASSERT_NE(answer, answers.rend());
    broker.server.Push(*answer);
    ASSERT_TRUE(WaitUntil([&] { return view.count() == 2; }));
    // The same answer sent again unasked reaches the same page, this time marked as a push.
    EXPECT_EQ(view.replies()[1]->GetValue("push_reply"), "1");

    CacheDataObject& cache = broker.account->getCacheDataObject();
    // The cache's own query reports completion as a "data_ready" notice rather than through a
    // page.
    cache.requestNewStockCodeQuery();
    ASSERT_TRUE(WaitUntil([&] { return broker.ready.count(QStringLiteral("data_ready")) == 1; }));
    EXPECT_FALSE(cache.xinguStockCodesStr().isEmpty());
    testsupport::TradeReply deal;
    // A deal push with data type '4', whose data part carries the command text and no second part.
    deal.typeWord = 0x900;
    deal.dataType = '4';
    deal.dataPart = testsupport::CommandDataPart("cmd=gp_push_chengjiao\nhtbh=9\n", "");
    broker.server.Push(deal);
    ASSERT_TRUE(WaitUntil([&] { return broker.replyTypes().size() == 3; }));
    EXPECT_EQ(broker.replyTypes().back(), 0x900);
    // The push went to the cache alone, so the page still holds just its answer and its push.
    EXPECT_EQ(view.count(), 2u) << "the new shares went to the cache alone";
}

TEST(commumoduleBroker, TheAccountsCacheTakesItsFiguresFromTheBroker)
{
    if (testsupport::UnderThreadSanitizer())
        GTEST_SKIP() << "the engine's threads hand the figures to the GUI thread through Qt's event queue, "
                        "whose lock the thread sanitizer cannot see in the uninstrumented Qt";
    const FakeBrokerBook book = FakeBrokerBook::DemoBook();
    const BrokerAccount demo = book.Accounts().front();
    const testsupport::BrokerLedger& ledger = *book.Ledger(demo.account);
    BrokerSession broker;
    ASSERT_TRUE(broker.logIn(demo));
    ASSERT_TRUE(WaitUntil([&] { return broker.account->isUserLogin(); })) << "its details are in";
    CacheDataObject& cache = broker.account->getCacheDataObject();
    cache.requestZijin();
    cache.requestChicang();
    // Two "data_ready" notices are awaited, one each for the funds request and the holdings
    // request.
    ASSERT_TRUE(waitFor([&] { return broker.ready.count(QStringLiteral("data_ready")) == 2; }));

    // The expected figures are recomputed from the ledger at the book's prices, the same inputs
    // the fake server answers from.
    const testsupport::BrokerFunds funds = ledger.Funds(book.Prices());
    {
        const auto details = broker.account->lockUserInfo();
        const ZichanDataModel& figures = broker.account->getUserInfo().zichanData();
        EXPECT_EQ(figures.strZjzh(), QString::fromStdString(demo.fundAccount));
        // Money is compared as text with two decimals; for example, 1234.5 must read "1234.50".
        EXPECT_EQ(figures.strSjje(), QString::number(funds.cash, 'f', 2));
        EXPECT_EQ(figures.strKyje(), QString::number(funds.available, 'f', 2));
        EXPECT_EQ(figures.strZsz(), QString::number(funds.marketValue, 'f', 2)) << "the extension's market value";
        EXPECT_FALSE(figures.needCalcZsz());
    }
    ASSERT_FALSE(ledger.holdings.empty());
    const testsupport::BrokerHolding& held = ledger.holdings.front();
    // The available quantity is compared as a plain integer string.
    EXPECT_EQ(cache.getChiCangKyslWithCode(QString::fromStdString(held.code)), QString::number(held.available));
}

TEST(commumoduleBroker, AClosedLinkPostsLoginFail)
{
    BrokerSession broker;
    ASSERT_TRUE(broker.logIn(FakeBrokerBook::DemoBook().Accounts().front()));
    broker.server.CloseConnections();
    // Closing the server side must surface at least one "wtlogin_fail" notice; more than one is
    // tolerated.
    EXPECT_TRUE(waitFor([&] { return broker.failures.count(QStringLiteral("wtlogin_fail")) >= 1; }));
}

// Requests sent from several threads at once (a reply handler's, the login's query, the pages')
// reach the broker in the order of their sequence numbers, so none is refused for its head.
TEST(commumoduleBroker, RequestsSentFromSeveralThreadsAtOnceAreAllAnswered)
{
    BrokerSession broker;
    ASSERT_TRUE(broker.logIn(FakeBrokerBook::DemoBook().Accounts().front()));
    // Four threads each send 25 requests, giving 100 in all; each thread has its own page and
    // instance id, 100100 plus the thread index.
    constexpr int Threads = 4;
    constexpr int EachSends = 25;
    std::vector<std::unique_ptr<RecordingTradeRequester>> pages;
    for (int thread = 0; thread < Threads; ++thread)
        pages.push_back(std::make_unique<RecordingTradeRequester>());
    // The barrier releases all senders together, so their sends overlap.
    testsupport::ThreadStartBarrier start(Threads);
    start.Run([&](int thread) {
        for (int request = 0; request < EachSends; ++request)
            broker.send(*pages[thread], 100100 + thread, StockQuery, false, "600000");
    });
    // JoinFor returns false when a thread has not finished in time, which would mean a sender
    // blocked.
    ASSERT_TRUE(start.JoinFor());
    for (const auto& page : pages) {
        // Each page must hear exactly its 25 answers, and every one of them must be free of an
        // errorcode.
        ASSERT_TRUE(WaitUntil([&] { return page->count() == std::size_t(EachSends); })) << page->count();
        for (const auto& reply : page->replies())
            EXPECT_EQ(reply->GetValue("errorcode"), "") << reply->GetValue("errormsg");
    }
}

namespace {

// Each page's requests, sent one after another on its own thread, and the outcomes it heard.
struct SendingPage
{
    RecordingTradeRequester requester;
    // Incremented only after each send returns, so after the join it counts the requests that
    // really went out.
    int sent = 0;
};

} // namespace

// The broker's link drops at a random moment while pages send on three threads and the GUI
// thread: the drop's handling must not wait on a sender that waits on the library's session
// lock, which the drop's notice holds. Every sender returns, every request hears one outcome (its
// answer, or why it failed) and the session logs in again.
TEST(commumoduleBroker, SendersOnSeveralThreadsLiveThroughLinkDropsAtRandomMoments)
{
    BrokerSession broker;
    ASSERT_TRUE(broker.logIn(FakeBrokerBook::DemoBook().Accounts().front()));
    constexpr int Rounds = 30;
    constexpr int Threads = 3;
    constexpr int EachSends = 20;
    // A fixed seed makes the drop moments repeat from run to run.
    std::mt19937 random(20261217);
    std::size_t answered = 0;
    std::size_t failed = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::vector<std::unique_ptr<SendingPage>> pages;
        // There is one more page than threads; the last is used by the GUI thread below.
        for (int page = 0; page <= Threads; ++page)
            pages.push_back(std::make_unique<SendingPage>());
        // The drop comes between 0 and 3000 microseconds after the start.
        const auto dropAfter = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
        testsupport::ThreadStartBarrier start(Threads + 1);
        start.Run([&](int index) {
            // The extra barrier thread does not send; it only drops the link.
            if (index == Threads) {
                std::this_thread::sleep_for(dropAfter);
                broker.server.CloseConnections();
                return;
            }
            for (SendingPage& page = *pages[index]; page.sent < EachSends; ++page.sent)
                broker.send(page.requester, 100200 + index, StockQuery, false, "600000");
        });
        // The GUI thread sends too, processing queued events between sends so that the drop's
        // handling can run on it meanwhile.
        for (SendingPage& page = *pages[Threads]; page.sent < EachSends; ++page.sent) {
            broker.send(page.requester, 100200 + Threads, StockQuery, false, "600000");
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(start.JoinFor()) << "a sender never returned";
        for (const auto& page : pages)
            ASSERT_TRUE(waitFor([&] { return page->requester.count() >= std::size_t(page->sent); }))
                << page->requester.count() << " outcomes of " << page->sent;
        ASSERT_TRUE(waitFor([&] { return !broker.session.isSessionConnected(); })) << "the link never dropped";
        // Accepted connections are counted before the reconnect, so the wait below is for a login
        // on a newer connection.
        const int connections = broker.server.Accepted();
        broker.session.reconnectSession();
        ASSERT_TRUE(broker.server.WaitForLoggedIn(connections)) << "no login after the drop";
        // An empty context map means the login's own queries have been answered before the next
        // round begins.
        ASSERT_TRUE(waitFor([&] { return broker.session.isSessionConnected() && broker.session.dicContext2Insid().isEmpty(); }))
            << "the login's own queries never settled";
        for (const auto& page : pages) {
            EXPECT_EQ(page->requester.count(), std::size_t(page->sent)) << "one outcome a request";
            for (const auto& reply : page->requester.replies())
                ++(reply->GetValueRef("errorcode") ? failed : answered);
        }
    }
    std::cout << "link drops while sending: " << Rounds << " drops, " << answered << " requests answered, " << failed
              << " failed with the link" << std::endl;
    // Across all 30 rounds, at least one drop must have caught a request in flight.
    EXPECT_GT(failed, 0u) << "no drop met a request on its way";
}
