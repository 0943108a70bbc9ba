/*
 * Records each delivery with its calling thread under a mutex, so deliveries and reads may come
 * from different threads.
 */
#include "FakeNotificationBackend.h"

#include <QThread>

void FakeNotificationBackend::deliver(const QString& title, const QString& text, bool hasActionButton)
{
    std::lock_guard lock(m_mutex);
    m_delivered.append({title, text, hasActionButton, QThread::currentThread()});
}

QList<FakeNotificationBackend::Delivered> FakeNotificationBackend::delivered() const
{
    std::lock_guard lock(m_mutex);
    return m_delivered;
}
