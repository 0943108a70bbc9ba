/*
 * Keeps observers by notification name as shared registrations tied to an owner QObject, whose
 * destroyed signal removes them all through one watch per owner. Removal erases registrations and
 * marks them inactive. post copies the name's list under the mutex and calls each observer outside
 * it, rechecking active and alive first, so observers may add or remove observers, themselves
 * included, during a post.
 */
#include "Platform/NotificationCenter.h"

#include <QObject>
#include <QPointer>


struct NotificationCenter::Registration
{
    // Kept raw for matching even after the owner is gone; alive tracks whether it still exists.
    QObject* owner;
    QPointer<QObject> alive;
    Observer observer;
    bool active = true;
};

NotificationCenter::NotificationCenter() = default;

NotificationCenter::~NotificationCenter()
{
    for (const auto& watch : std::as_const(m_ownerWatches))
        QObject::disconnect(watch);
}

void NotificationCenter::addObserver(QObject* owner, const QString& name, Observer observer)
{
    // A null owner or an empty observer is ignored without any registration.
    if (!owner || !observer)
        return;
    std::lock_guard lock(m_mutex);
    auto registration = std::make_shared<Registration>();
    registration->owner = owner;
    registration->alive = owner;
    registration->observer = std::move(observer);
    m_byName[name].push_back(std::move(registration));
    watchOwner(owner);
}

void NotificationCenter::watchOwner(QObject* owner)
{
    // One destroyed connection per owner, however many names it observes.
    if (m_ownerWatches.contains(owner))
        return;
    m_ownerWatches.insert(owner, QObject::connect(owner, &QObject::destroyed, [this, owner] {
        removeObserver(owner);
    }));
}

void NotificationCenter::removeObserver(QObject* owner)
{
    removeMatching(owner, nullptr);
}

void NotificationCenter::removeObserver(QObject* owner, const QString& name)
{
    removeMatching(owner, &name);
}

void NotificationCenter::removeMatching(QObject* owner, const QString* name)
{
    std::lock_guard lock(m_mutex);
    bool ownerStillRegistered = false;
    for (auto it = m_byName.begin(); it != m_byName.end();) {
        const bool nameMatches = !name || it.key() == *name;
        auto& registrations = it.value();
        std::erase_if(registrations, [&](const auto& registration) {
            if (registration->owner != owner)
                return false;
            if (!nameMatches) {
                ownerStillRegistered = true;
                return false;
            }
            registration->active = false;
            return true;
        });
        // Names left without registrations are dropped, so observerCount reports 0 and the map
        // does not grow.
        it = registrations.empty() ? m_byName.erase(it) : std::next(it);
    }
    // The owner's destroyed watch goes only when none of its registrations remain under another
    // name; removing an owner's "a" while it still observes "b" keeps the watch.
    if (!ownerStillRegistered)
        QObject::disconnect(m_ownerWatches.take(owner));
}

void NotificationCenter::post(const QString& name, const QVariant& object)
{
    Registrations snapshot;
    {
        std::lock_guard lock(m_mutex);
        snapshot = m_byName.value(name);
    }
    const Notification notification{name, object};
    for (const auto& registration : snapshot) {
        {
            std::lock_guard lock(m_mutex);
            // An observer removed by an earlier observer in this same post is skipped.
            if (!registration->active || registration->alive.isNull())
                continue;
        }
        registration->observer(notification);
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    return int(m_byName.value(name).size());
}

NotificationCenter& NotificationCenter::sharedInstance()
{
    static auto* center = new NotificationCenter;
    return *center;
}
