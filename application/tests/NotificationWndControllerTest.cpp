/*
 * Checks the controller behind the last-login echo window: where it places the window over its
 * parent, and how it flies the window in by height steps or fades it out by opacity steps on
 * injected timers. It also covers how the pointer holds or pauses a fade, and which notifications
 * and state changes close the window. Last, it checks that the controller deletes itself together
 * with its window. EchoFixture gives each test its own notification centre, fake timers,
 * application state and trade bridge. Time then moves only through timers.advance, and posts reach
 * only the controller under test.
 */
#include "Trade/GUI_Layer/WindowController/Notification/NotificationWndController.h"

#include "Platform/FrameConversion.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemeFrame.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/ReadOnlyHtmlView.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeWindowHooks.h"

#include "FakeApplicationStateSource.h"
#include "FakeEngineSink.h"
#include "FakeTimerFactory.h"
#include "Fixtures.h"
#include "QStringPrinting.h"
#include "RecordingTradeDelegate.h"
#include "SharedTradeCalendarSeed.h"
#include "TradeAccountFixture.h"
#include "support/Gb18030Text.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <optional>

namespace {

using namespace std::chrono_literals;
using Echo = NotificationWndController;
namespace N = AppNotification;

// A frame in design coordinates; a 300 × 200 echo in its bottom-right corner has x = 100 + 800 −
// 300 = 600 and y = 50.
const QRectF ParentFrame(100, 50, 800, 600);
// Its plain-text form, with the tags dropped, is what the content checks compare against.
const QString Html = QStringLiteral("<p>上次登录 <b>10.0.0.8</b></p>");

// Qt's y grows downward, so the bottom edge is the screen's top plus its height.
qreal screenBottom()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return screen.y() + screen.height();
}

// The frame as the design gives it: y up from the primary screen's bottom edge.
QRectF designFrame(const QWidget* window)
{
    return FrameConversion::fromQt(QRectF(window->frameGeometry()), screenBottom());
}

// Shows the window first, so it has a frame whose margins can be measured. Those margins are then
// removed, so the outer frame, not the client area, lands on the requested rectangle.
void placeAt(QWidget& window, const QRectF& frame)
{
    window.show();
    const QMargins margins(window.geometry().left() - window.frameGeometry().left(),
                           window.geometry().top() - window.frameGeometry().top(),
                           window.frameGeometry().right() - window.geometry().right(),
                           window.frameGeometry().bottom() - window.geometry().bottom());
    window.setGeometry(FrameConversion::toQt(frame, screenBottom()).toRect().marginsRemoved(margins));
}

// Counts the moves that reach the object it watches.
class MoveCounter : public QObject
{
public:
    int moves = 0;

protected:
    // Returns false so the counted move still reaches its target; a count of zero therefore means
    // another filter swallowed the move first.
    bool eventFilter(QObject*, QEvent* event) override
    {
        moves += event->type() == QEvent::MouseMove;
        return false;
    }
};

// Records the frame of the window it watches when the window first shows.
class FirstShownFrame : public QObject
{
public:
    std::optional<QRectF> frame;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Later Show events leave the first recorded frame as it was.
        if (event->type() == QEvent::Show && !frame)
            frame = designFrame(static_cast<QWidget*>(watched));
        return false;
    }
};

// Sends a pointer move at a screen point (Qt's coordinates) to a widget, which tracks the pointer
// so that a move without buttons reaches it.
void moveTo(QWidget& receiver, const QPoint& screenPoint)
{
    receiver.setMouseTracking(true);
    QMouseEvent move(QEvent::MouseMove, QPointF(receiver.mapFromGlobal(screenPoint)), QPointF(screenPoint),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&receiver, &move);
}

// The shown echo window, found as a user finds it: by its title.
JYBaseWindow* shownEchoWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* shown = qobject_cast<JYBaseWindow*>(window);
        // Hidden windows with the same title are passed over, so a closed echo is not found.
        if (shown && shown->isVisible() && shown->frameView()->titleString() == QStringLiteral("登录回显"))
            return shown;
    }
    return nullptr;
}

// An echo window on a centre, timers and application state of its own, over a parent window.
struct EchoFixture
{
    EchoFixture() { placeAt(parent, ParentFrame); }
    // echo is a QPointer, so a controller that already deleted itself leaves it null and the
    // delete does nothing. Resetting the shared theme keeps one test's skin from reaching the
    // next.
    ~EchoFixture()
    {
        delete echo.data();
        JYThemesManage::resetShareInstance();
    }

