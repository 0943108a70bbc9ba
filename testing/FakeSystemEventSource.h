#pragma once

#include "Platform/NotificationCenter.h"
#include "Platform/WakeSource.h"

// A platform event source of tests (reachability changes, wakes): fire() posts the source's
// notification on the test's centre, once the code under test has started the notifier.
template <class Source, const QLatin1StringView& Name>
class FakeSystemEventSource : public Source
{
public:
    explicit FakeSystemEventSource(NotificationCenter& center)
        : m_center(center)
    {
    }

    bool startNotifier() override
    {
        m_started = true;
        return true;
    }

    bool isStarted() const { return m_started; }

    // False (and nothing posted) before startNotifier.
    bool fire()
    {
        if (m_started)
            m_center.post(QString(Name));
        return m_started;
    }

private:
    NotificationCenter& m_center;
    bool m_started = false;
};

using FakeWakeSource = FakeSystemEventSource<WakeSource, WakeSource::DidWakeNotification>;
