#pragma once

#include <mutex>

class CTradeResponse;
class TradeResponceDispatch;

// The weak reference by which requests and routing tables reach a requester. Its requester cuts
// it when it goes; a reply being handled on another thread finishes first, and every later
// delivery is dropped. Thread-safe.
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
    // cut it too), then drops every later one.
    void cut();

private:
    mutable std::recursive_mutex m_mutex;
    TradeResponceDispatch* m_requester;
};
