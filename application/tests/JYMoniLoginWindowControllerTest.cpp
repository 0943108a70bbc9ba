/*
 * Tests the simulated-trading login window against a broker list fixture, a fake quote login
 * service, fake timers and two local HTTP servers. MoniLoginWorld builds and shows the window with
 * these collaborators. A login first switches the quote login when the typed account is not the
 * quote user's. It then activates the quote user id over HTTP unless that id is already recorded
 * in the configuration, and then starts a trade login whose parameters the tests read from the
 * last account listed. Failures arrive as wtlogin_fail notifications; a simulated success arrives
 * as a login completion delivered to the account.
 */
#include "Trade/GUI_Layer/WindowController/MoniLogin/JYMoniLoginWindowController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Platform/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/TradeReqType.h"
#include "Trade/UserModel.h"
#include "Trade/commumodule.h"

#include "BrokerListFixture.h"
#include "EndpointsWith.h"
#include "FakeEngineSink.h"
#include "FakeQuoteLoginService.h"
#include "MainQueueDrain.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "RecordingTradeDelegate.h"
#include "ScopedTradeSkin.h"
#include "UrlOpenerCapture.h"

#include "support/Gb18030Text.h"

#include "trade_client/CTradeResponse.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
using Window = JYMoniLoginWindowController;

// Quote user id and account the bridge knows; logging in with this account needs no quote switch.
const QString QuoteUserId = QStringLiteral("123");
const QString QuoteAccount = QStringLiteral("moni");
const QString Password = QStringLiteral("s3cret-pw");
// Key in the system section holding the activated ids, each preceded by a dash, as in -7-123-9.
const QString ActivatedKey = QStringLiteral("WT_ActivateMoni_Users");
// Any account other than the quote user's, which forces a quote login switch.
const QString OtherAccount = QStringLiteral("other");

// The window over the broker list fixture: the simulated broker "Moni" (connect mode 131073,
// branch 7) configured, quote user 123 ("moni") known to the bridge, a fake quote login. Only the
// window's trade web base address leads to the broker service; its other services are elsewhere.
struct MoniLoginWorld
{
    // The second server listens so that any request reaching the broker-service or registration
    // host is counted. The bridge gets the quote user before the window is built and shown, so the
    // window sees it from the start.
    MoniLoginWorld()
    {
        EXPECT_TRUE(elsewhere.listen());
        // Replaces the empty Endpoints loaded by the member initializer.
        endpoints = endpointsWith({{QStringLiteral("TradeWebHost"), brokers.http.baseAddress()},
                                   {QStringLiteral("BrokerServiceHost"), elsewhere.baseAddress()},
                                   {QStringLiteral("RegistrationHost"), elsewhere.baseAddress()}});
        EXPECT_TRUE(brokers.writeServerList("[server_list]\nMoni=356_48_7_1__,131073,Moni\n"));
        accounts().bridge.setAQuotaUserID(QuoteUserId);
        accounts().bridge.setAQuotaAccount(QuoteAccount);
        window = std::make_unique<Window>(Window::Collaborators{
            .center = &accounts().center,
            .quoteLogin = &quoteLogin,
            .bridge = &accounts().bridge,
            .brokers = brokers.manager.get(),
            .users = &accounts().users,
            .config = &brokers.config,
            .http = &brokers.client,
            .endpoints = &endpoints,
            .timers = &timers,
            .alerts = &accounts().alerts,
            .layouts = nullptr,
        });
        window->showWindow();
    }

    TradeAccountFixture& accounts() { return brokers.accounts; }

    // Empty when no id has been recorded.
    QString activated() const { return brokers.config.GetConfigValue("system", ActivatedKey, QString()); }
    void setActivated(const QString& users) const { brokers.config.SetConfigValue("system", ActivatedKey, users); }

    void type(const QString& account, const QString& password)
    {
        window->aInputAccountTF()->setText(account);
        window->aInputPasswordTF()->setText(password);
    }

