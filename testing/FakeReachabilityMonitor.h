#pragma once

#include "Platform/ReachabilityMonitor.h"

class NotificationCenter;

// A reachability monitor of tests: change() posts the change notification on the test's
// centre, once the code under test has started the notifier.
class FakeReachabilityMonitor final : public ReachabilityMonitor
{
public:
    explicit FakeReachabilityMonitor(NotificationCenter& center);

    bool startNotifier() override;
    bool isStarted() const { return m_started; }
    // False (and nothing posted) before startNotifier.
    bool change();

private:
    NotificationCenter& m_center;
    bool m_started = false;
};
