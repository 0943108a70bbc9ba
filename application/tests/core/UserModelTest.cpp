/*
 * Tests UserModel's login phases, request sending, reconnect offer, password changes and logout,
 * driven through TradeAccountFixture and FakeEngineSink. LoggingIn gives a fresh account that has
 * already asked its session to log in. Tests then deliver a password phase and a completion
 * carrying a holder table, and inspect the details under lockUserInfo, the notifications caught by
 * NotificationSpy, and the requests that sessions and accounts recorded. Work the account posts to
 * the GUI thread shows only after runMainQueue, so several tests check both before and after it.
 * The last test races completions on a delivery thread against password changes on the test
 * thread.
 */
#include "Trade/UserModel.h"

#include "Platform/NotificationCenter.h"
#include "Public/CustomInfo.h"
#include "Trade/AccountModel.h"
#include "Trade/CacheDataObject.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/MarketModel.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/TradeWindowHooks.h"
#include "Trade/commumodule.h"

#include "FakeEngineSink.h"
#include "Fixtures.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "ScriptedCommumodule.h"
#include "TradeAccountFixture.h"
#include "support/BrokerReplyTables.h"
#include "support/Gb18030Text.h"
#include "support/Hd10Builder.h"

#include "clientinterface/CQLBaseResponse.h"
#include "trade_client/CTradeResponse.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

using testsupport::HolderRow;

namespace {

// Every phase that LoggingIn delivers carries this value as its final argument.
constexpr unsigned int Session = 0x30101;

// An account of the fixture that has asked its session to log in, and the phases to feed it.
struct LoggingIn
{
    // The customisation replaces the fixture's before the account is created, and the simulated
    // flag is set before login.
    explicit LoggingIn(bool simulated = false, const CustomInfo* customisation = nullptr)
    {
        if (customisation)
            accounts.customInfo = customisation;
        account = accounts.newAccount();
        account->setIsMoniUser(simulated);
        const tradeLoginModel login = TradeAccountFixture::loginOf(TradeAccountFixture::realAccount());
        account->tradeLogin(&login);
    }

    int passwordPhase(const std::string& holderName = "张演示")
    {
        return TradeAccountFixture::deliver(*account, FakeEngineSink::unsolicited(TradeReqType::TradePasswordLogin,
                                                                                  {{"gdxm", testsupport::Gb18030(holderName)},
                                                                                   {"extend_data", "ip=10.0.0.8"}},
                                                                                  Session));
    }
    // A completion carrying a holder table built from the given rows. Its zjzh defaults to
    // "880001".
    int completion(const std::vector<HolderRow>& rows, const FakeEngineSink::Values& values = {{"zjzh", "880001"}})
    {
        std::unique_ptr<CTradeResponse> reply = FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, values, Session);
        FakeEngineSink::attachTable(*reply, testsupport::HolderTable(rows));
        return TradeAccountFixture::deliver(*account, std::move(reply));
    }
    int completion() { return completion({shanghai("A001")}); }

    // The row fields are: market "1", code length 6, rules, name, currency, default flag, holder
    // account and fund account "100012345678".
    static HolderRow shanghai(const std::string& holder, const std::string& currency = "0", int isDefault = 1)
    {
        return {"1", 6, "60*;68*|X*", "上海A股", currency, isDefault, holder, "100012345678"};
    }

    TradeAccountFixture accounts;
    std::shared_ptr<RecordingUserModel> account;
};

// Runs the GUI thread's queued events, where the account posts its login report, notices and risk
// check.
void runMainQueue()
{
    QCoreApplication::processEvents();
}

} // namespace

