#include "Trade/commumodule.h"

#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/OrderVerdict.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/TradeRequestsInDoubt.h"
#include "Trade/UserInfoModel.h"
#include "Trade/tools.h"
#include "Trade/tradeLoginModel.h"

#include "FakeEngineSink.h"
#include "MainQueueDrain.h"
#include "NotificationSpy.h"
#include "WaitFor.h"
#include "QStringPrinting.h"
#include "ReconnectPrompts.h"
#include "RecordingTradeRequester.h"
#include "ScriptedCommumodule.h"
#include "ScriptedSessionSteps.h"
#include "TradeAccountFixture.h"
#include "TradeEngineHome.h"

#include "clientinterface/CClientEnvConfig.h"
#include "clientinterface/module_interface.h"
#include "trade_client/CTradeRequest.h"
#include "trade_client/CTradeResponse.h"

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

using namespace ScriptedSessionSteps;

namespace {

const char* const SessionBroker = "9188";

// An account's own session, on a scripted engine that asks the real one for the status word;
// the account is not listed, so nothing logs it out unless a test does.
struct LoginSession
{
    LoginSession()
        : account(UserModel::create<RecordingUserModel>(accounts.collaborators()))
        , session(TradeAccountFixture::sessionOf(*account))
    {
        session.setSessionStatus(std::nullopt);
    }

    std::string variable(const char* name) const
    {
        return GetClientEnvVariable(session.getSessionDomain().constData(), name, "").c_str();
    }
    std::string moduleVariable(const char* name) const
    {
        return GetClientEnvVariable(session.strDomain().toUtf8().constData(), name, "").c_str();
    }

    TradeAccountFixture accounts;
    std::shared_ptr<RecordingUserModel> account;
    ScriptedCommumodule& session;
};

tradeLoginModel demoLogin()
{
    tradeLoginModel login;
    login.setStrUserid(QStringLiteral("quote-user"));
    login.setStrBroker(QString::fromLatin1(SessionBroker));
    login.setStrUniqueQsid(QStringLiteral("65537"));
    login.setStrAccount(QStringLiteral("12345678"));
    login.setStrAccType(QStringLiteral("Z"));
    login.setStrTradePwd(QStringLiteral("135790"));
    login.setStrCommPwd(QStringLiteral("778899"));
    login.setStrCrypt(QStringLiteral("QOVAN"));
    login.setStrDefCommPWD(QStringLiteral("NULL"));
    return login;
}

int instanceNumber(const QString& domain)
{
    return domain.section(u'-', -1).toInt();
}

} // namespace

TEST(commumodule, EachSessionHasAnInstanceOfItsOwnAndNumbersAreNeverReused)
{
    LoginSession first;
    LoginSession second;
    ASSERT_NE(first.session.getModule(), nullptr);
    ASSERT_TRUE(first.session.strDomain().startsWith(QStringLiteral("trade.ruvoriri-")));
    const int number = instanceNumber(first.session.strDomain());
    EXPECT_EQ(second.session.strDomain(), QStringLiteral("trade.ruvoriri-%1").arg(number + 1));
    EXPECT_EQ(first.moduleVariable("Version"), tools::getTradeProductAndVersion().toStdString());

    const tradeLoginModel login = demoLogin();
    first.session.tradeLogin(&login);
    second.session.tradeLogin(&login);
    const UserInfoModel details;
    first.session.tradeLogOut(&details);
    second.session.tradeLogOut(&details);
    EXPECT_EQ(first.session.getModule(), nullptr);
    LoginSession third;
    EXPECT_EQ(third.session.strDomain(), QStringLiteral("trade.ruvoriri-%1").arg(number + 2));
}

TEST(commumodule, BeforeAnyLoginThereIsNoSessionDomainAndTheGettersAreEmpty)
{
    LoginSession login;
    EXPECT_TRUE(login.session.getSessionDomain().isNull());
    EXPECT_TRUE(login.session.getSessionDomainNs().isNull());
    for (const QString& text : {login.session.getLoginAccount(), login.session.getLoginBroker(),
                                login.session.getUniqueQsid(), login.session.getUserid(),
                                login.session.getTradePassword()})
        EXPECT_EQ(text, QString());
    // The real engine knows no session yet.
    EXPECT_EQ(login.session.getSessionStatus(), -1);
    EXPECT_TRUE(login.session.isDisconnected());
}

TEST(commumodule, LoginWritesTheSessionVariablesAndSendsConnect)
{
    LoginSession login;
    login.session.tradeLogin(nullptr);
    EXPECT_TRUE(login.session.moduleFunctions().empty());

    const tradeLoginModel params = demoLogin();
    login.session.tradeLogin(&params);
    EXPECT_EQ(login.session.getSessionDomainNs(), login.session.strDomain() + QStringLiteral("_9188"));
    EXPECT_EQ(login.variable("UserName"), "quote-user");
    EXPECT_EQ(login.variable("Account"), "12345678");
    EXPECT_EQ(login.variable("AccountType"), "Z");
    EXPECT_EQ(login.variable("LoginTradePwd"), "135790");
    EXPECT_EQ(login.variable("LoginCommPwd"), "778899");
    EXPECT_EQ(login.variable("LoginSecond"), "crypt_name=QOVAN\n");
    EXPECT_EQ(login.moduleVariable("DefCommPwd"), "") << "\"NULL\" sets no default";
    const std::string addParams = login.variable("AddParams");
    EXPECT_EQ(addParams.rfind("os=mac\nlocalip=", 0), 0u) << addParams;
    EXPECT_NE(addParams.find("\ncomputername=" + tools::getPCName().toStdString() + "\n"), std::string::npos);
    EXPECT_NE(addParams.find("\ncpuid=" + tools::getCPUSerial().toStdString() + "\n"), std::string::npos);

    const std::vector<ScriptedCommumodule::Sent> connects = login.session.moduleFunctions("connect");
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].values.at("connect_connectmode"), "65537");
    EXPECT_EQ(connects[0].values.at("connect_linkmode"), "raddom");
    EXPECT_EQ(login.session.getLoginAccount(), QStringLiteral("12345678"));
    EXPECT_EQ(login.session.getTradePassword(), QStringLiteral("135790"));
}

TEST(commumodule, TheSecondLoginTextFollowsTheCryptAndTheHtMode)
{
    struct Case
    {
        const char* crypt;
        bool htMode;
        const char* loginSecond;
        const char* commPassword;
        const char* dynamicPassword;
    };
    const Case cases[] = {
        {"AC", false, "crypt_name=AC\nauthcode=1\n", "778899", ""},
        {"QOVAN", false, "crypt_name=QOVAN\n", "778899", ""},
        // The configured default stands in; the typed password travels as the dynamic one.
        {"QOVAN", true, "crypt_name=QOVAN\nclient_protocol=1\n", "246135", "778899"},
    };
    for (const Case& c : cases) {
        LoginSession login;
        tradeLoginModel params = demoLogin();
        params.setStrCrypt(QString::fromLatin1(c.crypt));
        params.setBHTMode(c.htMode);
        login.session.tradeLogin(&params);
        SCOPED_TRACE(c.loginSecond);
        EXPECT_EQ(login.variable("LoginSecond"), c.loginSecond);
        EXPECT_EQ(login.variable("LoginCommPwd"), c.commPassword);
        EXPECT_EQ(login.variable("LoginDynPwd"), c.dynamicPassword);
        EXPECT_EQ(login.variable("LoginDynOps"), c.htMode ? "1" : "");
    }
}

TEST(commumodule, TheHtModeDefaultComesFromTheBrokersConfiguration)
{
    TradeEngineHome home(QStringLiteral("commumodule-ht"));
    ASSERT_TRUE(home.writeBrokerFile(QStringLiteral("qovan.ini"), "[system]\nWT_DEFAULT_COMMPWD=864213\n"));
    LoginSession login;
    tradeLoginModel params = demoLogin();
    params.setBHTMode(true);
    login.session.tradeLogin(&params);
    EXPECT_EQ(login.variable("LoginCommPwd"), "864213");
}

