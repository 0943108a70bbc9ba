/*
 * Drives the application delegate through launch, the service-agreement gate, quit and a full
 * account login, all over fakes. DelegateFixture extends the self-stock fixture with its own
 * defaults file, data services, alert presenter, login service and main-window factory, and lazily
 * builds one AppDelegate from them. The customisation plist passed per test decides whether the
 * agreement window comes before the login window. Quit tests first download the self-stock list so
 * that a later change has something to push. The login test instead wires the delegate to a
 * LoginFixture's login manager and its fake quote server.
 */
#include "Supporting Files/AppDelegate.h"

#include "QVLoginManagerFixture.h"
#include "FakeQuoteLoginService.h"
#include "RecordingMainWindowFactory.h"

#include "Deep_Layer/DataService.h"
#include "Middle_Layer/QVAuthProcessor.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "Platform/ControlTextNotifier.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A delegate over a self-stock store on fakes, its own defaults, alerts and data services, with
// the fake login service behind its login window.
struct DelegateFixture : SelfStockFixture
{
    // Defaults to the maker customisation with an agreement file that exists. Tests that need the
    // gate pass the broker plist, and one passes an agreement path that does not exist.
    explicit DelegateFixture(const QString& customisation = QStringLiteral("dingzhi-maker.plist"),
                             const QString& agreement = fixturePath(QStringLiteral("Credits-broker.html")))
        : SelfStockFixture(customisation)
        , agreementPath(agreement)
    {
    }

    // Builds the delegate on the first call only, so a test can change defaults before launch and
    // every later call returns the same instance. The collaborators follow the aggregate's order,
    // including a 3s bound on quitting, and the login group is filled in afterwards.
    AppDelegate& delegate()
    {
        if (!made) {
            AppDelegate::Collaborators with{&mobile, &quotes, &center, &defaults, &customInfo, store.get(),
                                            &alerts, &timers, agreementPath, 3s, {}};
            with.login.login = &login;
            with.login.users = &users;
            with.login.mainWindows = &mainWindows;
            made = std::make_unique<AppDelegate>(with);
        }
        return *made;
    }

    // Starts from an empty local cache, then waits until the server has seen a get request and the
    // HTTP layer has settled. This ensures the store holds the server's list before the delegate
    // is asked to quit.
    void download()
    {
        store->clearLocalCache();
        store->requestSelfStockFromServer();
        ASSERT_TRUE(waitFor([&] { return !server.requestsOf(QStringLiteral("get")).isEmpty(); }));
        ASSERT_TRUE(httpSettled());
    }

    QString agreementPath;
    // Declared before defaults so the directory exists when the defaults file path is taken from
    // it.
    QTemporaryDir defaultsDir;
    UserDefaults defaults{defaultsDir.filePath(QStringLiteral("defaults.ini"))};
    DataService mobile;
    FakeDataService quotes;
    FakeAlertPresenter alerts;
    FakeQuoteLoginService login;
    RecordingMainWindowFactory mainWindows;
    // Declared last, so the delegate is destroyed before the fakes it points at.
    std::unique_ptr<AppDelegate> made;
};

// Key under which the broker build records agreement; of the stored values tried, only 1 counts as
// agreed.
const QString BrokerKey = QStringLiteral("LMZQ_ServiceAgreed");

} // namespace

TEST(AppDelegate, LaunchRegistersBothProcessorsAndOpensTheLoginWindow)
{
    DelegateFixture f;
    // Even with a zero stored under this key, the maker build shows no agreement window and goes
    // straight to login.
    f.defaults.setObject(qint64(0), QStringLiteral("_ServiceAgreed"));
    f.delegate().applicationDidFinishLaunching();
    EXPECT_NE(dynamic_cast<QVAuthProcessor*>(f.mobile.authProcessor()), nullptr);
    // The quote client's processor announces verify replies on the delegate's centre.
    EXPECT_NE(dynamic_cast<QVPCAuthProcessor*>(f.quotes.authProcessor()), nullptr);
    ASSERT_NE(f.delegate().windowController(), nullptr);
    EXPECT_TRUE(f.delegate().windowController()->window()->isVisible());
    EXPECT_EQ(f.delegate().saWindowController(), nullptr);
    // Closing the last window ends the application.
    EXPECT_TRUE(f.delegate().applicationShouldTerminateAfterLastWindowClosed());
}