TEST(UserModel, HolderRowsOfOneMarketGiveOneMarketWithEachHolderAccount)
{
    LoggingIn login;
    login.passwordPhase();
    HolderRow shenzhen{"2", 6, "00*;30*|X*", "深圳A股", "0", 1, "0002", "100012345678"};
    // Two Shanghai rows and one Shenzhen row give two markets. The first row's currency "1"
    // becomes the default currency even though its own default flag is 0. The second Shanghai row
    // marks the default holder.
    login.completion({LoggingIn::shanghai("A001", "1", 0), LoggingIn::shanghai("A002", "0", 1), shenzhen});

    // The details are read while the value returned by lockUserInfo is held.
    const auto details = login.account->lockUserInfo();
    const UserInfoModel& info = login.account->getUserInfo();
    ASSERT_EQ(info.marketArray().size(), 2);
    const std::shared_ptr<MarketModel> shanghai = info.marketArray()[0];
    EXPECT_EQ(shanghai->strMarketCode(), QStringLiteral("1"));
    EXPECT_EQ(shanghai->strMarketName(), QStringLiteral("上海A股"));
    EXPECT_EQ(shanghai->cCodeType(), 0x10);
    EXPECT_EQ(shanghai->strKeyCode(), QStringLiteral("60*;68*|X*"));
    EXPECT_EQ(shanghai->nCodeLen(), 6);
    ASSERT_EQ(shanghai->accArray().size(), 2);
    EXPECT_EQ(shanghai->accArray()[0]->strAccount(), QStringLiteral("A001"));
    EXPECT_FALSE(shanghai->accArray()[0]->bDefAccount());
    EXPECT_TRUE(shanghai->accArray()[1]->bDefAccount());
    EXPECT_TRUE(shanghai->bdefMarket()) << "the first row's market";
    EXPECT_FALSE(info.marketArray()[1]->bdefMarket());
    EXPECT_EQ(info.strDefHblx(), QStringLiteral("1")) << "the first row's currency";
    EXPECT_EQ(info.strZjzh(), QStringLiteral("100012345678"));
    EXPECT_EQ(info.strGdxm(), QStringLiteral("张演示"));
    EXPECT_EQ(info.strJymm(), QStringLiteral("135790")) << "the session's trade password";
    EXPECT_EQ(info.strLoginAccount(), QStringLiteral("12345678"));
    EXPECT_EQ(info.strUniqueQsid(), QStringLiteral("65537"));
    EXPECT_EQ(info.strQsName(), QStringLiteral("9188"));
}

TEST(UserModel, AFundAccountColumnOfNullTakesTheRepliesKey)
{
    // For each of "NULL", "NUL" and an empty fund account column, strZjzh falls back to the
    // reply's zjzh, "880099".
    for (const char* column : {"NULL", "NUL", ""}) {
        LoggingIn login;
        HolderRow row = LoggingIn::shanghai("A001");
        row.fundAccount = column;
        HolderRow second = row;
        second.holderAccount = "A002";
        login.completion({row, second}, {{"zjzh", "880099"}});
        const auto details = login.account->lockUserInfo();
        EXPECT_EQ(login.account->getUserInfo().strZjzh(), QStringLiteral("880099")) << column;
    }
}

TEST(UserModel, TheCompletionAnnouncesTheAccountAndReportsTheLoginOnce)
{
    LoggingIn login;
    // The spy counts both notifications and keeps the object each last carried.
    NotificationSpy spy(login.accounts.center, {QStringLiteral("wtlogin_success"), QStringLiteral("update_useritem")});
    login.passwordPhase();
    // The account is active from the password phase on, but counts as logged in only after the
    // completion.
    EXPECT_TRUE(login.account->bActiveUser()) << "active from the password phase on";
    EXPECT_FALSE(login.account->isUserLogin());
    login.completion();
    EXPECT_TRUE(login.account->isUserLogin());
    for (const QString& name : {QStringLiteral("wtlogin_success"), QStringLiteral("update_useritem")}) {
        EXPECT_EQ(spy.count(name), 1) << name.toStdString();
        EXPECT_EQ(spy.lastObject(name).value<std::shared_ptr<UserModel>>(), login.account) << name.toStdString();
    }
    EXPECT_EQ(login.account->loginReports(), 0) << "the report waits for the GUI thread";
    runMainQueue();
    EXPECT_EQ(login.account->loginReports(), 1);
    // The completion's notice is recorded even when it is a null string.
    EXPECT_EQ(login.account->notices(), QStringList{QString()}) << "the completion's branch notice, none here";

    // A reconnect completes again: no second report, but the prompt and the link are armed again.
    login.account->setHadAlertDisconnect(true);
    login.account->setNetworkState(true);
    login.completion();
    runMainQueue();
    EXPECT_EQ(login.account->loginReports(), 1);
    EXPECT_FALSE(login.account->hadAlertDisconnect());
    EXPECT_FALSE(login.account->tradeCommuModel()->isLostSocketConnection());
    EXPECT_EQ(spy.count(QStringLiteral("wtlogin_success")), 2);
    const auto details = login.account->lockUserInfo();
    // Repeating the same holder row adds no second market and no second account.
    EXPECT_EQ(login.account->getUserInfo().marketArray().size(), 1) << "a known market is not listed twice";
    EXPECT_EQ(login.account->getUserInfo().marketArray()[0]->accArray().size(), 1);
}