TEST(commumodule, OnlyAnAllDigitBranchIdAndAUsableDefaultPasswordAreWritten)
{
    struct Case
    {
        const char* branch;
        const char* defaultPassword;
        const char* deptId;
        const char* defCommPwd;
    };
    const Case cases[] = {
        {"0012", "NULL", "0012", ""},
        {"A12", "", "", ""},
        {"NULL", "NUL", "", ""},
        {"7", "147258", "7", "147258"},
    };
    for (const Case& c : cases) {
        LoginSession login;
        tradeLoginModel params = demoLogin();
        params.setStrYybid(QString::fromLatin1(c.branch));
        params.setStrDefCommPWD(QString::fromLatin1(c.defaultPassword));
        login.session.tradeLogin(&params);
        SCOPED_TRACE(c.branch);
        EXPECT_EQ(login.variable("DeptId"), c.deptId);
        EXPECT_EQ(login.moduleVariable("DefCommPwd"), c.defCommPwd) << "in the module's own domain";
    }
}

TEST(commumodule, StatusQuestionsReadTheEnginesStateWord)
{
    struct Case
    {
        int status;
        bool lostLink;
        bool connected;
        bool connecting;
        bool closing;
        bool disconnected;
    };
    const Case cases[] = {
        {-1, false, false, false, false, true},
        {0, false, false, false, false, true},
        {3, false, true, false, false, false},
        {3, true, true, false, false, true},
        {1, true, false, true, false, false},
        {2, true, false, true, false, false},
        {4, true, false, false, true, false},
        {32, true, false, false, true, false},
    };
    LoginSession login;
    for (const Case& c : cases) {
        login.session.setSessionStatus(c.status);
        login.session.setIsLostSocketConnection(c.lostLink);
        SCOPED_TRACE(testing::Message() << "status " << c.status << (c.lostLink ? " with" : " without") << " lost link");
        EXPECT_EQ(login.session.isSessionConnected(), c.connected);
        EXPECT_EQ(login.session.isSessionConnecting(), c.connecting);
        EXPECT_EQ(login.session.isCommunicationToClose(), c.closing);
        EXPECT_EQ(login.session.isDisconnected(), c.disconnected);
    }
}

TEST(commumodule, ReconnectAsksOnlyForASessionThatExists)
{
    LoginSession login;
    login.session.setDwSessionId(0x10005);
    login.session.setSessionStatus(-1);
    login.session.reconnectSession();
    EXPECT_TRUE(login.session.moduleFunctions("reconnect_session").empty());
    login.session.setSessionStatus(32);
    login.session.reconnectSession();
    const std::vector<ScriptedCommumodule::Sent> reconnects = login.session.moduleFunctions("reconnect_session");
    ASSERT_EQ(reconnects.size(), 1u);
    EXPECT_EQ(reconnects[0].values.at("sessionid"), std::to_string(0x10005));
}

TEST(commumodule, NewPasswordsReachTheSessionVariables)
{
    LoginSession login;
    login.session.updateTradePassword(QStringLiteral("111111"));
    EXPECT_EQ(login.session.getTradePassword(), QString()) << "no login parameters yet";
    const tradeLoginModel params = demoLogin();
    login.session.tradeLogin(&params);
    login.session.updateTradePassword(QStringLiteral("222222"));
    login.session.updateCommPassword(QStringLiteral("333333"));
    EXPECT_EQ(login.session.getTradePassword(), QStringLiteral("222222"));
    EXPECT_EQ(login.variable("LoginTradePwd"), "222222");
    EXPECT_EQ(login.variable("LoginCommPwd"), "333333");
}

TEST(commumodule, LogoutSendsTheLogoutRequestDisconnectsAndForgetsThePasswords)
{
    LoginSession login;
    tradeLoginModel params = demoLogin();
    params.setBHTMode(true);
    login.session.tradeLogin(&params);
    const QByteArray sessionDomain = login.session.getSessionDomain();
    login.session.setDwSessionId(0x20007);
    login.session.registerPushType(QStringLiteral("1025"), 100001);
    UserInfoModel details;
    details.setStrZjzh(QStringLiteral("100012345678"));

    login.session.tradeLogOut(nullptr);
    EXPECT_TRUE(login.session.dataRequests().empty());
    login.session.tradeLogOut(&details);

    const std::vector<ScriptedCommumodule::Sent> requests = login.session.dataRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, std::to_string(TradeReqType::Logout));
    EXPECT_EQ(requests[0].values.at("zjzh"), "100012345678");
    EXPECT_EQ(requests[0].values.at("dlzh"), "12345678");
    EXPECT_EQ(requests[0].values.at("unique_id"), "65537");
    EXPECT_EQ(requests[0].sessionId, 0x20007u);
    EXPECT_FALSE(requests[0].withContext) << "nobody waits for the answer";
    const std::vector<ScriptedCommumodule::Sent> disconnects = login.session.moduleFunctions("disconnect");
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_EQ(disconnects[0].values.at("disconnect_closemode"), "no_notify");
    EXPECT_EQ(disconnects[0].values.at("connect_commid"), std::to_string(0x20007));

    EXPECT_TRUE(login.session.dicNeedPush().isEmpty());
    EXPECT_EQ(login.session.dwSessionId(), 0u);
    EXPECT_EQ(login.session.aUserModel(), nullptr);
    EXPECT_EQ(login.session.getModule(), nullptr);
    EXPECT_EQ(login.session.getTradePassword(), QString());
    for (const char* name : {"LoginTradePwd", "LoginCommPwd", "LoginDynPwd"})
        EXPECT_EQ(GetClientEnvVariable(sessionDomain.constData(), name, "").c_str(), std::string()) << name;
    EXPECT_EQ(GetClientEnvVariable(sessionDomain.constData(), "Account", "").c_str(), std::string("12345678"));
}

TEST(commumodule, ReachabilityNotificationsSetAndClearTheLostLinkFlag)
{
    LoginSession login;
    EXPECT_FALSE(login.session.isLostSocketConnection());
    login.accounts.center.post(QStringLiteral("JYNotification_Network_NotReachable"));
    EXPECT_TRUE(login.session.isLostSocketConnection());
    login.accounts.center.post(QStringLiteral("JYNotification_Network_ReachableVia"));
    EXPECT_FALSE(login.session.isLostSocketConnection());
}

TEST(commumodule, AHeldBranchNoticeReachesTheAccountOnce)
{
    LoginSession login;
    for (const char* unusable : {"", "NULL", "NUL"}) {
        login.session.setYybNotice(QString::fromLatin1(unusable));
        login.session.showYybNotice();
    }
    EXPECT_TRUE(login.account->notices().isEmpty());
    login.session.setYybNotice(QStringLiteral("营业部通知"));
    login.session.showYybNotice();
    login.session.showYybNotice();
    EXPECT_EQ(login.account->notices(), QStringList{QStringLiteral("营业部通知")});
    EXPECT_EQ(login.session.yybNotice(), QString());
}

TEST(commumodule, ASessionDestroyedWithoutLogoutLeavesNoPasswordAndGivesItsInstanceBack)
{
    QByteArray sessionDomain;
    void* module = nullptr;
    {
        LoginSession login;
        const tradeLoginModel params = demoLogin();
        login.session.tradeLogin(&params);
        sessionDomain = login.session.getSessionDomain();
        module = login.session.getModule();
        EXPECT_EQ(login.variable("LoginTradePwd"), "135790");
    }
    EXPECT_EQ(GetClientEnvVariable(sessionDomain.constData(), "LoginTradePwd", "").c_str(), std::string());
    EXPECT_EQ(GetClientEnvVariable(sessionDomain.constData(), "LoginCommPwd", "").c_str(), std::string());
    EXPECT_EQ(module_interface::ReleaseModuleInterface(module), -1) << "released already";
}

namespace {

// Sent, then left unanswered until the session's ticks pass its time-out; its context id.
unsigned int sendPastItsTimeOut(ScriptedCommumodule& session, const RecordingTradeRequester& page, qint64 instanceId,
                                int reqType)
{
    const unsigned int context = sendOn(session, page, instanceId, reqType);
    for (int tick = 0; tick <= commumodule::ReplyTimeoutTicks; ++tick)
        session.expireOverdueRequests();
    return context;
}

// An answer the library could not read (its digest failed), with no text of the library's.
std::unique_ptr<CTradeResponse> unreadableReply(int replyType, unsigned int contextId)
{
    std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(static_cast<unsigned short>(replyType), contextId,
                                                                  {{"errorcode", "-101"}});
    reply->GetTradeReplyPacket()->SetReplyOption(CTradeReplyData::RESULT_DECODE_ERROR, CTradeReplyData::OPTION_RESULT_MASK);
    return reply;
}

} // namespace

