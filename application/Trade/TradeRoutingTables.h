#pragma once

#include "Trade/SendOrder.h"
#include "Trade/TradeRequestTerms.h"
#include "Trade/TradeRequesterWatcher.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class Clock;
class TradeRequesterLink;

// The routing tables of one trade session: which requester a reply of a context belongs to, the
// requester of each instance id, and the instance ids that want pushes of a request type.
//
// One lock guards all three, and it is never held while the trade library is called: the library
// calls back under locks of its own (a session forwards its link events under its lock), so a lock
// held across a send would close a cycle. A send is instead recorded before the library is called,
// under a ticket the request carries, and bound to its context once the call returns; a reply that
// comes back before that finds its route by the ticket of the request it answers. Requesters are
// held weakly and leave the tables when they are destroyed; a context leaves when its reply has
// come. Lookups hand out the links, which are called after the lock is let go. Each request's place
// in the sending order is kept (SendOrder). An order whose requester goes stays awaited, without a
// requester: its fate still counts among the session's orders in doubt. Thread-safe.
class TradeRoutingTables : public TradeRequesterWatcher, public std::enable_shared_from_this<TradeRoutingTables>
{
public:
    // What the engine answers a send it refused.
    static constexpr quint32 Refused = 0xFFFFFFFF;

    // The clock whose monotonic time stamps each request's sending; null means the machine's.
    explicit TradeRoutingTables(const Clock* clock = nullptr);

    struct Route
    {
        qint64 instanceId = 0;
        std::weak_ptr<TradeRequesterLink> requester;
        bool needPush = false;
        QString reqType;
        TradeRequestTerms terms;
        // A request whose overdue answer counts the link as wedged; one that does not is let go
        // quietly when overdue.
        bool wedgesLink = true;
        // The session's link the request goes out on, as far as the session knows before the send;
        // the engine's answer may name it (EngineSend).
        quint64 link = 0;
        // A query of past days, whose rows are no day's orders of the session.
        bool pastDays = false;
    };

    enum class SendResult { Sent, Refused };
    // What the engine answered a send: the context id (or Refused) and the link it goes out on (0:
    // the route's).
    struct EngineSend
    {
        quint32 contextId = Refused;
        quint64 link = 0;
    };
    // Records the route under a ticket, then runs send(ticket) with no lock held; the request must
    // carry the ticket to the engine (a reply names it). A send's context id (not Refused) binds the
    // route to its context and its link.
    SendResult sendAndRecord(const std::function<EngineSend(quint64 ticket)>& send, const Route& route);
    // Appends the instance id to the list of the request type, once.
    void registerPushType(const QString& reqType, qint64 instanceId);

    // The request a reply answers: its live requester (null when gone), its type, its place in
    // the sending order, when it was sent (the clock's monotonic milliseconds, read before the
    // write), its terms, its context and whether it asked for past days.
    struct Answered
    {
        std::shared_ptr<TradeRequesterLink> requester;
        int reqType = 0;
        SendOrder sent;  // with the number its answer came at
        qint64 sentMs = 0;
        TradeRequestTerms terms;
        quint32 contextId = 0;
        bool pastDays = false;
    };
    // The request of the context, or of the ticket when its send has not yet returned, which
    // leaves the tables; nothing when no request awaits it.
    std::optional<Answered> takeContext(quint32 contextId, quint64 ticket = 0);
    // A request whose reply will not come, with its live requester: null only for an order whose
    // requester went.
    struct Outstanding
    {
        std::shared_ptr<TradeRequesterLink> requester;
        int reqType = 0;
        quint32 contextId = 0;
        TradeRequestTerms terms;
        SendOrder sent;
        qint64 sentMs = 0;
        bool neverSent = false;  // the library still held it queued
    };
    // The links up to upToLink that carried them are gone. The sends begun before the call are let
    // finish first (their links are known once they return; later sends go on); then forgetQueued
    // (run with no lock held) makes the library drop those links' contexts and answers the ones it
    // never sent, and they leave the tables. A later link's requests stay as they are. Never called
    // from inside a send.
    static constexpr quint64 AllLinks = ~quint64(0);
    using ForgetQueued = std::function<QSet<quint32>(const QList<quint32>& contexts)>;
    std::vector<Outstanding> takeOutstanding(const ForgetQueued& forgetQueued = {}, quint64 upToLink = AllLinks);
    // Counts one more tick for every context awaiting its reply; the newest link of those that
    // wedge a link and have now waited more than the ticks, nothing when none has. Those that
    // wedge none are let go then.
    std::optional<quint64> countTick(int ticks);
    // The orders sent and not yet answered nor given up, with their place in the sending order
    // (an order whose send has not returned is known only by when it began).
    struct AwaitedOrder
    {
        int reqType = 0;
        TradeRequestTerms terms;
        SendOrder sent;
    };
    std::vector<AwaitedOrder> ordersAwaited() const;
    // The live requesters that want pushes of the reply type, in the order they asked.
    std::vector<std::shared_ptr<TradeRequesterLink>> pushReceivers(int replyType) const;

    void clear();

    // Copies, for inspection.
    QHash<quint32, qint64> dicContext2Insid() const;
    bool anySendInFlight() const;
    QList<qint64> requesterInstanceIds() const;
    QHash<QString, QList<qint64>> dicNeedPush() const;

    void requesterGone(const TradeRequesterLink& link) override;

private:
    // A context awaiting its reply.
    struct Awaited
    {
        qint64 instanceId = 0;
        int reqType = 0;
        int ticks = 0;  // of countTick
        TradeRequestTerms terms;
        SendOrder sent;
        qint64 sentMs = 0;
        bool requesterGone = false;  // an order kept after its requester went
        bool wedgesLink = true;
        quint64 link = 0;
        bool pastDays = false;
    };
    // A request whose send has begun and whose context the library has not told yet.
    struct Sending
    {
        Route route;
        qint64 sentMs = 0;
        bool answered = false;  // its reply came before the send returned
    };

    void bind(quint32 contextId, quint64 ticket, const Sending& sending, const Route& route, quint64 link);
    void registerPushTypeLocked(const QString& reqType, qint64 instanceId);
    void forgetInstance(qint64 instanceId);
    std::shared_ptr<TradeRequesterLink> requesterOf(const Awaited& awaited) const;
    // Waits until the sends in flight now have returned, SendsReturnWithinMs at most: one that
    // does not is bound once it does, and its reply or the time-out answers it.
    static constexpr int SendsReturnWithinMs = 5000;
    void waitForSendsInFlight(std::unique_lock<std::mutex>& lock);

    const Clock& m_clock;
    // Never held while the library or a requester is called, nor while taking another lock.
    mutable std::mutex m_mutex;
    std::condition_variable m_sendsReturned;
    QHash<quint32, Awaited> m_awaited;
    QHash<quint64, Sending> m_sending;  // by ticket
    QHash<qint64, std::weak_ptr<TradeRequesterLink>> m_insId2ReqDelegate;
    QHash<QString, QList<qint64>> m_needPush;
    quint64 m_sent = 0;  // the sending order's last number
};
