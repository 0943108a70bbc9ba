#include "Trade/GUI_Layer/WindowController/Notification/FreedesktopNotificationBackend.h"

#include "FakeNotificationBackend.h"
#include "FakeNotificationService.h"
#include "PrivateSessionBus.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString Client = u"freedesktop-notification-client"_s;

// A bus of the test's own and the connection to it, closed once the backends made on it (declared
// after the fixture) have gone.
struct BusFixture
{
    BusFixture() { EXPECT_FALSE(bus.address().isEmpty()) << bus.startError().toStdString(); }
    ~BusFixture() { QDBusConnection::disconnectFromBus(Client); }

    std::unique_ptr<FreedesktopNotificationBackend> client()
    {
        auto made = std::make_unique<FreedesktopNotificationBackend>(QDBusConnection::connectToBus(bus.address(), Client));
        made->setFallback(&fallback);
        return made;
    }

    PrivateSessionBus bus;
    FakeNotificationBackend fallback;
};

} // namespace

TEST(FreedesktopNotificationBackend, TheMessageBecomesOneNotificationOfTheService)
{
    BusFixture f;
    FakeNotificationService service(f.bus.address());
    ASSERT_TRUE(service.isRunning());
    const auto backend = f.client();

    backend->deliver(u"提示"_s, u"委托已成功提交，合同号：A0000123"_s, true);

    ASSERT_TRUE(waitFor([&] { return !service.calls().isEmpty(); }));
    const FakeNotificationService::Call call = service.calls()[0];
    EXPECT_EQ(call.application, QCoreApplication::applicationName());
    EXPECT_EQ(call.summary, u"提示"_s);
    EXPECT_EQ(call.body, u"委托已成功提交，合同号：A0000123"_s);
    EXPECT_EQ(call.expireTimeout, -1) << "the service's own time";
    EXPECT_TRUE(f.fallback.delivered().isEmpty());
}

TEST(FreedesktopNotificationBackend, IsOfferedOnlyWhileTheBusHasTheService)
{
    BusFixture f;
    const auto backend = f.client();
    EXPECT_FALSE(backend->isOffered());
    {
        FakeNotificationService service(f.bus.address());
        ASSERT_TRUE(service.isRunning());
        EXPECT_TRUE(backend->isOffered());
    }
    EXPECT_TRUE(waitFor([&] { return !backend->isOffered(); }));
}

TEST(FreedesktopNotificationBackend, WithoutABusItIsNotOfferedAndTheMessageGoesToTheFallback)
{
    FakeNotificationBackend fallback;
    FreedesktopNotificationBackend backend(QDBusConnection(u"never-connected"_s));
    backend.setFallback(&fallback);
    EXPECT_FALSE(backend.isOffered());

    backend.deliver(u"提示"_s, u"合同号：7"_s, true);

    ASSERT_TRUE(waitFor([&] { return !fallback.delivered().isEmpty(); }));
    EXPECT_EQ(fallback.delivered()[0].text, u"合同号：7"_s);
}

TEST(FreedesktopNotificationBackend, AMessageTheServiceTurnsDownGoesToTheFallback)
{
    BusFixture f;
    FakeNotificationService service(f.bus.address());
    service.setTurningDown(true);
    const auto backend = f.client();

    backend->deliver(u"提示"_s, u"合同号：8"_s, true);

    ASSERT_TRUE(waitFor([&] { return !f.fallback.delivered().isEmpty(); }));
    EXPECT_EQ(f.fallback.delivered()[0].title, u"提示"_s);
    EXPECT_EQ(f.fallback.delivered()[0].text, u"合同号：8"_s);
    EXPECT_TRUE(f.fallback.delivered()[0].hasActionButton);
    EXPECT_TRUE(service.calls().isEmpty());
}