TEST(commumodule, ARequestUnansweredTooLongWedgesTheLinkAndTheOrderInDoubtIsQueriedAfterTheLogin)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
    RecordingTradeRequester query;
    RecordingTradeRequester order;
    RecordingTradeRequester waiting;
    sendOn(session, query, 300001, TradeReqType::StockQuery);
    sendOn(session, order, 300002, TradeReqType::BuyOrder);
    const unsigned int queued = sendOn(session, waiting, 300003, TradeReqType::SellOrder);
    session.setUnsentContexts(std::to_string(queued));

    for (int tick = 0; tick < commumodule::ReplyTimeoutTicks; ++tick)
        session.expireOverdueRequests();
    EXPECT_EQ(query.count() + order.count() + waiting.count(), 0u);
    EXPECT_FALSE(session.isLostSocketConnection());
    EXPECT_TRUE(session.moduleFunctions("forget_requests").empty());

    session.expireOverdueRequests();
    EXPECT_EQ(messageOf(query), QStringLiteral("请求超时"));
    EXPECT_EQ(messageOf(order), QStringLiteral("委托状态未知"));
    EXPECT_TRUE(messageOf(waiting).contains(QStringLiteral("未发送"))) << "the library never sent it";
    EXPECT_TRUE(session.isLinkGivenUp()) << "the link counts as lost: the account offers a reconnect";
    EXPECT_FALSE(session.isLostSocketConnection()) << "the network's flag is the system's word alone";
    EXPECT_TRUE(session.isDisconnected());
    EXPECT_EQ(session.moduleFunctions("forget_requests").size(), 1u);
    EXPECT_TRUE(session.dicContext2Insid().isEmpty());

    // The login after the reconnect: the day's orders are asked for once, for the order in doubt;
    // once they have come, the stock query of its code reads the broker's date and clock after
    // them. That one goes past the awaited request, and its silence costs the link nothing.
    const std::size_t sent = session.dataRequests().size();
    TradeAccountFixture::deliver(*account, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, {}, 7));
    ASSERT_EQ(session.dataRequests().size(), sent + 1);
    EXPECT_EQ(session.dataRequests()[sent].name, std::to_string(TradeReqType::TodayOrders));
    EXPECT_EQ(session.dataRequests()[sent].tradeOptions, 0u);
    TradeAccountFixture::deliver(*account, dayOrdersReply(session.dataRequests()[sent].contextId, {}));
    ASSERT_EQ(session.dataRequests().size(), sent + 2);
    EXPECT_EQ(session.dataRequests().back().name, std::to_string(TradeReqType::StockQuery));
    EXPECT_EQ(session.dataRequests().back().tradeOptions, CTradeRequest::OPTION_SEND_WHILE_AWAITING);
    EXPECT_FALSE(session.countsLinkLost()) << "the login's link is a new one";
    for (int tick = 0; tick <= 2 * commumodule::ReplyTimeoutTicks; ++tick)
        session.expireOverdueRequests();
    EXPECT_FALSE(session.countsLinkLost()) << "the unanswered stock query wedged the link";
    EXPECT_TRUE(session.dicContext2Insid().isEmpty()) << "it was let go";
    ASSERT_EQ(order.count(), 2u);
    EXPECT_TRUE(tools::CString2NSstring(order.replies().back()->GetValue("errormsg").c_str())
                    .startsWith(QString::fromUtf8(OrderVerdict::CannotTellDay)))
        << "without the broker's date after the empty listing, its day is unproven";
}

// A time-out counts the link wedged. The network's word, down and then back (a Wi-Fi blip that
// also stalled the broker's link), does not make it good again: nothing more goes out on it, the
// account offers a reconnect for it even after the user declined one about the network, the next
// request asks to reconnect, and the login after the reconnect settles the order the wedge left
// in doubt. Without a word of the network it goes the same way.
TEST(commumodule, AWedgedLinkSendsNothingMoreUntilTheNextLoginWhateverTheNetworkReports)
{
    for (const bool networkBlinks : {true, false}) {
        SCOPED_TRACE(networkBlinks ? "the network flagged down and up" : "no word of the network");
        TradeAccountFixture accounts;
        const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
        ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
        EXPECT_TRUE(completeLogin(*account, session, {}));
        ReconnectPrompts prompts;
        RecordingTradeRequester order;
        sendOn(session, order, 300051, TradeReqType::BuyOrder);
        if (networkBlinks) {
            accounts.center.post(QStringLiteral("JYNotification_Network_NotReachable"));
            account->timerFired();
            ASSERT_EQ(prompts.offers.size(), 1u) << "the network's loss is offered";
            prompts.offers.back()(false);
        }
        for (int tick = 0; tick <= commumodule::ReplyTimeoutTicks; ++tick)
            account->timerFired();
        ASSERT_EQ(messageOf(order), QStringLiteral("委托状态未知"));
        if (networkBlinks)
            accounts.center.post(QStringLiteral("JYNotification_Network_ReachableVia"));
        EXPECT_TRUE(session.isLinkGivenUp());
        EXPECT_TRUE(session.isDisconnected());
        ASSERT_EQ(prompts.offers.size(), networkBlinks ? 2u : 1u) << "the wedge is a loss of its own";

        const std::size_t sent = session.dataRequests().size();
        const int questions = account->reconnectQuestions();
        TradeRequest funds(&accounts.users);
        funds.setRequestParamInteger(TradeRequest::ReqTypeKey, TradeReqType::Funds);
        account->sendRequest(&funds);
        EXPECT_EQ(account->reconnectQuestions(), questions + 1) << "a page's request asks to reconnect";
        RecordingTradeRequester direct;
        sendOn(session, direct, 300052, TradeReqType::StockQuery);
        EXPECT_EQ(messageOf(direct), QStringLiteral("交易连接已中断，请求未发送"));
        for (int tick = 0; tick < 3 * commumodule::ReplyTimeoutTicks; ++tick)
            session.expireOverdueRequests();
        EXPECT_EQ(session.dataRequests().size(), sent) << "nothing went out on the wedged link";
        EXPECT_EQ(order.count(), 1u);

        prompts.offers.back()(true);
        EXPECT_EQ(session.moduleFunctions("reconnect_session").size(), 1u);
        EXPECT_TRUE(completeLogin(*account, session, {orderRow("C1")}));
        ASSERT_EQ(order.count(), 2u);
        EXPECT_TRUE(toldContract(order, "C1")) << "the login's listing settles it";
        EXPECT_FALSE(session.isLinkGivenUp());
        EXPECT_FALSE(session.isDisconnected());
        const std::size_t afterLogin = session.dataRequests().size();
        account->sendRequest(&funds);
        EXPECT_EQ(session.dataRequests().size(), afterLogin + 1) << "the new link takes requests";
    }
}

namespace {

constexpr int StatusDown = 0;
constexpr int StatusConnecting = 2;
constexpr int StatusConnected = 3;
constexpr unsigned int LinkDisconnected = 0x40013;

// A logged-in account whose page's order B is on its way, and the reconnect prompts; the cause of
// a loss: a time-out that wedged the link, the network flagged down, or the link dropped (the
// library tells its end and reports no connection).
struct AccountWithAnOrderOnItsWay
{
    enum class Loss { TimeOut, NetworkDown, Dropped };
    // The engine names no link: the logins number them, the account's and then the session's.
    static constexpr unsigned int LoggedInLink = 2;
    static const char* nameOf(Loss loss)
    {
        return loss == Loss::TimeOut ? "a time-out wedged the link"
               : loss == Loss::NetworkDown ? "the network flagged down"
                                           : "the link dropped";
    }

    AccountWithAnOrderOnItsWay()
    {
        EXPECT_TRUE(completeLogin(*account, session, {}));
        orderContext = sendOn(session, order, 300061, TradeReqType::BuyOrder);
    }

