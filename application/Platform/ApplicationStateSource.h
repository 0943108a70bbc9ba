#pragma once

#include <QLatin1StringView>

// Tells the application whether it is the active application (the one whose window has
// the keyboard).
//
// Contract: once started, each change from active to not active is posted as
// DidResignActiveNotification (no object) on the source's NotificationCenter, on the GUI
// thread. startNotifier() reports whether the source can watch at all; without it the
// source never posts. Code takes an ApplicationStateSource* that defaults to
// sharedInstance(); tests hand it testing/FakeApplicationStateSource.
class ApplicationStateSource
{
public:
    static constexpr QLatin1StringView DidResignActiveNotification{"ApplicationDidResignActiveNotification"};

    virtual ~ApplicationStateSource();

    virtual bool isActive() const = 0;
    // Starting again changes nothing.
    virtual bool startNotifier() = 0;

    // The running application's state, posting on the shared centre; never destroyed.
    static ApplicationStateSource& sharedInstance();
};