    // Types, presses the login button and waits for the activation's answer.
    void logIn(const QString& account = QuoteAccount, const QString& password = Password)
    {
        type(account, password);
        window->aOKLoginButton()->click();
        ASSERT_TRUE(brokers.settle());
    }

    // The account the window logged in last, if any.
    std::shared_ptr<UserModel> loggingIn() const
    {
        const QList<std::shared_ptr<UserModel>> listed = brokers.accounts.users.arrayUser();
        return listed.isEmpty() ? nullptr : listed.back();
    }

    // Empty when no account exists or its trade login model holds no parameters, which the tests
    // read as no trade login started.
    std::optional<tradeLoginModel> loginParameters() const
    {
        const std::shared_ptr<UserModel> account = loggingIn();
        return account ? account->tradeCommuModel()->tradeLoginParam() : std::nullopt;
    }

    // Number of activation requests the broker service has received.
    int activations() const { return int(brokers.service.activationRequests().size()); }

    const AlertRequest* lastAlert() { return accounts().alerts.shown().isEmpty() ? nullptr : &accounts().alerts.shown().back().request; }

    // Posts a login failure with the given fields and drains the main queue so that the window has
    // handled it.
    void postFailure(const QVariantMap& failure)
    {
        accounts().center.post(QString(AppNotification::wtlogin_fail), failure);
        ASSERT_TRUE(mainQueueDrained());
    }

    // Idle means the login button reads 登录 again, is enabled, and the progress overlay is hidden.
    bool isIdle() const
    {
        return window->aOKLoginButton()->text() == QStringLiteral("登录") && window->aOKLoginButton()->isEnabled()
               && window->hoverViewForLoginBtn()->isHidden();
    }

    // Declared first, so it is destroyed last; the window, built from its members, is declared
    // last and goes first.
    BrokerListFixture brokers{QStringLiteral("MoniLogin")};
    FakeHttpServer elsewhere;
    Endpoints endpoints = Endpoints::load(QString());
    FakeQuoteLoginService quoteLogin;
    FakeTimerFactory timers;
    std::unique_ptr<Window> window;
};

// The quote login's requests and answers compare equal to a user built this way.
UserEntity entityOf(const QString& account, const QString& password)
{
    UserEntity user;
    user.setUserName(account);
    user.setPassword(password);
    return user;
}

// The overlay as drawn, halfway down at that fraction of its width.
QColor overlayColorAt(const Window& window, double fraction)
{
    // For an image 101 pixels wide, a fraction of 0.55 reads column 55 of the middle row.
    const QImage drawn = window.hoverViewForLoginBtn()->grab().toImage();
    return drawn.pixelColor(int(fraction * (drawn.width() - 1)), drawn.height() / 2);
}

} // namespace

// Each row leaves one field missing. The window shows a prompt, focuses the missing field, stays
// idle and sends nothing to the quote login, over HTTP or into the users list. The literal texts
// NULL as account and NUL as password are asked for just like empty ones.
TEST(JYMoniLoginWindowController, AMissingAccountOrPasswordIsAskedForAndNothingIsSent)
{
    struct Case
    {
        const char* account;
        const char* password;
        QString message;
        QLineEdit* (Window::*focused)() const;
    };
    const Case cases[] = {
        {"NULL", "pw", QStringLiteral("请输入账号"), &Window::aInputAccountTF},
        {"", "pw", QStringLiteral("请输入账号"), &Window::aInputAccountTF},
        {"moni", "NUL", QStringLiteral("请输入密码"), &Window::aInputPasswordTF},
        {"moni", "", QStringLiteral("请输入密码"), &Window::aInputPasswordTF},
    };
    for (const Case& one : cases) {
        MoniLoginWorld world;
        world.type(QString::fromUtf8(one.account), QString::fromUtf8(one.password));
        // Focus is put on the other field first, so the focus check below proves that the window
        // moved it.
        const bool accountAsked = (world.window.get()->*one.focused)() == world.window->aInputAccountTF();
        (accountAsked ? world.window->aInputPasswordTF() : world.window->aInputAccountTF())->setFocus();
        world.window->aOKLoginButton()->click();
        // Drained so that any posted handling of the click has run.
        ASSERT_TRUE(mainQueueDrained());

        SCOPED_TRACE(one.account);
        ASSERT_NE(world.lastAlert(), nullptr);
        EXPECT_EQ(world.lastAlert()->messageText, QStringLiteral("提示"));
        EXPECT_EQ(world.lastAlert()->informativeText, one.message);
        EXPECT_EQ(world.window->window()->focusWidget(), (world.window.get()->*one.focused)());
        EXPECT_TRUE(world.isIdle());
        EXPECT_TRUE(world.quoteLogin.requests().isEmpty());
        EXPECT_EQ(world.brokers.client.requested(), 0);
        EXPECT_EQ(world.accounts().users.getUserCount(), 0);
    }
}

