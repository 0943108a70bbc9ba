#pragma once

#include "Platform/WakeSource.h"

#include <QObject>

class NotificationCenter;

// Wakes as the system bus's login manager announces them: its PrepareForSleep signal with
// false. Without a system bus (containers, CI) it never posts. Create and use on the GUI
// thread.
class LogindWakeSource final : public QObject, public WakeSource
{
    Q_OBJECT

public:
    // A null centre is the shared one.
    explicit LogindWakeSource(NotificationCenter* center = nullptr);

    bool startNotifier() override;

public slots:
    // true: going to sleep (ignored); false: awake again.
    void prepareForSleep(bool goingToSleep);

private:
    NotificationCenter* m_center;
    bool m_started = false;
};