    // Ticks until the account offers its question for the loss; false when none came.
    bool lose(Loss loss)
    {
        if (loss == Loss::NetworkDown)
            accounts.center.post(QString(AppNotification::JYNotification_Network_NotReachable));
        if (loss == Loss::Dropped) {
            session.setSessionStatus(StatusDown);
            TradeAccountFixture::deliver(*account, FakeEngineSink::event(LinkDisconnected));
            if (!mainQueueDrained())
                return false;
        }
        const std::size_t offered = prompts.offers.size();
        for (int tick = 0; tick <= commumodule::ReplyTimeoutTicks && prompts.offers.size() == offered; ++tick)
            account->timerFired();
        return prompts.offers.size() == offered + 1;
    }
    // Lost, and the user's yes: the reconnect's link connected and logging in. False when no
    // question came or the reconnect is not under way.
    bool reconnectAfter(Loss loss)
    {
        if (!lose(loss))
            return false;
        prompts.offers.back()(true);
        session.setSessionStatus(StatusConnected);
        return session.reconnectUnderWay();
    }
    int reconnects() const { return int(session.moduleFunctions("reconnect_session").size()); }
    // The library tells the end of the link it names; handled on the GUI thread later.
    void lossTold(unsigned int link)
    {
        TradeAccountFixture::deliver(*account, FakeEngineSink::event(LinkDisconnected, {{"link_serial", std::to_string(link)}}));
    }
    // The broker refuses the login of the link named.
    void loginRefused(unsigned int link)
    {
        TradeAccountFixture::deliver(*account, FakeEngineSink::unsolicited(TradeReqType::TradePasswordLogin,
                                                                          {{"errorcode", "-1"},
                                                                           {"errormsg", "系统繁忙，请稍后再试"},
                                                                           {"link_serial", std::to_string(link)}}));
    }
    // A page's request through the account: true when it met the question and was not sent.
    bool pageAsks(qint64 instanceId)
    {
        const int questions = account->reconnectQuestions();
        const std::size_t sent = session.dataRequests().size();
        RecordingTradeRequester page;
        askThroughAccount(*account, page, instanceId, TradeReqType::Funds);
        return account->reconnectQuestions() == questions + 1 && session.dataRequests().size() == sent;
    }
    // A page's request through the account: true when it went to the library without a question.
    bool pageSends(RecordingTradeRequester& page, qint64 instanceId)
    {
        const int questions = account->reconnectQuestions();
        const std::size_t sent = session.dataRequests().size();
        askThroughAccount(*account, page, instanceId, TradeReqType::StockQuery);
        return account->reconnectQuestions() == questions && session.dataRequests().size() == sent + 1;
    }
    int told(QLatin1StringView notice) const { return notices.count(QString(notice)); }
    bool settled(const char* contract) const { return order.count() == 2 && toldContract(order, contract); }

    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
    ReconnectPrompts prompts;
    NotificationSpy notices{accounts.center, {QString(AppNotification::wtlogin_fail)}};
    RecordingTradeRequester order;
    unsigned int orderContext = 0;
};

using Loss = AccountWithAnOrderOnItsWay::Loss;

} // namespace

// After a yes the reconnect's link connects, then logs in. Until that login the loss it is to mend
// counts nothing lost: a page's request brings no question and goes on the new link (refused as
// connecting while that link connects), a second reconnect does nothing and tells no failure, and
// the login answers the request and settles the order the loss left in doubt.
TEST(commumodule, AReconnectUnderWayIsNoLostLinkAndTakesAPagesRequestOnItsNewLink)
{
    for (const Loss loss : {Loss::TimeOut, Loss::NetworkDown}) {
        SCOPED_TRACE(loss == Loss::TimeOut ? "a time-out wedged the link" : "the network flagged down");
        AccountWithAnOrderOnItsWay f;
        ASSERT_TRUE(f.lose(loss));
        f.prompts.offers.back()(true);
        ASSERT_EQ(f.reconnects(), 1);
        EXPECT_EQ(messageOf(f.order), QStringLiteral("委托状态未知"));
        EXPECT_TRUE(f.session.reconnectUnderWay());
        const int questions = f.account->reconnectQuestions();

        f.session.setSessionStatus(StatusConnecting);
        RecordingTradeRequester early;
        askThroughAccount(*f.account, early, 300062, TradeReqType::Funds);
        EXPECT_EQ(messageOf(early), QStringLiteral("交易连接正在建立，请求未发送，请稍后再试"));

        f.session.setSessionStatus(StatusConnected);
        EXPECT_FALSE(f.session.isDisconnected()) << "its login is under way";
        RecordingTradeRequester stock;
        const std::size_t sent = f.session.dataRequests().size();
        askThroughAccount(*f.account, stock, 300063, TradeReqType::StockQuery);
        ASSERT_EQ(f.session.dataRequests().size(), sent + 1) << "it goes on the new link";
        const unsigned int stockContext = f.session.lastContextId();
        for (int tick = 0; tick < commumodule::ReplyTimeoutTicks / 2; ++tick)
            f.account->timerFired();
        f.session.reconnectSession();
        EXPECT_EQ(f.reconnects(), 1) << "one reconnect at a time";
        EXPECT_TRUE(mainQueueDrained());
        EXPECT_EQ(f.notices.count(QString(AppNotification::wtlogin_fail)), 0);
        EXPECT_EQ(f.account->reconnectQuestions(), questions);
        EXPECT_EQ(f.prompts.offers.size(), 1u);

        EXPECT_TRUE(completeLogin(*f.account, f.session, {orderRow("C1")}));
        EXPECT_FALSE(f.session.reconnectUnderWay());
        TradeAccountFixture::deliver(*f.account, FakeEngineSink::reply(TradeReqType::StockQuery, stockContext));
        ASSERT_EQ(stock.count(), 1u);
        EXPECT_EQ(stock.replies().front()->GetValueRef("errorcode"), nullptr);
        EXPECT_TRUE(f.settled("C1"));
        EXPECT_FALSE(f.session.countsLinkLost());
    }
}

// The reconnect's link may log in, or have its login refused, before the library's call returns:
// the reconnect is over then, and the link counts lost only after the refusal.
TEST(commumodule, AReconnectWhoseLoginEndsWithinTheCallIsOver)
{
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "logged in");
        AccountWithAnOrderOnItsWay f;
        ASSERT_TRUE(f.lose(Loss::TimeOut));
        f.session.onModuleFunction = [&](const std::string& name) {
            if (name != "reconnect_session")
                return;
            const unsigned short phase = refused ? TradeReqType::TradePasswordLogin : TradeReqType::LoginCompletion;
            FakeEngineSink::Values values;
            if (refused)
                values = {{"errorcode", "-1"}, {"errormsg", "系统繁忙，请稍后再试"}};
            TradeAccountFixture::deliver(*f.account, FakeEngineSink::unsolicited(phase, values, 7));
        };
        const unsigned int lastContext = f.session.lastContextId();
        f.prompts.offers.back()(true);
        f.session.onModuleFunction = nullptr;
        EXPECT_FALSE(f.session.reconnectUnderWay());
        EXPECT_EQ(f.session.countsLinkLost(), refused);
        EXPECT_EQ(f.session.lastDataRequest(TradeReqType::TodayOrders)->contextId > lastContext, !refused)
            << "the login's query";
    }
}

// A reconnect whose link fails ends: its link lost (the library reports no connection), its login
// refused, or its login never answered within the time-out. Ended without its login, it leaves the
// link counted lost whatever the loss before it was, a dropped link too: at once a page's request
// asks and is not sent, the panel's reading shows it lost, and the next tick offers the question
// anew (its own link lost included, which tells a failure but was asked nothing before).
TEST(commumodule, AReconnectWhoseLinkFailsLeavesTheLinkLost)
{
    enum class Failure { LinkLost, LoginRefused, LoginNeverAnswered };
    for (const Loss loss : {Loss::TimeOut, Loss::Dropped}) {
        for (const Failure failure : {Failure::LinkLost, Failure::LoginRefused, Failure::LoginNeverAnswered}) {
            SCOPED_TRACE(AccountWithAnOrderOnItsWay::nameOf(loss));
            SCOPED_TRACE(int(failure));
            AccountWithAnOrderOnItsWay f;
            ASSERT_TRUE(f.reconnectAfter(loss));
            const int failures = f.told(AppNotification::wtlogin_fail);
            if (failure == Failure::LinkLost) {
                f.session.setSessionStatus(StatusDown);
                TradeAccountFixture::deliver(*f.account, FakeEngineSink::event(LinkDisconnected));
            } else if (failure == Failure::LoginRefused) {
                TradeAccountFixture::deliver(*f.account, FakeEngineSink::unsolicited(TradeReqType::TradePasswordLogin,
                                                                                    {{"errorcode", "-1"}, {"errormsg", "交易密码错误"}}));
            } else {
                for (int tick = 0; tick < commumodule::ReplyTimeoutTicks; ++tick)
                    f.account->timerFired();
                EXPECT_TRUE(f.session.reconnectUnderWay()) << "its login may still come";
                EXPECT_FALSE(f.session.isDisconnected());
                f.account->timerFired();
            }
            EXPECT_TRUE(mainQueueDrained());
            EXPECT_FALSE(f.session.reconnectUnderWay());
            EXPECT_TRUE(f.session.isDisconnected()) << "at once";
            EXPECT_EQ(f.told(AppNotification::wtlogin_fail), failures + (failure == Failure::LoginNeverAnswered ? 0 : 1));
            EXPECT_TRUE(f.session.countsLinkLost()) << "whatever the status reads";
            EXPECT_TRUE(f.session.showsLinkLost());
            f.account->timerFired();
            EXPECT_EQ(f.prompts.offers.size(), 2u) << "the question comes anew";
            EXPECT_TRUE(f.pageAsks(300064));
            EXPECT_EQ(f.reconnects(), 1);
        }
    }
}

