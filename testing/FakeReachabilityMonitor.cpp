/*
 * Posts the change notification on the given centre only after startNotifier, and change() reports
 * whether it posted.
 */
#include "FakeReachabilityMonitor.h"

#include "Platform/NotificationCenter.h"

FakeReachabilityMonitor::FakeReachabilityMonitor(NotificationCenter& center)
    : m_center(center)
{
}

bool FakeReachabilityMonitor::startNotifier()
{
    m_started = true;
    return true;
}

bool FakeReachabilityMonitor::change()
{
    if (m_started)
        m_center.post(QString(ChangedNotification));
    return m_started;
}
