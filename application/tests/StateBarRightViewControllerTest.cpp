/*
 * Tests the right status-bar controller's server clock, its scheduled reload notification and its
 * network indicator. The fixture supplies the server time through a fake login service and a 1 s
 * tick through a fake timer factory whose advance() fires it. A spy on the notification center
 * counts reload and lost-connection posts. initState reads the clock once; each later tickAt sets
 * a new server time before the tick reads it.
 */
#include "FakeQuoteLoginService.h"
#include "FakeTimerFactory.h"
#include "NotificationSpy.h"
#include "ScopedTimeZone.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/StateBarRightViewController.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include <QLabel>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString Reload = QString(AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification);
const QString Lost = QString(AppNotification::lostSocketConnection);

// Seconds since the epoch for the given day of the fixed month at an HH:mm:ss time in Shanghai, so
// the tests do not depend on the machine's zone.
qint64 shanghai(int day, const char* time)
{
    return QDateTime(QDate(2024, 3, day), QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm:ss")),
                     QTimeZone("Asia/Shanghai"))
        .toSecsSinceEpoch();
}

struct RightBarFixture
{
    // Building the view first makes the clock label exist before initState writes to it.
    RightBarFixture() { bar.view(); }

    // Sets the server clock and lets the 1 s timer tick once.
    void tickAt(int day, const char* time)
    {
        login.setServerTime(shanghai(day, time));
        timers.advance(1s);
    }

    QString clock() const { return bar.timeLbl()->text(); }

    FakeQuoteLoginService login;
    FakeTimerFactory timers;
    NotificationCenter center;
    // Declared before the bar, so the spy is already listening when the bar is built.
    NotificationSpy spy{center, {Reload, Lost}};
    StateBarRightViewController bar{{&login, &timers, &center}};
};

} // namespace