// The control: a reconnect after a dropped link whose login completes leaves nothing counted lost.
TEST(commumodule, AReconnectAfterADroppedLinkThatLogsInLeavesNothingLost)
{
    AccountWithAnOrderOnItsWay f;
    ASSERT_TRUE(f.reconnectAfter(Loss::Dropped));
    EXPECT_TRUE(completeLogin(*f.account, f.session, {orderRow("C1")}));
    for (int tick = 0; tick <= commumodule::ReplyTimeoutTicks; ++tick)
        f.account->timerFired();
    EXPECT_FALSE(f.session.isDisconnected());
    EXPECT_EQ(f.prompts.offers.size(), 1u);
    RecordingTradeRequester page;
    EXPECT_TRUE(f.pageSends(page, 300065));
    EXPECT_TRUE(f.settled("C1"));
}

// When the library closes the old link but its new connect fails at once (no route yet), it
// answers a negative code and connects by itself ten seconds later: the reconnect is under way
// from the link after the closed one. While the library waits a page's request is refused as
// connecting; once its own link is connected and logging in a page's request goes on it, and
// neither brings a question; a second reconnect does nothing; its login ends it. Codes that close
// nothing (a session in test mode or being released) start none: the wedge still counts.
TEST(commumodule, AReconnectWhoseFirstConnectFailsAtOnceIsUnderWayWhileTheLibraryTriesAgain)
{
    const struct
    {
        int retcode;
        unsigned int closedLink;
        bool underWay;
    } cases[] = {{-9, AccountWithAnOrderOnItsWay::LoggedInLink, true},
                 {-7, AccountWithAnOrderOnItsWay::LoggedInLink, true},
                 {-3, 0, false},
                 {-5, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retcode);
        AccountWithAnOrderOnItsWay f;
        ASSERT_TRUE(f.lose(Loss::TimeOut));
        f.session.setReconnectAnswer(c.retcode, c.closedLink);
        f.session.setSessionStatus(StatusDown);
        f.prompts.offers.back()(true);
        ASSERT_EQ(f.reconnects(), 1);
        EXPECT_EQ(f.session.reconnectUnderWay(), c.underWay);
        if (!c.underWay) {
            f.session.setSessionStatus(StatusConnected);
            EXPECT_TRUE(f.pageAsks(300066)) << "the wedge still counts";
            continue;
        }
        RecordingTradeRequester waiting;
        askThroughAccount(*f.account, waiting, 300067, TradeReqType::Funds);
        EXPECT_EQ(messageOf(waiting), QStringLiteral("交易连接正在建立，请求未发送，请稍后再试"));
        f.session.setSessionStatus(StatusConnected);
        RecordingTradeRequester page;
        EXPECT_TRUE(f.pageSends(page, 300068));
        f.account->timerFired();
        f.session.reconnectSession();
        EXPECT_EQ(f.reconnects(), 1) << "one reconnect at a time";
        EXPECT_EQ(f.prompts.offers.size(), 1u);
        EXPECT_TRUE(completeLogin(*f.account, f.session, {orderRow("C1")}));
        EXPECT_FALSE(f.session.reconnectUnderWay());
        EXPECT_FALSE(f.session.isDisconnected());
        EXPECT_TRUE(f.settled("C1"));
    }
}

// The library names the link of each loss. The end of the link a reconnect replaced, handled on
// the GUI thread only after the user's yes or "重新连接", leaves that reconnect under way, as when it
// was handled before; the end of the reconnect's own link ends it.
TEST(commumodule, ALossOfTheReplacedLinkHandledAfterTheReconnectBeganLeavesItUnderWay)
{
    enum class Handled { BeforeTheClick, AfterTheClick, OwnLinkLost };
    for (const Handled handled : {Handled::BeforeTheClick, Handled::AfterTheClick, Handled::OwnLinkLost}) {
        SCOPED_TRACE(int(handled));
        AccountWithAnOrderOnItsWay f;
        f.session.setSessionStatus(StatusDown);
        const unsigned int replaced = AccountWithAnOrderOnItsWay::LoggedInLink;
        f.lossTold(replaced);
        if (handled != Handled::AfterTheClick) {
            ASSERT_TRUE(mainQueueDrained());
        }
        f.session.setReconnectAnswer(1, 0);  // nothing left to close
        f.session.reconnectSession();
        ASSERT_TRUE(mainQueueDrained());
        f.session.setSessionStatus(StatusConnected);
        if (handled == Handled::OwnLinkLost) {
            f.lossTold(replaced + 1);
            ASSERT_TRUE(mainQueueDrained());
            EXPECT_FALSE(f.session.reconnectUnderWay());
            continue;
        }
        EXPECT_TRUE(f.session.reconnectUnderWay());
        RecordingTradeRequester page;
        EXPECT_TRUE(f.pageSends(page, 300069)) << "no question";
        f.session.reconnectSession();
        EXPECT_EQ(f.reconnects(), 1) << "the half-logged-in link is not cut";
        EXPECT_EQ(messageOf(f.order), QStringLiteral("委托状态未知"));
    }
}

// Every login phase names its link. A refusal read on the link a second reconnect closed and
// delivered after that reconnect began fails nothing the user waits on: the reconnect stays under
// way and no failure is told. A refusal of the new reconnect's own link ends it and is told.
TEST(commumodule, ARefusedLoginPhaseOfALinkTheSecondReconnectClosedLeavesItUnderWay)
{
    const unsigned int firstReconnects = AccountWithAnOrderOnItsWay::LoggedInLink + 1;
    for (const unsigned int refusedLink : {firstReconnects, firstReconnects + 1}) {
        SCOPED_TRACE(refusedLink);
        AccountWithAnOrderOnItsWay f;
        ASSERT_TRUE(f.reconnectAfter(Loss::TimeOut));
        for (int tick = 0; tick <= commumodule::ReplyTimeoutTicks; ++tick)
            f.account->timerFired();
        ASSERT_EQ(f.prompts.offers.size(), 2u) << "the first reconnect was given up";
        f.session.setReconnectAnswer(1, firstReconnects);
        f.prompts.offers.back()(true);  // closes the first one's link
        ASSERT_EQ(f.reconnects(), 2);
        ASSERT_TRUE(f.session.reconnectUnderWay());
        const int failures = f.told(AppNotification::wtlogin_fail);
        f.loginRefused(refusedLink);
        EXPECT_TRUE(mainQueueDrained());
        const bool own = refusedLink == firstReconnects + 1;
        EXPECT_EQ(f.session.reconnectUnderWay(), !own);
        EXPECT_EQ(f.told(AppNotification::wtlogin_fail), failures + (own ? 1 : 0));
        EXPECT_EQ(f.session.isDisconnected(), own);
    }
}

// A reconnect's login is refused and the question comes anew; the broker may close that refused
// connection (told lost) before the user's next yes, or leave it up for the reconnect to close.
// Either way the refused link, which never logged in nor carried a request, is known before the
// second reconnect: its old refusal does not end that one. While the next link logs in no question
// comes, a page's request goes on it, another reconnect does nothing, and its login settles the
// order the drop left in doubt.
TEST(commumodule, ASecondReconnectAfterARefusedLoginIsUnderWayWhetherOrNotTheRefusedLinkWasClosed)
{
    const unsigned int refused = AccountWithAnOrderOnItsWay::LoggedInLink + 1;
    for (const bool closedByTheBroker : {true, false}) {
        SCOPED_TRACE(closedByTheBroker ? "the broker closed the refused connection" : "left up");
        AccountWithAnOrderOnItsWay f;
        ASSERT_TRUE(f.reconnectAfter(Loss::Dropped));
        f.loginRefused(refused);
        f.account->timerFired();
        ASSERT_EQ(f.prompts.offers.size(), 2u) << "the refusal asks anew";
        if (closedByTheBroker) {
            f.session.setSessionStatus(StatusDown);
            f.lossTold(refused);
            ASSERT_TRUE(mainQueueDrained());
        }
        f.session.setReconnectAnswer(1, closedByTheBroker ? 0 : refused);
        f.prompts.offers.back()(true);
        ASSERT_EQ(f.reconnects(), 2);
        EXPECT_TRUE(f.session.reconnectUnderWay());
        EXPECT_FALSE(f.session.isDisconnected());

        f.session.setSessionStatus(StatusConnected);
        RecordingTradeRequester page;
        EXPECT_TRUE(f.pageSends(page, 300071)) << "on the new link, no question";
        for (int tick = 0; tick < commumodule::ReplyTimeoutTicks / 2; ++tick)
            f.account->timerFired();
        f.session.reconnectSession();
        EXPECT_EQ(f.reconnects(), 2) << "the link logging in is not cut";
        EXPECT_EQ(f.prompts.offers.size(), 2u);
        EXPECT_TRUE(f.session.showsLinkLost()) << "until its login";
        EXPECT_TRUE(completeLogin(*f.account, f.session, {orderRow("C1")}, refused + 1));
        EXPECT_FALSE(f.session.showsLinkLost());
        EXPECT_TRUE(f.settled("C1"));
    }
}