// Money may have moved while the link was down: every completion after the first marks the
// figures the cache holds stale before the account is announced again and asks funds and
// holdings afresh.
TEST(UserModel, EveryLaterCompletionMarksTheFiguresStaleAndAsksFundsAndHoldingsAfresh)
{
    LoggingIn login;
    CacheDataObject& cache = login.account->getCacheDataObject();
    QObject observer;
    QList<bool> staleWhenAnnounced;
    // Records whether the cache's figures were stale at each update_useritem. The list shows that
    // the marking comes before the announcement.
    login.accounts.center.addObserver(&observer, QStringLiteral("update_useritem"),
                                      [&](const Notification&) { staleWhenAnnounced.append(cache.figuresStale()); });
    // Collects the req_type of every request the cache sent.
    const auto askedByTheCache = [&] {
        QStringList types;
        for (const RecordingUserModel::SentRequest& request : login.account->sentRequests()) {
            if (request.sentBy(cache))
                types << request.value(QStringLiteral("req_type"));
        }
        return types;
    };
    login.passwordPhase();
    login.completion();
    // Two completions before any figure is cached send nothing, and both announce with figures
    // that are not stale.
    login.completion();
    EXPECT_TRUE(askedByTheCache().isEmpty()) << "no figure shown yet, so none is stale";

    std::unique_ptr<CTradeResponse> funds = FakeEngineSink::reply(TradeReqType::Funds, 1);
    // A funds reply with one zjye value of 500.0 gives the cache a figure it can mark stale.
    FakeEngineSink::attachTable(*funds, testsupport::buildHd10({{0x5000 | 1, 0, 0xC2, "zjye"}}, {{500.0}}));
    TradeAccountFixture::deliver(*login.account, std::move(funds));
    runMainQueue();
    // The third completion makes the cache send types "5" and "1537", and it is announced with
    // stale figures, so the third entry of staleWhenAnnounced is true.
    login.completion();
    EXPECT_EQ(askedByTheCache(), (QStringList{QStringLiteral("5"), QStringLiteral("1537")}));
    EXPECT_EQ(staleWhenAnnounced, (QList<bool>{false, false, true}));
    EXPECT_TRUE(cache.figuresStale()) << "until the answers come";
}

TEST(UserModel, ARealAccountStartsTheRiskCheckOnTheGuiThreadWhenTheBuildAsksForIt)
{
    struct Case
    {
        bool simulated;
        const char* customisation;
        bool checked;
    };
    // Only a real account on the broker customisation is checked. A simulated account, or the
    // maker customisation, is not.
    const Case cases[] = {
        {false, "dingzhi-broker.plist", true},
        {true, "dingzhi-broker.plist", false},
        {false, "dingzhi-maker.plist", false},
    };
    std::vector<std::shared_ptr<UserModel>> checked;
    QThread* checkThread = nullptr;
    // The hook records each account checked and the thread it ran on.
    TradeWindowHooks::setRiskCheck([&](const std::shared_ptr<UserModel>& account) {
        checked.push_back(account);
        checkThread = QThread::currentThread();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.customisation << (c.simulated ? " simulated" : " real"));
        checked.clear();
        const CustomInfo custom(fixturePath(QString::fromLatin1(c.customisation)));
        TradeAccountFixture accounts;
        accounts.customInfo = &custom;
        const std::shared_ptr<RecordingUserModel> account = accounts.logIn(
            c.simulated ? TradeAccountFixture::simulatedAccount() : TradeAccountFixture::realAccount());
        EXPECT_TRUE(checked.empty()) << "not on the delivery thread";
        // The check runs from the queued events, on the test's own thread.
        runMainQueue();
        if (!c.checked) {
            EXPECT_TRUE(checked.empty());
            continue;
        }
        EXPECT_EQ(checked, (std::vector<std::shared_ptr<UserModel>>{account}));
        EXPECT_EQ(checkThread, QThread::currentThread());
    }
    // The hook captures locals by reference, so it is cleared before they go out of scope.
    TradeWindowHooks::setRiskCheck(nullptr);
}

