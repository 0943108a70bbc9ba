// The login window over the real login manager, whose quote connection connects and never
// answers the login.
#include "QVLoginManagerFixture.h"
#include "RecordingMainWindowFactory.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/WindowController/QVLoginWindowController.h"
#include "Platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

// One login attempt with its own fixture, whose login manager talks to FakeService; each case
// builds a fresh one, so timers, alerts and connection counts start from nothing.
struct UnansweredLogin
{
    UnansweredLogin() : f(LoginFixture::Link::FakeService) {}

    // Hands the controller every collaborator from the fixture plus this struct's URL opener and
    // main-window factory, then shows it; the exit hook ignores its code, so nothing the
    // controller does can end the test process.
    QVLoginWindowController& open()
    {
        QVLoginWindowController::Collaborators with;
        with.login = &f.manager;
        with.defaults = &f.defaults;
        with.users = &f.users;
        with.customInfo = &f.customInfo;
        with.alerts = &f.alerts;
        with.timers = &f.timers;
        with.center = &f.center;
        with.urls = &urls;
        with.endpoints = &f.endpoints;
        with.mainWindows = &mainWindows;
        with.exit = [](int) {};
        window = std::make_unique<QVLoginWindowController>(with);
        window->showWindow();
        return *window;
    }

    // True only when all four inputs are enabled; the test expects false while the login is
    // pending and true again once the time-out sheet is answered.
    bool controlsEnabled() const
    {
        return window->accountField()->isEnabled() && window->passwordField()->isEnabled()
               && window->loginBtn()->isEnabled() && window->touristEntranceBtn()->isEnabled();
    }

    LoginFixture f;
    // Returns true for any URL without recording it; these tests check no link.
    UrlOpener urls{[](const QUrl&) { return true; }};
    RecordingMainWindowFactory mainWindows;
    // Null until open() is called.
    std::unique_ptr<QVLoginWindowController> window;
};

// The manual path: fills both fields with key clicks before pressing the login button.
void typeAccount(QVLoginWindowController& window)
{
    QTest::keyClicks(window.accountField(), QStringLiteral("alice"));
    QTest::keyClicks(window.passwordField(), QStringLiteral("a-pw"));
    window.loginBtn()->click();
}

} // namespace

TEST(QVLoginWindowController, LoginUnansweredByTheQuoteServerEndsInTheTimeOutSheet)
{
    // prepare runs before the window opens, start after it, so settings stored in prepare are
    // already in place when the controller first reads them.
    const struct
    {
        const char* name;
        std::function<void(UnansweredLogin&)> prepare;
        std::function<void(UnansweredLogin&, QVLoginWindowController&)> start;
    } cases[] = {
        {"登录", [](UnansweredLogin&) {}, [](UnansweredLogin&, QVLoginWindowController& window) { typeAccount(window); }},
        {"游客登录", [](UnansweredLogin&) {},
         [](UnansweredLogin&, QVLoginWindowController& window) { window.touristEntranceBtn()->click(); }},
        {"自动登录",
         [](UnansweredLogin& login) {
             // Both flags plus a stored registered user with a password; the start step only
             // advances the fake timers by 1500 ms without any click, so the login here can come
             // only from these stored settings.
             login.f.defaults.setObject(qint64(1), QStringLiteral("AutoLoginFlag"));
             login.f.defaults.setObject(qint64(1), QStringLiteral("RememberPswFlag"));
             UserEntity alice = LoginFixture::user(QStringLiteral("alice"), QStringLiteral("a-pw"));
             alice.setUserInfoDict({{QStringLiteral("accountType"), QStringLiteral("register")}});
             login.f.users.saveUserEntityWithArchiver(alice);
         },
         [](UnansweredLogin& login, QVLoginWindowController&) { login.f.timers.advance(1500ms); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnansweredLogin login;
        ASSERT_TRUE(login.f.listening);
        c.prepare(login);
        QVLoginWindowController& window = login.open();
        c.start(login, window);
        // Every path must open exactly one connection to the fake service; the connection then
        // succeeds, but the login request is never answered.
        ASSERT_TRUE(login.f.waitForConnects(1));
        login.f.fake().simulateConnected();

        // One millisecond short of VerifyTimeout nothing has happened yet: no alert, inputs still
        // disabled and the service still connected; the next millisecond reaches the limit.
        login.f.timers.advance(QVLoginManager::VerifyTimeout - 1ms);
        EXPECT_TRUE(login.f.alerts.shown().isEmpty());
        EXPECT_FALSE(login.controlsEnabled());
        EXPECT_FALSE(login.f.service->isDisconnected());
        login.f.timers.advance(1ms);

        // At the limit: one sheet on the login window, progress back to 0, the service
        // disconnected and the time-out notification posted once.
        ASSERT_EQ(login.f.alerts.shown().size(), 1);
        EXPECT_EQ(login.f.alerts.shown().first().request.messageText, QStringLiteral("登录服务器超时"));
        EXPECT_EQ(login.f.alerts.shown().first().window, window.window());
        EXPECT_DOUBLE_EQ(window.loginProgress(), 0);
        EXPECT_TRUE(login.f.service->isDisconnected());
        EXPECT_EQ(login.f.spy.count(QString(AppNotification::QVConnectedToServerTimeOut)), 1);
        // Answering the sheet's first button gives the user the inputs back.
        ASSERT_TRUE(login.f.alerts.answer(0));
        EXPECT_TRUE(login.controlsEnabled());

        // Nothing more comes of that login.
        login.f.timers.advance(QVLoginManager::VerifyTimeout * 2);
        // Twice the time-out later there is still one alert, one connection and no main window, so
        // no retry is scheduled.
        EXPECT_EQ(login.f.alerts.shown().size(), 1);
        EXPECT_EQ(login.f.fake().connects().size(), 1);
        EXPECT_EQ(login.mainWindows.createdCount(), 0);
    }
}
