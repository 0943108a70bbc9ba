/*
 * Moves each request through two tables under one mutex: sendAndRecord puts it in m_sending under
 * a ticket, calls the engine with the lock released, then binds it into m_awaited under the
 * context id the engine returned. A reply is matched by takeContext, first by context id and then
 * by ticket. Entries whose replies will not come are removed by takeOutstanding or countTick.
 * requesterGone drops a requester's instance ids. The counter m_sent numbers tickets, handovers
 * and answers alike, which gives every SendOrder its place in one sequence.
 */
#include "Trade/TradeRoutingTables.h"

#include "Platform/Clock.h"

#include "Trade/TradeReqType.h"
#include "Trade/TradeRequesterLink.h"

#include <algorithm>

TradeRoutingTables::TradeRoutingTables(const Clock* clock)
    : m_clock(clock ? *clock : Clock::sharedInstance())
{
}

TradeRoutingTables::SendResult TradeRoutingTables::sendAndRecord(const std::function<EngineSend(quint64)>& send,
                                                                 const Route& route)
{
    // The ticket comes from the same counter as the SendOrder numbers: with m_sent at 7 the ticket
    // is 8, and an uncontested bind then gives handedOver 9.
    quint64 ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        ticket = ++m_sent;
        // Stamped before the write: the broker can take the request at once, and a thread held
        // after the write would stamp it later than the broker did.
        m_sending.insert(ticket, {route, m_clock.elapsed().count()});
    }
    // No lock is held here, so a reply can reach takeContext by this ticket before send returns.
    const EngineSend sent = send(ticket);
    {
        std::lock_guard lock(m_mutex);
        // Removing the ticket and notifying happen on every outcome, refused included, so
        // waitForSendsInFlight never waits on a send that has returned.
        const std::optional<Sending> sending = m_sending.take(ticket);
        m_sendsReturned.notify_all();
        // A refused send leaves nothing behind: no context is bound and the requester is not
        // watched.
        if (sent.contextId == Refused)
            return SendResult::Refused;
        // Gone when the tables were cleared meanwhile: the session logged out.
        if (!sending)
            return SendResult::Sent;
        // The link the engine names takes precedence; 0 falls back to the one the route guessed
        // before the send.
        bind(sent.contextId, ticket, *sending, route, sent.link != 0 ? sent.link : route.link);
    }
    // Watching happens after the lock is let go, because a requester is never called under
    // m_mutex.
    if (const std::shared_ptr<TradeRequesterLink> requester = route.requester.lock())
        requester->watch(shared_from_this());
    return SendResult::Sent;
}

// A send whose reply came first is bound all the same: its pushes and requester stay recorded.
void TradeRoutingTables::bind(quint32 contextId, quint64 ticket, const Sending& sending, const Route& route,
                              quint64 link)
{
    // When the reply already came by ticket, takeContext has handed the route out, so no awaited
    // entry is made; pushes and the requester are still recorded. The SendOrder pairs the ticket
    // (when the send began) with a fresh number for the handover.
    if (!sending.answered)
        m_awaited.insert(contextId, {route.instanceId, route.reqType.toInt(), 0, route.terms, {ticket, ++m_sent},
                                     sending.sentMs, false, route.wedgesLink, link, route.pastDays});
    if (route.needPush)
        registerPushTypeLocked(route.reqType, route.instanceId);
    // A later request of the same instance id replaces the requester; one without a requester
    // (none given, or gone already) leaves the id without one.
    if (const std::shared_ptr<TradeRequesterLink> requester = route.requester.lock())
        m_insId2ReqDelegate.insert(route.instanceId, requester);
    else
        m_insId2ReqDelegate.remove(route.instanceId);
}

void TradeRoutingTables::registerPushType(const QString& reqType, qint64 instanceId)
{
    std::lock_guard lock(m_mutex);
    registerPushTypeLocked(reqType, instanceId);
}

void TradeRoutingTables::registerPushTypeLocked(const QString& reqType, qint64 instanceId)
{
    QList<qint64>& subscribers = m_needPush[reqType];
    if (!subscribers.contains(instanceId))
        subscribers.append(instanceId);
}

std::optional<TradeRoutingTables::Answered> TradeRoutingTables::takeContext(quint32 contextId, quint64 ticket)
{
    std::lock_guard lock(m_mutex);
    if (const auto awaited = m_awaited.constFind(contextId); awaited != m_awaited.constEnd()) {
        // The third number marks when the answer came, after the began and handedOver numbers kept
        // since the send.
        const SendOrder sent{awaited->sent.began, awaited->sent.handedOver, ++m_sent};
        const Answered answered{requesterOf(*awaited), awaited->reqType, sent, awaited->sentMs,
                                awaited->terms, contextId, awaited->pastDays};
        m_awaited.erase(awaited);
        return answered;
    }
    // Ticket 0 means none was given. The answered flag stops a second reply under the same ticket
    // from being taken twice, since the entry stays in m_sending until sendAndRecord removes it.
    const auto sending = ticket != 0 ? m_sending.find(ticket) : m_sending.end();
    if (sending == m_sending.end() || sending->answered)
        return std::nullopt;
    // The library had it before its reply came.
    sending->answered = true;
    const quint64 handedOver = ++m_sent;
    // The send has not returned yet, so its handover and its answer share one number.
    return Answered{sending->route.requester.lock(), sending->route.reqType.toInt(), {ticket, handedOver, handedOver},
                    sending->sentMs, sending->route.terms, contextId, sending->route.pastDays};
}

