/*
 * Checks the chooser that hands each message to the first of its backends that says it is offered
 * at that moment, or to the last one when none does. Fake backends show the choice directly. The
 * session case wires a real notification-service backend on a private bus, a fake tray and the
 * notice-window backend. It then checks that a message sent through notificationManager is seen in
 * exactly one of them.
 */
#include "Trade/GUI_Layer/WindowController/Notification/NotificationBackendChooser.h"

#include "Trade/GUI_Layer/WindowController/Notification/FreedesktopNotificationBackend.h"
#include "Trade/GUI_Layer/WindowController/Notification/NoticeWindowNotificationBackend.h"
#include "Trade/GUI_Layer/WindowController/Notification/NotificationNoticeWindow.h"
#include "Trade/notificationManager.h"

#include "FakeNotificationBackend.h"
#include "FakeNotificationService.h"
#include "PrivateSessionBus.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QLabel>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString OrderText = u"委托已成功提交，合同号：A0000123"_s;

// Closes the named connection once its last holder, declared after this, has gone.
struct ClosedAtEnd
{
    ~ClosedAtEnd() { QDBusConnection::disconnectFromBus(name); }
    QString name;
};

// The shared backend's ways on a bus of the test's own, with a stand-in for the tray (the test
// display has none) that the case offers or not.
struct SessionFixture
{
    // The fallback is set in the body because fallback is declared, and so built, after
    // serviceWay.
    explicit SessionFixture(bool serviceRuns, bool trayShown)
    {
        if (serviceRuns)
            service = std::make_unique<FakeNotificationService>(bus.address());
        tray.setOffered(trayShown);
        serviceWay.setFallback(&fallback);
    }
    ~SessionFixture()
    {
        for (NotificationNoticeWindow* window : windows.openWindows())
            delete window;
    }

    // Declared first so its address exists before the service and the client connection are made
    // from it; being built first, it is also destroyed last.
    PrivateSessionBus bus;
    std::unique_ptr<FakeNotificationService> service;
    ClosedAtEnd client{u"chooser-client"_s};
    FreedesktopNotificationBackend serviceWay{QDBusConnection::connectToBus(bus.address(), client.name)};
    FakeNotificationBackend tray;
    NoticeWindowNotificationBackend windows;
    // fallback holds only the tray and the windows; the full chooser tries the service before
    // them.
    NotificationBackendChooser fallback{{&tray, &windows}};
    NotificationBackendChooser chooser{{&serviceWay, &tray, &windows}};
};

} // namespace

TEST(NotificationBackendChooser, IsTheRegisteredBackend)
{
    // The shared instance must be a chooser, so code that notifies through sharedInstance gets the
    // same selection as these tests.
    EXPECT_NE(dynamic_cast<NotificationBackendChooser*>(&NotificationBackend::sharedInstance()), nullptr);
}

TEST(NotificationBackendChooser, TakesTheFirstWayTheSessionOffersElseTheLast)
{
    struct Case
    {
        bool firstOffered, secondOffered, lastOffered;
        int chosen;
    };
    // The all-false case still picks the last backend although it is not offered, and the
    // true-false-false case picks the first although the last is not offered.
    const Case cases[] = {{true, true, true, 0}, {false, true, true, 1}, {false, false, true, 2},
                          {true, false, false, 0}, {false, false, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstOffered << c.secondOffered << c.lastOffered);
        FakeNotificationBackend ways[3];
        ways[0].setOffered(c.firstOffered);
        ways[1].setOffered(c.secondOffered);
        ways[2].setOffered(c.lastOffered);
        NotificationBackendChooser chooser({&ways[0], &ways[1], &ways[2]});
        // Sending through notificationManager also checks that the manager passes the message to
        // the chooser it was given.
        notificationManager manager(&chooser);

        manager.showNotificationWithTitle(u"提示"_s, OrderText, true);

        for (int way = 0; way < 3; ++way)
            EXPECT_EQ(ways[way].delivered().size(), way == c.chosen ? 1 : 0) << "way " << way;
    }
}

TEST(NotificationBackendChooser, EachMessageGoesWhereTheSessionOffersAtThatMoment)
{
    FakeNotificationBackend service;
    FakeNotificationBackend window;
    NotificationBackendChooser chooser({&service, &window});
    chooser.deliver(u"提示"_s, u"1"_s, true);
    // Availability is read at each delivery: messages 1 and 3 reach the service, message 2 the
    // window.
    service.setOffered(false);
    chooser.deliver(u"提示"_s, u"2"_s, true);
    service.setOffered(true);
    chooser.deliver(u"提示"_s, u"3"_s, true);

    ASSERT_EQ(service.delivered().size(), 2);
    EXPECT_EQ(service.delivered()[1].text, u"3"_s);
    ASSERT_EQ(window.delivered().size(), 1);
    EXPECT_EQ(window.delivered()[0].text, u"2"_s);
}

// The service, the tray or the program's window, by what the session offers; the message is
// seen in exactly one of them.
TEST(NotificationBackendChooser, TheOrderMessageReachesTheServiceTheTrayOrTheWindow)
{
    enum Way { Service, Tray, Window };
    struct Case
    {
        bool serviceRuns, trayShown;
        Way expected;
    };
    for (const Case& c : {Case{true, true, Service}, Case{true, false, Service}, Case{false, true, Tray},
                          Case{false, false, Window}}) {
        SCOPED_TRACE(testing::Message() << "service " << c.serviceRuns << " tray " << c.trayShown);
        SessionFixture session(c.serviceRuns, c.trayShown);
        // An empty address means the private bus did not start; its error is shown with the
        // failure.
        ASSERT_FALSE(session.bus.address().isEmpty()) << session.bus.startError().toStdString();
        // The condition short-circuits, so session.service is dereferenced only when a service was
        // started.
        ASSERT_TRUE(!c.serviceRuns || session.service->isRunning());
        notificationManager manager(&session.chooser);

        manager.showNotificationWithTitle(u"提示"_s, OrderText, true);

        if (c.expected == Service) {
            // Delivery over the bus arrives asynchronously, so the test polls the fake service's
            // calls instead of reading them at once.
            ASSERT_TRUE(waitFor([&] { return !session.service->calls().isEmpty(); }));
            EXPECT_EQ(session.service->calls()[0].body, OrderText);
        }
        // Checked in every case, so a message that went to the service or a window must leave the
        // tray untouched.
        ASSERT_EQ(session.tray.delivered().size(), c.expected == Tray ? 1 : 0);
        if (c.expected == Tray) {
            EXPECT_EQ(session.tray.delivered()[0].text, OrderText);
        }
        const QList<NotificationNoticeWindow*> open = session.windows.openWindows();
        ASSERT_EQ(open.size(), c.expected == Window ? 1 : 0);
        if (c.expected == Window) {
            EXPECT_TRUE(open[0]->isVisible());
            // Only the contract number is searched for, so the rest of the window's wording is
            // free to vary.
            EXPECT_TRUE(open[0]->textLabel()->text().contains(u"A0000123"_s));
        }
    }
}