// The quote user's own account logs in with no quote switch. While it runs, the button reads
// 登录中..., is disabled and the overlay shows. The gradient's second stop moves from 0.2 to 0.6 over
// 300 ms of fake time. Pixels left of the stop share one tint, pixels right of it are clear, and
// one sample on each side of 0.6 differs.
TEST(JYMoniLoginWindowController, TheQuoteUsersAccountLogsInWithoutASwitchAndShowsProgress)
{
    MoniLoginWorld world;
    world.type(QuoteAccount, Password);
    world.window->aOKLoginButton()->click();

    EXPECT_TRUE(world.quoteLogin.requests().isEmpty()) << "no quote login switch";
    EXPECT_EQ(world.window->aOKLoginButton()->text(), QStringLiteral("登录中..."));
    EXPECT_FALSE(world.window->aOKLoginButton()->isEnabled());
    EXPECT_TRUE(world.window->hoverViewForLoginBtn()->isVisible());
    EXPECT_EQ(world.window->hoverViewForLoginBtn()->gradient().stops().at(1).first, 0.2);
    world.timers.advance(300ms);
    EXPECT_EQ(world.window->hoverViewForLoginBtn()->gradient().stops().at(1).first, 0.6);
    EXPECT_EQ(overlayColorAt(*world.window, 0.1), overlayColorAt(*world.window, 0.55)) << "evenly tinted";
    EXPECT_NE(overlayColorAt(*world.window, 0.55), overlayColorAt(*world.window, 0.65));
    EXPECT_EQ(overlayColorAt(*world.window, 0.65), overlayColorAt(*world.window, 0.95)) << "clear";
    // Once HTTP settles, one activation has been sent and a trade login has started.
    ASSERT_TRUE(world.brokers.settle());
    EXPECT_EQ(world.activations(), 1);
    EXPECT_TRUE(world.loginParameters().has_value());
}

// Another account sends one ChangeAccount request to the quote login with the typed account and
// password. Nothing goes over HTTP until that request is answered; then the activation and the
// trade login follow with the other account.
TEST(JYMoniLoginWindowController, AnotherAccountSwitchesTheQuoteLoginOnceBeforeTheActivation)
{
    MoniLoginWorld world;
    world.type(OtherAccount, Password);
    world.window->aOKLoginButton()->click();

    ASSERT_EQ(world.quoteLogin.requests().size(), 1);
    EXPECT_EQ(world.quoteLogin.requests().front().kind, QuoteLoginService::ChangeAccount);
    EXPECT_EQ(world.quoteLogin.requests().front().user, entityOf(OtherAccount, Password));
    EXPECT_EQ(world.brokers.client.requested(), 0) << "nothing before the quote login answers";

    ASSERT_TRUE(world.quoteLogin.succeed(entityOf(OtherAccount, Password)));
    ASSERT_TRUE(world.brokers.settle());
    EXPECT_EQ(world.activations(), 1);
    ASSERT_TRUE(world.loginParameters().has_value());
    EXPECT_EQ(world.loginParameters()->strAccount(), OtherAccount);

    // The login manager keeps the block for every later reconnection.
    world.setActivated(QString());
    ASSERT_TRUE(world.quoteLogin.succeed(entityOf(OtherAccount, Password)));
    ASSERT_TRUE(world.brokers.settle());
    EXPECT_EQ(world.activations(), 1) << "a reconnection starts no second login";
    EXPECT_EQ(world.accounts().users.getUserCount(), 1);
}

