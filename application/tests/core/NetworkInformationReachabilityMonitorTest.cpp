#include "Platform/NetworkInformationReachabilityMonitor.h"

#include "Platform/NotificationCenter.h"

#include "NotificationSpy.h"

#include <gtest/gtest.h>

TEST(NetworkInformationReachabilityMonitor, PostsEachChangeWithoutObject)
{
    NotificationCenter center;
    NotificationSpy spy(center, {QString(ReachabilityMonitor::ChangedNotification)});
    NetworkInformationReachabilityMonitor monitor(QStringLiteral("www.example.test"), &center);
    EXPECT_EQ(monitor.host(), "www.example.test");
    const bool started = monitor.startNotifier();
    EXPECT_EQ(monitor.startNotifier(), started);

    monitor.reachabilityChanged();
    monitor.reachabilityChanged();
    EXPECT_EQ(spy.count(QString(ReachabilityMonitor::ChangedNotification)), 2);
    EXPECT_FALSE(spy.lastObject(QString(ReachabilityMonitor::ChangedNotification)).isValid());
}

TEST(NetworkInformationReachabilityMonitor, OnlyADisconnectedMachineIsNotReachable)
{
    using Reachability = QNetworkInformation::Reachability;
    using Medium = QNetworkInformation::TransportMedium;
    struct Case
    {
        Reachability reachability;
        Medium medium;
        ReachabilityMonitor::Status status;
    };
    const Case cases[] = {
        {Reachability::Disconnected, Medium::Ethernet, ReachabilityMonitor::NotReachable},
        {Reachability::Disconnected, Medium::Cellular, ReachabilityMonitor::NotReachable},
        {Reachability::Unknown, Medium::Unknown, ReachabilityMonitor::ReachableViaLocalNetwork},
        {Reachability::Local, Medium::WiFi, ReachabilityMonitor::ReachableViaLocalNetwork},
        {Reachability::Site, Medium::Ethernet, ReachabilityMonitor::ReachableViaLocalNetwork},
        {Reachability::Online, Medium::Ethernet, ReachabilityMonitor::ReachableViaLocalNetwork},
        {Reachability::Online, Medium::Cellular, ReachabilityMonitor::ReachableViaWideAreaNetwork},
        {Reachability::Local, Medium::Cellular, ReachabilityMonitor::ReachableViaWideAreaNetwork},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetworkInformationReachabilityMonitor::statusOf(c.reachability, c.medium), c.status)
            << int(c.reachability) << " " << int(c.medium);
}

TEST(NetworkInformationReachabilityMonitor, WithoutABackendTheNetworkCountsAsReachable)
{
    // The backend loads only from the event loop, a moment after the notifier starts.
    NetworkInformationReachabilityMonitor monitor(QStringLiteral("www.example.test"));
    monitor.startNotifier();
    ASSERT_EQ(QNetworkInformation::instance(), nullptr);
    EXPECT_EQ(monitor.currentReachabilityStatus(), ReachabilityMonitor::ReachableViaLocalNetwork);
}