TEST(UserModel, TheLastLoginEchoFollowsTheBuildsFlag)
{
    for (const bool flagged : {true, false}) {
        const CustomInfo custom(fixturePath(flagged ? QStringLiteral("dingzhi-broker.plist")
                                                    : QStringLiteral("dingzhi-maker.plist")));
        LoggingIn login(false, &custom);
        login.passwordPhase();
        // The broker build keeps extend_data for the echo and the maker build keeps nothing. The
        // holder name is filled either way.
        EXPECT_EQ(login.account->lastLoginInfos(), flagged ? QStringList{"ip=10.0.0.8"} : QStringList()) << flagged;
        const auto details = login.account->lockUserInfo();
        EXPECT_EQ(login.account->getUserInfo().strGdxm(), QStringLiteral("张演示"));
    }
}

TEST(UserModel, AFailedLoginPhaseAnnouncesTheFailureAndFillsNothing)
{
    for (bool simulated : {false, true}) {
        SCOPED_TRACE(simulated ? "simulated" : "real");
        LoggingIn login(simulated);
        NotificationSpy spy(login.accounts.center, {QStringLiteral("wtlogin_fail"), QStringLiteral("wtlogin_success")});
        // The failed completion is delivered through the fixture, and then the same failure is
        // handed straight to OnTradeRsponceNotify. Each one announces a failure, so two are
        // expected.
        login.completion({LoggingIn::shanghai("A001")},
                         {{"errorcode", "-3"}, {"errormsg", testsupport::Gb18030("账户已冻结")}});
        // The account itself reports a failed phase handed to it the same way.
        std::unique_ptr<CTradeResponse> direct = FakeEngineSink::unsolicited(
            TradeReqType::LoginCompletion, {{"errorcode", "-3"}, {"errormsg", testsupport::Gb18030("账户已冻结")}});
        login.account->OnTradeRsponceNotify(direct.get());

        ASSERT_EQ(spy.count(QStringLiteral("wtlogin_fail")), 2);
        // The failure carries the decoded error message. IsMoniUser is "YES" only for a simulated
        // account and empty otherwise.
        const QVariantMap failure = spy.lastObject(QStringLiteral("wtlogin_fail")).toMap();
        EXPECT_EQ(failure.value(QStringLiteral("Error")).toString(), QStringLiteral("账户已冻结"));
        EXPECT_EQ(failure.value(QStringLiteral("IsMoniUser")).toString(), simulated ? QStringLiteral("YES") : QString());
        EXPECT_EQ(spy.count(QStringLiteral("wtlogin_success")), 0);
        EXPECT_FALSE(login.account->isUserLogin());
        const auto details = login.account->lockUserInfo();
        // Nothing is filled, even though the failed reply carried a holder table.
        EXPECT_TRUE(login.account->getUserInfo().marketArray().isEmpty());
        EXPECT_EQ(login.account->getUserInfo().strZjzh(), QString());
    }
}

