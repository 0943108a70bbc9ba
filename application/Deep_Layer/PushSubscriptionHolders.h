#pragma once

#include <QList>
#include <QString>

// The views that send their own push requests ("action=add" and "action=delete") for a stock
// under a request id. The server keeps one subscription per request id and stock for its
// connection, so one view's cancel would end the pushes of every other view on that stock: a
// view holds what it added, and its cancel goes out only when no other view holds the same
// subscription. A view holds one stock per request id; holding another replaces it.
//
// Contract: GUI thread only. Views and services are identities only; a view forgets its holds
// when it is destroyed. Tests may build their own; views use sharedInstance().
class PushSubscriptionHolders
{
public:
    static PushSubscriptionHolders& sharedInstance();

    void hold(const void* service, const void* view, long requestId, const QString& stockKey);
    // Drops the view's hold of the subscription; whether its cancel should go out, i.e. no
    // other view on the service holds it.
    bool release(const void* service, const void* view, long requestId, const QString& stockKey);
    void forget(const void* view);

    int holdCount() const { return int(m_holds.size()); }

private:
    struct Hold
    {
        const void* service = nullptr;
        const void* view = nullptr;
        long requestId = 0;
        QString stockKey;
    };

    QList<Hold> m_holds;
};
