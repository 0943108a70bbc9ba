#pragma once

#include "Platform/Notification.h"

#include <QObject>
#include <QStringList>

#include <mutex>
#include <vector>

class NotificationCenter;
class QThread;

// Records the posts of the watched names on a centre: name, object, order and thread.
class NotificationSpy
{
public:
    NotificationSpy(NotificationCenter& center, const QStringList& names);
    ~NotificationSpy();
    NotificationSpy(const NotificationSpy&) = delete;
    NotificationSpy& operator=(const NotificationSpy&) = delete;

    std::vector<Notification> posts() const;
    // The names of the posts, in posting order.
    QStringList names() const;
    int count(const QString& name) const;
    // The object of the latest post of the name; invalid when there was none.
    QVariant lastObject(const QString& name) const;
    // The thread each post ran on, in posting order.
    std::vector<QThread*> threads() const;
    void clear();

private:
    NotificationCenter& m_center;
    QObject m_owner;
    mutable std::mutex m_mutex;
    std::vector<Notification> m_posts;
    std::vector<QThread*> m_threads;
};
