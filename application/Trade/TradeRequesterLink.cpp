/*
 * Guards the requester pointer with a recursive mutex and a list of weakly held watchers with a
 * second mutex. deliver() calls the requester while holding the lock, so cut() waits for a
 * delivery on another thread to return. Because the mutex is recursive, a reply handler on the
 * same thread can cut. takeWatchers() sets m_cut and empties the list in one step, so each watcher
 * is told once, either there or directly in watch().
 */
#include "Trade/TradeRequesterLink.h"

#include "Trade/TradeRequesterWatcher.h"
#include "Trade/TradeResponceDispatch.h"

#include <algorithm>

TradeRequesterLink::TradeRequesterLink(TradeResponceDispatch& requester)
    : m_requester(&requester)
{
}

TradeResponceDispatch* TradeRequesterLink::requester() const
{
    std::lock_guard lock(m_mutex);
    return m_requester;
}

bool TradeRequesterLink::deliver(CTradeResponse* response)
{
    std::lock_guard lock(m_mutex);
    if (!m_requester)
        return false;
    m_requester->OnTradeRsponceNotify(response);
    return true;
}

void TradeRequesterLink::cut()
{
    {
        std::lock_guard lock(m_mutex);
        m_requester = nullptr;
    }
    // The watchers are called with both locks released.
    for (const std::shared_ptr<TradeRequesterWatcher>& watcher : takeWatchers())
        watcher->requesterGone(*this);
}

std::vector<std::shared_ptr<TradeRequesterWatcher>> TradeRequesterLink::takeWatchers()
{
    std::lock_guard lock(m_watchersMutex);
    m_cut = true;
    std::vector<std::shared_ptr<TradeRequesterWatcher>> live;
    for (const std::weak_ptr<TradeRequesterWatcher>& watcher : m_watchers)
        if (std::shared_ptr<TradeRequesterWatcher> held = watcher.lock())
            live.push_back(std::move(held));
    m_watchers.clear();
    return live;
}

void TradeRequesterLink::watch(const std::shared_ptr<TradeRequesterWatcher>& watcher)
{
    if (!watcher)
        return;
    {
        std::lock_guard lock(m_watchersMutex);
        if (!m_cut) {
            // Watchers that went are dropped here, so the list stays as long as the live ones.
            std::erase_if(m_watchers, [](const std::weak_ptr<TradeRequesterWatcher>& held) { return held.expired(); });
            const bool known = std::any_of(m_watchers.begin(), m_watchers.end(),
                                           [&](const auto& held) { return held.lock() == watcher; });
            if (!known)
                m_watchers.push_back(watcher);
            return;
        }
    }
    // Reached only after the cut, outside the lock.
    watcher->requesterGone(*this);
}
