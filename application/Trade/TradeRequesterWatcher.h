#pragma once

class TradeRequesterLink;

// Told when a requester it routes replies to is destroyed, so that it forgets the requester.
class TradeRequesterWatcher
{
public:
    virtual ~TradeRequesterWatcher() = default;
    // On the thread that destroys the requester, after its last reply was handled; the link's own
    // locks are not held.
    virtual void requesterGone(const TradeRequesterLink& link) = 0;
};