TEST(UserModel, AnAccountThatStopsBeingActiveEndsItsStockPush)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> first = accounts.logIn(TradeAccountFixture::realAccount());
    ASSERT_TRUE(first->bActiveUser());
    EXPECT_TRUE(first->sentRequests().empty());
    // A current stock is set, so that deactivation has something to clear.
    first->getCacheDataObject().setNowStockInfo({{QStringLiteral("StockCode"), QStringLiteral("600000")}});
    // Beyond the query of the day's orders each login sends.
    const std::size_t sentAtLogin = TradeAccountFixture::sessionOf(*first).dataRequests().size();

    // Logging in a second account deactivates the first. The first then sends exactly one request:
    // type 1025 with an empty stock code, amount 5 and its own fund account, not pushed. It also
    // clears its current stock.
    const std::shared_ptr<RecordingUserModel> second = accounts.logIn(accounts.book.Accounts()[1]);
    EXPECT_TRUE(second->bActiveUser());
    EXPECT_FALSE(first->bActiveUser());
    EXPECT_EQ(accounts.users.getActiveUser(), second);
    const std::vector<RecordingUserModel::SentRequest> sent = first->sentRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value(QStringLiteral("req_type")), QStringLiteral("1025"));
    EXPECT_EQ(sent[0].value(QStringLiteral("stockcode")), QStringLiteral(""));
    EXPECT_EQ(sent[0].value(QStringLiteral("amount")), QStringLiteral("5"));
    EXPECT_EQ(sent[0].value(QStringLiteral("zjzh")), QStringLiteral("100012345678")) << "its own fund account";
    EXPECT_EQ(sent[0].instanceId, first->getInstanceID());
    EXPECT_TRUE(sent[0].sentBy(*first));
    EXPECT_FALSE(sent[0].needPush);
    EXPECT_TRUE(first->getCacheDataObject().nowStockInfo().isEmpty());
    // The request reached the first account's own session, and the second account sent nothing.
    EXPECT_EQ(TradeAccountFixture::sessionOf(*first).dataRequests().size(), sentAtLogin + 1) << "it reached the session";
    EXPECT_TRUE(second->sentRequests().empty());
}

TEST(UserModel, ARequestWhileDisconnectedIsDroppedAndOffersAReconnect)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
    // Beyond the query of the day's orders the login sent.
    const std::size_t sentAtLogin = session.dataRequests().size();
    // While disconnected, the request never reaches the session and one reconnect question is
    // asked.
    TradeAccountFixture::setDisconnected(*account, true);
    TradeRequest request(&accounts.users);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, TradeReqType::Funds);
    account->sendRequest(&request);
    EXPECT_EQ(session.dataRequests().size(), sentAtLogin);
    EXPECT_EQ(account->reconnectQuestions(), 1);

    TradeAccountFixture::setDisconnected(*account, false);
    // Reconnected but with the network state set to true, the request is still dropped.
    account->setNetworkState(true);
    account->sendRequest(&request);
    EXPECT_EQ(session.dataRequests().size(), sentAtLogin) << "a lost link counts as disconnected";
    account->setNetworkState(false);
    account->sendRequest(&request);
    ASSERT_EQ(session.dataRequests().size(), sentAtLogin + 1);
    EXPECT_EQ(session.dataRequests().back().name, "5");
    // The drop on the lost link asked the second question. The send that went through asked none.
    EXPECT_EQ(account->reconnectQuestions(), 2);
}

// The offer is the widget layer's: the account hands it its bridge and presenter and acts on the answer.
TEST(UserModel, TheReconnectOfferGoesThroughTheWindowHooksOneAtATime)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
    bool shown = false;
    std::vector<TradeWindowHooks::ReconnectAnswer> offers;
    // The hook checks the bridge and the presenter it is given, and keeps the answer callback only
    // when it reports the offer as shown.
    TradeWindowHooks::setReconnectOffer([&](TradeAndQuotaMutual& bridge, AlertPresenter* alerts,
                                            TradeWindowHooks::ReconnectAnswer answer) {
        EXPECT_EQ(&bridge, &accounts.bridge);
        EXPECT_EQ(alerts, &accounts.alerts);
        if (shown)
            offers.push_back(std::move(answer));
        return shown;
    });

    TradeAccountFixture::setDisconnected(*account, true);
    // When the hook returns false the alert is not marked as showing, so a later call can offer
    // again.
    account->showDisconnectConfirm();
    EXPECT_FALSE(account->isDisconnectAlertShowing()) << "nowhere to show it";
    shown = true;
    account->showDisconnectConfirm();
    // A call made while an offer is open offers nothing more.
    account->showDisconnectConfirm();
    ASSERT_EQ(offers.size(), 1u) << "one at a time";
    EXPECT_TRUE(account->isDisconnectAlertShowing());

    // Accepting reconnects the session once, sets hadAlertDisconnect and closes the alert, so the
    // next call can offer again. Declining that offer reconnects nothing.
    offers.front()(true);
    EXPECT_EQ(session.moduleFunctions("reconnect_session").size(), 1u);
    EXPECT_TRUE(account->hadAlertDisconnect());
    EXPECT_FALSE(account->isDisconnectAlertShowing());
    account->showDisconnectConfirm();
    ASSERT_EQ(offers.size(), 2u);
    offers.back()(false);
    EXPECT_EQ(session.moduleFunctions("reconnect_session").size(), 1u) << "declined";
    // The hook captures locals by reference, so it is cleared before they go out of scope.
    TradeWindowHooks::setReconnectOffer(nullptr);
}

