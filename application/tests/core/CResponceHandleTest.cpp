#include "Trade/CResponceHandle.h"

#include "Platform/NotificationCenter.h"
#include "Trade/TradeRequest.h"
#include "Trade/tools.h"
#include "Trade/UserManager.h"

#include "FakeEngineSink.h"
#include "MainQueueDrain.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "RecordingTradeRequester.h"
#include "ScriptedCommumodule.h"
#include "TradeAccountFixture.h"
#include "TradeEngineHome.h"
#include "support/Gb18030Text.h"

#include "clientinterface/CQLBaseRequest.h"
#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int StockQuery = 1025;

// An active account's session on a scripted engine, connected, with a sink feeding its handler.
struct Dispatch
{
    Dispatch()
        : account(accounts.newAccount())
        , session(TradeAccountFixture::sessionOf(*account))
        , sink([this](CQLBaseResponse& response) { return session.responceHandle().OnRspNotify(response); })
    {
        account->setBActiveUser(true);
    }
    // The fixture logs the account out after the sink is gone, and the logout sends.
    ~Dispatch() { session.onDataSend = nullptr; }

    // The context id of the request, 0 when it was not accepted.
    unsigned int send(RecordingTradeRequester& requester, qint64 instanceId, int reqType, bool needPush = false)
    {
        const unsigned int before = session.lastContextId();
        TradeRequest request(&noActiveAccount);
        request.setNsInsid(instanceId);
        request.setDelegate(&requester);
        request.setBNeedPush(needPush);
        request.setRequestParamInteger(TradeRequest::ReqTypeKey, reqType);
        session.sendTradeRequest(&request);
        return session.lastContextId() != before ? session.lastContextId() : 0;
    }
    int reply(unsigned short replyType, unsigned int contextId, const FakeEngineSink::Values& values = {})
    {
        return sink.feed(FakeEngineSink::reply(replyType, contextId, values));
    }
    int push(unsigned short replyType, const FakeEngineSink::Values& values = {}, unsigned int sessionId = 0)
    {
        return sink.feed(FakeEngineSink::unsolicited(replyType, values, sessionId));
    }
    // The replies the cache announced; it announces a failed reply at once, whatever its type.
    int cached() const { return announced.count(QStringLiteral("data_ready")); }

    TradeAccountFixture accounts;
    NotificationCenter& center = accounts.center;
    UserManager noActiveAccount;
    std::shared_ptr<RecordingUserModel> account;
    ScriptedCommumodule& session;
    NotificationSpy announced{center, {QStringLiteral("data_ready")}};
    FakeEngineSink sink;
};

const FakeEngineSink::Values Failed{{"errorcode", "-1"}, {"errormsg", "refused"}};

std::string valueOf(const pendrel::CTLRefPtr<CTradeReplyData>& reply, const char* key)
{
    return reply->GetValue(key).c_str();
}

} // namespace

TEST(CResponceHandle, RepliesReachTheRequesterOfTheirContextOnce)
{
    Dispatch dispatch;
    RecordingTradeRequester view;
    RecordingTradeRequester refused;
    dispatch.session.refuseDataRequests(true);
    EXPECT_EQ(dispatch.send(refused, 100002, StockQuery), 0u);
    EXPECT_TRUE(dispatch.session.dicContext2Insid().isEmpty()) << "a refused request leaves no trace";
    EXPECT_TRUE(dispatch.session.dicInsID2ReqDelegate().isEmpty());
    ASSERT_EQ(refused.replyTypes(), std::vector<unsigned short>{StockQuery}) << "the refusal reaches its requester at once";
    EXPECT_EQ(valueOf(refused.replies()[0], "errormsg"), ScriptedCommumodule::RefusedText);

    dispatch.session.refuseDataRequests(false);
    const unsigned int first = dispatch.send(view, 100001, StockQuery);
    const unsigned int second = dispatch.send(view, 100001, 4);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(dispatch.session.dicContext2Insid().value(second), 100001);
    EXPECT_EQ(dispatch.reply(4, second), 0);
    EXPECT_EQ(dispatch.reply(StockQuery, first), 0);
    EXPECT_EQ(view.replyTypes(), (std::vector<unsigned short>{4, StockQuery}));
    EXPECT_EQ(valueOf(view.replies()[0], "push_reply"), "");

    EXPECT_TRUE(dispatch.session.dicContext2Insid().isEmpty()) << "a context leaves with its reply";
    dispatch.reply(StockQuery, first);
    dispatch.reply(StockQuery, 999);
    EXPECT_EQ(view.count(), 2u);
}

