/*
 * Keeps two-way links between a requester and its destruction listeners: each side holds a list of
 * the other, and the requester's destructor first leaves every data service, then unlinks and
 * tells each listener in turn.
 */
#include "Deep_Layer/ReceiveDispatchData.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/ReceiveDispatchDataListener.h"

#include <algorithm>

ReceiveDispatchData::~ReceiveDispatchData()
{
    // Each removal takes the service off m_dataServices.
    while (!m_dataServices.empty())
        m_dataServices.front()->removeObjectFromMapTable(this);
    // One at a time: a listener told here may remove or destroy the others.
    while (!m_listeners.empty()) {
        ReceiveDispatchDataListener* listener = m_listeners.front();
        m_listeners.erase(m_listeners.begin());
        // Unlinked before the call, so a listener destroyed inside requesterDestroyed finds no
        // link back and does not call into this requester.
        std::erase(listener->m_requesters, this);
        listener->requesterDestroyed(this);
    }
}

void ReceiveDispatchData::failToReceiveStuffData(long) {}

void ReceiveDispatchData::receiveRealTimeData(const QList<QuoteRecord>&) {}

void ReceiveDispatchData::addDestructionListener(ReceiveDispatchDataListener* listener)
{
    // Null and repeated listeners are ignored, so each is told at most once.
    if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return;
    m_listeners.push_back(listener);
    listener->m_requesters.push_back(this);
}

void ReceiveDispatchData::removeDestructionListener(ReceiveDispatchDataListener* listener)
{
    if (std::erase(m_listeners, listener) > 0)
        std::erase(listener->m_requesters, this);
}
