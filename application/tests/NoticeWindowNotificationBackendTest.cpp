/*
 * Checks the backend that shows each notification in a small window of the program's own. The
 * tests cover that the backend is always offered, what a delivered window shows, and that a window
 * stays until its button closes it. They also check that windows stack upward from the
 * bottom-right corner of the available screen area. Windows are reached through openWindows, and
 * placement is also checked directly through the static placeAbove.
 */
#include "Trade/GUI_Layer/WindowController/Notification/NoticeWindowNotificationBackend.h"

#include "Trade/GUI_Layer/WindowController/Notification/NotificationNoticeWindow.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {
// Deletes every window still open when a test ends, so none is left on screen for the next test.
struct WindowsFixture
{
    ~WindowsFixture()
    {
        for (NotificationNoticeWindow* window : backend.openWindows())
            delete window;
    }
    NoticeWindowNotificationBackend backend;
};
} // namespace

TEST(NoticeWindowNotificationBackend, IsAlwaysOffered)
{
    EXPECT_TRUE(NoticeWindowNotificationBackend().isOffered());
}

TEST(NoticeWindowNotificationBackend, TheWindowShowsTitleAndContractNumberWhollyOnTheScreen)
{
    WindowsFixture f;
    f.backend.deliver(u"提示"_s, u"委托已成功提交，合同号：A0000123"_s, true);

    ASSERT_EQ(f.backend.openWindows().size(), 1);
    NotificationNoticeWindow* window = f.backend.openWindows()[0];
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title(), u"提示"_s);
    EXPECT_EQ(window->textLabel()->text(), u"委托已成功提交，合同号：A0000123"_s);
    EXPECT_TRUE(window->textLabel()->isVisible());
    EXPECT_TRUE(window->okButton()->isVisible());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->geometry())) << "window " << window->geometry().x() << ","
                                                   << window->geometry().y();
    // The right edge sits Margin pixels in from the available area's right edge.
    EXPECT_EQ(window->geometry().right(), area.right() - NoticeWindowNotificationBackend::Margin);
    // Setting the snapshot variable to a path prefix saves an image of the window for inspection;
    // the checks do not depend on it.
    if (const QByteArray path = qgetenv("QOVAN_PANEL_SNAPSHOT"); !path.isEmpty())
        window->grab().save(QString::fromLocal8Bit(path) + QStringLiteral("notice-window.png"));
}

TEST(NoticeWindowNotificationBackend, AWindowStaysUntilItsButtonClosesIt)
{
    WindowsFixture f;
    f.backend.deliver(u"提示"_s, u"合同号：1"_s, true);
    QPointer<NotificationNoticeWindow> window = f.backend.openWindows().value(0);
    ASSERT_TRUE(window);

    window->okButton()->click();

    // The click removes the window from openWindows at once, but its deletion comes later, so the
    // test waits for the guarded pointer to clear.
    EXPECT_TRUE(f.backend.openWindows().isEmpty());
    EXPECT_TRUE(waitFor([&] { return window.isNull(); })) << "a closed notice deletes itself";
}

TEST(NoticeWindowNotificationBackend, EachNewWindowStandsAboveThoseStillOpen)
{
    WindowsFixture f;
    f.backend.deliver(u"提示"_s, u"合同号：1"_s, true);
    f.backend.deliver(u"提示"_s, u"合同号：2"_s, true);

    const QList<NotificationNoticeWindow*> open = f.backend.openWindows();
    ASSERT_EQ(open.size(), 2);
    // QRect::bottom() is top + height − 1, hence the extra 1: the newer window ends exactly
    // Spacing pixels above the older one.
    EXPECT_EQ(open[1]->geometry().bottom() + NoticeWindowNotificationBackend::Spacing + 1, open[0]->geometry().top());
    EXPECT_FALSE(open[0]->geometry().intersects(open[1]->geometry()));
}

TEST(NoticeWindowNotificationBackend, PlacesInTheCornerAboveTheOpenOnesAndStartsAgainWhenFull)
{
    const QRect area(0, 30, 1440, 870);
    const QSize size(300, 140);
    using Backend = NoticeWindowNotificationBackend;
    // The area's bottom edge is 30 + 870 = 900, so the lowest window's top lies Margin plus its
    // own height of 140 above that edge.
    const int bottomTop = 900 - Backend::Margin - 140;
    const int left = 1440 - Backend::Margin - 300;
    struct Case
    {
        QList<QRect> open;
        QPoint expected;
    };
    // In the last case the next window would need a top of 100 − Spacing − 140, which lies above
    // the area's top at 30.
    const Case cases[] = {
        {{}, {left, bottomTop}},
        {{QRect(QPoint(left, bottomTop), size)}, {left, bottomTop - Backend::Spacing - 140}},
        // No room above the highest: the column starts again at the bottom.
        {{QRect(QPoint(left, 100), size)}, {left, bottomTop}},
    };
    for (const Case& c : cases) {
        const QRect place = Backend::placeAbove(c.open, size, area);
        EXPECT_EQ(place.topLeft(), c.expected);
        // Every placement, including a restart at the bottom, must lie wholly inside the area.
        EXPECT_TRUE(area.contains(place));
    }
    // A screen smaller than the window keeps its top-left corner on the screen.
    EXPECT_EQ(Backend::placeAbove({}, size, QRect(0, 0, 200, 100)).topLeft(), QPoint(0, 0));
}