TEST(CResponceHandle, PushesReachEverySubscriberMarkedAsPushes)
{
    Dispatch dispatch;
    RecordingTradeRequester subscriber;
    RecordingTradeRequester other;
    RecordingTradeRequester late;
    dispatch.send(subscriber, 100001, StockQuery, true);
    dispatch.send(subscriber, 100001, StockQuery, true);
    dispatch.send(other, 100002, StockQuery);
    dispatch.send(late, 100003, StockQuery, true);
    EXPECT_EQ(dispatch.session.dicNeedPush().value(QStringLiteral("1025")), (QList<qint64>{100001, 100003}));

    EXPECT_EQ(dispatch.push(StockQuery, {{"zqdm", "600000"}}), 0);
    dispatch.push(StockQuery, {{"errorcode", "-1"}, {"errormsg", "refused"}});
    dispatch.push(0x401 + 1);
    ASSERT_EQ(subscriber.count(), 1u);
    EXPECT_EQ(valueOf(subscriber.replies()[0], "push_reply"), "1");
    EXPECT_EQ(valueOf(subscriber.replies()[0], "zqdm"), "600000");
    EXPECT_EQ(late.count(), 1u);
    EXPECT_EQ(other.count(), 0u) << "it asked for no pushes";
}

TEST(CResponceHandle, TheCachesRepliesGoToTheCacheAlone)
{
    struct Case
    {
        unsigned short replyType;
        const char* data;  // "l_data"; null: none
        bool toCache;
    };
    const Case cases[] = {
        {5, nullptr, true},
        {0x601, nullptr, true},
        {0x602, nullptr, true},
        {0x900, "cmd=cx_xginfo\nrq=20261215", true},
        {0x900, "cmd=cx_zqinfo", false},
        {0x900, nullptr, false},
        {0x900, "no pairs here", false},
        {StockQuery, nullptr, false},
    };
    for (const Case& c : cases) {
        Dispatch dispatch;
        RecordingTradeRequester view;
        const unsigned int context = dispatch.send(view, 100001, c.replyType);
        FakeEngineSink::Values values = Failed;
        if (c.data)
            values.emplace_back("l_data", c.data);
        dispatch.reply(c.replyType, context, values);
        SCOPED_TRACE(testing::Message() << std::hex << c.replyType << " " << (c.data ? c.data : "(none)"));
        EXPECT_EQ(dispatch.cached(), c.toCache ? 1 : 0);
        EXPECT_EQ(view.count(), c.toCache ? 0u : 1u);
    }
}

TEST(CResponceHandle, DealPushesAndLoginPhasesReachTheAccount)
{
    Dispatch dispatch;
    dispatch.push(0x900, {{"l_data", "cmd=gp_push_chengjiao\nhtbh=A1"}});
    dispatch.push(0x900, {{"l_data", "cmd=gp_push_other"}});
    dispatch.push(16);
    dispatch.push(0x1000, {{"gdxm", "holder"}}, 0x30002);
    EXPECT_EQ(dispatch.session.dwSessionId(), 0x30002u);
    dispatch.push(0x605, {}, 0x30002);
    EXPECT_EQ(dispatch.account->receivedReplyTypes(), (std::vector<unsigned short>{0x900, 0x1000, 0x605}));
}

