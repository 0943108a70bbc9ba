/*
 * Test wake source: wake() posts the wake notification on the given centre only after
 * startNotifier() has been called.
 */
#include "FakeWakeSource.h"

#include "Platform/NotificationCenter.h"

FakeWakeSource::FakeWakeSource(NotificationCenter& center)
    : m_center(center)
{
}

bool FakeWakeSource::startNotifier()
{
    m_started = true;
    return true;
}

bool FakeWakeSource::wake()
{
    if (m_started)
        m_center.post(QString(DidWakeNotification));
    return m_started;
}