TEST(AppDelegate, BrokerBuildAsksForTheAgreementUntilItsKeyHoldsOne)
{
    struct Case
    {
        std::optional<qint64> stored;
        bool asks;
    };
    // Three stored states: absent and 0 both show the agreement and create no login window, while
    // 1 skips straight to login.
    for (const Case c : {Case{std::nullopt, true}, Case{0, true}, Case{1, false}}) {
        DelegateFixture f(QStringLiteral("dingzhi-broker.plist"));
        if (c.stored)
            f.defaults.setObject(*c.stored, BrokerKey);
        f.delegate().applicationDidFinishLaunching();
        EXPECT_EQ(f.delegate().saWindowController() != nullptr, c.asks);
        EXPECT_EQ(f.delegate().windowController() != nullptr, !c.asks);
        if (c.asks) {
            // The agreement text comes from the fixture HTML at agreementPath. The buttons carry
            // fixed colours and a corner radius of 4.
            ServiceAgreementWndController* agreement = f.delegate().saWindowController();
            EXPECT_TRUE(agreement->window()->isVisible());
            EXPECT_TRUE(agreement->textView()->toPlainText().contains(QStringLiteral("券商服务协议")));
            EXPECT_EQ(agreement->agreeBtn()->backgroundColor(), QColor(233, 51, 51));
            EXPECT_EQ(agreement->disagreeBtn()->backgroundColorMouseDown(), QColor(202, 28, 28));
            EXPECT_EQ(agreement->agreeBtn()->cornerRadius(), 4);
        }
    }
}

TEST(AppDelegate, AgreeingStoresTheKeyAndOpensTheLoginWindow)
{
    DelegateFixture f(QStringLiteral("dingzhi-broker.plist"));
    f.delegate().applicationDidFinishLaunching();
    // Agreeing stores 1 under the key, hides the agreement and creates a login window that is
    // expected to be silent.
    f.delegate().saWindowController()->agreeBtn()->click();
    EXPECT_EQ(f.defaults.objectForKey(BrokerKey).toLongLong(), 1);
    EXPECT_FALSE(f.delegate().saWindowController()->window()->isVisible());
    ASSERT_NE(f.delegate().windowController(), nullptr);
    EXPECT_TRUE(f.delegate().windowController()->isSilent());
}

TEST(AppDelegate, EscapeOrDisagreeCloseTheAgreementWithTheKeyUnset)
{
    // Both ways out behave the same: the window hides, the key stays absent so the next launch
    // asks again, and no login window is created.
    for (const bool escape : {true, false}) {
        DelegateFixture f(QStringLiteral("dingzhi-broker.plist"));
        f.delegate().applicationDidFinishLaunching();
        ServiceAgreementWndController* agreement = f.delegate().saWindowController();
        if (escape)
            QTest::keyClick(agreement->textView(), Qt::Key_Escape);
        else
            agreement->disagreeBtn()->click();
        EXPECT_FALSE(agreement->window()->isVisible()) << escape;
        EXPECT_FALSE(f.defaults.contains(BrokerKey)) << escape;
        EXPECT_EQ(f.delegate().windowController(), nullptr) << escape;
        // No visible top-level widget with nonzero opacity may still be the agreement window.
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible() && top->windowOpacity() > 0 && top == agreement->window());
    }
}

TEST(AppDelegate, NoAgreementOutsideBrokerBuildsOrWithoutItsText)
{
    struct Case
    {
        const char* customisation;
        QString agreement;
    };
    // Two routes past the gate: the maker build never asks, and a broker build whose agreement
    // file is missing falls through to the login window.
    const Case cases[] = {
        {"dingzhi-maker.plist", fixturePath(QStringLiteral("Credits-broker.html"))},
        {"dingzhi-broker.plist", QStringLiteral("/nonexistent/Credits.html")},
    };
    for (const Case& c : cases) {
        DelegateFixture f(QString::fromLatin1(c.customisation), c.agreement);
        f.delegate().applicationDidFinishLaunching();
        EXPECT_EQ(f.delegate().saWindowController(), nullptr) << c.customisation;
        EXPECT_NE(f.delegate().windowController(), nullptr) << c.customisation;
    }
}

TEST(AppDelegate, QuitWithAnUnchangedListShowsNoAlert)
{
    DelegateFixture f;
    f.download();
    int proceeded = 0;
    // With the downloaded list untouched, the continuation runs before applicationWillTerminate
    // returns, and no alert or put request follows.
    f.delegate().applicationWillTerminate([&] { ++proceeded; });
    EXPECT_EQ(proceeded, 1);
    EXPECT_TRUE(f.alerts.shown().isEmpty());
    EXPECT_TRUE(f.server.requestsOf(QStringLiteral("put")).isEmpty());
}

