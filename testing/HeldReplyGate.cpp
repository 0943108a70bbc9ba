/*
 * Wraps a session's response block so that each reply passes through the shared State before being
 * routed. While holding, State::pass blocks the delivery thread on replies of the held type.
 * release() bumps a round counter and wakes every blocked thread. The wrapper keeps its own shared
 * pointer to the state, so the state lives as long as any session's block.
 */
#include "HeldReplyGate.h"

#include "Trade/TradeReqType.h"
#include "Trade/commumodule.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <condition_variable>
#include <mutex>

struct HeldReplyGate::State
{
    void pass(const CTradeResponse& response)
    {
        const pendrel::CTLRefPtr<CTradeReplyData> reply = response.GetTradeReplyPacket();
        std::unique_lock lock(mutex);
        // Replies that are not held go straight on to routing.
        if (!holding || reply == nullptr || reply->GetReplyType() != heldType)
            return;
        ++waiting;
        ordersHeld += TradeReqType::isOrder(heldType) ? 1 : 0;
        // By the release, not by the flag: a hold again before this thread wakes is not its own.
        const int round = releases;
        // The wait unlocks the mutex, so hold, release and the counters still work while a thread
        // is parked. If the round was 3, the release that makes it 4 wakes the thread.
        released.wait(lock, [&] { return releases != round; });
    }

    mutable std::mutex mutex;
    std::condition_variable released;
    bool holding = false;
    int heldType = 0;
    int waiting = 0;  // held since the last release
    int ordersHeld = 0;
    int releases = 0;
    // Deliveries now inside the wrapper, whether held or routing.
    int routing = 0;
};

HeldReplyGate::HeldReplyGate()
    : m_state(std::make_shared<State>())
{
}

HeldReplyGate::~HeldReplyGate()
{
    // Releasing here leaves no delivery thread blocked once the gate is gone.
    release();
}

void HeldReplyGate::join(commumodule& session)
{
    CResponceHandle& handler = session.responceHandle();
    // The previous block is captured by value and called after the gate, so joining the same
    // session twice chains two passes.
    handler.responseBlock = [state = m_state, route = handler.responseBlock](quint32 contextId, CTradeResponse& response) {
        {
            std::lock_guard lock(state->mutex);
            // Counted before the hold, so held replies count as routing.
            ++state->routing;
        }
        state->pass(response);
        // The mutex is not held here, so code reached by routing can call the gate without
        // deadlocking.
        route(contextId, response);
        std::lock_guard lock(state->mutex);
        --state->routing;
    };
}

void HeldReplyGate::hold(int replyType)
{
    std::lock_guard lock(m_state->mutex);
    m_state->holding = true;
    m_state->heldType = replyType;
}

void HeldReplyGate::release()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->holding = false;
        // Only the current count is reset; ordersHeld keeps its total across releases.
        m_state->waiting = 0;
        ++m_state->releases;
    }
    // Notified after the lock is dropped, so woken threads can take the mutex at once.
    m_state->released.notify_all();
}

int HeldReplyGate::waiting() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->waiting;
}

int HeldReplyGate::ordersHeld() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->ordersHeld;
}

int HeldReplyGate::routing() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->routing;
}
