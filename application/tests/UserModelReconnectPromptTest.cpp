// The reconnect prompt of a trade account whose session was lost, on the main window.
#include "MainWindowFixture.h"

#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/TradeReconnectPrompt.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"

#include "FakeEngineSink.h"
#include "ScriptedCommumodule.h"
#include "TradeAccountFixture.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// One tick of the account timers; the tests advance the fixture's timers in whole ticks, so
// nothing waits in real time.
constexpr std::chrono::milliseconds Tick = 4s;

// A shown main window and a logged-in account whose prompt goes to it, as the program offers it.
struct PromptFixture
{
    PromptFixture()
    {
        // Registered before any account exists; the destructor clears the reconnect offer so that
        // one test's offer cannot reach the next.
        TradeReconnectPrompt::registerPrompt();
        // Each logged-in account is a RecordingUserModel wired to the main window's bridge and
        // alert presenter, so its prompts land in main.alerts.
        accounts.users.setAccountFactory([this] {
            UserModel::Collaborators with = accounts.collaborators();
            with.bridge = &main.bridge;
            with.alerts = &main.alerts;
            return UserModel::create<RecordingUserModel>(with);
        });
        // Opened and shown before login, since no prompt appears while the main window is hidden.
        main.open();
        main.controller->window()->show();
        account = accounts.logIn(TradeAccountFixture::realAccount());
    }
    ~PromptFixture() { TradeWindowHooks::setReconnectOffer(nullptr); }
    PromptFixture(const PromptFixture&) = delete;
    PromptFixture& operator=(const PromptFixture&) = delete;

    // Counts every alert shown so far, not only reconnect prompts.
    int prompts() const { return int(main.alerts.shown().size()); }
    void loseSession() { TradeAccountFixture::setDisconnected(*account, true); }
    int reconnects() const
    {
        // Counts the reconnect_session calls recorded on the account's session.
        return int(TradeAccountFixture::sessionOf(*account).moduleFunctions("reconnect_session").size());
    }
    void completeLoginAgain()
    {
        // An unsolicited LoginCompletion delivered to the account, as after a new login; it arms
        // the prompt again.
        std::unique_ptr<CTradeResponse> completion =
            FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, {{"zjzh", "100012345678"}});
        TradeAccountFixture::deliver(*account, std::move(completion));
    }

    MainWindowFixture main;
    TradeAccountFixture accounts;
    std::shared_ptr<RecordingUserModel> account;
};

} // namespace

TEST(UserModelReconnectPrompt, OfferedOnTheFirstTickWithTheTradePageShown)
{
    PromptFixture f;
    f.loseSession();
    // Three ticks pass with the session lost while the trade page is hidden.
    f.accounts.timers.advance(3 * Tick);
    EXPECT_EQ(f.prompts(), 0) << "the trade page is hidden";

    f.main.bridge.setIsTradeVisible(true);
    // The first tick after the trade page becomes visible shows the prompt as a sheet on the main
    // window.
    f.accounts.timers.advance(Tick);
    ASSERT_EQ(f.prompts(), 1);
    const FakeAlertPresenter::Shown& shown = f.main.alerts.shown().front();
    EXPECT_EQ(shown.kind, FakeAlertPresenter::Kind::Sheet);
    EXPECT_EQ(shown.window, f.main.controller->window());
    EXPECT_EQ(shown.request.messageText, QStringLiteral("提示"));
    EXPECT_EQ(shown.request.informativeText, QStringLiteral("交易连接已断开，是否需要重连？"));
    EXPECT_EQ(shown.request.buttons, (QStringList{QStringLiteral("确认"), QStringLiteral("取消")}));
    EXPECT_EQ(shown.request.imageName, JYThemesManage::shareInstance().alert_Image_NormalPic());
    EXPECT_TRUE(f.account->isDisconnectAlertShowing());

    // While the prompt is up, later ticks add no second one.
    f.accounts.timers.advance(2 * Tick);
    EXPECT_EQ(f.prompts(), 1) << "one prompt at a time";
}