// The login manager keeps both blocks for the later verifications of the connection too.
TEST(JYMoniLoginWindowController, OnlyTheFirstAnswerOfTheQuoteSwitchCounts)
{
    // Both orders are tried. Success first means no alert, one activation and one account. Failure
    // first means one alert and neither activation nor account.
    for (const bool succeedsFirst : {true, false}) {
        MoniLoginWorld world;
        world.logIn(OtherAccount, Password);
        const auto succeed = [&world] { return world.quoteLogin.succeed(entityOf(OtherAccount, Password), false); };
        const auto fail = [&world] { return world.quoteLogin.fail(QStringLiteral("网络中断")); };
        ASSERT_TRUE(succeedsFirst ? succeed() : fail());
        ASSERT_TRUE(succeedsFirst ? fail() : succeed());
        ASSERT_TRUE(mainQueueDrained());
        ASSERT_TRUE(world.brokers.settle());

        SCOPED_TRACE(succeedsFirst);
        EXPECT_EQ(world.accounts().alerts.shown().size(), succeedsFirst ? 0 : 1);
        EXPECT_EQ(world.activations(), succeedsFirst ? 1 : 0);
        EXPECT_EQ(world.accounts().users.getUserCount(), succeedsFirst ? 1 : 0);
    }
}

// A failed switch shows its message under a warning title, keeps the account but clears the
// password, returns to idle and sends no HTTP request.
TEST(JYMoniLoginWindowController, AFailedQuoteSwitchAlertsAndReturnsToIdle)
{
    MoniLoginWorld world;
    world.logIn(OtherAccount, Password);
    ASSERT_TRUE(world.quoteLogin.fail(QStringLiteral("用户名或密码错误")));
    ASSERT_TRUE(mainQueueDrained());

    ASSERT_NE(world.lastAlert(), nullptr);
    EXPECT_EQ(world.lastAlert()->messageText, QStringLiteral("警告"));
    EXPECT_EQ(world.lastAlert()->informativeText, QStringLiteral("用户名或密码错误"));
    EXPECT_EQ(world.window->aInputAccountTF()->text(), OtherAccount);
    EXPECT_TRUE(world.window->aInputPasswordTF()->text().isEmpty());
    EXPECT_TRUE(world.isIdle());
    EXPECT_EQ(world.brokers.client.requested(), 0);
}

// Error codes 0 and -100 record the quote user id as -123; code 5 and a failed request record
// nothing. Every row sends the activation to the trade web address, with only userid=123 in the
// query and no password in the body, and starts the trade login anyway.
TEST(JYMoniLoginWindowController, TheActivationIsRecordedOnlyForCodesZeroAndMinusHundredAndTheLoginGoesOnAnyway)
{
    struct Case
    {
        int errorcode;
        bool fails;
        QString listAfter;
    };
    const Case cases[] = {
        {0, false, QStringLiteral("-123")},
        {-100, false, QStringLiteral("-123")},
        {5, false, QString()},
        {0, true, QString()},
    };
    for (const Case& one : cases) {
        MoniLoginWorld world;
        // The code the fake service answers with; setActivationFails makes the request itself
        // fail.
        world.brokers.service.setActivationErrorCode(one.errorcode);
        world.brokers.service.setActivationFails(one.fails);
        world.logIn();

        SCOPED_TRACE(one.errorcode);
        SCOPED_TRACE(one.fails);
        EXPECT_EQ(world.activated(), one.listAfter);
        ASSERT_EQ(world.activations(), 1);
        const FakeHttpRequest sent = world.brokers.service.activationRequests().front();
        EXPECT_EQ(sent.queryValue(QStringLiteral("userid")), QuoteUserId);
        EXPECT_EQ(sent.query, QStringLiteral("userid=123")) << "only the id leaves";
        EXPECT_EQ(world.elsewhere.requestCount(), 0) << "the activation goes to the trade web base address";
        EXPECT_FALSE(sent.body.contains(Password.toUtf8()));
        EXPECT_TRUE(world.loginParameters().has_value()) << "the trade login starts either way";
    }
}

