/*
 * Tests the simulated-trading start view. When the trade page is visible, appearing logs a
 * registered quote user in to the simulated broker automatically, and the tests count that login
 * by the activation requests the broker service receives. Tourists and users without a usable
 * account or password are never logged in, and the password reaches neither the log nor standard
 * output. The view's two buttons open the simulated login sheet and the registration page.
 * MoniStartWorld wires the view to the real simulated login window, a bridge and its own quote
 * user store, and the tests drive the view through didLoad, didAppear, didDisappear and its clear
 * calls in the order a screen would.
 */
#include "Trade/GUI_Layer/View/MyAccount/JYUserMoNiBeginView.h"

#include "Public/UserInfoManager.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/WindowController/MoniLogin/JYMoniLoginWindowController.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/UserModel.h"
#include "Trade/commumodule.h"

#include "BrokerListFixture.h"
#include "FakeQuoteLoginService.h"
#include "LogCapture.h"
#include "MainQueueDrain.h"
#include "MemorySecretStore.h"
#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "TemporaryDocuments.h"
#include "UrlOpenerCapture.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using View = JYUserMoNiBeginView;

const QString QuoteAccount = u"moni"_s;
const QString Password = u"s3cret-pw"_s;
const QString ActivatedKey = u"WT_ActivateMoni_Users"_s;

// The start view and the real simulated login window over the broker list fixture (the
// simulated broker configured, the broker service on loopback), a bridge over a quote user store
// of the test's own, in a shown host window.
struct MoniStartWorld
{
    MoniStartWorld()
    {
        // The server list names only the simulated broker, so the automatic login has a broker to
        // log in to.
        EXPECT_TRUE(brokers.writeServerList("[server_list]\nMoni=356_48_7_1__,131073,Moni\n"));
        host.resize(300, 400);
        host.show();
        // didLoad runs once here; the tests afterwards only call didAppear, through appear, and
        // didDisappear.
        view.didLoad();
    }

    TradeAccountFixture& accounts() { return brokers.accounts; }

    // The quote user of the store: its passport fields, name and password.
    void quoteUser(const QString& accountType, const QString& name = QuoteAccount, const QString& password = Password)
    {
        UserEntity user;
        user.setUserName(name);
        user.setPassword(password);
        // accountType is what separates a registered user from a tourist in the tests below, and
        // account repeats the name, so a "NULL" name reaches the passport fields as well.
        user.setUserInfoDict({{u"account"_s, name}, {u"userid"_s, u"123"_s}, {u"accountType"_s, accountType}});
        quoteUsers.setCurrentUser(user);
    }
    // Comes on screen and waits for what the login asked of the services.
    void appear()
    {
        view.didAppear();
        // The broker service must settle and the main queue drain before any count is read, or
        // replies posted back would still be pending.
        ASSERT_TRUE(brokers.settle());
        ASSERT_TRUE(mainQueueDrained());
    }
    // Each automatic login asks the activation service once: the record of earlier ones goes.
    int logins() const { return int(brokers.service.activationRequests().size()); }
    // Tests blank this value before every appearance, so whether a login repeats depends only on
    // the view's own state.
    void forgetActivations() const { brokers.config.SetConfigValue("system", ActivatedKey, QString()); }

    // Members are built top to bottom and destroyed in reverse, so every collaborator handed over
    // by pointer below exists before the object that takes it and outlives it; the view, declared
    // last, goes first.
    ScopedTradeSkin skin{1};
    TemporaryDocuments documents;
    BrokerListFixture brokers{u"MoniBegin"_s};
    MemorySecretStore secrets;
    UserInfoManager quoteUsers{&secrets};
    TradeAndQuotaMutual bridge{{.center = &accounts().center,
                                .tradeUsers = &accounts().users,
                                .config = &brokers.config,
                                .quoteUsers = &quoteUsers,
                                .createCalendar = [] {}}};
    FakeQuoteLoginService quoteLogin;
    JYMoniLoginWindowController moni{{.center = &accounts().center,
                                      .quoteLogin = &quoteLogin,
                                      .bridge = &bridge,
                                      .brokers = brokers.manager.get(),
                                      .users = &accounts().users,
                                      .config = &brokers.config,
                                      .http = &brokers.client,
                                      .endpoints = &brokers.endpoints,
                                      .timers = &brokers.timers,
                                      .alerts = &accounts().alerts}};
    QWidget host;
    // The view is a child of the shown host, which the login sheet later takes as its parent.
    View view{{.users = &accounts().users, .bridge = &bridge, .endpoints = &brokers.endpoints, .moniLogin = &moni},
              &host};
};

} // namespace