TEST(UserModel, NewPasswordsReachTheSessionAndTheDetails)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(accounts.book.Accounts()[1]);
    // The trade password must reach both the session and the details. The communication password
    // is checked in the details only.
    account->updateUserPwd(QStringLiteral("112233"));
    account->updateUserTXPwd(QStringLiteral("445566"));
    EXPECT_EQ(account->tradeCommuModel()->getTradePassword(), QStringLiteral("112233"));
    const auto details = account->lockUserInfo();
    EXPECT_EQ(account->getUserInfo().strJymm(), QStringLiteral("112233"));
    EXPECT_EQ(account->getUserInfo().strTxmm(), QStringLiteral("445566"));
}

TEST(UserModel, LogoutEmptiesTheAccountAndStopsItsTimer)
{
    TradeAccountFixture accounts;
    const int timersBefore = accounts.timers.activeTimerCount();
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    // Each login starts exactly one timer of the fixture's.
    EXPECT_EQ(accounts.timers.activeTimerCount(), timersBefore + 1);
    CacheDataObject& cache = account->getCacheDataObject();
    // A table is saved into the cache so that emptying it at logout shows as zero columns.
    const std::unique_ptr<CTradeResponse> funds = FakeEngineSink::reply(5, 1);
    FakeEngineSink::attachTable(*funds, testsupport::HoldingsTable({}, testsupport::BrokerPrices()));
    cache.saveSourceData(funds.get());
    CTradeDataTableNew copy;
    ASSERT_GT(cache.copyTableData(&copy, 5, QString())->GetColumnCount(), 0);
    // Logout stops the timer, disconnects the session once, releases the cache's account, and
    // clears the markets and the trade password.
    account->tradeLogout();
    EXPECT_EQ(accounts.timers.activeTimerCount(), timersBefore);
    EXPECT_FALSE(account->isUserLogin());
    EXPECT_FALSE(account->bActiveUser());
    CTradeDataTableNew afterLogout;
    EXPECT_EQ(cache.copyTableData(&afterLogout, 5, QString())->GetColumnCount(), 0) << "the cache is empty";
    EXPECT_FALSE(cache.aUserModel()) << "the cache let its account go";
    EXPECT_EQ(TradeAccountFixture::sessionOf(*account).moduleFunctions("disconnect").size(), 1u);
    const auto details = account->lockUserInfo();
    EXPECT_TRUE(account->getUserInfo().marketArray().isEmpty());
    EXPECT_EQ(account->getUserInfo().strJymm(), QString());
    // The login account survives logout, so the account keeps its identity.
    EXPECT_EQ(account->getUserInfo().strLoginAccount(), QStringLiteral("12345678")) << "the identity stays";
}

// A reconnect's login phases read the session's login texts on a delivery thread while the user
// changes the password on the GUI thread.
TEST(UserModel, APasswordChangeDuringALoginPhaseIsSafe)
{
    LoggingIn login;
    commumodule* session = login.account->tradeCommuModel();
    FakeEngineSink sink([session](CQLBaseResponse& response) { return session->responceHandle().OnRspNotify(response); });
    // Fifty completions are queued on the sink's thread. The test thread changes the password
    // twenty times per phase, from "pw0" up to "pw49".
    constexpr int Phases = 50;
    for (int phase = 0; phase < Phases; ++phase) {
        std::unique_ptr<CTradeResponse> completion =
            FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, {{"zjzh", "880001"}}, Session);
        FakeEngineSink::attachTable(*completion, testsupport::HolderTable({LoggingIn::shanghai("A001")}));
        sink.feedLater(std::move(completion));
        for (int change = 0; change < 20; ++change)
            session->updateTradePassword(QStringLiteral("pw%1").arg(phase));
    }
    sink.wait();
    // The last value written wins: Phases - 1 is 49, so the session ends with "pw49".
    EXPECT_EQ(session->getTradePassword(), QStringLiteral("pw%1").arg(Phases - 1));
    EXPECT_TRUE(login.account->isUserLogin());
}
