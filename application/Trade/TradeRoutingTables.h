#pragma once

#include "Trade/TradeRequestTerms.h"
#include "Trade/TradeRequesterWatcher.h"

#include <QHash>
#include <QList>
#include <QString>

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
// One lock guards all three. A send runs under it and its context is recorded before the lock is
// let go, so a reply that comes back at once still finds its requester. Requesters are held
// weakly and leave the tables when they are destroyed; a context leaves when its reply has come.
// Lookups hand out the links, which are called after the lock is let go. Each request is numbered
// in the order it was sent. An order whose requester goes stays awaited, without a requester:
// its fate still counts among the session's orders in doubt. Thread-safe.
class TradeRoutingTables : public TradeRequesterWatcher, public std::enable_shared_from_this<TradeRoutingTables>
{
public:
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
    };

    // Runs send under the lock; when it answers a context id (not Refused), records the route.
    quint32 sendAndRecord(const std::function<quint32()>& send, const Route& route);
    // Appends the instance id to the list of the request type, once.
    void registerPushType(const QString& reqType, qint64 instanceId);

    // The request a reply answers: its live requester (null when gone), its type, its number,
    // when it was sent (the clock's monotonic milliseconds, read before the write), its terms and
    // its context.
    struct Answered
    {
        std::shared_ptr<TradeRequesterLink> requester;
        int reqType = 0;
        quint64 sequence = 0;
        qint64 sentMs = 0;
        TradeRequestTerms terms;
        quint32 contextId = 0;
    };
    // The request of the context, which leaves the tables; nothing when no request awaits it.
    std::optional<Answered> takeContext(quint32 contextId);
    // The requester of the context, which leaves the tables; null when unknown or gone.
    std::shared_ptr<TradeRequesterLink> takeRequesterOfContext(quint32 contextId);
    // A request whose reply will not come, with its live requester: null only for an order whose
    // requester went.
    struct Outstanding
    {
        std::shared_ptr<TradeRequesterLink> requester;
        int reqType = 0;
        quint32 contextId = 0;
        TradeRequestTerms terms;
        quint64 sequence = 0;
        qint64 sentMs = 0;
    };
    // Every context still awaiting its reply leaves the tables: the link that carried them is gone.
    std::vector<Outstanding> takeOutstanding();
    // Counts one more tick for every context awaiting its reply; true when one of them has now
    // waited more than the ticks.
    bool countTick(int ticks);
    // The live requesters that want pushes of the reply type, in the order they asked.
    std::vector<std::shared_ptr<TradeRequesterLink>> pushReceivers(int replyType) const;

    void clear();

    // Copies, for inspection.
    QHash<quint32, qint64> dicContext2Insid() const;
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
        quint64 sequence = 0;
        qint64 sentMs = 0;
        bool requesterGone = false;  // an order kept after its requester went
    };

    void forgetInstance(qint64 instanceId);
    std::shared_ptr<TradeRequesterLink> requesterOf(const Awaited& awaited) const;

    const Clock& m_clock;
    mutable std::recursive_mutex m_mutex;
    QHash<quint32, Awaited> m_awaited;
    QHash<qint64, std::weak_ptr<TradeRequesterLink>> m_insId2ReqDelegate;
    QHash<QString, QList<qint64>> m_needPush;
    quint64 m_sent = 0;
};