TEST(JYUserMoNiBeginView, ARegisteredQuoteUserIsLoggedInOnceWhileTheTradePageIsVisibleAndAgainAfterTheClose)
{
    MoniStartWorld w;
    w.quoteUser(u"register"_s);
    // Each step acts on the shared world, blanks the activation value, appears, then checks the
    // running login count and the view's flag. The count is 0 before the trade page shows and 1
    // once it does. It stays 1 after a disappearance or a logout clear, and reaches 2 after an
    // application-close clear, the only clear that lets the view log in again.
    const struct
    {
        const char* step;
        std::function<void(MoniStartWorld&)> act;
        int logins;
        // The isNeedAutoLoginMoni expected after the appearance, true only until the first login.
        bool mayTryAgain;
    } steps[] = {
        {"the trade page not visible", [](MoniStartWorld&) {}, 0, true},
        {"the trade page visible", [](MoniStartWorld& w) { w.bridge.setIsTradeVisible(true); }, 1, false},
        {"shown again", [](MoniStartWorld& w) { w.view.didDisappear(); }, 1, false},
        {"after a logout",
         [](MoniStartWorld& w) { w.view.shouldClearTradeDataWithType(QVBaseTradeView::ClearCauseLogout); }, 1, false},
        {"after the application's close",
         [](MoniStartWorld& w) { w.view.shouldClearTradeDataWithType(QVBaseTradeView::ClearCauseAppClose); }, 2,
         false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act(w);
        w.forgetActivations();
        w.appear();
        EXPECT_EQ(w.logins(), step.logins);
        EXPECT_EQ(w.view.isNeedAutoLoginMoni(), step.mayTryAgain);
    }
    // The simulated account is the first trade user; a login parameter on its communication model
    // shows that its login began.
    const std::shared_ptr<UserModel> simulated = w.accounts().users.arrayUser().value(0);
    ASSERT_NE(simulated, nullptr);
    ASSERT_TRUE(simulated->tradeCommuModel()->tradeLoginParam().has_value()) << "the simulated login started";
    // The window either never loaded or stays hidden.
    EXPECT_FALSE(w.moni.isWindowLoaded() && w.moni.window()->isVisible()) << "without showing its window";
}

TEST(JYUserMoNiBeginView, ATouristOrAQuoteUserWithoutAccountOrPasswordIsNeverLoggedIn)
{
    // A tourist, an empty password and an account spelled "NULL" each stop the login.
    const struct
    {
        const char* name;
        QString accountType;
        QString account;
        QString password;
    } cases[] = {
        {"tourist", u"tourist"_s, QuoteAccount, Password},
        {"no password", u"register"_s, QuoteAccount, u""_s},
        {"NULL account", u"register"_s, u"NULL"_s, Password},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world, so no flag or user carries over from the one before.
        MoniStartWorld w;
        w.quoteUser(c.accountType, c.account, c.password);
        w.bridge.setIsTradeVisible(true);
        w.appear();
        // A direct call after the appearance is refused as well.
        w.view.moniTradeAutoLogin();
        ASSERT_TRUE(w.brokers.settle());
        EXPECT_EQ(w.logins(), 0);
        // The flag stays set and no trade user is added.
        EXPECT_TRUE(w.view.isNeedAutoLoginMoni());
        EXPECT_EQ(w.accounts().users.getUserCount(), 0);
    }
}

// The passport credentials log the simulated account in; they are handed over, never logged.
TEST(JYUserMoNiBeginView, TheQuoteUsersPasswordIsNeverLogged)
{
    MoniStartWorld w;
    w.quoteUser(u"register"_s);
    w.bridge.setIsTradeVisible(true);
    // Both the log capture and the stdout capture start before the appearance, so the whole login
    // is covered.
    const LogCapture logs;
    testing::internal::CaptureStdout();
    w.appear();
    const std::string printed = testing::internal::GetCapturedStdout();
    // Asserted first: with no login, a missing password in the output would prove nothing.
    ASSERT_EQ(w.logins(), 1);
    EXPECT_FALSE(logs.contains(Password));
    EXPECT_EQ(printed.find(Password.toStdString()), std::string::npos);
}

TEST(JYUserMoNiBeginView, ItsButtonsOpenTheLoginSheetAndTheRegistrationPage)
{
    MoniStartWorld w;
    EXPECT_EQ(w.view.aMoniTipTF()->text(), u"您还未登录Lumeo账号，登录Lumeo账号即可进行模拟炒股。"_s);
    EXPECT_EQ(w.view.aFreeRegisterTF()->text(), u"没有Lumeo账号？"_s);

    // The login button opens the simulated login window as a sheet on the host.
    w.view.aShowMoniLoginButton()->click();
    EXPECT_TRUE(w.moni.isSheet());
    EXPECT_EQ(w.moni.sheetParent(), &w.host);
    EXPECT_TRUE(w.moni.window()->isVisible());

    const UrlOpenerCapture opened;
    w.view.aFreeRegisterButton()->click();
    // The registration URL is the endpoints' registration host followed by a fixed path.
    EXPECT_EQ(opened.urls(),
              QList<QUrl>{QUrl(w.brokers.endpoints.registrationHost() + u"/register?act=enter_client"_s)});
}