// A reconnect given up leaves its link to the library, which may tell that link's end just as the
// user says yes again: handled after that yes, the loss is of a link known before the new reconnect
// and leaves it under way, as when it was handled before the yes.
TEST(commumodule, ALossOfAGivenUpReconnectsLinkHandledAfterTheNextYesLeavesTheNewOneUnderWay)
{
    const unsigned int givenUp = AccountWithAnOrderOnItsWay::LoggedInLink + 1;
    for (const bool handledBeforeTheYes : {false, true}) {
        SCOPED_TRACE(handledBeforeTheYes ? "handled before the yes" : "handled after it");
        AccountWithAnOrderOnItsWay f;
        ASSERT_TRUE(f.reconnectAfter(Loss::TimeOut));
        for (int tick = 0; tick <= commumodule::ReplyTimeoutTicks; ++tick)
            f.account->timerFired();
        ASSERT_EQ(f.prompts.offers.size(), 2u) << "given up";
        f.session.setSessionStatus(StatusDown);
        f.lossTold(givenUp);
        if (handledBeforeTheYes) {
            ASSERT_TRUE(mainQueueDrained());
        }
        f.session.setReconnectAnswer(1, 0);  // nothing left to close
        f.prompts.offers.back()(true);
        ASSERT_TRUE(mainQueueDrained());
        ASSERT_EQ(f.reconnects(), 2);
        EXPECT_TRUE(f.session.reconnectUnderWay());
        f.session.setSessionStatus(StatusConnected);
        RecordingTradeRequester page;
        EXPECT_TRUE(f.pageSends(page, 300072));
        EXPECT_TRUE(completeLogin(*f.account, f.session, {orderRow("C1")}, givenUp + 1));
        EXPECT_TRUE(f.settled("C1"));
    }
}

// A question left open while its cause ended closes nothing when answered yes, and counts as no
// answer: the panel's reconnect logged in meanwhile, or the network came back with no time-out
// (the order on its way answered meanwhile).
TEST(commumodule, AYesToAQuestionWhoseCauseHasEndedClosesNothing)
{
    for (const Loss loss : {Loss::TimeOut, Loss::NetworkDown}) {
        SCOPED_TRACE(loss == Loss::TimeOut ? "reconnected through the panel" : "the network back");
        AccountWithAnOrderOnItsWay f;
        ASSERT_TRUE(f.lose(loss));
        if (loss == Loss::TimeOut) {
            f.session.reconnectSession();
            EXPECT_TRUE(completeLogin(*f.account, f.session, {orderRow("C1")}));
        } else {
            f.accounts.center.post(QString(AppNotification::JYNotification_Network_ReachableVia));
            TradeAccountFixture::deliver(*f.account, FakeEngineSink::reply(TradeReqType::BuyOrder, f.orderContext, {{"htbh", "C2"}}));
        }
        const int reconnects = f.reconnects();
        f.prompts.offers.back()(true);
        EXPECT_EQ(f.reconnects(), reconnects);
        EXPECT_FALSE(f.account->hadAlertDisconnect());
        EXPECT_FALSE(f.account->isDisconnectAlertShowing());
        EXPECT_TRUE(loss == Loss::TimeOut ? f.settled("C1") : f.order.count() == 1 && messageOf(f.order).isEmpty());
    }
}

// A page's request kept back while the link counts lost brings the question and is not sent; an
// order or a cancellation tells its page so, a query's page hears nothing.
TEST(commumodule, AnOrderKeptBackWhileTheLinkCountsLostTellsItsPageItWasNotSent)
{
    AccountWithAnOrderOnItsWay f;
    ASSERT_TRUE(f.lose(Loss::TimeOut));
    f.prompts.offers.back()(false);
    const struct
    {
        int reqType;
        const char* told;
    } cases[] = {{TradeReqType::BuyOrder, "交易连接已断开，请求未发送"},
                 {TradeReqType::CancelOrder, "交易连接已断开，请求未发送"},
                 {TradeReqType::Funds, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reqType);
        const int questions = f.account->reconnectQuestions();
        const std::size_t sent = f.session.dataRequests().size();
        RecordingTradeRequester page;
        askThroughAccount(*f.account, page, 300073, c.reqType);
        EXPECT_EQ(f.account->reconnectQuestions(), questions + 1);
        EXPECT_EQ(f.session.dataRequests().size(), sent);
        if (c.told)
            EXPECT_EQ(messageOf(page), QString::fromUtf8(c.told));
        else
            EXPECT_EQ(page.count(), 0u);
    }
}

// The push's stop of an account no longer shown asks nothing where its link counts as lost: there
// is no push on it to stop.
TEST(commumodule, AnAccountMadeInactiveWhileItsLinkCountsLostAsksNothing)
{
    AccountWithAnOrderOnItsWay f;
    ASSERT_TRUE(f.lose(Loss::TimeOut));
    f.prompts.offers.back()(false);
    const int questions = f.account->reconnectQuestions();
    const std::size_t sent = f.session.dataRequests().size();
    f.account->setBActiveUser(false);
    EXPECT_EQ(f.account->reconnectQuestions(), questions);
    EXPECT_EQ(f.session.dataRequests().size(), sent);
}

// The broker may have carried out an order or a cancellation whose answer could not be read: its
// page hears "委托状态未知" and the day's orders are queried at once, the link being up; any other
// page hears in words that its answer could not be read.
TEST(commumodule, AnUnreadableAnswerPutsAnOrderOrACancellationInDoubtAndIsNamedToOtherPages)
{
    const struct
    {
        int reqType;
        QString heard;
        bool queriesTheDaysOrders;
    } cases[] = {
        {TradeReqType::BuyOrder, QStringLiteral("委托状态未知"), true},
        {TradeReqType::CancelOrder, QStringLiteral("委托状态未知"), true},
        {TradeReqType::StockQuery, QStringLiteral("券商应答无法读取，请稍后重试（错误码-101）"), false},
    };
    for (const auto& c : cases) {
        TradeAccountFixture accounts;
        const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
        ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
        RecordingTradeRequester page;
        const unsigned int context = sendOn(session, page, 300031, c.reqType);
        const std::size_t sent = session.dataRequests().size();
        TradeAccountFixture::deliver(*account, unreadableReply(TradeReqType::replyTypeOf(c.reqType), context));
        EXPECT_EQ(messageOf(page), c.heard) << c.reqType;
        EXPECT_EQ(session.dataRequests().size() > sent && session.dataRequests()[sent].name == std::to_string(TradeReqType::TodayOrders),
                  c.queriesTheDaysOrders)
            << c.reqType;
    }
}

TEST(commumodule, AnOrdersAnswerReachesItsPageWhicheverAccountIsShownAndOtherRepliesOnlyTheShownOnes)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
    RecordingTradeRequester order;
    RecordingTradeRequester query;
    const unsigned int orderContext = sendOn(session, order, 300011, TradeReqType::BuyOrder);
    const unsigned int queryContext = sendOn(session, query, 300012, TradeReqType::StockQuery);

    accounts.users.setActiveUser(nullptr);
    TradeAccountFixture::deliver(*account, FakeEngineSink::reply(TradeReqType::BuyOrder, orderContext, {{"htbh", "C1"}}));
    TradeAccountFixture::deliver(*account, FakeEngineSink::reply(TradeReqType::StockQuery, queryContext));
    ASSERT_EQ(order.count(), 1u);
    EXPECT_EQ(order.replies().front()->GetValue("htbh"), "C1");
    EXPECT_EQ(query.count(), 0u) << "its page shows another account now";
}

