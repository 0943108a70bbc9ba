/*
 * Keeps a flat list of holds matched by service, view and request id. hold updates a matching hold
 * or adds one; release removes one and reports whether any other view still holds the same
 * subscription; forget drops all of a view's holds.
 */
#include "Deep_Layer/PushSubscriptionHolders.h"

#include <algorithm>

PushSubscriptionHolders& PushSubscriptionHolders::sharedInstance()
{
    // Never deleted, so the instance stays valid through static destruction.
    static auto* holders = new PushSubscriptionHolders;
    return *holders;
}

void PushSubscriptionHolders::hold(const void* service, const void* view, long requestId, const QString& stockKey)
{
    const auto own = std::find_if(m_holds.begin(), m_holds.end(), [&](const Hold& hold) {
        return hold.service == service && hold.view == view && hold.requestId == requestId;
    });
    if (own != m_holds.end())
        own->stockKey = stockKey;
    else
        m_holds.append({service, view, requestId, stockKey});
}

bool PushSubscriptionHolders::release(const void* service, const void* view, long requestId, const QString& stockKey)
{
    m_holds.removeIf([&](const Hold& hold) {
        return hold.service == service && hold.view == view && hold.requestId == requestId
            && hold.stockKey == stockKey;
    });
    // The view is left out of this match, so any remaining hold by another view keeps the cancel
    // back.
    return std::none_of(m_holds.cbegin(), m_holds.cend(), [&](const Hold& hold) {
        return hold.service == service && hold.requestId == requestId && hold.stockKey == stockKey;
    });
}

void PushSubscriptionHolders::forget(const void* view)
{
    m_holds.removeIf([view](const Hold& hold) { return hold.view == view; });
}
