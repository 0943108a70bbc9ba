#pragma once

#include "FakeSystemEventSource.h"

#include "Platform/ReachabilityMonitor.h"

// The reachability source of tests: fire() posts a change like any fake event source, and the
// status is whatever the test set (reachable through a local network at first).
class FakeReachabilityMonitor final
    : public FakeSystemEventSource<ReachabilityMonitor, ReachabilityMonitor::ChangedNotification>
{
public:
    using FakeSystemEventSource::FakeSystemEventSource;

    Status currentReachabilityStatus() const override { return m_status; }
    void setStatus(Status status) { m_status = status; }

private:
    Status m_status = ReachableViaLocalNetwork;
};