TEST(commumodule, AnAnswerThatComesAfterItsTimeOutTellsThePageAndTheLoginsQueryNeverCallsItNotPlaced)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
    EXPECT_TRUE(completeLogin(*account, session, {}));
    RecordingTradeRequester page;
    const unsigned int context = sendPastItsTimeOut(session, page, 300021, TradeReqType::BuyOrder);
    ASSERT_EQ(messageOf(page), QStringLiteral("委托状态未知"));

    TradeAccountFixture::deliver(*account, FakeEngineSink::reply(TradeReqType::BuyOrder, context, {{"htbh", "C1"}}));
    ASSERT_EQ(page.count(), 2u);
    EXPECT_EQ(page.replies().back()->GetValue("htbh"), "C1");

    EXPECT_TRUE(completeLogin(*account, session, {orderRow("C1")}));
    EXPECT_EQ(page.count(), 2u) << "told once";
}

TEST(commumodule, AnOrderWhosePageWentStaysInDoubtAndKeepsItsRowFromAnIdenticalOne)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
    EXPECT_TRUE(completeLogin(*account, session, {}));
    auto gone = std::make_unique<RecordingTradeRequester>();
    sendOn(session, *gone, 300031, TradeReqType::BuyOrder);
    gone.reset();
    RecordingTradeRequester page;
    sendOn(session, page, 300032, TradeReqType::BuyOrder);
    session.linkLost(QStringLiteral("连接服务器失败!"));
    ASSERT_EQ(messageOf(page), QStringLiteral("委托状态未知"));

    // One of the two reached the broker: which one, the day's orders cannot tell. No date was read
    // before the orders, so the history may hold them too.
    EXPECT_TRUE(completeLogin(*account, session, {orderRow("C1")}));
    ASSERT_EQ(page.count(), 2u);
    const QString told = tools::CString2NSstring(page.replies().back()->GetValue("errormsg").c_str());
    EXPECT_TRUE(told.startsWith(QString::fromUtf8(OrderVerdict::CannotTellDay)) && told.endsWith(QStringLiteral("合同号：C1）")))
        << told.toStdString();
}

namespace {

// A logged-in session whose page's order went into doubt with its link.
struct SessionWithAnOrderInDoubt
{
    SessionWithAnOrderInDoubt()
    {
        EXPECT_TRUE(completeLogin(*account, session, {}));
        sendOn(session, page, 300041, TradeReqType::BuyOrder);
        session.linkLost(QStringLiteral("连接服务器失败!"));
    }

    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
    RecordingTradeRequester page;
};

} // namespace

// The login completes on a delivery thread; the tables refresh for the order in doubt on the GUI
// thread, where the timers they start run.
TEST(commumodule, TheRefreshForAnOrderInDoubtAfterALoginIsPostedOnTheGuiThread)
{
    SessionWithAnOrderInDoubt f;

    QObject owner;
    std::vector<bool> heardOnGuiThread;
    int timersFired = 0;
    f.accounts.center.addObserver(&owner, QStringLiteral("refreshdata_after_weituo"), [&](const Notification&) {
        heardOnGuiThread.push_back(MainQueue::onGuiThread());
        QTimer::singleShot(1, [&] { ++timersFired; });
    });
    EXPECT_TRUE(completeLogin(*f.account, f.session, {orderRow("C1")}));
    ASSERT_TRUE(waitFor([&] { return timersFired == 1; })) << "the refresh's timer never ran";
    EXPECT_EQ(heardOnGuiThread, std::vector<bool>{true});
}

// The broker refuses the login's query of the day's orders and the link stays up: the query goes
// again on the session's next tick, and its answer settles the order.
TEST(commumodule, ARefusedQueryOfTheDaysOrdersGoesAgainOnTheNextTickWhileTheLinkStaysUp)
{
    SessionWithAnOrderInDoubt f;

    TradeAccountFixture::deliver(*f.account, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, {}, 7));
    TradeAccountFixture::deliver(*f.account, FakeEngineSink::reply(TradeReqType::TodayOrders,
                                                                 f.session.lastDataRequest(TradeReqType::TodayOrders)->contextId,
                                                                 {{"errorcode", "-1"}, {"errormsg", "系统繁忙"}}));
    const std::size_t sent = f.session.dataRequests().size();
    f.session.expireOverdueRequests();
    ASSERT_EQ(f.session.dataRequests().size(), sent + 1) << "the query goes again on the next tick";
    EXPECT_EQ(f.session.dataRequests()[sent].name, std::to_string(TradeReqType::TodayOrders));
    TradeAccountFixture::deliver(*f.account, dayOrdersReply(f.session.dataRequests()[sent].contextId, {orderRow("C1")}));
    ASSERT_EQ(f.session.dataRequests().size(), sent + 2);
    EXPECT_EQ(f.session.dataRequests().back().name, std::to_string(TradeReqType::StockQuery)) << "the clock read again";
    ASSERT_EQ(f.page.count(), 2u);
    EXPECT_TRUE(tools::CString2NSstring(f.page.replies().back()->GetValue("errormsg").c_str())
                    .contains(QStringLiteral("合同号：C1")))
        << "no broker time was learned: the row is named, not taken";

    f.session.expireOverdueRequests();
    EXPECT_EQ(f.session.dataRequests().size(), sent + 2) << "settled: nothing more goes";
}

// The session's own query of the day's orders for an order in doubt never goes unsent for good:
// refused at the send, or due while the session cannot send, it goes once the session can, and
// its answer settles the order.
TEST(commumodule, TheQueryForAnOrderInDoubtGoesOnceTheSessionCanSend)
{
    using Step = std::function<void(SessionWithAnOrderInDoubt&)>;
    const struct
    {
        const char* name;
        Step block;
        Step unblock;
    } cases[] = {
        {"the engine refuses it", [](SessionWithAnOrderInDoubt& f) { f.session.refuseDataRequests(true); },
         [](SessionWithAnOrderInDoubt& f) { f.session.refuseDataRequests(false); }},
        {"the session is connecting", [](SessionWithAnOrderInDoubt& f) { f.session.setSessionStatus(2); },
         [](SessionWithAnOrderInDoubt& f) { f.session.setSessionStatus(3); }},
        {"the network is flagged down", [](SessionWithAnOrderInDoubt& f) { f.session.networkNotReachable(); },
         [](SessionWithAnOrderInDoubt& f) { f.session.networkReachableVia(); }},
    };
    for (const auto& c : cases) {
        SessionWithAnOrderInDoubt f;
        const unsigned int atLogin = f.session.lastDataRequest(TradeReqType::TodayOrders)->contextId;
        c.block(f);
        TradeAccountFixture::deliver(*f.account, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, {}, 7));
        // The login's query was refused at the send, or went (the network's flag stops no send)
        // and the broker refused it.
        const unsigned int before = f.session.lastDataRequest(TradeReqType::TodayOrders)->contextId;
        if (before != atLogin)
            TradeAccountFixture::deliver(*f.account, FakeEngineSink::reply(TradeReqType::TodayOrders, before,
                                                                         {{"errorcode", "-1"}, {"errormsg", "系统繁忙"}}));
        c.block(f);  // the login counts the network as reachable again
        for (int tick = 0; tick < 5; ++tick)
            f.session.expireOverdueRequests();
        EXPECT_EQ(f.session.lastDataRequest(TradeReqType::TodayOrders)->contextId, before) << c.name;
        c.unblock(f);
        for (int tick = 0; tick < 40 && f.session.lastDataRequest(TradeReqType::TodayOrders)->contextId == before; ++tick)
            f.session.expireOverdueRequests();
        const unsigned int again = f.session.lastDataRequest(TradeReqType::TodayOrders)->contextId;
        ASSERT_NE(again, before) << c.name << ": the query went once the session could send";
        TradeAccountFixture::deliver(*f.account, dayOrdersReply(again, {orderRow("C1")}));
        ASSERT_EQ(f.page.count(), 2u) << c.name;
        EXPECT_NE(messageOf(f.page), QStringLiteral("委托状态未知")) << c.name;
    }
}

namespace {

const FakeEngineSink::Values OfLink(const char* link)
{
    return {{"link_serial", link}};
}

// The library tells a link's loss as a session event naming the link.
std::unique_ptr<CQLBaseResponse> lossOfLink(const char* link)
{
    return FakeEngineSink::event(0x40013, OfLink(link));
}

} // namespace

