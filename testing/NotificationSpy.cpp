/*
 * Subscribes one callback per watched name under a private owner object and appends each post with
 * its thread under a mutex, so the posting thread and the reading test never race; every getter
 * copies or scans under the same lock.
 */
#include "NotificationSpy.h"

#include "Platform/NotificationCenter.h"

#include <QThread>

#include <algorithm>

NotificationSpy::NotificationSpy(NotificationCenter& center, const QStringList& names)
    : m_center(center)
{
    for (const QString& name : names) {
        // The callback may run on whichever thread the centre posts from, so it records
        // QThread::currentThread() beside the post.
        m_center.addObserver(&m_owner, name, [this](const Notification& notification) {
            std::lock_guard lock(m_mutex);
            m_posts.push_back(notification);
            m_threads.push_back(QThread::currentThread());
        });
    }
}

NotificationSpy::~NotificationSpy()
{
    // Unsubscribes before the members are destroyed, since every callback captures this.
    m_center.removeObserver(&m_owner);
}

std::vector<Notification> NotificationSpy::posts() const
{
    std::lock_guard lock(m_mutex);
    return m_posts;
}

QStringList NotificationSpy::names() const
{
    std::lock_guard lock(m_mutex);
    QStringList names;
    for (const Notification& notification : m_posts)
        names.append(notification.name);
    return names;
}

int NotificationSpy::count(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_posts.begin(), m_posts.end(),
                             [&name](const Notification& notification) { return notification.name == name; }));
}

QVariant NotificationSpy::lastObject(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    // Searches from the end so that the latest post of the name is found.
    auto found = std::find_if(m_posts.rbegin(), m_posts.rend(),
                              [&name](const Notification& notification) { return notification.name == name; });
    return found == m_posts.rend() ? QVariant() : found->object;
}

std::vector<QThread*> NotificationSpy::threads() const
{
    std::lock_guard lock(m_mutex);
    return m_threads;
}

void NotificationSpy::clear()
{
    std::lock_guard lock(m_mutex);
    m_posts.clear();
    m_threads.clear();
}