    Echo& make()
    {
        // Every collaborator is the fixture's own, so posts, timer ticks and activity changes
        // reach only this controller.
        echo = new Echo(Echo::Collaborators{&center, &timers, &applicationState, &bridge});
        echo->setTitle(QStringLiteral("登录回显"));
        echo->setLastLoginInfo(Html);
        return *echo;
    }
    // Sets the parent before doAction, because placement is worked out from the parent when the
    // action runs.
    Echo& act(quint64 action, double inTime, double timeOut)
    {
        Echo& made = make();
        made.setParentWnd(&parent);
        made.doAction(action, inTime, timeOut);
        return made;
    }

    QWidget& window() const { return *echo->jyWindow(); }
    double opacity() const { return echo->jyWindow()->windowOpacity(); }
    QPoint insideEcho() const { return window().frameGeometry().center(); }
    // Lies inside the parent but far from its bottom-right corner, where the echo sits, so the
    // point is outside the echo.
    QPoint outsideEcho() const { return parent.frameGeometry().topLeft() + QPoint(10, 10); }
    // Deferred deletions run, as when the event loop turns.
    static void turnEventLoop() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    NotificationCenter center;
    FakeTimerFactory timers;
    // Built from center, so center must be declared before it; the same holds for bridge below.
    FakeApplicationStateSource applicationState{center};
    TradeAndQuotaMutual bridge{TradeAndQuotaMutual::Collaborators{.center = &center}};
    QWidget parent;
    QPointer<Echo> echo;
};

} // namespace

