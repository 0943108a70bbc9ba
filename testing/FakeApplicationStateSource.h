#pragma once

#include "Platform/ApplicationStateSource.h"

class NotificationCenter;

// The application's state as a test sets it: leaving the active state posts the resign
// notification on the test's centre, once the code under test has started the source.
class FakeApplicationStateSource final : public ApplicationStateSource
{
public:
    explicit FakeApplicationStateSource(NotificationCenter& center, bool active = true);

    bool isActive() const override { return m_active; }
    bool startNotifier() override;
    bool isStarted() const { return m_started; }

    void setActive(bool active);

private:
    NotificationCenter& m_center;
    bool m_active;
    bool m_started = false;
};
