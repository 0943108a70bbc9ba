/*
 * A destroyed listener unlinks itself; every removal shrinks m_requesters until empty.
 */
#include "Deep_Layer/ReceiveDispatchDataListener.h"

#include "Deep_Layer/ReceiveDispatchData.h"

ReceiveDispatchDataListener::~ReceiveDispatchDataListener()
{
    while (!m_requesters.empty())
        m_requesters.front()->removeDestructionListener(this);
}
