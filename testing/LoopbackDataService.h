#pragma once

#include "FakeTimerFactory.h"
#include "RecordingConnectDelegate.h"

#include "Deep_Layer/MacDataService.h"
#include "Platform/NotificationCenter.h"

// The real data service with its socket transport and login processor, connecting to a fake
// quote server on 127.0.0.1, for end-to-end tests of requesters. Its timers are fake, so no
// write time-out fires. Use on the GUI thread.
class LoopbackDataService
{
public:
    explicit LoopbackDataService(quint16 port);

    MacDataService& service() { return m_service; }
    const QStringList& connectEvents() const { return m_delegate.events; }

private:
    FakeTimerFactory m_timers;
    NotificationCenter m_center;
    MacDataService m_service;
    RecordingConnectDelegate m_delegate;
};
