#pragma once

#include <QLatin1StringView>

// Tells the application when the system wakes from sleep.
//
// Contract: once started, each wake is posted as DidWakeNotification (no object) on the
// source's NotificationCenter, on the GUI thread. startNotifier() reports whether the system
// answers; without it the source never posts. Code takes a WakeSource* that defaults to
// sharedInstance(); tests hand it testing/FakeWakeSource.
class WakeSource
{
public:
    static constexpr QLatin1StringView DidWakeNotification{"SystemDidWakeNotification"};

    virtual ~WakeSource();

    // Starting again changes nothing.
    virtual bool startNotifier() = 0;

    // The login manager of the system bus, posting on the shared centre; never destroyed.
    static WakeSource& sharedInstance();
};
