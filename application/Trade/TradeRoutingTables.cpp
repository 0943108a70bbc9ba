#include "Trade/TradeRoutingTables.h"

#include "Platform/Clock.h"

#include "Trade/TradeReqType.h"
#include "Trade/TradeRequesterLink.h"

TradeRoutingTables::TradeRoutingTables(const Clock* clock)
    : m_clock(clock ? *clock : Clock::sharedInstance())
{
}

quint32 TradeRoutingTables::sendAndRecord(const std::function<quint32()>& send, const Route& route)
{
    std::lock_guard lock(m_mutex);
    // Stamped before the write: the broker can take the request at once, and a thread held after
    // the write would stamp it later than the broker did.
    const qint64 sentMs = m_clock.elapsed().count();
    const quint32 contextId = send();
    if (contextId == Refused)
        return contextId;
    m_awaited.insert(contextId, {route.instanceId, route.reqType.toInt(), 0, route.terms, ++m_sent, sentMs});
    if (route.needPush)
        registerPushType(route.reqType, route.instanceId);
    // A later request of the same instance id replaces the requester; one without a requester
    // (none given, or gone already) leaves the id without one.
    const std::shared_ptr<TradeRequesterLink> requester = route.requester.lock();
    if (!requester) {
        m_insId2ReqDelegate.remove(route.instanceId);
        return contextId;
    }
    m_insId2ReqDelegate.insert(route.instanceId, requester);
    requester->watch(shared_from_this());
    return contextId;
}

void TradeRoutingTables::registerPushType(const QString& reqType, qint64 instanceId)
{
    std::lock_guard lock(m_mutex);
    QList<qint64>& subscribers = m_needPush[reqType];
    if (!subscribers.contains(instanceId))
        subscribers.append(instanceId);
}

std::optional<TradeRoutingTables::Answered> TradeRoutingTables::takeContext(quint32 contextId)
{
    std::lock_guard lock(m_mutex);
    const auto awaited = m_awaited.constFind(contextId);
    if (awaited == m_awaited.constEnd())
        return std::nullopt;
    const Answered answered{requesterOf(*awaited), awaited->reqType, awaited->sequence, awaited->sentMs,
                            awaited->terms, contextId};
    m_awaited.erase(awaited);
    return answered;
}

std::shared_ptr<TradeRequesterLink> TradeRoutingTables::takeRequesterOfContext(quint32 contextId)
{
    const std::optional<Answered> answered = takeContext(contextId);
    return answered ? answered->requester : nullptr;
}

std::vector<TradeRoutingTables::Outstanding> TradeRoutingTables::takeOutstanding()
{
    std::lock_guard lock(m_mutex);
    std::vector<Outstanding> taken;
    for (auto it = m_awaited.cbegin(); it != m_awaited.cend(); ++it) {
        std::shared_ptr<TradeRequesterLink> requester = requesterOf(*it);
        if (requester || it->requesterGone)
            taken.push_back({std::move(requester), it->reqType, it.key(), it->terms, it->sequence, it->sentMs});
    }
    m_awaited.clear();
    return taken;
}

std::shared_ptr<TradeRequesterLink> TradeRoutingTables::requesterOf(const Awaited& awaited) const
{
    return awaited.requesterGone ? nullptr : m_insId2ReqDelegate.value(awaited.instanceId).lock();
}

bool TradeRoutingTables::countTick(int ticks)
{
    std::lock_guard lock(m_mutex);
    bool overdue = false;
    for (Awaited& awaited : m_awaited)
        overdue = ++awaited.ticks > ticks || overdue;
    return overdue;
}

std::vector<std::shared_ptr<TradeRequesterLink>> TradeRoutingTables::pushReceivers(int replyType) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<TradeRequesterLink>> receivers;
    for (const qint64 instanceId : m_needPush.value(QString::number(replyType)))
        if (std::shared_ptr<TradeRequesterLink> requester = m_insId2ReqDelegate.value(instanceId).lock())
            receivers.push_back(std::move(requester));
    return receivers;
}

void TradeRoutingTables::clear()
{
    std::lock_guard lock(m_mutex);
    m_awaited.clear();
    m_insId2ReqDelegate.clear();
    m_needPush.clear();
}

QHash<quint32, qint64> TradeRoutingTables::dicContext2Insid() const
{
    std::lock_guard lock(m_mutex);
    QHash<quint32, qint64> instanceIds;
    for (auto it = m_awaited.cbegin(); it != m_awaited.cend(); ++it)
        instanceIds.insert(it.key(), it->instanceId);
    return instanceIds;
}

QList<qint64> TradeRoutingTables::requesterInstanceIds() const
{
    std::lock_guard lock(m_mutex);
    return m_insId2ReqDelegate.keys();
}

QHash<QString, QList<qint64>> TradeRoutingTables::dicNeedPush() const
{
    std::lock_guard lock(m_mutex);
    return m_needPush;
}

// Every instance id the requester was recorded under goes, with its contexts and push wishes:
// an id given back and handed to a new view must not inherit the old one's replies. Its orders
// stay awaited without it, since their fate is still to be told apart from the others'.
void TradeRoutingTables::requesterGone(const TradeRequesterLink& link)
{
    std::lock_guard lock(m_mutex);
    QList<qint64> instanceIds;
    for (auto it = m_insId2ReqDelegate.cbegin(); it != m_insId2ReqDelegate.cend(); ++it) {
        const std::shared_ptr<TradeRequesterLink> requester = it.value().lock();
        if (!requester || requester.get() == &link)
            instanceIds.append(it.key());
    }
    for (const qint64 instanceId : instanceIds)
        forgetInstance(instanceId);
}

void TradeRoutingTables::forgetInstance(qint64 instanceId)
{
    m_insId2ReqDelegate.remove(instanceId);
    for (Awaited& awaited : m_awaited) {
        if (awaited.instanceId == instanceId && TradeReqType::isOrder(awaited.reqType))
            awaited.requesterGone = true;
    }
    m_awaited.removeIf([instanceId](const auto& awaited) {
        return awaited.value().instanceId == instanceId && !awaited.value().requesterGone;
    });
    for (auto it = m_needPush.begin(); it != m_needPush.end();) {
        it.value().removeAll(instanceId);
        it = it.value().isEmpty() ? m_needPush.erase(it) : std::next(it);
    }
}
