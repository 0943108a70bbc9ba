#pragma once

#include "Platform/WakeSource.h"

class NotificationCenter;

// A wake source of tests: wake() posts the wake notification on the test's centre, once the
// code under test has started the notifier.
class FakeWakeSource final : public WakeSource
{
public:
    explicit FakeWakeSource(NotificationCenter& center);

    bool startNotifier() override;
    bool isStarted() const { return m_started; }
    // False (and nothing posted) before startNotifier.
    bool wake();

private:
    NotificationCenter& m_center;
    bool m_started = false;
};