TEST(NotificationWndController, ShowPutsTheWholeWindowInTheParentsBottomRightCorner)
{
    EchoFixture fixture;
    Echo& echo = fixture.act(Echo::ActionShow, 2.0, 2.0);

    EXPECT_EQ(echo.windowSize(), QSizeF(300, 200));
    EXPECT_EQ(designFrame(&fixture.window()), QRectF(600, 50, 300, 200));
    EXPECT_TRUE(fixture.window().isVisible());
    // The window is a frameless tool window kept on top, shown without taking focus from the
    // parent.
    EXPECT_TRUE(fixture.window().testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(fixture.window().windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(fixture.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(fixture.window().windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_DOUBLE_EQ(fixture.opacity(), 1.0);
}

TEST(NotificationWndController, TheFlyInGrowsUpwardFromTheParentsBottomRightCornerAndStays)
{
    EchoFixture fixture;
    Echo& echo = fixture.make();
    echo.setParentWnd(&fixture.parent);
    FirstShownFrame probe;
    echo.window()->installEventFilter(&probe);

    // With an in-time of 2 s the fly-in takes 20 steps of 100 ms, each adding 10 to the final
    // height of 200. The first step is taken at once.
    echo.doAction(Echo::ActionFlyIn, 2.0, 0);
    ASSERT_TRUE(probe.frame.has_value());
    // The window is first shown one unit high. Its top, y + height, is at the parent's bottom edge
    // of 50.
    EXPECT_EQ(*probe.frame, QRectF(600, 49, 300, 1));
    EXPECT_EQ(designFrame(&fixture.window()), QRectF(600, 50, 300, 10)) << "step 1 at once";
    // Nine more 100 ms steps bring it to step 10, at height 100.
    fixture.timers.advance(900ms);
    EXPECT_EQ(echo.currentStep(), 10);
    EXPECT_EQ(designFrame(&fixture.window()), QRectF(600, 50, 300, 100));
    // At 2000 ms all 20 steps are done: full height 200, and the step count is back to 0.
    fixture.timers.advance(1100ms);
    EXPECT_EQ(designFrame(&fixture.window()), QRectF(600, 50, 300, 200));
    EXPECT_EQ(echo.currentStep(), 0);

    // A plain fly-in then stays: no timer remains and no watch starts, even after a minute.
    fixture.timers.advance(60s);
    EXPECT_TRUE(fixture.window().isVisible());
    EXPECT_DOUBLE_EQ(fixture.opacity(), 1.0);
    EXPECT_FALSE(echo.isWatching());
    EXPECT_EQ(fixture.timers.activeTimerCount(), 0);
}

TEST(NotificationWndController, WithoutParentTheMainWindowIsTakenAndWithoutEitherAZeroFrame)
{
    for (const bool withMainWindow : {true, false}) {
        EchoFixture fixture;
        RecordingTradeDelegate mainWindow(&fixture.parent);
        if (withMainWindow)
            fixture.bridge.setDelegate(&mainWindow);
        Echo& echo = fixture.make();
        echo.doAction(Echo::ActionShow, 2.0, 2.0);

        // With no parent set, the bridge's delegate supplies the main window. Without a delegate
        // the parent frame is all zero, which gives x = 0 − 300 and y = 0.
        EXPECT_EQ(echo.parentWnd(), withMainWindow ? &fixture.parent : nullptr);
        EXPECT_EQ(designFrame(&fixture.window()), withMainWindow ? QRectF(600, 50, 300, 200) : QRectF(-300, 0, 300, 200))
            << withMainWindow;
    }
}

TEST(NotificationWndController, ShowWaitsInTimeThenFadesInTwentyStepsAndCloses)
{
    EchoFixture fixture;
    // After showing, the action turns into a fade-out that first waits 2 s.
    Echo& echo = fixture.act(Echo::ActionShow, 2.0, 2.0);
    EXPECT_DOUBLE_EQ(echo.waitTime(), 2.0);
    EXPECT_EQ(echo.actionType(), Echo::ActionFadeOut);

    fixture.timers.advance(1999ms);
    EXPECT_DOUBLE_EQ(fixture.opacity(), 1.0);
    EXPECT_FALSE(echo.isWatching());
    // The wait ends exactly at 2000 ms, and the watch starts together with the fade.
    fixture.timers.advance(1ms);
    EXPECT_TRUE(echo.isWatching());
    EXPECT_EQ(echo.actionStatus(), Echo::StatusFading);
    // Each tick takes 0.05 off the opacity: 2 s over 20 steps is 100 ms per tick, and the first
    // step is already taken at 2000 ms.
    for (int step = 1; step < Echo::Steps; ++step) {
        EXPECT_NEAR(fixture.opacity(), 1.0 - step * 0.05, 0.005) << step;
        fixture.timers.advance(100ms);
    }
    EXPECT_NEAR(fixture.opacity(), 0.0, 0.005);
    // At zero opacity the window is still shown; only the next tick, at 4000 ms, closes it.
    EXPECT_TRUE(fixture.window().isVisible());

    fixture.timers.advance(100ms);
    EXPECT_EQ(echo.actionStatus(), Echo::StatusClosed);
    EXPECT_FALSE(fixture.window().isVisible());
    EXPECT_FALSE(echo.isWatching());
}

TEST(NotificationWndController, EachActionClosesWhenItsTimesHaveRun)
{
    struct Case
    {
        quint64 action;
        double inTime;
        double timeOut;
        std::chrono::milliseconds closesAfter;
    };
    // Action 4 waits the default 3 s between its fly-in and its fade.
    const Case cases[] = {{Echo::ActionShow, 2.0, 2.0, 4000ms},
                          {Echo::ActionShow, 1.0, 0.5, 2000ms},
                          {Echo::ActionFlyInThenFade, 1.0, 2.0, 6000ms},
                          {Echo::ActionFadeOut, 2.0, 0, 2000ms}};
    // Each case is checked 1 ms before and at closesAfter, so the close time is exact. For
    // example, Show with 2 and 2 is a 2 s wait plus twenty 100 ms ticks, which comes to 4000 ms.
    // FadeOut with 2 starts fading at once and closes at 2000 ms.
    for (const Case& c : cases) {
        EchoFixture fixture;
        Echo& echo = fixture.act(c.action, c.inTime, c.timeOut);
        fixture.timers.advance(c.closesAfter - 1ms);
        EXPECT_NE(echo.actionStatus(), Echo::StatusClosed) << c.action << " " << c.closesAfter.count();
        fixture.timers.advance(1ms);
        EXPECT_EQ(echo.actionStatus(), Echo::StatusClosed) << c.action << " " << c.closesAfter.count();
    }
}

TEST(NotificationWndController, TheFlyInThenFadeWatchesFromTheEndOfTheFlyIn)
{
    EchoFixture fixture;
    Echo& echo = fixture.act(Echo::ActionFlyInThenFade, 1.0, 2.0);
    // The watch and the switch to a fade-out begin when the 1 s fly-in ends, before the wait.
    fixture.timers.advance(999ms);
    EXPECT_FALSE(echo.isWatching());
    fixture.timers.advance(1ms);
    EXPECT_TRUE(echo.isWatching());
    EXPECT_EQ(echo.actionType(), Echo::ActionFadeOut);
    EXPECT_DOUBLE_EQ(fixture.opacity(), 1.0) << "waiting";
}

TEST(NotificationWndController, FadeOutOnANeverShownWindowRunsTheWholeFadeAndCloses)
{
    EchoFixture fixture;
    // Fade-out starts fading at once even on a window never shown, and it keeps that window
    // hidden.
    Echo& echo = fixture.act(Echo::ActionFadeOut, 2.0, 0);
    EXPECT_FALSE(fixture.window().isVisible());
    EXPECT_EQ(echo.actionStatus(), Echo::StatusFading);
    fixture.timers.advance(1900ms);
    EXPECT_NEAR(fixture.opacity(), 0.0, 0.005);
    fixture.timers.advance(100ms);
    EXPECT_EQ(echo.actionStatus(), Echo::StatusClosed);
    EXPECT_FALSE(fixture.window().isVisible());
}

TEST(NotificationWndController, OtherActionsLoadWindowContentAndTitleAndShowNothing)
{
    // These action numbers only load the window's content and title: the window stays hidden and
    // no timer starts, even after a minute.
    for (const quint64 action : {1, 2, 6}) {
        EchoFixture fixture;
        Echo& echo = fixture.act(action, 2.0, 2.0);
        ASSERT_TRUE(echo.isWindowLoaded()) << action;
        EXPECT_FALSE(fixture.window().isVisible()) << action;
        EXPECT_EQ(echo.lastLoginView()->toPlainText(), QStringLiteral("上次登录 10.0.0.8")) << action;
        EXPECT_EQ(echo.jyWindow()->frameView()->titleString(), QStringLiteral("登录回显")) << action;
        EXPECT_EQ(echo.actionType(), action);
        EXPECT_EQ(fixture.timers.activeTimerCount(), 0) << action;
        fixture.timers.advance(60s);
        EXPECT_FALSE(fixture.window().isVisible()) << action;
    }
}

TEST(NotificationWndController, ThePointerOverTheFadingWindowHoldsItAndLeavingStartsAFreshFade)
{
    EchoFixture fixture;
    MoveCounter reached;
    Echo& echo = fixture.act(Echo::ActionShow, 2.0, 2.0);
    fixture.window().installEventFilter(&reached);
    // By 2500 ms the fade has lowered the opacity six times: 1 − 6 × 0.05 = 0.70.
    fixture.timers.advance(2500ms);
    EXPECT_NEAR(fixture.opacity(), 0.70, 0.005);

    // A move over the window is swallowed and holds it: opacity goes back to 1, the step count
    // resets and every timer stops.
    moveTo(fixture.window(), fixture.insideEcho());
    EXPECT_EQ(reached.moves, 0) << "swallowed";
    EXPECT_DOUBLE_EQ(fixture.opacity(), 1.0);
    EXPECT_EQ(echo.actionStatus(), Echo::StatusHeld);
    EXPECT_EQ(echo.currentStep(), 0);
    EXPECT_EQ(fixture.timers.activeTimerCount(), 0);
    fixture.timers.advance(60s);
    EXPECT_TRUE(fixture.window().isVisible());

    // Moving elsewhere afterwards starts a fresh cycle: a 2 s wait, then a full fade starting at
    // 0.95 that closes 2 s later.
    moveTo(fixture.parent, fixture.outsideEcho());
    fixture.timers.advance(1999ms);
    EXPECT_DOUBLE_EQ(fixture.opacity(), 1.0);
    fixture.timers.advance(1ms);
    EXPECT_NEAR(fixture.opacity(), 0.95, 0.005);
    fixture.timers.advance(1999ms);
    EXPECT_NE(echo.actionStatus(), Echo::StatusClosed);
    EXPECT_NEAR(fixture.opacity(), 0.0, 0.005);
    fixture.timers.advance(1ms);
    EXPECT_EQ(echo.actionStatus(), Echo::StatusClosed);
}

// Leaving over the window's outer edges reaches no other window of the application, so no move
// elsewhere follows: the leaving itself lets the window fade again.
TEST(NotificationWndController, ThePointerLeavingTheHeldWindowStartsAFreshFade)
{
    EchoFixture fixture;
    Echo& echo = fixture.act(Echo::ActionShow, 2.0, 2.0);
    fixture.timers.advance(2500ms);
    moveTo(fixture.window(), fixture.insideEcho());
    ASSERT_EQ(echo.actionStatus(), Echo::StatusHeld);

    // A Leave event alone, with no later move, restarts the same wait-then-fade cycle.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&fixture.window(), &leave);
    fixture.timers.advance(2000ms);
    EXPECT_NEAR(fixture.opacity(), 0.95, 0.005);
    fixture.timers.advance(2000ms);
    EXPECT_EQ(echo.actionStatus(), Echo::StatusClosed);
}

TEST(NotificationWndController, AMoveElsewherePausesTheFadeWhichResumesOpaqueFromTheStepReached)
{
    EchoFixture fixture;
    MoveCounter reached;
    fixture.parent.installEventFilter(&reached);
    Echo& echo = fixture.act(Echo::ActionShow, 2.0, 2.0);
    fixture.timers.advance(2500ms);
    ASSERT_EQ(echo.currentStep(), 5);

    // A move elsewhere passes through to the parent but pauses the fade at step 5 for 2 s.
    moveTo(fixture.parent, fixture.outsideEcho());
    EXPECT_EQ(reached.moves, 1) << "passed on";
    fixture.timers.advance(1999ms);
    EXPECT_NEAR(fixture.opacity(), 0.70, 0.005);
    EXPECT_EQ(echo.currentStep(), 5);
    // Resuming puts the opacity back to 1 and takes the next step at once, showing 0.95.
    fixture.timers.advance(1ms);
    EXPECT_NEAR(fixture.opacity(), 0.95, 0.005) << "opaque again, then the next step";
    EXPECT_EQ(echo.actionStatus(), Echo::StatusFading);

    // The fade carries on from step 5 instead of starting over. It therefore closes 1500 ms after
    // resuming, at 6000 ms, with the opacity still at 0.25 rather than 0.
    fixture.timers.advance(1499ms);
    EXPECT_NEAR(fixture.opacity(), 0.25, 0.005);
    fixture.timers.advance(1ms);
    EXPECT_EQ(echo.actionStatus(), Echo::StatusClosed) << "closed before reaching 0";
}

TEST(NotificationWndController, AfterCloseThePointerRuleNoLongerActs)
{
    EchoFixture fixture;
    Echo& echo = fixture.act(Echo::ActionShow, 2.0, 2.0);
    fixture.timers.advance(2500ms);
    // Closing mid-fade removes the pointer filter and ends the watch. Later pointer actions then
    // change neither the status nor the opacity, and start no timer.
    echo.close();
    const double closedOpacity = fixture.opacity();
    MoveCounter reached;
    fixture.window().installEventFilter(&reached);

    echo.onMouseAction(Echo::PointerOver);
    EXPECT_EQ(echo.actionStatus(), Echo::StatusClosed);
    EXPECT_DOUBLE_EQ(fixture.opacity(), closedOpacity);
    moveTo(fixture.window(), fixture.insideEcho());
    EXPECT_EQ(reached.moves, 1) << "no filter left";
    echo.onMouseAction(Echo::PointerElsewhere);
    EXPECT_EQ(fixture.timers.activeTimerCount(), 0);
}

TEST(NotificationWndController, TheApplicationTurningInactiveClosesTheWindowOnlyWhileItIsWatched)
{
    EchoFixture fixture;
    Echo& echo = fixture.act(Echo::ActionShow, 2.0, 2.0);
    // Turning inactive during the 2 s wait is ignored, because the watch has not yet started.
    fixture.applicationState.setActive(false);
    fixture.applicationState.setActive(true);
    EXPECT_TRUE(fixture.window().isVisible()) << "still waiting: not watched yet";

    fixture.timers.advance(2000ms);
    // When the wait ends, the watch starts the fake application-state source, so a later change to
    // inactive closes the window.
    ASSERT_TRUE(fixture.applicationState.isStarted());
    fixture.applicationState.setActive(false);
    EXPECT_EQ(echo.actionStatus(), Echo::StatusClosed);
    EXPECT_FALSE(fixture.window().isVisible());
    EXPECT_FALSE(echo.isWatching());
}

TEST(NotificationWndController, LogoutAppCloseAndEscapeCloseTheWindowAndEndTheWatch)
{
    // A post of any of these names on the fixture's centre closes the window, ends the watch and
    // removes the pointer filter.
    for (const QLatin1StringView name : {N::wtlogin_out, N::app_will_close, N::ShouldCloseWindowWhenESCKeyDownNotification}) {
        EchoFixture fixture;
        Echo& echo = fixture.act(Echo::ActionShow, 2.0, 2.0);
        fixture.timers.advance(2500ms);
        fixture.center.post(QString(name));

        EXPECT_EQ(echo.actionStatus(), Echo::StatusClosed) << name.data();
        EXPECT_FALSE(fixture.window().isVisible()) << name.data();
        EXPECT_FALSE(echo.isWatching()) << name.data();
        MoveCounter reached;
        fixture.window().installEventFilter(&reached);
        moveTo(fixture.window(), fixture.insideEcho());
        EXPECT_EQ(reached.moves, 1) << name.data();
    }
}

TEST(NotificationWndController, ANullTextIsNeverShownAndAnEmptyOneIsIgnored)
{
    EchoFixture fixture;
    Echo& echo = fixture.make();
    // The literal text NULL counts as no text: the view stays empty, but the window is still
    // shown.
    echo.setLastLoginInfo(QStringLiteral("NULL"));
    echo.setParentWnd(&fixture.parent);
    echo.doAction(Echo::ActionShow, 2.0, 2.0);
    EXPECT_TRUE(echo.lastLoginView()->toPlainText().isEmpty());
    EXPECT_TRUE(fixture.window().isVisible());

    echo.setLastLoginInfo(Html);
    // An empty string leaves the stored text unchanged, as the last read shows: "NUL" survives a
    // later empty set.
    echo.setLastLoginInfo(QString(""));
    echo.setLastLoginInfo(QStringLiteral("NUL"));
    EXPECT_EQ(echo.lastLoginView()->toPlainText(), QStringLiteral("上次登录 10.0.0.8"));
    echo.setLastLoginInfo(QString(""));
    EXPECT_EQ(echo.lastLoginInfo(), QStringLiteral("NUL"));
}

TEST(NotificationWndController, OnceClosedTheControllerGoesWithItsTimers)
{
    EchoFixture fixture;
    fixture.act(Echo::ActionShow, 2.0, 2.0);
    // At 4000 ms the close schedules the controller's deletion, which only happens once deferred
    // deletions run.
    fixture.timers.advance(4000ms);
    ASSERT_TRUE(fixture.echo);
    EchoFixture::turnEventLoop();
    EXPECT_FALSE(fixture.echo);
    EXPECT_EQ(fixture.timers.activeTimerCount(), 0);
    // Advancing after the deletion makes sure no timer of the deleted controller fires.
    fixture.timers.advance(60s);
}

TEST(NotificationWndController, ClosingItsWindowAnyWayEndsTheControllerAndItsTimers)
{
    EchoFixture fixture;
    fixture.act(Echo::ActionFlyIn, 2.0, 0);
    fixture.timers.advance(500ms);
    // Closing the window directly, halfway through the fly-in, also ends the controller.
    fixture.window().close();
    EchoFixture::turnEventLoop();
    EXPECT_FALSE(fixture.echo);
    EXPECT_EQ(fixture.timers.activeTimerCount(), 0);
}

TEST(NotificationWndController, AWindowClosedDuringTheFlyInStaysClosedUntilTheControllerGoes)
{
    EchoFixture fixture;
    fixture.act(Echo::ActionFlyIn, 2.0, 0);
    fixture.timers.advance(500ms);
    // Even before the deferred deletion runs, the fly-in timers are gone, so advancing time cannot
    // bring the closed window back.
    fixture.window().close();

    EXPECT_EQ(fixture.timers.activeTimerCount(), 0);
    fixture.timers.advance(60s);
    EXPECT_FALSE(fixture.window().isVisible());
}

// The filled last-login template breaks its lines with line feeds; HTML alone would run them
// together.
TEST(NotificationWndController, TheEchoShowsTheTextsLineFeedsTabsAndLineBreaks)
{
    EchoFixture fixture;
    Echo& echo = fixture.make();
    echo.setLastLoginInfo(QStringLiteral("时间：09:30\n地址：<b>10.0.0.8</b>\t!</br>方式：PC"));
    echo.setParentWnd(&fixture.parent);
    echo.doAction(Echo::ActionShow, 2.0, 2.0);

    const ReadOnlyHtmlView* view = echo.lastLoginView();
    // The line feed and the </br> both become line breaks, the tab stays, and <b> is rendered
    // instead of being shown as text.
    EXPECT_EQ(view->toPlainText().toStdString(), "时间：09:30\n地址：10.0.0.8\t!\n方式：PC");
    if (const QByteArray path = qgetenv("QOVAN_PANEL_SNAPSHOT"); !path.isEmpty())
        fixture.window().grab().save(QString::fromLocal8Bit(path) + QStringLiteral("echo.png"));
}

TEST(NotificationWndController, TheSkinColoursTheBarAndTheContent)
{
    EchoFixture fixture;
    JYThemesManage& skin = JYThemesManage::shareInstance();
    // Theme 2 is set before the window is made, so the window takes its colours from that theme;
    // the fixture resets the shared theme afterwards.
    skin.setJyThemes(2);
    Echo& echo = fixture.act(Echo::ActionShow, 2.0, 2.0);

    EXPECT_EQ(echo.jyWindow()->titleBarColor(), skin.window_Titlebar_BgColor());
    EXPECT_EQ(echo.jyWindow()->titleColor(), skin.window_Titlebar_TextColor());
    EXPECT_EQ(echo.jyContentView()->jyBackgroundColor(), skin.window_contentView_BgColor());
    // Guards against both sides being the same invalid colour, which would pass the equality
    // checks above.
    EXPECT_TRUE(skin.window_Titlebar_BgColor().isValid());
}

TEST(NotificationWndController, TheLastLoginSlotEchoesTheTextOverTheMainWindow)
{
    // The shared bridge makes the shared calendar.
    const SharedTradeCalendarSeed calendar;
    QWidget mainWindow;
    placeAt(mainWindow, ParentFrame);
    RecordingTradeDelegate delegate(&mainWindow);
    // The delegate is cleared straight after the call, so the echo must have taken its parent
    // while it was showing.
    TradeAndQuotaMutual::shareInstance().setDelegate(&delegate);
    TradeWindowHooks::showLastLoginEcho(Html);
    TradeAndQuotaMutual::shareInstance().setDelegate(nullptr);

    JYBaseWindow* shown = shownEchoWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(designFrame(shown), QRectF(600, 50, 300, 200));
    EXPECT_EQ(shown->findChild<ReadOnlyHtmlView*>()->toPlainText(), QStringLiteral("上次登录 10.0.0.8"));

    // Closing the shown window deletes the controller, and its window with it, once deferred
    // deletions run.
    QPointer<JYBaseWindow> closed = shown;
    shown->close();
    EchoFixture::turnEventLoop();
    EXPECT_FALSE(closed) << "the controller went, its window with it";
    // Reset by hand, because no EchoFixture does it in this test.
    JYThemesManage::resetShareInstance();
}

// The account's echo reaches the real echo window.
TEST(NotificationWndController, TheAccountsLastLoginEchoOpensItWithTheFilledTemplate)
{
    // The echo finds the main window through the shared bridge, which makes the shared calendar.
    const SharedTradeCalendarSeed calendar;
    const CustomInfo flagged(fixturePath(QStringLiteral("dingzhi-broker.plist")));
    TradeAccountFixture accounts;
    accounts.customInfo = &flagged;
    const std::shared_ptr<RecordingUserModel> account = accounts.newAccount();
    const tradeLoginModel login = TradeAccountFixture::loginOf(TradeAccountFixture::realAccount());
    account->tradeLogin(&login);
    // The unsolicited password-login answer carries login_ip and login_type as GB18030 text. These
    // fill the address and method lines of the template, while the time line stays empty.
    TradeAccountFixture::deliver(*account, FakeEngineSink::unsolicited(
                                               TradeReqType::TradePasswordLogin,
                                               {{"extend_data", testsupport::Gb18030("login_ip=10.0.0.8&login_type=PC")}}));
    // Lets queued work run, so the echo is open before the test looks for it.
    QApplication::processEvents();
    JYBaseWindow* echo = shownEchoWindow();
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->findChild<ReadOnlyHtmlView*>()->toPlainText(),
              QStringLiteral("上次登录时间：\n上次登录地址：10.0.0.8\n登录方式：PC"));
    echo->close();
}
