/*
 * Checks that the tray backend creates its tray icon only when the first message comes in, and
 * shows it with a non-null icon even while another window of the application is active.
 */
#include "Trade/GUI_Layer/WindowController/Notification/TrayNotificationBackend.h"

#include "Trade/notificationManager.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>

using namespace Qt::StringLiterals;

TEST(TrayNotificationBackend, TheFirstMessageShowsTheTrayIconAlsoWhileAWindowIsActive)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    // The window must really be active before the backend exists.
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));

    TrayNotificationBackend backend;
    // No icon exists before any message.
    EXPECT_EQ(backend.trayIcon(), nullptr);
    notificationManager manager(&backend);
    manager.showNotificationWithTitle(u"提示"_s, u"申购成功"_s, true);
    manager.showNotificationWithTitle(u"提示"_s, u"转账成功"_s, true);

    // After two messages the icon exists and is visible.
    ASSERT_NE(backend.trayIcon(), nullptr);
    EXPECT_TRUE(backend.trayIcon()->isVisible());
    EXPECT_FALSE(backend.trayIcon()->icon().isNull());
}