TEST(AppDelegate, QuitWaitsForTheFinalPushOrTheBound)
{
    // Runs once with a server that answers and once with a stalled one. In both runs the
    // continuation is held back, and one warning alert with a single confirm button appears while
    // the changed list is pushed.
    for (const bool answered : {true, false}) {
        DelegateFixture f;
        f.download();
        // Changes the list after the download so that quitting has something to push.
        f.store->addSelfStockToServer(QStringLiteral("USHA600000"));
        if (!answered)
            f.http.setMode(FakeHttpServer::Mode::Stall);
        // Taken before quitting so the stalled case can tell when the final push has reached the
        // server.
        const int sentBefore = f.http.requestCount();
        int proceeded = 0;
        f.delegate().applicationWillTerminate([&] { ++proceeded; });
        EXPECT_EQ(proceeded, 0) << answered;
        ASSERT_EQ(f.alerts.shown().size(), 1);
        EXPECT_EQ(f.alerts.shown().first().request.messageText, AppDelegate::TerminationMessage);
        EXPECT_EQ(f.alerts.shown().first().request.buttons, QStringList{QStringLiteral("确认")});
        EXPECT_EQ(f.alerts.shown().first().request.style, AlertRequest::Style::Warning);
        // Pressing the button does not cut the wait short.
        f.alerts.answer(0);
        EXPECT_EQ(proceeded, 0) << answered;
        if (answered) {
            // An answered push releases the continuation, and the server then holds the new list.
            ASSERT_TRUE(waitFor([&] { return proceeded == 1; }));
            EXPECT_EQ(f.server.serverList(), QStringList{QStringLiteral("USHA600000")});
        } else {
            // The final push reached the stalled server and waits there.
            ASSERT_TRUE(waitFor([&] { return f.http.requestCount() > sentBefore; }));
            // The bound is the delegate's 3s: at 2999ms the continuation is still held, and the
            // next 1ms releases it.
            f.timers.advance(2999ms);
            EXPECT_EQ(proceeded, 0);
            f.timers.advance(1ms);
            EXPECT_EQ(proceeded, 1);
        }
        // Time well past the bound must not run the continuation a second time, whichever path
        // released it.
        f.timers.advance(10s);
        EXPECT_EQ(proceeded, 1) << answered;
    }
}

// As under the run command: the quote server pushes the status bar's indices every few seconds,
// and one may fall before the login's answer.
TEST(AppDelegate, StartUpToAnAccountLoginOpensTheMainWindowOnce)
{
    // Two cases: the quote server answers the login at once, or it holds its replies so that an
    // index ticker push lands before the login answer.
    const struct
    {
        const char* name;
        bool tickerBeforeTheLoginAnswer;
    } cases[] = {
        {"answered at once", false},
        {"the index ticker pushes while the login packet waits", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoginFixture login;
        ASSERT_TRUE(login.listening);
        login.quote.setRepliesHeld(c.tickerBeforeTheLoginAnswer);
        DataService mobile;
        FakeDataService unusedQuotes;
        RecordingMainWindowFactory mainWindows;
        // Unlike DelegateFixture, the login group here also gets the fixture's endpoints, the
        // login is the fixture's manager, and the agreement path is empty.
        AppDelegate::Collaborators with{&mobile, &unusedQuotes, &login.center, &login.defaults, &login.customInfo,
                                        &login.selfStock, &login.alerts, &login.timers, QString(), 3s, {}};
        with.login.login = &login.manager;
        with.login.users = &login.users;
        with.login.endpoints = &login.endpoints;
        with.login.mainWindows = &mainWindows;
        AppDelegate delegate(with);
        delegate.applicationDidFinishLaunching();
        QVLoginWindowController* window = delegate.windowController();
        ASSERT_NE(window, nullptr);

        QTest::keyClicks(window->accountField(), QStringLiteral("alice"));
        QTest::keyClicks(window->passwordField(), QStringLiteral("a-pw"));
        ASSERT_TRUE(window->loginBtn()->isEnabled());
        window->loginBtn()->click();
        if (c.tickerBeforeTheLoginAnswer) {
            // Waits until exactly one login packet has been sent. It then pushes the ticker,
            // releases replies and answers the held login on the same connection.
            ASSERT_TRUE(waitFor([&] { return login.quote.loginPackets().size() == 1; }));
            login.quote.pushIndexTicker();
            login.quote.setRepliesHeld(false);
            login.quote.answerLogin(login.quote.lastConnection(), login.quote.defaultLoginReply());
        }
        // Server time becomes known once the login is answered; from there the fake timers drive
        // the switch to the main window.
        ASSERT_TRUE(waitFor([&] { return login.manager.getServerTime().has_value(); }));
        // At 400ms the main window is already created; the next 300ms make it visible and hide the
        // login window.
        login.timers.advance(400ms);
        EXPECT_EQ(mainWindows.createdCount(), 1);
        login.timers.advance(300ms);
        ASSERT_NE(mainWindows.last(), nullptr);
        EXPECT_TRUE(mainWindows.last()->window()->isVisible());
        EXPECT_FALSE(window->window()->isVisible());
        EXPECT_EQ(login.passport.requests().size(), 1);
        EXPECT_TRUE(login.alerts.shown().isEmpty());
        // Still one main window after the whole sequence, so the ticker push did not cause a
        // second one.
        EXPECT_EQ(mainWindows.createdCount(), 1);
    }
}
