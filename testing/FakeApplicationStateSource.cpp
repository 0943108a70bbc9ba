/*
 * Reports whatever state the test sets. It posts the resign notification only on a change from
 * active to inactive after startNotifier has run; going inactive before that posts nothing.
 */
#include "FakeApplicationStateSource.h"

#include "Platform/NotificationCenter.h"

FakeApplicationStateSource::FakeApplicationStateSource(NotificationCenter& center, bool active)
    : m_center(center)
    , m_active(active)
{
}

bool FakeApplicationStateSource::startNotifier()
{
    m_started = true;
    return true;
}

void FakeApplicationStateSource::setActive(bool active)
{
    const bool wasActive = m_active;
    m_active = active;
    if (m_started && wasActive && !active)
        m_center.post(QString(DidResignActiveNotification));
}
