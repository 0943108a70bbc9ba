/*
 * Tests for QVLoginWindowController, driven through LoginWindowFixture, which holds the defaults,
 * archived users, a manually advanced timer clock, the login service, alert presenter, main-window
 * factory and opened URLs that the window is given. Each test builds a fresh fixture, seeds
 * defaults or archives before f.open(), then steps delayed actions to exact boundaries with
 * timers.advance and checks login requests, widget state and rendered pixels. The helpers in the
 * anonymous namespace grab window images, count differing pixels and map a widget's rectangle into
 * window coordinates so that images can be compared. A live BundleImageFolder on an empty folder
 * makes image lookups fail, which is how two tests render the window without images.
 */
#include "BundleImageFolder.h"
#include "LogCapture.h"
#include "LoginWindowFixture.h"
#include "WidgetPixels.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVCustomTextField.h"
#include "GUI_Layer/WindowController/SetServerAndPortWindowController.h"
#include "Platform/BundleImage.h"
#include "Platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace std::chrono_literals;

namespace {

// Notification name kept as a QString so that f.spy.count can count its posts; the success test
// expects none after the first success and one more per later success.
const QString Reload = QString(AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification);

// Only the user name is set; the success tests pass this user to succeed() and never read its
// other fields.
UserEntity someone()
{
    UserEntity user;
    user.setUserName(QStringLiteral("alice"));
    return user;
}

QImage renderedLoginWindow(QVLoginWindowController& window)
{
    // Grabs the whole top-level window, so pixel coordinates are window coordinates, which is why
    // inWindow maps widget rectangles into that space.
    return window.window()->grab().toImage();
}

// Pixels of the rectangle that differ between two renderings.
int changedPixels(const QImage& a, const QImage& b, const QRect& area)
{
    int changed = 0;
    // Bounds are inclusive because QRect's bottom() and right() are top+height-1 and left+width-1;
    // a 16x16 rectangle at (10,10) visits x and y from 10 to 25, 256 pixels in all.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return changed;
}

QRect inWindow(const QWidget* widget)
{
    // mapTo gives the widget's origin in window coordinates; a widget at (20,30) inside a parent
    // at (10,100) yields (30,130), with the widget's own size.
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

void activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    // ASSERT_TRUE in a void helper only returns from the helper, so a window that never becomes
    // active fails the test but does not stop its remaining lines.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

} // namespace

TEST(QVLoginWindowController, AutoLoginWithoutARememberedPasswordOnlyDisablesTheLoginButton)
{
    LoginWindowFixture f;
    // Auto-login is on but RememberPswFlag is unset, so the password is not prefilled and the
    // delayed click has nothing to send.
    f.defaults.setObject(qint64(1), QStringLiteral("AutoLoginFlag"));
    f.archive(QStringLiteral("alice"), QStringLiteral("a-pw"), QStringLiteral("register"));
    QVLoginWindowController& window = f.open();
    EXPECT_TRUE(window.autoLoginBtn()->isChecked());
    EXPECT_EQ(f.account()->text(), QStringLiteral("alice"));
    EXPECT_TRUE(f.password()->text().isEmpty());

    // Typing a password re-enables the button; the delayed click still finds it empty
    // once the password is gone again.
    LoginWindowFixture::type(f.password(), QStringLiteral("x"));
    EXPECT_TRUE(window.loginBtn()->isEnabled());
    LoginWindowFixture::type(f.password(), QString());
    // The delayed click is due at 1500 ms; at 1499 ms nothing has fired.
    f.timers.advance(1499ms);
    EXPECT_TRUE(f.login.requests().isEmpty());
    // The last millisecond reaches the delay; the click finds the password empty, disables the
    // login button and sends no request.
    f.timers.advance(1ms);
    EXPECT_FALSE(window.loginBtn()->isEnabled());
    EXPECT_TRUE(f.login.requests().isEmpty());
    // The account field stays editable because no login started.
    EXPECT_TRUE(f.account()->isEnabled());
}

// A start of the user's logs in by itself 1.5 s later. The start that a logout makes stays at
// the filled window, box ticked, and so does a window whose box the user unticks meanwhile.
TEST(QVLoginWindowController, AutoLoginWithARememberedPasswordLogsInAfterOneAndAHalfSecondsUnlessStopped)
{
    // relaunched sets f.relaunched, the start that follows a logout; logsIn is whether exactly one
    // request is expected at 1.5 s.
    struct Case
    {
        const char* name;
        bool relaunched;
        bool untickedMeanwhile;
        bool logsIn;
    };
    const Case cases[] = {
        {"start", false, false, true},
        {"start again after a logout", true, false, false},
        {"box unticked before the delay ended", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginWindowFixture f;
        f.defaults.setObject(qint64(1), QStringLiteral("AutoLoginFlag"));
        f.defaults.setObject(qint64(1), QStringLiteral("RememberPswFlag"));
        f.archive(QStringLiteral("alice"), QStringLiteral("a-pw"), QStringLiteral("register"));
        // Set before open() so that the window sees it while it is built.
        f.relaunched = c.relaunched;
        QVLoginWindowController& window = f.open();
        EXPECT_TRUE(window.autoLoginBtn()->isChecked());
        // 600 ms here plus 899 ms below make 1499 ms, one short of the delay; the following 1 ms
        // reaches it.
        f.timers.advance(600ms);
        if (c.untickedMeanwhile)
            window.autoLoginBtn()->click();
        f.timers.advance(899ms);
        EXPECT_TRUE(f.login.requests().isEmpty());
        f.timers.advance(1ms);

        // ASSERT_EQ leaves the whole test, so a failure in one case skips the cases after it.
        ASSERT_EQ(f.login.requests().size(), c.logsIn ? 1 : 0);
        if (c.logsIn) {
            EXPECT_EQ(f.login.requests().first().kind, QuoteLoginService::AccountLogin);
            EXPECT_EQ(f.login.requests().first().user->password(), QStringLiteral("a-pw"));
            continue;
        }
        // A further minute shows that a suppressed login is not merely late.
        f.timers.advance(1min);
        EXPECT_TRUE(f.login.requests().isEmpty());
        EXPECT_TRUE(window.window()->isVisible());
        EXPECT_EQ(f.account()->text(), QStringLiteral("alice"));
        EXPECT_EQ(f.password()->text(), QStringLiteral("a-pw"));
        EXPECT_TRUE(window.loginBtn()->isEnabled());
        // The box keeps its tick unless the user unticked it.
        EXPECT_EQ(window.autoLoginBtn()->isChecked(), !c.untickedMeanwhile);
    }
}

TEST(QVLoginWindowController, OnlyARegisteredCurrentUserIsPrefilled)
{
    struct Case
    {
        const char* type;
        qint64 rememberFlag;
        const char* account;
        const char* password;
        bool ticked;
    };
    // A register account with RememberPswFlag 1 prefills both fields and ticks the box; with 0
    // only the account is filled; a tourist archive fills nothing, though the box still follows
    // the flag.
    const Case cases[] = {
        {"register", 1, "alice", "a-pw", true},
        {"register", 0, "alice", "", false},
        {"tourist", 1, "", "", true},
    };
    for (const Case& c : cases) {
        LoginWindowFixture f;
        f.defaults.setObject(c.rememberFlag, QStringLiteral("RememberPswFlag"));
        f.archive(QStringLiteral("alice"), QStringLiteral("a-pw"), QString::fromLatin1(c.type));
        QVLoginWindowController& window = f.open();
        EXPECT_EQ(f.account()->text(), QString::fromLatin1(c.account)) << c.type << c.rememberFlag;
        EXPECT_EQ(f.password()->text(), QString::fromLatin1(c.password)) << c.type << c.rememberFlag;
        EXPECT_EQ(window.rememberPswBtn()->isChecked(), c.ticked) << c.type << c.rememberFlag;
        // The login button is enabled exactly when a password is expected to be prefilled; the
        // test reads the first character of the expected string.
        EXPECT_EQ(window.loginBtn()->isEnabled(), *c.password != '\0') << c.type << c.rememberFlag;
        EXPECT_EQ(f.password()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(f.account()->placeholderText(), QStringLiteral("账号"));
    }
}

TEST(QVLoginWindowController, EditingTheAccountClearsThePasswordAndRefillsItOnlyWhileRemembered)
{
    for (const bool remember : {true, false}) {
        LoginWindowFixture f;
        f.defaults.setObject(qint64(1), QStringLiteral("RememberPswFlag"));
        f.archive(QStringLiteral("alice"), QStringLiteral("a-pw"), QStringLiteral("register"));
        QVLoginWindowController& window = f.open();
        // The box is set by hand after open(), overriding the flag written to defaults above.
        window.rememberPswBtn()->setChecked(remember);

        // Any account other than the archived one clears the password and so disables login.
        LoginWindowFixture::type(f.account(), QStringLiteral("bob"));
        EXPECT_TRUE(f.password()->text().isEmpty()) << remember;
        EXPECT_FALSE(window.loginBtn()->isEnabled()) << remember;
        // Typing the archived name back refills its password only while the box is ticked.
        LoginWindowFixture::type(f.account(), QStringLiteral("alice"));
        EXPECT_EQ(f.password()->text(), remember ? QStringLiteral("a-pw") : QString()) << remember;
        EXPECT_EQ(window.loginBtn()->isEnabled(), remember) << remember;
    }
}

TEST(QVLoginWindowController, AccountLoginSendsTheTypedValuesAndEmptyFieldsSendNothing)
{
    LoginWindowFixture f;
    QVLoginWindowController& window = f.open();
    // With both fields empty, a click sends no request.
    window.loginBtnClicked();
    EXPECT_TRUE(f.login.requests().isEmpty());

    // The surrounding spaces are kept: the request carries the account exactly as typed.
    LoginWindowFixture::type(f.account(), QStringLiteral(" alice "));
    LoginWindowFixture::type(f.password(), QStringLiteral("p w&"));
    // The box starts unticked because defaults are empty; ticking it writes RememberPswFlag at
    // once, before any login.
    window.rememberPswBtn()->click();
    EXPECT_EQ(f.defaults.integerForKey(QStringLiteral("RememberPswFlag")), 1);
    QTest::mouseClick(window.loginBtn(), Qt::LeftButton);
    ASSERT_EQ(f.login.requests().size(), 1);
    EXPECT_EQ(f.login.requests().first().kind, QuoteLoginService::AccountLogin);
    EXPECT_EQ(f.login.requests().first().user->userName(), QStringLiteral(" alice "));
    EXPECT_EQ(f.login.requests().first().user->password(), QStringLiteral("p w&"));
    // rememberPsw is a separate key from RememberPswFlag and is checked only after the login
    // click.
    EXPECT_EQ(f.defaults.integerForKey(QStringLiteral("rememberPsw")), 1);
    EXPECT_DOUBLE_EQ(window.loginProgress(), 0.4);
    EXPECT_TRUE(window.hoverViewForLoginBtn()->isVisibleTo(window.window()));
    // The hover view is the button's width times the progress, truncated; a 301-pixel button at
    // 0.4 gives 120.4, so 120.
    EXPECT_EQ(window.hoverViewForLoginBtn()->width(), int(window.loginBtn()->width() * 0.4));
    EXPECT_FALSE(f.account()->isEnabled());
    EXPECT_FALSE(window.touristEntranceBtn()->isEnabled());
}

TEST(QVLoginWindowController, TouristLoginPassesTheArchivedTouristOrAnEmptyOne)
{
    for (const bool archived : {true, false}) {
        LoginWindowFixture f;
        if (archived)
            f.archive(QStringLiteral("guest1"), QStringLiteral("g-pw"), QStringLiteral("tourist"));
        // The register account is saved last, so it is the current one.
        f.archive(QStringLiteral("alice"), QStringLiteral("a-pw"), QStringLiteral("register"));
        QVLoginWindowController& window = f.open();
        window.touristEntranceBtnClicked();
        ASSERT_EQ(f.login.requests().size(), 1);
        EXPECT_EQ(f.login.requests().first().kind, QuoteLoginService::TouristLogin);
        EXPECT_EQ(f.login.requests().first().user->userName(), archived ? QStringLiteral("guest1") : QString());
        EXPECT_EQ(f.login.requests().first().user->password(), archived ? QStringLiteral("g-pw") : QString());
        // After a tourist login the current key switches to the archived tourist; with no tourist
        // archived it stays at the register account.
        EXPECT_EQ(f.users.currentEntityKey(), archived ? QStringLiteral("tourist") : QStringLiteral("register"));
        EXPECT_TRUE(f.defaults.contains(QStringLiteral("RememberPswFlag")));
    }
}

TEST(QVLoginWindowController, TwoFailuresWhileTheSheetIsUpGiveOneSheet)
{
    LoginWindowFixture f;
    QVLoginWindowController& window = f.open();
    LoginWindowFixture::type(f.account(), QStringLiteral("alice"));
    LoginWindowFixture::type(f.password(), QStringLiteral("pw"));
    window.loginBtnClicked();

    // The first failure resets progress to 0, hides the hover view and presents one sheet.
    f.login.fail(QStringLiteral("密码错误"));
    EXPECT_DOUBLE_EQ(window.loginProgress(), 0);
    EXPECT_FALSE(window.hoverViewForLoginBtn()->isVisibleTo(window.window()));
    // Progress set again, then a second failure while the sheet is still up: progress is reset
    // again but no second sheet appears.
    window.updateLoginProgress(0.6);
    f.login.fail(QStringLiteral("服务器超时"));
    EXPECT_DOUBLE_EQ(window.loginProgress(), 0);
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.alerts.shown().first().kind, FakeAlertPresenter::Kind::Sheet);
    EXPECT_EQ(f.alerts.shown().first().window, window.window());
    EXPECT_EQ(f.alerts.shown().first().request.messageText, QStringLiteral("密码错误"));
    EXPECT_EQ(f.alerts.shown().first().request.buttons, (QStringList{"确认", "取消"}));
    EXPECT_FALSE(f.account()->isEnabled());

    // Answers with the second button; answer() reports whether a sheet was waiting, hence the
    // ASSERT.
    ASSERT_TRUE(f.alerts.answer(1));
    EXPECT_TRUE(f.account()->isEnabled());
    EXPECT_TRUE(window.loginBtn()->isEnabled());
    EXPECT_FALSE(window.shouldShowAlert());
    EXPECT_TRUE(f.exits.isEmpty());
    // With the sheet dismissed, a later failure presents a new one.
    f.login.fail(QStringLiteral("again"));
    EXPECT_EQ(f.alerts.shown().size(), 2);
}

TEST(QVLoginWindowController, FirstSuccessOpensTheMainWindowOnceAndLaterOnesPostTheReload)
{
    LoginWindowFixture f;
    QVLoginWindowController& window = f.open();
    window.touristEntranceBtnClicked();

    // The first success marks the program launched and creates one main window controller, whose
    // window is not loaded yet.
    ASSERT_TRUE(f.login.succeed(someone()));
    EXPECT_TRUE(window.isProgramLaunched());
    EXPECT_DOUBLE_EQ(window.loginProgress(), 1.0);
    EXPECT_EQ(f.mainWindows.createdCount(), 1);
    EXPECT_FALSE(f.mainWindows.last()->isWindowLoaded());
    // The main window loads 300 ms after the success; at 299 ms the login window is still shown.
    f.timers.advance(299ms);
    EXPECT_TRUE(window.window()->isVisible());
    f.timers.advance(1ms);
    ASSERT_TRUE(f.mainWindows.last()->isWindowLoaded());
    QWidget* mainWindow = f.mainWindows.last()->window();
    EXPECT_TRUE(mainWindow->isVisible());
    // The main window is sized to the primary screen's full geometry.
    EXPECT_EQ(mainWindow->size(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_FALSE(window.window()->isVisible());
    EXPECT_TRUE(f.account()->isEnabled());
    EXPECT_EQ(f.spy.count(Reload), 0);

    // Each later success posts one reload within a second and reuses the main window controller
    // created first.
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(f.login.succeed(someone()));
        f.timers.advance(1s);
        EXPECT_EQ(f.spy.count(Reload), i);
    }
    EXPECT_EQ(f.mainWindows.createdCount(), 1);
    EXPECT_EQ(window.mainWindowController(), f.mainWindows.last());
}

TEST(QVLoginWindowController, BrokerBuildLogsInSilentlyAndEndsWhenTheFailureIsDismissed)
{
    // Built from the broker plist, the window runs silently at zero opacity.
    LoginWindowFixture f(QStringLiteral("dingzhi-broker.plist"));
    f.defaults.setObject(qint64(1), QStringLiteral("AutoLoginFlag"));
    QVLoginWindowController& window = f.open();
    EXPECT_TRUE(window.isSilent());
    EXPECT_EQ(window.window()->windowOpacity(), 0.0);
    EXPECT_TRUE(f.login.requests().isEmpty());

    // The login waits for a zero-delay timer, so open() itself sends nothing; the credentials come
    // from the plist.
    f.timers.advance(0ms);
    ASSERT_EQ(f.login.requests().size(), 1);
    EXPECT_EQ(f.login.requests().first().kind, QuoteLoginService::AccountLogin);
    EXPECT_EQ(f.login.requests().first().user->userName(), QStringLiteral("lmzq_quote"));
    EXPECT_EQ(f.login.requests().first().user->password(), QStringLiteral("lmzq-test-only"));
    // Two more seconds bring no retry.
    f.timers.advance(2s);
    EXPECT_EQ(f.login.requests().size(), 1);

    f.login.fail(QStringLiteral("连接失败"));
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_TRUE(f.exits.isEmpty());
    // Dismissing the failure in silent mode ends the application with exit code 0.
    f.alerts.answer(0);
    EXPECT_EQ(f.exits, QList<int>{0});
}

TEST(QVLoginWindowController, LinksServerSettingsAndTheirToggle)
{
    LoginWindowFixture f;
    QVLoginWindowController& window = f.open();
    window.registerBtnClicked();
    window.forgetPswBtnClicked();
    // Both URLs are built from the endpoint hosts plus fixed paths.
    EXPECT_EQ(f.opened, (QList<QUrl>{QUrl(f.endpoints.registrationHost() + "/register?act=enter_client"),
                                     QUrl(f.endpoints.accountHost() + "/lostpass/index/")}));

    EXPECT_FALSE(window.resetServerIPBtn()->isVisibleTo(window.window()));
    // Each call toggles the reset button's visibility, so two calls return to hidden.
    window.setPositionForDeveloperAndTester();
    EXPECT_TRUE(window.resetServerIPBtn()->isVisibleTo(window.window()));
    window.setPositionForDeveloperAndTester();
    EXPECT_FALSE(window.resetServerIPBtn()->isVisibleTo(window.window()));

    window.setServerInfoBtnClicked();
    // The settings controller exists once the button has been clicked.
    SetServerAndPortWindowController* settings = window.setServerWC();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->window()->isVisible());
    EXPECT_EQ(settings->serverIPTF()->text(), f.endpoints.quoteHost());
    // The dialog opens on the endpoints' quote host and port 9601.
    EXPECT_EQ(settings->serverPortTF()->text(), QStringLiteral("9601"));

    settings->serverIPTF()->setText(QStringLiteral("10.0.0.8"));
    settings->serverPortTF()->setText(QStringLiteral("9700"));
    // Confirming saves the typed values; reopening reuses the same controller and shows them.
    settings->confirmBtnClicked();
    window.setServerInfoBtnClicked();
    EXPECT_EQ(window.setServerWC(), settings);
    EXPECT_EQ(settings->serverIPTF()->text(), QStringLiteral("10.0.0.8"));
    EXPECT_EQ(settings->serverPortTF()->text(), QStringLiteral("9700"));

    // Reset restores the quote host and 9601, seen on the next open.
    settings->resetToDefaultBtnClicked();
    window.setServerInfoBtnClicked();
    EXPECT_EQ(settings->serverIPTF()->text(), f.endpoints.quoteHost());
    EXPECT_EQ(settings->serverPortTF()->text(), QStringLiteral("9601"));
}

// Ctrl+Q quits from the login window as the application menu's "退出" does from the main window,
// wherever the focus is: it closes the window, and the last window's closing ends the
// application. The key types nothing into the field.
TEST(QVLoginWindowController, CtrlQClosesTheWindowAsTheApplicationMenusQuitDoes)
{
    for (const bool inPassword : {false, true}) {
        SCOPED_TRACE(inPassword ? "password field" : "account field");
        LoginWindowFixture f;
        QVLoginWindowController& window = f.open();
        // The window is made active first so that the key press reaches its shortcut.
        activate(window.window());
        QLineEdit* field = inPassword ? f.password() : f.account();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_FALSE(window.window()->isVisible());
        // Ctrl+Q hides the window and inserts no "q" into the focused field.
        EXPECT_TRUE(field->text().isEmpty());
    }
}

TEST(QVLoginWindowController, DarkLookAndRedLoginButton)
{
    LoginWindowFixture f;
    QVLoginWindowController& window = f.open();
    // Normal, hovered and pressed backgrounds of the login button each have their own colour.
    EXPECT_EQ(window.loginBtn()->backgroundColor(), QColor(233, 51, 51));
    EXPECT_EQ(window.loginBtn()->backgroundColorMouseEntered(), QColor(247, 33, 33));
    EXPECT_EQ(window.loginBtn()->backgroundColorMouseDown(), QColor(202, 28, 28));
    EXPECT_EQ(window.loginBtn()->cornerRadius(), 18);
    EXPECT_EQ(window.registerBtn()->textColorDefault(), QColor(214, 221, 227));
    EXPECT_EQ(window.forgetPswBtn()->textColorMouseEntered(), QColor(0, 150, 255));
    EXPECT_TRUE(window.window()->windowTitle().isEmpty());
    // Opening the window writes a tooltip delay of 300 into defaults.
    EXPECT_EQ(f.defaults.integerForKey(QStringLiteral("NSInitialToolTipDelay")), 300);
    const QImage image = window.window()->grab().toImage();
    // Lightness runs from 0 to 255, so below 60 means the top-left corner is dark.
    EXPECT_LT(QColor(image.pixel(5, 5)).lightness(), 60);
}

TEST(QVLoginWindowController, ShowsWithoutWaitingForTheSettingsFileWhichFollowsOnTheEventLoop)
{
    LoginWindowFixture f;
    const QString file = f.dir.filePath(QStringLiteral("defaults.ini"));
    f.open();
    EXPECT_EQ(f.defaults.integerForKey(QStringLiteral("NSInitialToolTipDelay")), 300);
    // The settings file is not written during open(), so the window shows first.
    EXPECT_FALSE(QFile::exists(file));

    // Delivering posted events runs the deferred write; a fresh UserDefaults on the file then
    // reads 300 back.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(UserDefaults(file).integerForKey(QStringLiteral("NSInitialToolTipDelay")), 300);
}

TEST(QVLoginWindowController, AgreementWindowOfTheUnwiredPathLogsInSilently)
{
    for (const qint64 agreed : {0, 1}) {
        LoginWindowFixture f(QStringLiteral("dingzhi-broker.plist"));
        f.defaults.setObject(agreed, QStringLiteral("ServiceAgreed"));
        // The fixture's collaborators are copied and only the agreement path is changed; the
        // window is built directly rather than through f.open().
        QVLoginWindowController::Collaborators with = f.collaborators();
        with.agreementPath = fixturePath(QStringLiteral("Credits-broker.html"));
        QVLoginWindowController window(with);
        window.showAgreementWindow();
        // Whether or not the agreement was accepted, showing it starts one silent login and
        // isLogin stays false.
        EXPECT_EQ(f.login.requests().size(), 1) << agreed;
        EXPECT_FALSE(window.isLogin());
    }
}

TEST(QVLoginWindowController, FieldImagesAndTheBackgroundPatternAreDrawn)
{
    QImage shown;
    QList<QRect> icons;
    {
        LoginWindowFixture f;
        QVLoginWindowController& window = f.open();
        shown = renderedLoginWindow(window);
        for (const QVCustomTextField* box : {window.accountTextField(), window.pswTextField()}) {
            ASSERT_NE(box->leftImgView(), nullptr);
            icons.append(inWindow(box->leftImgView()));
        }
    }
    QImage without;
    {
        // While noImages lives, bundle images are looked up in this empty folder.
        QTemporaryDir empty;
        const BundleImageFolder noImages(empty.path());
        LoginWindowFixture f;
        without = renderedLoginWindow(f.open());
    }
    // Loaded after both blocks, outside noImages, so the real tile is read.
    const QImage tile = BundleImage::named(QStringLiteral("bg.png"), 1).toImage();

    for (const QRect& icon : std::as_const(icons))
        EXPECT_GT(changedPixels(shown, without, icon), 20);
    QSet<QRgb> tileColours;
    for (const QPoint probe : {QPoint(80, 440), QPoint(90, 440), QPoint(100, 450), QPoint(110, 470)}) {
        // The background is the tile repeated from the origin, so a probe matches the tile at its
        // coordinates modulo the tile size; with a 64-pixel tile, x 80 maps to 16.
        const QRgb expected = tile.pixel(probe.x() % tile.width(), probe.y() % tile.height());
        EXPECT_EQ(shown.pixel(probe), expected) << probe.x() << "," << probe.y();
        EXPECT_NE(shown.pixel(probe), without.pixel(probe)) << probe.x() << "," << probe.y();
        tileColours.insert(expected);
    }
    // At least two distinct colours among the probes, so a plain fill cannot pass as the pattern.
    EXPECT_GE(tileColours.size(), 2) << "the probes see a pattern, not one colour";
}

TEST(QVLoginWindowController, TitleBarAndBackgroundFollowTheLook)
{
    LoginWindowFixture f;
    QVLoginWindowController& window = f.open();
    ASSERT_NE(window.titleBarView(), nullptr);
    // The title bar spans the top 22 pixels of a 380-wide window; (190,10) lies inside it and
    // (190,440) in the background below.
    EXPECT_EQ(window.titleBarView()->geometry(), QRect(0, 0, 380, 22));
    EXPECT_EQ(window.titleBarView()->backgroundColor(), QColor::fromRgbF(0.12f, 0.13f, 0.15f, 0.8f));
    const QPoint inTitleBar(190, 10);
    const QPoint below(190, 440);
    // The dark title colour is recorded so that switching back can be compared exactly.
    const QColor darkTitle = renderedLoginWindow(window).pixelColor(inTitleBar);

    window.setWindowThemeToWhite();
    QImage image = renderedLoginWindow(window);
    EXPECT_EQ(image.pixelColor(inTitleBar), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(below), QColor(Qt::white));

    // Returning to the dark theme restores the recorded title colour and a dark background.
    window.setWindowThemeToBlack();
    image = renderedLoginWindow(window);
    EXPECT_EQ(image.pixelColor(inTitleBar), darkTitle);
    EXPECT_LT(image.pixelColor(below).lightness(), 60);
}

TEST(QVLoginWindowController, ClearButtonsEmptyTheirFieldShowTheHighlightWhilePressedAndGiveTheFocusBack)
{
    LoginWindowFixture f;
    QVLoginWindowController& window = f.open();
    activate(window.window());
    const QImage normal = BundleImage::named(QStringLiteral("clearText_normal.png"), 1).toImage();
    const QImage highlighted = BundleImage::named(QStringLiteral("clearText_highlight.png"), 1).toImage();
    const auto shownImage = [](const QPushButton* button) {
        // Icons and expected images are both converted to ARGB32 so that equality compares pixels
        // in one format.
        return button->icon().pixmap(button->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
    };

    for (QVCustomTextField* box : {window.accountTextField(), window.pswTextField()}) {
        QLineEdit* field = box->textField();
        field->setFocus();
        // Typing text makes the clear button visible with its normal image.
        QTest::keyClicks(field, QStringLiteral("8801"));
        QPushButton* clear = box->rightPositionImgBtn();
        ASSERT_NE(clear, nullptr);
        ASSERT_TRUE(clear->isVisible());
        EXPECT_EQ(shownImage(clear), normal.convertToFormat(QImage::Format_ARGB32));

        // While pressed, the button shows the highlight image.
        QTest::mousePress(clear, Qt::LeftButton);
        EXPECT_EQ(shownImage(clear), highlighted.convertToFormat(QImage::Format_ARGB32));
        QTest::mouseRelease(clear, Qt::LeftButton);

        // Release empties the field, gives it back the focus, hides the button, restores its
        // normal image and disables login.
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_FALSE(clear->isVisible());
        EXPECT_EQ(shownImage(clear), normal.convertToFormat(QImage::Format_ARGB32));
        EXPECT_FALSE(window.loginBtn()->isEnabled());
    }
}

TEST(QVLoginWindowController, MissingImagesLeaveTheWindowWorkingWithALogLine)
{
    QTemporaryDir empty;
    // Images are looked up in an empty folder for the whole test.
    const BundleImageFolder noImages(empty.path());
    // Created before the fixture so the log lines written while the window opens are captured.
    const LogCapture log;
    LoginWindowFixture f;
    QVLoginWindowController& window = f.open();

    for (const char* image :
         {"account.png", "password.png", "clearText_normal.png", "clearText_highlight.png", "bg.png"})
        EXPECT_TRUE(log.contains(QStringLiteral("no image \"%1\"").arg(QLatin1String(image)))) << image;
    // Without account.png the field has no left image view.
    EXPECT_EQ(window.accountTextField()->leftImgView(), nullptr);
    // Without bg.png the background is still dark.
    EXPECT_LT(renderedLoginWindow(window).pixelColor(190, 440).lightness(), 60);

    // Typing and clicking still send a login with the typed account.
    LoginWindowFixture::type(f.account(), QStringLiteral("alice"));
    LoginWindowFixture::type(f.password(), QStringLiteral("secret"));
    ASSERT_TRUE(window.loginBtn()->isEnabled());
    QTest::mouseClick(window.loginBtn(), Qt::LeftButton);
    ASSERT_EQ(f.login.requests().size(), 1);
    EXPECT_EQ(f.login.requests().first().user->userName(), QStringLiteral("alice"));
}