TEST(UserModelReconnectPrompt, AnyAnswerSilencesTheTimerUntilTheNextLogin)
{
    // Button 0 is the first button, confirm, and 1 is cancel, in the order asserted in the first
    // test.
    for (const int button : {0, 1}) {
        SCOPED_TRACE(button == 0 ? "reconnect" : "cancel");
        PromptFixture f;
        f.main.bridge.setIsTradeVisible(true);
        f.loseSession();
        f.accounts.timers.advance(Tick);
        ASSERT_EQ(f.prompts(), 1);
        ASSERT_TRUE(f.main.alerts.answer(button));
        // Only confirm calls reconnect_session.
        EXPECT_EQ(f.reconnects(), button == 0 ? 1 : 0);
        EXPECT_TRUE(f.account->hadAlertDisconnect());
        EXPECT_FALSE(f.account->isDisconnectAlertShowing());
        // After either answer, further ticks show nothing until completeLoginAgain.
        f.accounts.timers.advance(3 * Tick);
        EXPECT_EQ(f.prompts(), 1);

        f.completeLoginAgain();
        f.accounts.timers.advance(Tick);
        EXPECT_EQ(f.prompts(), 2) << "the login armed the prompt again";
    }
}

TEST(UserModelReconnectPrompt, ARequestWhileDisconnectedAsksAtOnceAndIsNotSent)
{
    PromptFixture f;
    f.main.bridge.setIsTradeVisible(true);
    f.loseSession();
    const std::size_t sent = TradeAccountFixture::sessionOf(*f.account).dataRequests().size();
    TradeRequest request(&f.accounts.users);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, TradeReqType::Funds);
    // The Funds request shows the prompt at once, with no tick, and the session's data request
    // count stays unchanged.
    f.account->sendRequest(&request);
    EXPECT_EQ(f.prompts(), 1);
    EXPECT_EQ(TradeAccountFixture::sessionOf(*f.account).dataRequests().size(), sent);
}

TEST(UserModelReconnectPrompt, NoneWhileTheMainWindowIsHiddenOrTheAccountInactive)
{
    PromptFixture f;
    f.main.bridge.setIsTradeVisible(true);
    f.loseSession();
    // With the main window hidden, a tick shows nothing even though the trade page is visible.
    f.main.controller->window()->hide();
    f.accounts.timers.advance(Tick);
    EXPECT_EQ(f.prompts(), 0);

    // Leaving the active state sends a request, which asks too; the window is still hidden.
    f.account->setBActiveUser(false);
    f.main.controller->window()->show();
    f.accounts.timers.advance(Tick);
    EXPECT_EQ(f.prompts(), 0);
    // Active again with the window shown, the next tick prompts.
    f.account->setBActiveUser(true);
    f.accounts.timers.advance(Tick);
    EXPECT_EQ(f.prompts(), 1);
}

TEST(UserModelReconnectPrompt, AnotherAlertOnScreenHasThePromptWaitForItOnce)
{
    PromptFixture f;
    f.main.bridge.setIsTradeVisible(true);
    f.loseSession();
    // An unrelated sheet takes the window before any tick.
    ASSERT_TRUE(f.main.alerts.beginSheet(f.main.controller->window(), AlertRequest{}, [](int) {}));
    f.accounts.timers.advance(2 * Tick);
    EXPECT_EQ(f.prompts(), 1) << "only the other alert";
    // Two ticks still leave only one waiting prompt.
    EXPECT_EQ(f.main.alerts.waitingCount(), 1) << "one prompt waits, however many ticks pass";
    EXPECT_TRUE(f.account->isDisconnectAlertShowing());
    // Answering the other sheet lets the waiting reconnect prompt show as the second alert.
    ASSERT_TRUE(f.main.alerts.answer(0));
    ASSERT_EQ(f.prompts(), 2);
    EXPECT_EQ(f.main.alerts.shown().back().request.informativeText, QStringLiteral("交易连接已断开，是否需要重连？"));
}