std::vector<TradeRoutingTables::Outstanding> TradeRoutingTables::takeOutstanding(const ForgetQueued& forgetQueued,
                                                                                  quint64 upToLink)
{
    std::unique_lock lock(m_mutex);
    // Waiting first lets sends in flight bind to their links, so the link filter below can see
    // them.
    waitForSendsInFlight(lock);
    QList<quint32> contexts;
    for (auto it = m_awaited.cbegin(); it != m_awaited.cend(); ++it) {
        if (it->link <= upToLink)
            contexts.append(it.key());
    }
    // forgetQueued calls the library, which is never called under m_mutex. Replies may take
    // contexts in the meantime, hence the lookup again below.
    lock.unlock();
    const QSet<quint32> unsent = forgetQueued && !contexts.isEmpty() ? forgetQueued(contexts) : QSet<quint32>();
    lock.lock();
    std::vector<Outstanding> taken;
    for (const quint32 contextId : contexts) {
        // Gone when its reply came meanwhile.
        const auto awaited = m_awaited.constFind(contextId);
        if (awaited == m_awaited.cend())
            continue;
        std::shared_ptr<TradeRequesterLink> requester = requesterOf(*awaited);
        // A context without a live requester that is not a kept order is dropped here without
        // being reported.
        if (requester || awaited->requesterGone)
            taken.push_back({std::move(requester), awaited->reqType, contextId, awaited->terms, awaited->sent,
                             awaited->sentMs, unsent.contains(contextId)});
        m_awaited.erase(awaited);
    }
    return taken;
}

// Only those in flight now: later sends do not hold the taking up, however many follow.
void TradeRoutingTables::waitForSendsInFlight(std::unique_lock<std::mutex>& lock)
{
    // Only a snapshot of the tickets in flight is awaited, so new sends cannot prolong the wait.
    // After SendsReturnWithinMs the caller goes on regardless.
    const QList<quint64> inFlight = m_sending.keys();
    m_sendsReturned.wait_for(lock, std::chrono::milliseconds(SendsReturnWithinMs), [this, &inFlight] {
        return std::none_of(inFlight.cbegin(), inFlight.cend(),
                            [this](quint64 ticket) { return m_sending.contains(ticket); });
    });
}

std::shared_ptr<TradeRequesterLink> TradeRoutingTables::requesterOf(const Awaited& awaited) const
{
    return awaited.requesterGone ? nullptr : m_insId2ReqDelegate.value(awaited.instanceId).lock();
}

std::optional<quint64> TradeRoutingTables::countTick(int ticks)
{
    std::lock_guard lock(m_mutex);
    std::optional<quint64> overdue;
    for (Awaited& awaited : m_awaited) {
        // With ticks 2, the third tick makes an entry's count 3 and overdue. An overdue entry that
        // wedges its link stays and reports its link; the largest link among them is returned.
        if (++awaited.ticks > ticks && awaited.wedgesLink)
            overdue = std::max(overdue.value_or(0), awaited.link);
    }
    // Overdue entries that wedge no link are removed quietly. The others remain until
    // takeOutstanding or their reply.
    m_awaited.removeIf([ticks](const auto& awaited) {
        return !awaited.value().wedgesLink && awaited.value().ticks > ticks;
    });
    return overdue;
}

std::vector<TradeRoutingTables::AwaitedOrder> TradeRoutingTables::ordersAwaited() const
{
    std::lock_guard lock(m_mutex);
    std::vector<AwaitedOrder> orders;
    for (const Awaited& awaited : m_awaited) {
        if (TradeReqType::isOrder(awaited.reqType))
            orders.push_back({awaited.reqType, awaited.terms, awaited.sent});
    }
    // An unanswered order whose send has not returned is listed with handedOver 0, since only its
    // ticket is known.
    for (auto it = m_sending.cbegin(); it != m_sending.cend(); ++it) {
        const int reqType = it->route.reqType.toInt();
        if (!it->answered && TradeReqType::isOrder(reqType))
            orders.push_back({reqType, it->route.terms, {it.key(), 0}});
    }
    return orders;
}

std::vector<std::shared_ptr<TradeRequesterLink>> TradeRoutingTables::pushReceivers(int replyType) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<TradeRequesterLink>> receivers;
    // Push lists are keyed by the type as text, so the reply type is converted to match.
    for (const qint64 instanceId : m_needPush.value(QString::number(replyType)))
        if (std::shared_ptr<TradeRequesterLink> requester = m_insId2ReqDelegate.value(instanceId).lock())
            receivers.push_back(std::move(requester));
    return receivers;
}

void TradeRoutingTables::clear()
{
    std::lock_guard lock(m_mutex);
    m_awaited.clear();
    // A send in flight then finds its ticket gone and returns Sent without binding.
    m_sending.clear();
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

bool TradeRoutingTables::anySendInFlight() const
{
    std::lock_guard lock(m_mutex);
    return !m_sending.isEmpty();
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
        // Ids whose requester has already expired are collected too, not only this link's.
        if (!requester || requester.get() == &link)
            instanceIds.append(it.key());
    }
    for (const qint64 instanceId : instanceIds)
        forgetInstance(instanceId);
}

void TradeRoutingTables::forgetInstance(qint64 instanceId)
{
    m_insId2ReqDelegate.remove(instanceId);
    // Orders of the id are marked and kept; every other context of the id is removed by the next
    // call.
    for (Awaited& awaited : m_awaited) {
        if (awaited.instanceId == instanceId && TradeReqType::isOrder(awaited.reqType))
            awaited.requesterGone = true;
    }
    m_awaited.removeIf([instanceId](const auto& awaited) {
        return awaited.value().instanceId == instanceId && !awaited.value().requesterGone;
    });
    for (auto it = m_needPush.begin(); it != m_needPush.end();) {
        it.value().removeAll(instanceId);
        // Lists left empty are erased, so dicNeedPush never shows a type with no subscribers.
        it = it.value().isEmpty() ? m_needPush.erase(it) : std::next(it);
    }
}