TEST(CResponceHandle, AFailedLoginPhasePostsLoginFailAndSetsNoSession)
{
    Dispatch dispatch;
    dispatch.account->setIsMoniUser(true);
    NotificationSpy spy(dispatch.center, {QStringLiteral("wtlogin_fail")});
    dispatch.push(0x1000, {{"errorcode", "-1"}, {"errormsg", testsupport::Gb18030("交易密码错误")}}, 0x30002);
    EXPECT_EQ(dispatch.session.dwSessionId(), 0u);
    EXPECT_TRUE(dispatch.account->receivedReplyTypes().empty());
    ASSERT_EQ(spy.count(QStringLiteral("wtlogin_fail")), 1);
    const QVariantMap failure = spy.lastObject(QStringLiteral("wtlogin_fail")).toMap();
    EXPECT_EQ(failure.value(QStringLiteral("Error")).toString(), QStringLiteral("交易密码错误"));
    EXPECT_EQ(failure.value(QStringLiteral("IsMoniUser")).toString(), QStringLiteral("YES"));
}

TEST(CResponceHandle, ConnectionFailuresPostLoginFail)
{
    struct Case
    {
        unsigned int key;
        const char* retstring;  // null: none
        bool simulated;
        int answer;
        const char* error;  // null: nothing posted
    };
    const char* const fallback = "连接服务器失败!";
    const Case cases[] = {
        {0x40011, "NUL", false, -1, fallback},
        {0x40011, nullptr, false, -1, fallback},
        {0x40012, "NULL", false, -1, fallback},
        {0x40016, "", true, -1, fallback},
        {0x40011, "服务器忙", false, -1, "服务器忙"},
        {0x40013, "", false, -1, ""},
        {0x40013, "NUL", true, -1, "NUL"},
        {0x40014, "sent", false, 0, nullptr},
        {0x40018, nullptr, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        Dispatch dispatch;
        dispatch.account->setIsMoniUser(c.simulated);
        NotificationSpy spy(dispatch.center, {QStringLiteral("wtlogin_fail")});
        FakeEngineSink::Values values;
        if (c.retstring)
            values.emplace_back("retstring", testsupport::Gb18030(c.retstring));
        SCOPED_TRACE(testing::Message() << std::hex << c.key << " " << (c.retstring ? c.retstring : "(none)"));
        EXPECT_EQ(dispatch.sink.feed(FakeEngineSink::event(c.key, values)), c.answer);
        // Told once the engine's call has returned, on the GUI thread.
        ASSERT_TRUE(mainQueueDrained());
        if (!c.error) {
            EXPECT_EQ(spy.count(QStringLiteral("wtlogin_fail")), 0);
            continue;
        }
        ASSERT_EQ(spy.count(QStringLiteral("wtlogin_fail")), 1);
        const QVariantMap failure = spy.lastObject(QStringLiteral("wtlogin_fail")).toMap();
        EXPECT_EQ(failure.value(QStringLiteral("Error")).toString(), QString::fromUtf8(c.error));
        EXPECT_EQ(failure.contains(QStringLiteral("IsMoniUser")), c.simulated);
    }
}

TEST(CResponceHandle, ABranchNoticeOfTheConnectionIsHandedOverAfterAFailedLogin)
{
    Dispatch dispatch;
    dispatch.sink.feed(FakeEngineSink::event(0x40009, {{"yybnotice", "NULL"}}));
    EXPECT_EQ(dispatch.session.yybNotice(), QString());
    dispatch.sink.feed(FakeEngineSink::event(0x40009, {{"yybnotice", testsupport::Gb18030("今日系统维护")}}));
    EXPECT_EQ(dispatch.session.yybNotice(), QStringLiteral("今日系统维护"));
    dispatch.push(0x605, {{"errorcode", "-2"}});
    dispatch.sink.feed(FakeEngineSink::event(0x40013));
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(dispatch.account->notices(), QStringList{QStringLiteral("今日系统维护")});
}

TEST(CResponceHandle, AnInactiveAccountDropsRepliesPushesAndCacheReplies)
{
    Dispatch dispatch;
    RecordingTradeRequester view;
    const unsigned int query = dispatch.send(view, 100001, StockQuery, true);
    const unsigned int funds = dispatch.send(view, 100001, 5);
    dispatch.account->setBActiveUser(false);
    dispatch.reply(StockQuery, query);
    dispatch.push(StockQuery);
    dispatch.reply(5, funds, Failed);
    EXPECT_EQ(view.count(), 0u);
    EXPECT_EQ(dispatch.cached(), 0);
    dispatch.push(0x605, {}, 0x30002);
    EXPECT_EQ(dispatch.account->receivedReplyTypes().size(), 1u) << "login phases do not ask";
}

TEST(CResponceHandle, ADestroyedRequesterLeavesTheTablesAndGetsNothing)
{
    Dispatch dispatch;
    RecordingTradeRequester survivor;
    const unsigned int kept = dispatch.send(survivor, 100002, StockQuery, true);
    unsigned int lost = 0;
    {
        RecordingTradeRequester gone;
        lost = dispatch.send(gone, 100001, StockQuery, true);
        dispatch.send(gone, 100001, 4);
    }
    EXPECT_EQ(dispatch.session.dicContext2Insid().keys(), QList<quint32>{kept});
    EXPECT_EQ(dispatch.session.dicInsID2ReqDelegate(), QList<qint64>{100002});
    EXPECT_EQ(dispatch.session.dicNeedPush().value(QStringLiteral("1025")), QList<qint64>{100002});
    dispatch.reply(StockQuery, lost);
    dispatch.push(StockQuery);
    EXPECT_EQ(survivor.count(), 1u);

    // An instance id given back and handed to a new requester does not inherit the old routes.
    RecordingTradeRequester heir;
    dispatch.send(heir, 100001, 4);
    dispatch.reply(StockQuery, lost);
    EXPECT_EQ(heir.count(), 0u);
}

TEST(CResponceHandle, AReplyRacingItsOwnSendIsStillRouted)
{
    Dispatch dispatch;
    RecordingTradeRequester view;
    // The reply leaves while the send has not yet returned; it carries the engine's copy of its
    // request, as the engine's replies do.
    std::mutex keptMutex;
    std::vector<std::unique_ptr<CQLBaseRequest>> kept;
    dispatch.session.onDataSend = [&](unsigned int contextId, const CQLBaseRequest& request) {
        std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(StockQuery, contextId);
        {
            std::lock_guard lock(keptMutex);
            kept.emplace_back(request.CloneObject());
            reply->SetRequest(kept.back().get());
        }
        dispatch.sink.feedLater(std::move(reply));
    };
    constexpr std::size_t Runs = 1000;
    for (std::size_t run = 0; run < Runs; ++run)
        dispatch.send(view, 100001, StockQuery);
    dispatch.sink.wait();
    EXPECT_EQ(view.count(), Runs);
    EXPECT_TRUE(dispatch.session.dicContext2Insid().isEmpty());
}

TEST(CResponceHandle, OnlyAConnectedSessionTakesARequestTheOthersRefuseItToItsRequester)
{
    const struct
    {
        int status;
        const char* text;
    } cases[] = {{1, "正在建立"}, {2, "正在建立"}, {4, "正在断开"}, {32, "正在断开"}, {0, "已断开"}, {-1, "已断开"}};
    Dispatch dispatch;
    for (const auto& c : cases) {
        RecordingTradeRequester view;
        dispatch.session.setSessionStatus(c.status);
        EXPECT_EQ(dispatch.send(view, 100001, 258), 0u) << c.status;
        ASSERT_EQ(view.replyTypes(), std::vector<unsigned short>{258}) << c.status;
        EXPECT_NE(valueOf(view.replies()[0], "errorcode"), "");
        EXPECT_TRUE(tools::CString2NSstring(view.replies()[0]->GetValue("errormsg").c_str()).contains(QString::fromUtf8(c.text)))
            << c.status;
    }
    EXPECT_TRUE(dispatch.session.dataRequests().empty());
    EXPECT_TRUE(dispatch.session.dicContext2Insid().isEmpty());
    dispatch.session.sendTradeRequest(nullptr);
}
