#pragma once

#include <memory>

class commumodule;

// Puts a trade session's replies aside on their delivery thread while it holds: the trade
// library has matched each to its request, but the session has not yet routed it, as when a
// loaded machine sets that thread aside. Sessions join before their first login (a session
// started again the same day joins as well); the gate outlives none of their deliveries, since
// they share its state. Thread-safe.
class HeldReplyGate
{
public:
    HeldReplyGate();
    ~HeldReplyGate();
    HeldReplyGate(const HeldReplyGate&) = delete;
    HeldReplyGate& operator=(const HeldReplyGate&) = delete;

    void join(commumodule& session);
    // Holds the replies of the type (a request type's reply type).
    void hold(int replyType);
    // Every reply held goes on its way, even if the gate holds again before its thread wakes, and
    // the ones after it pass.
    void release();
    // Replies held now: since the last release.
    int waiting() const;
    // Replies to orders that were ever held.
    int ordersHeld() const;
    // Replies the session is routing now, held ones among them: what a routed reply leads to
    // (a query due again, a request it sends) is done once none is.
    int routing() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