TEST(StateBarRightViewController, ShowsTheServerClockAndPostsTheReloadAtTheListedTimes)
{
    struct Case
    {
        const char* time;
        bool reload;
    };
    // initState posts a reload only when its time equals a listed time to the second: 08:38:01 and
    // 09:30:00 fall after listed times yet post nothing.
    const Case cases[] = {
        {"08:38:00", true},  {"08:38:01", false}, {"09:30:00", false}, {"09:15:20", true},
        {"09:15:40", true},  {"09:15:30", false}, {"09:29:00", true},  {"08:37:59", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        RightBarFixture f;
        f.login.setServerTime(shanghai(4, c.time));
        f.bar.initState();
        // The clock reads "CN " followed by the Shanghai time.
        EXPECT_EQ(f.clock(), QStringLiteral("CN ") + QString::fromLatin1(c.time));
        EXPECT_EQ(f.spy.count(Reload), c.reload ? 1 : 0);
    }
    EXPECT_EQ(StateBarRightViewController::reloadTimes().size(), 15);
}

TEST(StateBarRightViewController, EachReloadTimeFiresOnceWhenTheClockFirstReachesOrPassesIt)
{
    RightBarFixture f;
    f.login.setServerTime(shanghai(4, "09:15:19"));
    f.bar.initState();
    EXPECT_EQ(f.spy.count(Reload), 0);
    // A late tick still fires the time it skipped, once.
    f.tickAt(4, "09:15:21");
    EXPECT_EQ(f.spy.count(Reload), 1);
    EXPECT_EQ(f.clock(), QStringLiteral("CN 09:15:21"));
    // 09:15:39 passes no listed time, so nothing is posted; 09:15:40 is the next listed time.
    f.tickAt(4, "09:15:39");
    EXPECT_EQ(f.spy.count(Reload), 1);
    f.tickAt(4, "09:15:40");
    EXPECT_EQ(f.spy.count(Reload), 2);
    // Two ticks within the same second fire once.
    f.tickAt(4, "09:15:40");
    EXPECT_EQ(f.spy.count(Reload), 2);
    // A clock put back fires nothing again.
    f.tickAt(4, "09:15:10");
    f.tickAt(4, "09:15:21");
    EXPECT_EQ(f.spy.count(Reload), 2);
    // Several times passed in one tick post one reload.
    f.tickAt(4, "09:25:30");
    EXPECT_EQ(f.spy.count(Reload), 3);
    // The next day starts afresh.
    f.tickAt(5, "08:38:00");
    EXPECT_EQ(f.spy.count(Reload), 4);
    // Repeating the same second on the new day posts nothing more.
    f.tickAt(5, "08:38:00");
    EXPECT_EQ(f.spy.count(Reload), 4);
}

TEST(StateBarRightViewController, ClockShowsShanghaiTimeWhateverTheMachineZone)
{
    for (const char* zone : {"UTC", "America/New_York", "Asia/Shanghai"}) {
        SCOPED_TRACE(zone);
        // ScopedTimeZone switches the process zone for this iteration only; the clock text and the
        // 08:38:00 reload must come out the same.
        ScopedTimeZone machine(zone);
        RightBarFixture f;
        f.login.setServerTime(shanghai(4, "08:38:00"));
        f.bar.initState();
        EXPECT_EQ(f.clock(), QStringLiteral("CN 08:38:00"));
        EXPECT_EQ(f.spy.count(Reload), 1);
    }
}

TEST(StateBarRightViewController, TheIndicatorFollowsTheConnectionAndReconnectsOnlyWhenLost)
{
    RightBarFixture f;
    f.bar.initState();
    // While connected, clicking the indicator asks for no reconnect.
    EXPECT_EQ(f.bar.networkStateImage(), QStringLiteral("network1.png"));
    EXPECT_EQ(f.bar.networkStateBtn()->toolTip(), QStringLiteral("已连接"));
    f.bar.networkStateBtn()->click();
    EXPECT_EQ(f.login.manualReconnectCount(), 0);

    // A disconnect changes the image and tooltip, sets the reconnect flag and posts the
    // lost-connection notification.
    f.center.post(QString(AppNotification::socketDidDisconnect));
    EXPECT_EQ(f.bar.networkStateImage(), QStringLiteral("network0"));
    EXPECT_EQ(f.bar.networkStateBtn()->toolTip(), QStringLiteral("已断开"));
    EXPECT_TRUE(f.bar.shouldReconnect());
    EXPECT_EQ(f.spy.count(Lost), 1);
    // Each click while the flag is set asks the login service for one manual reconnect, and the
    // flag stays set afterwards.
    f.bar.networkStateBtn()->click();
    f.bar.networkStateBtn()->click();
    // Only a connection notification clears the flag.
    EXPECT_EQ(f.login.manualReconnectCount(), 2);
    f.center.post(QString(AppNotification::socketDidDisconnect));
    EXPECT_EQ(f.spy.count(Lost), 2);

    // Either a login or a connect-to-host notification restores the connected look and clears the
    // flag, so a later click asks for nothing.
    for (const QLatin1StringView back : {AppNotification::qvlogin, AppNotification::socketDidConnectToHost}) {
        SCOPED_TRACE(QString(back).toStdString());
        f.center.post(QString(AppNotification::socketDidDisconnect));
        f.center.post(QString(back));
        EXPECT_EQ(f.bar.networkStateImage(), QStringLiteral("network1"));
        EXPECT_EQ(f.bar.networkStateBtn()->toolTip(), QStringLiteral("已连接"));
        EXPECT_FALSE(f.bar.shouldReconnect());
        const int before = f.login.manualReconnectCount();
        f.bar.networkStateBtn()->click();
        EXPECT_EQ(f.login.manualReconnectCount(), before);
    }
}

TEST(StateBarRightViewController, IsStyledAndKeepsTheClockColourInBothThemes)
{
    RightBarFixture f;
    // The search button gets a light background, left and right borders in the border colour, and
    // a background image.
    EXPECT_EQ(f.bar.searchBtn()->backgroundColor(), QColor(248, 249, 251));
    EXPECT_TRUE(f.bar.searchBtn()->leftBorder());
    EXPECT_TRUE(f.bar.searchBtn()->rightBorder());
    EXPECT_EQ(f.bar.searchBtn()->borderColor(), QColor(212, 221, 226));
    EXPECT_FALSE(f.bar.searchBtn()->bgImageView()->pixmap().isNull());
    // The clock label keeps the same dark colour whichever theme is applied.
    f.bar.resetThemeToBlack();
    EXPECT_EQ(f.bar.timeLbl()->palette().color(QPalette::WindowText), QColor(30, 50, 65));
    f.bar.resetThemeToWhite();
    EXPECT_EQ(f.bar.timeLbl()->palette().color(QPalette::WindowText), QColor(30, 50, 65));
}