// Once -123 is recorded, a second login skips the activation. The reset leaves the unfinished
// account in place, and the second login reuses it.
TEST(JYMoniLoginWindowController, AnActivatedUserLogsInWithoutAnotherActivation)
{
    MoniLoginWorld world;
    world.logIn();
    ASSERT_EQ(world.activated(), QStringLiteral("-123"));
    world.window->resetJYMoniLoginWindowController();

    world.logIn();
    EXPECT_EQ(world.activations(), 1);
    EXPECT_EQ(world.accounts().users.getUserCount(), 1) << "the account whose login did not finish is used again";
    EXPECT_TRUE(world.loginParameters().has_value());
}

// The record is matched entry by entry, so id 12 is not found in -123; it is activated and
// appended, giving -123-12. A failure asking to open an account then removes the current id but
// keeps its dash, so -123-12 becomes -123-.
TEST(JYMoniLoginWindowController, AnIdCountsAsActivatedOnlyAsAWholeEntry)
{
    MoniLoginWorld world;
    // Set before the login, so the window activates and records 12.
    world.accounts().bridge.setAQuotaUserID(QStringLiteral("12"));
    world.setActivated(QStringLiteral("-123"));
    world.logIn();
    EXPECT_EQ(world.activations(), 1) << "12 is not 123";
    EXPECT_EQ(world.activated(), QStringLiteral("-123-12"));

    world.postFailure({{"Error", QStringLiteral("请先开户")}, {"IsMoniUser", "YES"}});
    EXPECT_EQ(world.activated(), QStringLiteral("-123-"));
}

// Every login parameter is either fixed or taken from the quote user, the typed password or the
// Moni broker entry (connect mode 131073, branch 7). The one exception is the communication
// password: it is 246135 unless the broker's qovan.ini sets WT_DEFAULT_COMMPWD, as the two rows
// show.
TEST(JYMoniLoginWindowController, TheLoginParametersAreFixedButTheConfiguredCommunicationPassword)
{
    struct Case
    {
        QByteArray brokerIni;
        QString commPassword;
    };
    const Case cases[] = {
        {"[system]\n", QStringLiteral("246135")},
        {"[system]\nWT_DEFAULT_COMMPWD=135246\n", QStringLiteral("135246")},
    };
    for (const Case& one : cases) {
        MoniLoginWorld world;
        ASSERT_TRUE(world.brokers.home.writeBrokerFile(QStringLiteral("qovan.ini"), one.brokerIni));
        world.logIn();

        const std::optional<tradeLoginModel> login = world.loginParameters();
        ASSERT_TRUE(login.has_value());
        EXPECT_EQ(login->strCommPwd(), one.commPassword);
        EXPECT_EQ(login->strCrypt(), QStringLiteral("AC"));
        EXPECT_EQ(login->strAccType(), QStringLiteral("0"));
        EXPECT_EQ(login->strUserid(), QuoteUserId);
        EXPECT_EQ(login->strAccount(), QuoteAccount);
        EXPECT_EQ(login->strTradePwd(), Password);
        EXPECT_EQ(login->strBroker(), QStringLiteral("Moni"));
        EXPECT_EQ(login->strUniqueQsid(), QStringLiteral("131073"));
        EXPECT_EQ(login->strYybid(), QStringLiteral("7"));
        EXPECT_TRUE(world.loggingIn()->isMoniUser());
    }
}

