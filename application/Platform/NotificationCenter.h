#pragma once

#include "Platform/Notification.h"

#include <QHash>
#include <QMetaObject>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;

// The application's internal bus: named notifications delivered to observers.
//
// Contract:
// - An observer is an owner QObject plus a function, registered under one name.
//   Names are compared exactly. Observers hear posts from any sender.
// - post() is synchronous: every observer runs on the posting thread before post()
//   returns, in registration order.
// - Observers see a snapshot taken when the post starts: observers added during a
//   post miss it; observers removed during a post (themselves or others) are not
//   called afterwards.
// - When an owner is destroyed its registrations are dropped, so an observer never
//   runs for a destroyed owner.
// - Registration, removal and posting are thread-safe.
// Code takes a NotificationCenter* that defaults to sharedInstance(); tests may use
// their own centre and a NotificationSpy.
class NotificationCenter
{
public:
    using Observer = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // A null owner registers nothing.
    void addObserver(QObject* owner, const QString& name, Observer observer);
    void removeObserver(QObject* owner);
    void removeObserver(QObject* owner, const QString& name);

    void post(const QString& name, const QVariant& object = QVariant());

    int observerCount(const QString& name) const;

    // The process-wide centre; never destroyed.
    static NotificationCenter& sharedInstance();

private:
    struct Registration;
    using Registrations = std::vector<std::shared_ptr<Registration>>;

    void watchOwner(QObject* owner);
    void removeMatching(QObject* owner, const QString* name);

    mutable std::mutex m_mutex;
    QHash<QString, Registrations> m_byName;
    QHash<QObject*, QMetaObject::Connection> m_ownerWatches;
};
