#pragma once

#include <vector>

class ReceiveDispatchData;

// Told when a requester it listens to is destroyed (the push pool and the one-shot query drop
// what they hold for it). A listener stops listening to every requester when it is destroyed.
class ReceiveDispatchDataListener
{
public:
    ReceiveDispatchDataListener() = default;
    ReceiveDispatchDataListener(const ReceiveDispatchDataListener&) = delete;
    ReceiveDispatchDataListener& operator=(const ReceiveDispatchDataListener&) = delete;
    virtual ~ReceiveDispatchDataListener();

    // Called from the requester's destructor: its derived parts are gone, so use the pointer
    // as a key only.
    virtual void requesterDestroyed(ReceiveDispatchData* requester) = 0;

private:
    friend class ReceiveDispatchData;

    std::vector<ReceiveDispatchData*> m_requesters;
};