// A simulated failure shows its text under a warning title on this window, empties the password
// and returns to idle. Per the rows, 账号不存在 and 该用户未开户 also empty the account and focus it; the
// others focus the password. Only 该用户未开户 removes the current id 123 from -7-123-9, leaving -7--9.
TEST(JYMoniLoginWindowController, ASimulatedFailureAlertsClearsFieldsByItsTextAndForgetsTheActivationOnOpenAccount)
{
    struct Case
    {
        QString error;
        bool accountCleared;
        QString listAfter;
    };
    const Case cases[] = {
        {QStringLiteral("账号不存在"), true, QStringLiteral("-7-123-9")},
        {QStringLiteral("交易密码错误"), false, QStringLiteral("-7-123-9")},
        {QStringLiteral("该用户未开户"), true, QStringLiteral("-7--9")},
        {QStringLiteral("网络中断"), false, QStringLiteral("-7-123-9")},
    };
    for (const Case& one : cases) {
        MoniLoginWorld world;
        world.setActivated(QStringLiteral("-7-123-9"));
        world.logIn();
        // Retyped, with focus on the field that should not end up focused, so that clearing and
        // the focus move both show.
        world.type(QuoteAccount, Password);
        (one.accountCleared ? world.window->aInputPasswordTF() : world.window->aInputAccountTF())->setFocus();
        world.postFailure({{"Error", one.error}, {"IsMoniUser", "YES"}});

        SCOPED_TRACE(one.error.toStdString());
        ASSERT_NE(world.lastAlert(), nullptr);
        EXPECT_EQ(world.lastAlert()->messageText, QStringLiteral("警告"));
        EXPECT_EQ(world.lastAlert()->informativeText, one.error);
        EXPECT_EQ(world.accounts().alerts.shown().back().window, world.window->window());
        EXPECT_EQ(world.window->aInputAccountTF()->text().isEmpty(), one.accountCleared);
        EXPECT_TRUE(world.window->aInputPasswordTF()->text().isEmpty());
        EXPECT_EQ(world.window->window()->focusWidget(),
                  one.accountCleared ? world.window->aInputAccountTF() : world.window->aInputPasswordTF());
        EXPECT_EQ(world.activated(), one.listAfter);
        EXPECT_TRUE(world.isIdle());
    }
}

// With the window closed, the failure alert goes to the delegate's main window instead.
TEST(JYMoniLoginWindowController, AFailureAfterTheWindowClosedAlertsOnTheMainWindow)
{
    MoniLoginWorld world;
    QWidget mainWindow;
    RecordingTradeDelegate delegate(&mainWindow);
    world.accounts().bridge.setDelegate(&delegate);
    world.logIn();
    world.window->close();
    world.postFailure({{"Error", QStringLiteral("交易密码错误")}, {"IsMoniUser", "YES"}});

    ASSERT_NE(world.lastAlert(), nullptr);
    EXPECT_EQ(world.accounts().alerts.shown().back().window, &mainWindow);
}

// A failure without IsMoniUser belongs to a real account. The window shows nothing, keeps its
// fields and stays busy.
TEST(JYMoniLoginWindowController, ARealAccountsFailureLeavesTheWindowAsItIs)
{
    MoniLoginWorld world;
    world.logIn();
    world.type(QuoteAccount, Password);
    world.postFailure({{"Error", QStringLiteral("账号不存在")}});

    EXPECT_TRUE(world.accounts().alerts.shown().isEmpty());
    EXPECT_EQ(world.window->aInputAccountTF()->text(), QuoteAccount);
    EXPECT_FALSE(world.isIdle());
}

