/*
 * Checks QVBaseTradeWindow through RecordingTradeWindow. The controller builds a frameless,
 * stay-on-top tool window around a RecordingTradeView content view only when window() or a show
 * call needs it. Building the window takes instance ids, and destroying the controller gives them
 * back. Showing the window makes the content appear. Posting logout, app-close or Escape on the
 * controller's own NotificationCenter closes a shown window. A sheet is modal to its opener's
 * top-level window, and part of the release after a close happens in a posted step. Destroying the
 * controller removes every observer it registered.
 */
#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"

#include "Platform/NotificationCenter.h"
#include "Platform/WindowCloseNotifier.h"
#include "Public/AppNotifications.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/QVInstanceIDMan.h"
#include "Trade/UserManager.h"

#include "FreshInstanceIds.h"
#include "MainQueueDrain.h"
#include "QStringPrinting.h"
#include "RecordingTradeView.h"
#include "RecordingTradeWindow.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>

namespace {

namespace N = AppNotification;

// The three notifications that each must close a shown window, looped over by two tests.
const QLatin1StringView ClosingNotifications[] = {N::wtlogin_out, N::app_will_close,
                                                  N::ShouldCloseWindowWhenESCKeyDownNotification};

// Trade windows on a centre of their own, with a fresh shared id source.
struct TradeWindows
{
    // Every window shares the fixture's centre, so posts here reach only these windows.
    std::unique_ptr<RecordingTradeWindow> makeWindow()
    {
        return std::make_unique<RecordingTradeWindow>(&center, &noAccount);
    }
    // Builds and drops a throwaway view and reports the id it was handed. The view gives the id
    // back when it goes.
    qint64 nextViewId() { return RecordingTradeView(nullptr, &noAccount).getInstanceID(); }

    // Declared first, so the id source is fresh before the centre or any window takes an id.
    FreshInstanceIds freshIds;
    NotificationCenter center;
    UserManager noAccount;
};

} // namespace

// window() builds the window on demand and jyWindow returns that same widget. The window is a
// frameless Tool window that stays on top. The base controller answers a null reply with 1.
TEST(QVBaseTradeWindow, TheWindowIsAFloatingFramedWindowAroundItsContentView)
{
    TradeWindows windows;
    const auto controller = windows.makeWindow();
    QWidget* window = controller->window();

    EXPECT_EQ(controller->jyWindow(), window);
    ASSERT_NE(controller->content(), nullptr);
    EXPECT_EQ(controller->jyContentView(), controller->content());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(controller->OnTradeRsponceNotify(nullptr), 1);
}

// Before the window exists, getInstanceID returns a new id on each call because none is held.
// Building the window holds one id for the controller and one for the content. Together they are
// before and before+1, so the id nextViewId saw was reused. Resetting the controller gives both
// back for the next two views.
TEST(QVBaseTradeWindow, TheIdIsTakenWhenTheWindowIsBuiltAndGivenBackAtTheEnd)
{
    TradeWindows windows;
    auto controller = windows.makeWindow();
    const qint64 fresh = controller->getInstanceID();
    EXPECT_NE(controller->getInstanceID(), fresh) << "no id held yet: a fresh one at each call";
    const qint64 before = windows.nextViewId();

    controller->window();
    const qint64 held = controller->getInstanceID();
    const qint64 contentId = controller->content()->getInstanceID();
    EXPECT_EQ(controller->getInstanceID(), held);
    EXPECT_NE(held, contentId);
    EXPECT_EQ(QSet<qint64>({held, contentId}), QSet<qint64>({before, before + 1})) << "the view's id went back";

    controller.reset();
    EXPECT_EQ(QSet<qint64>({windows.nextViewId(), windows.nextViewId()}), QSet<qint64>({held, contentId}));
}

// An unbuilt controller takes no id, so the first view gets FirstInstanceID. Resetting the
// controller returns nothing, and because first still holds its id, the next view gets
// FirstInstanceID + 1.
TEST(QVBaseTradeWindow, AControllerWhoseWindowWasNeverBuiltTakesAndGivesNoId)
{
    TradeWindows windows;
    auto controller = windows.makeWindow();
    const RecordingTradeView first(nullptr, &windows.noAccount);
    EXPECT_EQ(first.getInstanceID(), QVInstanceIDMan::FirstInstanceID);

    controller.reset();
    EXPECT_EQ(windows.nextViewId(), QVInstanceIDMan::FirstInstanceID + 1);
}

// showWindow builds and shows the window, and the content logs didAppear then didLoad.
TEST(QVBaseTradeWindow, ShowingTheWindowMakesTheContentViewAppear)
{
    TradeWindows windows;
    const auto controller = windows.makeWindow();
    controller->showWindow();

    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_EQ(controller->content()->log().hooks, (QStringList{"didAppear", "didLoad"}));
    EXPECT_TRUE(controller->content()->isTradeVisible());
}

// Each notification must close the shown window and make its content disappear exactly once. The
// hidden window must get no close request and its content no hook.
TEST(QVBaseTradeWindow, LogoutCloseAndEscapeCloseAShownWindowAndLeaveAHiddenOneAlone)
{
    TradeWindows windows;
    for (const QLatin1StringView name : ClosingNotifications) {
        const auto shown = windows.makeWindow();
        const auto hidden = windows.makeWindow();
        shown->showWindow();
        // Builds the window without showing it.
        hidden->window();

        windows.center.post(QString(name));
        EXPECT_FALSE(shown->window()->isVisible()) << name.data();
        EXPECT_EQ(shown->content()->log().count("didDisappear"), 1) << name.data();
        EXPECT_FALSE(shown->content()->isTradeVisible());
        EXPECT_EQ(hidden->closeRequests(), 0) << name.data();
        EXPECT_TRUE(hidden->content()->log().hooks.isEmpty()) << name.data();
    }
}

