#include "Platform/WindowCloseNotifier.h"

#include "Platform/NotificationCenter.h"

#include "NotificationSpy.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

namespace {

const QString WillClose = WindowCloseNotifier::WillCloseNotification;

// A window that refuses to close while it says so.
class RefusingWindow : public QWidget
{
public:
    bool refuse = true;

protected:
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuse); }
};

struct Watched
{
    NotificationCenter center;
    NotificationSpy spy{center, {WillClose}};
};

} // namespace

TEST(WindowCloseNotifier, AnAcceptedCloseOfAShownWindowPostsItOnce)
{
    Watched watched;
    QWidget window;
    WindowCloseNotifier::watch(&window, &watched.center);
    WindowCloseNotifier::watch(&window, &watched.center);
    EXPECT_TRUE(WindowCloseNotifier::isWatched(&window));
    bool shownWhenPosted = false;
    QObject observer;
    watched.center.addObserver(&observer, WillClose, [&](const Notification&) { shownWhenPosted = window.isVisible(); });

    window.show();
    window.close();
    ASSERT_EQ(watched.spy.count(WillClose), 1);
    EXPECT_EQ(WindowCloseNotifier::window(watched.spy.posts().front()), &window);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(shownWhenPosted) << "posted as the window disappears";
}

TEST(WindowCloseNotifier, RefusedClosesHiddenWindowsAndPlainHidesPostNothing)
{
    Watched watched;
    RefusingWindow window;
    WindowCloseNotifier::watch(&window, &watched.center);
    window.show();
    window.close();
    EXPECT_TRUE(window.isVisible());
    QCoreApplication::processEvents();
    window.hide();
    EXPECT_EQ(watched.spy.count(WillClose), 0) << "a hide after a refused close is no close";

    window.refuse = false;
    window.close();
    EXPECT_EQ(watched.spy.count(WillClose), 0) << "closing a hidden window";

    window.show();
    window.hide();
    EXPECT_EQ(watched.spy.count(WillClose), 0);
    window.show();
    window.close();
    EXPECT_EQ(watched.spy.count(WillClose), 1);
}

TEST(WindowCloseNotifier, UnwatchedWindowsAndOtherObjectsAreNoWindow)
{
    Watched watched;
    QWidget window;
    EXPECT_FALSE(WindowCloseNotifier::isWatched(&window));
    EXPECT_FALSE(WindowCloseNotifier::isWatched(nullptr));
    window.show();
    window.close();
    EXPECT_EQ(watched.spy.count(WillClose), 0);
    EXPECT_EQ(WindowCloseNotifier::window(Notification{WillClose, QStringLiteral("text")}), nullptr);
    EXPECT_EQ(WindowCloseNotifier::window(Notification{WillClose, QVariant()}), nullptr);
}