// A login completion for the simulated account, carrying a GB18030 holder name and the holder
// table, posts update_useritem once with the account. The window stays up at 299 ms and hides at
// 300 ms. By then the overlay stop is at 1.0 and the window is idle and emptied.
TEST(JYMoniLoginWindowController, ASimulatedLoginSuccessClosesTheWindowAfterThreeTenths)
{
    MoniLoginWorld world;
    NotificationSpy spy(world.accounts().center, {QString(AppNotification::update_useritem)});
    world.logIn();
    const std::shared_ptr<UserModel> account = world.loggingIn();
    ASSERT_NE(account, nullptr);

    const testsupport::BrokerAccount simulated = TradeAccountFixture::simulatedAccount();
    const std::string holder = testsupport::Gb18030(simulated.holderName);
    std::unique_ptr<CTradeResponse> completion = FakeEngineSink::unsolicited(
        TradeReqType::LoginCompletion, {{"gdxm", holder}, {"zjzh", simulated.fundAccount}}, 0x30001);
    FakeEngineSink::attachTable(*completion, world.accounts().book.HolderTable(simulated.account));
    TradeAccountFixture::deliver(*account, std::move(completion));
    ASSERT_TRUE(mainQueueDrained());

    ASSERT_EQ(spy.count(QString(AppNotification::update_useritem)), 1);
    EXPECT_EQ(spy.lastObject(QString(AppNotification::update_useritem)).value<std::shared_ptr<UserModel>>(), account);
    world.timers.advance(299ms);
    EXPECT_TRUE(world.window->window()->isVisible());
    world.timers.advance(1ms);
    EXPECT_FALSE(world.window->window()->isVisible());
    EXPECT_EQ(world.window->hoverViewForLoginBtn()->gradient().stops().at(1).first, 1.0);
    EXPECT_TRUE(world.isIdle()) << "closing empties the window";
    EXPECT_TRUE(world.window->aInputAccountTF()->text().isEmpty());
}

// A real account's login completes, and the window is still visible after a second of fake time.
TEST(JYMoniLoginWindowController, ARealLoginSuccessLeavesTheWindowOpen)
{
    MoniLoginWorld world;
    const std::shared_ptr<RecordingUserModel> real = world.accounts().logIn(TradeAccountFixture::realAccount());
    ASSERT_TRUE(mainQueueDrained());
    world.timers.advance(1s);
    EXPECT_TRUE(world.window->window()->isVisible());
}

// moniTradeLoginWithAccount logs in with the window closed only when the password is neither empty
// nor NULL and the bridge has a quote user id. The window stays hidden in every row.
TEST(JYMoniLoginWindowController, TheLoginWithoutTheWindowNeedsBothTextsAndAQuoteUserId)
{
    struct Case
    {
        QString password;
        QString userId;
        bool logsIn;
    };
    const Case cases[] = {
        {Password, QuoteUserId, true},
        {QString(), QuoteUserId, false},
        {QStringLiteral("NULL"), QuoteUserId, false},
        {Password, QString(), false},
    };
    for (const Case& one : cases) {
        MoniLoginWorld world;
        world.window->close();
        world.accounts().bridge.setAQuotaUserID(one.userId);
        world.window->moniTradeLoginWithAccount(QuoteAccount, one.password);
        ASSERT_TRUE(world.brokers.settle());

        SCOPED_TRACE(one.password.toStdString() + "/" + one.userId.toStdString());
        EXPECT_EQ(world.activations(), one.logsIn ? 1 : 0);
        EXPECT_EQ(world.loginParameters().has_value(), one.logsIn);
        EXPECT_FALSE(world.window->window()->isVisible());
    }
}