// A late loss that leaves nothing in doubt asks for no listing of its own, even when the next
// link's login is taken and its own query not sent yet: here an order was given up at its
// time-out and then told its contract by its late answer.
TEST(commumodule, ALateLossThatLeavesNothingInDoubtSendsNoQueryOfItsOwn)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
    session.setLink(1);
    RecordingTradeRequester order;
    const unsigned int context = sendPastItsTimeOut(session, order, 300061, TradeReqType::BuyOrder);
    ASSERT_EQ(messageOf(order), QStringLiteral("委托状态未知"));
    TradeAccountFixture::deliver(*account, FakeEngineSink::reply(TradeReqType::BuyOrder, context, {{"htbh", "C1"}}));
    ASSERT_EQ(order.count(), 2u) << "its late answer told it";
    const auto dayOrdersQueries = [&] {
        const std::vector<ScriptedCommumodule::Sent> sent = session.dataRequests();
        return std::count_if(sent.begin(), sent.end(), [](const ScriptedCommumodule::Sent& request) {
            return request.name == std::to_string(TradeReqType::TodayOrders);
        });
    };
    const auto before = dayOrdersQueries();

    // The next link's login waits where the account has taken it, before its own query goes.
    std::promise<void> taken;
    std::promise<void> goOn;
    QObject observer;
    accounts.center.addObserver(&observer, QStringLiteral("wtlogin_success"),
                                [&, goOnLater = goOn.get_future().share()](const Notification&) {
                                    taken.set_value();
                                    goOnLater.wait();
                                });
    session.setLink(2);
    std::thread nextLogin([&] {
        TradeAccountFixture::deliver(*account, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, OfLink("2"), 7));
    });
    taken.get_future().wait();
    TradeAccountFixture::deliver(*account, lossOfLink("1"));
    const bool drained = mainQueueDrained();
    const auto duringTheLogin = dayOrdersQueries();
    goOn.set_value();
    nextLogin.join();
    ASSERT_TRUE(drained);
    EXPECT_EQ(duringTheLogin, before) << "the loss took nothing: no query of its own";
    EXPECT_EQ(dayOrdersQueries(), before + 1) << "the login's own";
    EXPECT_EQ(order.count(), 2u);
}

// The library tells a link lost at once, while the completion of its login still waits for a
// receive worker: that login never reaches the account, and the loss is told as a failure.
TEST(commumodule, ALoginOfALinkTheLibraryToldLostNeverReachesTheAccountAndTheFailureIsTold)
{
    TradeAccountFixture accounts;
    NotificationSpy failures(accounts.center, {QStringLiteral("wtlogin_fail")});
    const std::shared_ptr<RecordingUserModel> account = accounts.newAccount();
    const tradeLoginModel login = TradeAccountFixture::loginOf(TradeAccountFixture::realAccount());
    account->tradeLogin(&login);
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);

    TradeAccountFixture::deliver(*account, lossOfLink("1"));
    TradeAccountFixture::deliver(*account, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, OfLink("1"), 7));
    ASSERT_TRUE(waitFor([&] { return failures.count(QStringLiteral("wtlogin_fail")) == 1; }));
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_FALSE(account->isUserLogin());
    EXPECT_FALSE(session.lastDataRequest(TradeReqType::TodayOrders)) << "nothing is asked of a dead link";

    TradeAccountFixture::deliver(*account, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, OfLink("2"), 7));
    EXPECT_TRUE(waitFor([&] { return account->isUserLogin(); })) << "the next link's login is the account's";
    EXPECT_TRUE(session.lastDataRequest(TradeReqType::TodayOrders));
    EXPECT_EQ(failures.count(QStringLiteral("wtlogin_fail")), 1);
}

// The next link logs in while the loss of the one before is handled, which waits for a send of
// the lost link still in flight. The lost link's requests fail; the new link's go on (its order
// is answered with its own contract); its orders in doubt are settled by a query sent after the
// handling, and no failure is told to a session that is logged in.
TEST(commumodule, ALoginThatCompletesWhileALossIsHandledKeepsItsLinkAndSettlesTheLostOrders)
{
    TradeAccountFixture accounts;
    NotificationSpy failures(accounts.center, {QStringLiteral("wtlogin_fail")});
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    ScriptedCommumodule& session = TradeAccountFixture::sessionOf(*account);
    session.setLink(1);
    RecordingTradeRequester lostOrder;
    RecordingTradeRequester inFlight;
    RecordingTradeRequester newOrder;
    sendOn(session, lostOrder, 300051, TradeReqType::BuyOrder);

    std::atomic<bool> holdNext{true};
    std::promise<void> begun;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    session.onDataSend = [&](unsigned int, const CQLBaseRequest&) {
        if (holdNext.exchange(false)) {
            begun.set_value();
            released.wait();
        }
    };
    std::thread sender([&] { sendOn(session, inFlight, 300052, TradeReqType::StockQuery); });
    begun.get_future().wait();
    TradeAccountFixture::deliver(*account, lossOfLink("1"));

    std::atomic<unsigned int> newOrderContext{0};
    std::thread nextLogin([&] {
        // Meanwhile the GUI thread handles the loss and waits for the send in flight.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        session.setLink(2);
        TradeAccountFixture::deliver(*account, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, OfLink("2"), 7));
        newOrderContext = sendOn(session, newOrder, 300053, TradeReqType::SellOrder);
        release.set_value();
    });
    const bool handled = waitFor([&] { return lostOrder.count() == 1 && inFlight.count() == 1; });
    nextLogin.join();
    sender.join();
    ASSERT_TRUE(handled);
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(messageOf(lostOrder), QStringLiteral("委托状态未知"));
    EXPECT_EQ(messageOf(inFlight), QStringLiteral("连接服务器失败!"));
    EXPECT_EQ(newOrder.count(), 0u) << "the new link's order is left alone";
    EXPECT_EQ(failures.count(QStringLiteral("wtlogin_fail")), 0) << "the session is logged in";

    TradeAccountFixture::deliver(*account, FakeEngineSink::reply(TradeReqType::SellOrder, newOrderContext, {{"htbh", "C2"}}));
    ASSERT_EQ(newOrder.count(), 1u);
    EXPECT_EQ(newOrder.replies().front()->GetValue("htbh"), "C2");
    EXPECT_EQ(messageOf(newOrder), QString());

    // The query of the day's orders sent last went after the order was in doubt.
    const std::optional<ScriptedCommumodule::Sent> query = session.lastDataRequest(TradeReqType::TodayOrders);
    ASSERT_TRUE(query);
    std::size_t dayOrdersQueries = 0;
    for (const ScriptedCommumodule::Sent& sent : session.dataRequests())
        dayOrdersQueries += sent.name == std::to_string(TradeReqType::TodayOrders) ? 1 : 0;
    EXPECT_GE(dayOrdersQueries, 3u) << "the first login's, the new login's and one after the handling";
    TradeAccountFixture::deliver(*account, dayOrdersReply(query->contextId, {orderRow("C1")}));
    ASSERT_TRUE(waitFor([&] { return lostOrder.count() == 2; }));
    EXPECT_FALSE(tools::CString2NSstring(lostOrder.replies().back()->GetValue("errormsg").c_str())
                     .contains(QStringLiteral("委托状态未知")));
}

// The session's own query of the day's orders answered with a reply of another type (a generic
// error reply, or one the cache takes) is a failed query: it goes again, and its answer settles
// the order in doubt.
TEST(commumodule, TheOwnQueryAnsweredWithAnotherTypeGoesAgain)
{
    for (const unsigned short replyType : {0x600, 0x602, TradeReqType::Funds}) {
        SessionWithAnOrderInDoubt f;
        TradeAccountFixture::deliver(*f.account, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, {}, 7));
        const unsigned int first = f.session.lastDataRequest(TradeReqType::TodayOrders)->contextId;
        TradeAccountFixture::deliver(*f.account, FakeEngineSink::reply(replyType, first, {{"errorcode", "-1"}}));
        for (int tick = 0; tick < 40 && f.session.lastDataRequest(TradeReqType::TodayOrders)->contextId == first; ++tick)
            f.session.expireOverdueRequests();
        const unsigned int again = f.session.lastDataRequest(TradeReqType::TodayOrders)->contextId;
        ASSERT_NE(again, first) << std::hex << replyType;
        TradeAccountFixture::deliver(*f.account, dayOrdersReply(again, {orderRow("C1")}));
        ASSERT_EQ(f.page.count(), 2u) << std::hex << replyType;
        EXPECT_FALSE(tools::CString2NSstring(f.page.replies().back()->GetValue("errormsg").c_str())
                         .contains(QStringLiteral("委托状态未知")))
            << std::hex << replyType;
    }
}
