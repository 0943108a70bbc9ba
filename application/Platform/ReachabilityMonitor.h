#pragma once

#include <QLatin1StringView>

// Tells the application when the network's reachability changes, in either direction.
//
// Contract: once started, each change is posted as ChangedNotification (no object) on the
// monitor's NotificationCenter, on the GUI thread. startNotifier() reports whether the monitor
// watches; a source of the system may begin only once the event loop runs, and without one that
// answers the monitor never posts. currentReachabilityStatus() answers how the network is reached
// now, started or not. Code takes a ReachabilityMonitor*
// that defaults to sharedInstance(); tests hand it testing/FakeReachabilityMonitor.
class ReachabilityMonitor
{
public:
    static constexpr QLatin1StringView ChangedNotification{"ReachabilityChangedNotification"};

    enum Status { NotReachable = 0, ReachableViaLocalNetwork = 1, ReachableViaWideAreaNetwork = 2 };

    virtual ~ReachabilityMonitor();

    // Starting again changes nothing.
    virtual bool startNotifier() = 0;
    virtual Status currentReachabilityStatus() const = 0;

    // The system's network information for the reachability host of Endpoints, posting on the
    // shared centre; never destroyed.
    static ReachabilityMonitor& sharedInstance();
};
