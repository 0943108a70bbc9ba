#pragma once

#include <memory>
#include <mutex>
#include <vector>

class CTradeResponse;
class TradeRequesterWatcher;
class TradeResponceDispatch;

// The weak reference by which requests and routing tables reach a requester. Its requester cuts
// it when it goes; a reply being handled on another thread finishes first, and every later
// delivery is dropped. Watchers (routing tables) hear of the cut, so they forget the requester.
// Thread-safe.
class TradeRequesterLink
{
public:
    explicit TradeRequesterLink(TradeResponceDispatch& requester);
    TradeRequesterLink(const TradeRequesterLink&) = delete;
    TradeRequesterLink& operator=(const TradeRequesterLink&) = delete;

    // The requester while the link holds; use it only on the requester's own thread.
    TradeResponceDispatch* requester() const;
    // Hands the reply to the requester; false, with nothing called, once the link is cut.
    bool deliver(CTradeResponse* response);
    // Waits for a delivery in progress on another thread (the requester's own reply handler may
    // cut it too), then drops every later one and tells the watchers, once.
    void cut();

    // Held weakly; a watcher added twice is told once. After the cut, it is told at once.
    void watch(const std::shared_ptr<TradeRequesterWatcher>& watcher);

private:
    std::vector<std::shared_ptr<TradeRequesterWatcher>> takeWatchers();

    // Held while the requester is called; separate from the watchers' lock, which a requester's
    // reply handler reaches again when it sends a request.
    mutable std::recursive_mutex m_mutex;
    TradeResponceDispatch* m_requester;
    std::mutex m_watchersMutex;
    bool m_cut = false;
    std::vector<std::weak_ptr<TradeRequesterWatcher>> m_watchers;
};
