/*
 * Exercises PageContainerHost: the cycle and ex-right pull-down menus it builds on button clicks,
 * the one-time tips window driven by a fake timer and a persisted flag, and the single web window
 * it reuses. Each test builds a fresh fixture whose defaults file lives in a temporary directory,
 * so the tips flag starts unset. Menus are rebuilt on every click and carry a check mark on the
 * current choice. Choosing a row closes the menu and schedules it for deferred deletion.
 */
#include "PageContainerHost.h"

#include "GUI_Layer/ViewController/ExRightSubMenuViewController.h"
#include "GUI_Layer/ViewController/GeguSubMenuViewController.h"
#include "GUI_Layer/WindowController/QVHUDTipsWindowController.h"
#include "GUI_Layer/WindowController/WebWindow.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "Public/AppNotifications.h"

#include "FakeTimerFactory.h"
#include "NotificationSpy.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

// Member order matters. The directory must exist before the defaults path is taken from it. The
// host is declared last, so it is destroyed before the center, defaults and timers it holds
// pointers to.
struct HostFixture
{
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.ini"))};
    NotificationCenter center;
    FakeTimerFactory timers;
    PageContainerHost host{&center, &defaults, &timers};
};

// Selecting the item is enough for the menu to report the row to its delegate; the tests never
// click it.
void choose(QVSubMenuViewController* menu, int row)
{
    menu->subMenuTable()->item(row)->setSelected(true);
}

} // namespace

TEST(PageContainerHost, CycleMenuOpensWithTheButtonTitleAndReportsTheCycle)
{
    HostFixture fx;
    auto& host = fx.host;
    host.view()->show();
    host.cycleButton()->setText(QStringLiteral("季K"));
    host.cycleButton()->click();
    GeguSubMenuViewController* menu = host.cycleMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(host.isMenuShown());
    // The button text 季K corresponds to row 5, so the new menu opens with that row checked.
    EXPECT_TRUE(menu->hasCheckMark(5));
    EXPECT_EQ(menu->subMenudelegate(), &host);

    choose(menu, 3);

    // Row 3 sets cycle id 11 and the title 周K, then closes the menu and drops it from the host.
    EXPECT_EQ(host.cycleId(), 11);
    EXPECT_EQ(host.cycleButton()->text(), QStringLiteral("周K"));
    EXPECT_FALSE(host.isMenuShown());
    EXPECT_EQ(host.cycleMenu(), nullptr);
    QPointer<GeguSubMenuViewController> gone(menu);
    // The menu is only gone once deferred deletes are delivered, which shows it was released
    // through deferred deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST(PageContainerHost, EachClickMakesANewMenuWithTheCurrentTitle)
{
    HostFixture fx;
    auto& host = fx.host;
    host.view()->show();
    host.cycleButton()->click();
    QPointer<GeguSubMenuViewController> first(host.cycleMenu());
    // Before any choice is made, the fresh menu has no selected row.
    EXPECT_EQ(first->subSelectedIndex(), QVSubMenuViewController::NoRow);

    choose(first, 0);
    host.cycleButton()->click();

    // The second click builds a new menu, checked on the row just chosen; row 0 gives cycle id 15.
    EXPECT_NE(host.cycleMenu(), first.data());
    EXPECT_TRUE(host.cycleMenu()->hasCheckMark(0));
    EXPECT_EQ(host.cycleId(), 15);
}

TEST(PageContainerHost, ExRightRowsMapToStatesAndTitles)
{
    HostFixture fx;
    auto& host = fx.host;
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "fuquan=Q", "  前复权"}, {2, "fuquan=B", "  后复权"}, {0, "", "  除权"}};
    host.view()->show();
    for (const auto& [row, state, title] : cases) {
        host.exRightButton()->click();
        ASSERT_NE(host.exRightMenu(), nullptr);
        choose(host.exRightMenu(), row);

        // Row 0 clears the state to an empty string, while rows 1 and 2 set the two fuquan states
        // and their titles.
        EXPECT_EQ(host.exRightState(), QString::fromUtf8(state)) << row;
        EXPECT_EQ(host.exRightTitle(), QString::fromUtf8(title)) << row;
        EXPECT_FALSE(host.isMenuShown());
        // Reopening the menu shows the chosen row checked.
        host.exRightButton()->click();
        EXPECT_TRUE(host.exRightMenu()->hasCheckMark(row)) << row;
    }
}

TEST(PageContainerHost, AnExRightRowOutsideTheTableChangesNothingButCloses)
{
    HostFixture fx;
    auto& host = fx.host;
    // The rows are called directly, with no menu open. Row 1 is applied, while 3 and -1 fall
    // outside the three-row table and leave row 1's state and title in place.
    host.exRightSubMenuItemSelected(1);
    host.exRightSubMenuItemSelected(3);
    host.exRightSubMenuItemSelected(-1);

    EXPECT_EQ(host.exRightState(), QStringLiteral("fuquan=Q"));
    EXPECT_EQ(host.exRightTitle(), QStringLiteral("  前复权"));
    EXPECT_FALSE(host.isMenuShown());
}

TEST(PageContainerHost, TheTipShowsOnceForFiveSeconds)
{
    HostFixture fx;
    auto& dir = fx.dir;
    auto& defaults = fx.defaults;
    auto& timers = fx.timers;
    auto& host = fx.host;
    // The first call shows the tips and stores the flag 1 in the defaults at once.
    host.showHUDTipsWindow();
    QVHUDTipsWindowController* tips = host.tipsWindowController();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->window()->isVisible());
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("F10SkinChangeTipsFlag")), 1);

    // The fake timer hides the tips at exactly 5000 ms, not at 4999.
    timers.advance(4999ms);
    EXPECT_TRUE(tips->window()->isVisible());
    timers.advance(1ms);
    EXPECT_FALSE(tips->window()->isVisible());

    // With the flag already set, a second call neither shows the tips nor starts a timer. A fresh
    // UserDefaults reads the flag back from the file.
    host.showHUDTipsWindow();
    EXPECT_FALSE(tips->window()->isVisible());
    EXPECT_EQ(timers.activeTimerCount(), 0);
    UserDefaults reread(dir.filePath(QStringLiteral("defaults.ini")));
    EXPECT_EQ(reread.integerForKey(QStringLiteral("F10SkinChangeTipsFlag")), 1);
}

TEST(PageContainerHost, WebPagesOpenInOneReusedWebWindow)
{
    HostFixture fx;
    auto& center = fx.center;
    auto& host = fx.host;
    NotificationSpy spy(center, {QString(AppNotification::closeHistoryFSNotification)});

    host.openWebPage(QStringLiteral("data:text/html,<p>one</p>"));
    WebWindow* web = host.webWindowController();
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->window()->isVisible());
    // Posting the escape notification through the center hides the web window.
    center.post(QString(AppNotification::ShouldCloseWindowWhenESCKeyDownNotification));
    EXPECT_FALSE(web->window()->isVisible());
    host.openWebPage(QStringLiteral("data:text/html,<p>two</p>"));

    // The second page reuses the same window. Each opening posts closeHistoryFSNotification once,
    // two in all.
    EXPECT_EQ(host.webWindowController(), web);
    EXPECT_TRUE(web->window()->isVisible());
    EXPECT_EQ(spy.count(QString(AppNotification::closeHistoryFSNotification)), 2);
    web->close();
}
