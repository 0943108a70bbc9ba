/*
 * Checks that notificationManager hands every notification to its backend on the GUI thread. A
 * call from a plain std::thread arrives later through the event loop. A call made on the GUI
 * thread while a window is active is delivered at once.
 */
#include "Trade/notificationManager.h"

#include "FakeNotificationBackend.h"
#include "QStringPrinting.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <thread>

using namespace Qt::StringLiterals;

TEST(notificationManager, ACallFromATradeThreadIsShownOnTheGuiThread)
{
    FakeNotificationBackend backend;
    notificationManager manager(&backend);

    std::thread worker([&] { manager.showNotificationWithTitle(u"提示"_s, u"委托已提交，合同号 1024"_s, true); });
    worker.join();

    ASSERT_TRUE(waitFor([&] { return backend.delivered().size() == 1; }));
    const FakeNotificationBackend::Delivered shown = backend.delivered()[0];
    EXPECT_EQ(shown.title, u"提示"_s);
    EXPECT_EQ(shown.text, u"委托已提交，合同号 1024"_s);
    EXPECT_TRUE(shown.hasActionButton);
    // The test body runs on the GUI thread, so the delivery must be recorded on this very thread.
    EXPECT_EQ(shown.thread, QThread::currentThread());
}

TEST(notificationManager, AMessageIsShownWhileTheApplicationIsInFront)
{
    QWindow window;
    window.resize(200, 100);
    window.show();
    window.requestActivate();
    // Sending only after activation makes sure the in-front case is the one being tested.
    ASSERT_TRUE(waitFor([&] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));

    FakeNotificationBackend backend;
    notificationManager manager(&backend);
    manager.showNotificationWithTitle(u"提示"_s, u"转账成功"_s, false);

    ASSERT_EQ(backend.delivered().size(), 1) << "on the GUI thread at once";
    EXPECT_EQ(backend.delivered()[0].text, u"转账成功"_s);
    EXPECT_FALSE(backend.delivered()[0].hasActionButton);
}