// The register button opens the registration host's register page. Cancel after a login hides the
// window, empties both fields and returns to idle.
TEST(JYMoniLoginWindowController, CancelClosesAndEmptiesTheWindowAndRegistrationOpensThePassportPage)
{
    MoniLoginWorld world;
    UrlOpenerCapture opened;
    world.window->aFreeRegisterButton()->click();
    ASSERT_EQ(opened.urls().size(), 1);
    EXPECT_EQ(opened.urls().front(), QUrl(world.endpoints.registrationHost() + "/register?act=enter_client"));

    world.logIn();
    world.type(QuoteAccount, Password);
    world.window->aCancelButton()->click();
    EXPECT_FALSE(world.window->window()->isVisible());
    EXPECT_TRUE(world.window->aInputAccountTF()->text().isEmpty());
    EXPECT_TRUE(world.window->aInputPasswordTF()->text().isEmpty());
    EXPECT_TRUE(world.isIdle());
}

// Skin 2 and then skin 1 are set and the reload notification is posted each time; the window is
// re-coloured from the theme manager. The fields lose their frame only under skin 2. After the
// reload, focus is on the account field even though the password field had it.
TEST(JYMoniLoginWindowController, TheSkinColoursTheWindowAndFollowsItsChanges)
{
    // Skin 1 is in force when the window is built.
    ScopedTradeSkin white{1};
    MoniLoginWorld world;
    for (const qint64 skinId : {2, 1}) {
        JYThemesManage::shareInstance().setJyThemes(skinId);
        world.window->aInputPasswordTF()->setFocus();
        world.accounts().center.post(QString(AppNotification::JYNotification_UserReloadThemes));

        SCOPED_TRACE(skinId);
        const JYThemesManage& skin = JYThemesManage::shareInstance();
        EXPECT_EQ(world.window->jyWindow()->titleBarColor(), skin.window_Titlebar_BgColor());
        EXPECT_EQ(world.window->jyContentView()->jyBackgroundColor(), skin.window_contentView_BgColor());
        const WTButton* login = world.window->aOKLoginButton();
        EXPECT_EQ(login->backgroundColor(), skin.jyMoniLoginWindowController_Button_LoginOk_BgColor());
        EXPECT_EQ(login->highlightBackgroundColor(), skin.jyMoniLoginWindowController_Button_LoginOk_HighlightBgColor());
        EXPECT_EQ(login->titleColor(), skin.jyMoniLoginWindowController_Button_LoginOk_TextColor());
        EXPECT_EQ(login->cornerRadius(), 3.0);
        EXPECT_EQ(world.window->aCancelButton()->titleColor(), skin.button_MouseExitTextColor());
        EXPECT_EQ(world.window->aHeadTitleTF()->palette().color(QPalette::WindowText),
                  skin.jyMoniLoginWindowController_Label_Title_TextColor());
        EXPECT_EQ(world.window->aAccountTF()->palette().color(QPalette::WindowText), skin.laber_TextColor());
        for (const QLineEdit* field : {world.window->aInputAccountTF(), world.window->aInputPasswordTF()}) {
            EXPECT_EQ(field->palette().color(QPalette::Base), skin.textField_BgColor());
            EXPECT_EQ(field->hasFrame(), skinId != 2) << "the black skin draws a border instead";
        }
        EXPECT_EQ(world.window->window()->focusWidget(), world.window->aInputAccountTF());
    }
}

// beginSheet shows the closed window as a window-modal child of parent. Cancelling detaches it and
// makes it non-modal again, which shows once the main queue drains.
TEST(JYMoniLoginWindowController, ASheetIsModalToItsParentUntilItCloses)
{
    MoniLoginWorld world;
    world.window->close();
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    world.window->beginSheet(&parent);
    EXPECT_TRUE(world.window->isSheet());
    EXPECT_EQ(world.window->window()->parentWidget(), &parent);
    EXPECT_EQ(world.window->window()->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(world.window->window()->isVisible());

    world.window->clickACancelButton();
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_FALSE(world.window->isSheet());
    EXPECT_EQ(world.window->window()->parentWidget(), nullptr);
    EXPECT_EQ(world.window->window()->windowModality(), Qt::NonModal);
}