// The sheet is parented to the opener's top-level host, window-modal, shown and centred along the
// host's top edge. With x 100 and width 800, that puts its x at 100 + (800 - width) / 2. close
// clears the sheet state at once, while unparenting and resetting modality only show after the
// main queue drains.
TEST(QVBaseTradeWindow, ASheetIsModalToItsOpenersWindowOnlyUntilItHasClosed)
{
    TradeWindows windows;
    const auto controller = windows.makeWindow();
    QWidget host;
    host.setGeometry(100, 100, 800, 600);
    host.show();
    auto* opener = new QWidget(&host);

    controller->beginSheet(opener);
    QWidget* sheet = controller->window();
    EXPECT_TRUE(controller->isSheet());
    EXPECT_EQ(controller->sheetParent(), &host);
    EXPECT_EQ(sheet->parentWidget(), &host);
    EXPECT_TRUE(sheet->isWindow());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->x(), 100 + (800 - sheet->width()) / 2) << "at the middle of the top edge";

    controller->close();
    EXPECT_FALSE(controller->isSheet());
    EXPECT_EQ(controller->sheetParent(), nullptr);
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(sheet->parentWidget(), nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::NonModal);
    EXPECT_EQ(controller->content()->log().count("didDisappear"), 1);
}

// With no opener the sheet is application-modal. showWindow right after a close, while the release
// is still queued, unparents the window and makes it non-modal at once. The queued release must
// not hide it afterwards.
TEST(QVBaseTradeWindow, WithoutAnOpenerASheetIsModalToTheApplicationAndAPlainShowingIsNotModal)
{
    TradeWindows windows;
    const auto controller = windows.makeWindow();
    controller->beginSheet(nullptr);
    EXPECT_EQ(controller->window()->windowModality(), Qt::ApplicationModal);
    controller->close();

    QWidget host;
    host.show();
    controller->beginSheet(&host);
    controller->close();
    controller->showWindow(); // before the let-go posted by the close has run
    EXPECT_FALSE(controller->isSheet());
    EXPECT_EQ(controller->window()->parentWidget(), nullptr);
    EXPECT_EQ(controller->window()->windowModality(), Qt::NonModal);
    EXPECT_TRUE(controller->window()->isVisible());
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_TRUE(controller->window()->isVisible()) << "the late let-go leaves a shown window alone";
}

// The window of a process-wide controller must outlive every opener, shown or just closed.
TEST(QVBaseTradeWindow, AnOpenersWindowGoingClosesItsSheetAndLeavesTheWindow)
{
    TradeWindows windows;
    // Covers the host going while the sheet is shown and after it was closed. In both cases the
    // sheet widget survives unparented, hidden and no longer a sheet, and the content disappears
    // exactly once rather than twice. After the drain it can be shown again.
    for (const bool closedFirst : {false, true}) {
        const auto controller = windows.makeWindow();
        auto host = std::make_unique<QWidget>();
        host->show();
        controller->beginSheet(host.get());
        if (closedFirst)
            controller->close();
        host.reset();

        QWidget* sheet = controller->window();
        ASSERT_NE(sheet, nullptr) << closedFirst;
        EXPECT_FALSE(sheet->isVisible()) << closedFirst;
        EXPECT_EQ(sheet->parentWidget(), nullptr) << closedFirst;
        EXPECT_FALSE(controller->isSheet()) << closedFirst;
        EXPECT_EQ(controller->content()->log().count("didDisappear"), 1) << closedFirst;
        ASSERT_TRUE(mainQueueDrained());
        controller->beginSheet(nullptr);
        EXPECT_TRUE(sheet->isVisible()) << closedFirst << ": it shows again";
    }
}

// A will-close notification for another widget on the same centre must not affect the content
// view. The window's own Escape closes it and makes the content disappear.
TEST(QVBaseTradeWindow, OnlyItsOwnWindowsCloseMakesTheContentViewDisappear)
{
    TradeWindows windows;
    const auto controller = windows.makeWindow();
    controller->showWindow();
    QWidget other;
    // Registers other with this centre, so closing it posts the will-close notification here.
    WindowCloseNotifier::watch(&other, &windows.center);
    other.show();

    other.close();
    EXPECT_EQ(controller->content()->log().count("didDisappear"), 0);
    EXPECT_TRUE(controller->content()->isTradeVisible());

    controller->clickESCButton();
    EXPECT_FALSE(controller->window()->isVisible());
    EXPECT_EQ(controller->content()->log().count("didDisappear"), 1);
}

// The skin-reload notification reaches the content view once the window has been built.
TEST(QVBaseTradeWindow, ASkinReloadReachesTheContentView)
{
    TradeWindows windows;
    const auto controller = windows.makeWindow();
    controller->window();
    windows.center.post(QString(N::JYNotification_UserReloadThemes));
    EXPECT_EQ(controller->content()->log().hooks, QStringList{"reloadThemes"});
}

// After destruction no observer is left for any notification the window listened to, and the
// closing posts must reach nothing.
TEST(QVBaseTradeWindow, AfterItsEndTheNotificationsReachNothing)
{
    TradeWindows windows;
    auto controller = windows.makeWindow();
    controller->showWindow();
    controller.reset();

    for (const QLatin1StringView name : ClosingNotifications)
        EXPECT_EQ(windows.center.observerCount(QString(name)), 0) << name.data();
    EXPECT_EQ(windows.center.observerCount(QString(N::JYNotification_UserReloadThemes)), 0);
    EXPECT_EQ(windows.center.observerCount(QString(WindowCloseNotifier::WillCloseNotification)), 0);
    for (const QLatin1StringView name : ClosingNotifications)
        windows.center.post(QString(name));
}
