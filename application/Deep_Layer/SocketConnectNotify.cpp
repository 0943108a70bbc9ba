/*
 * Detaches a dying delegate from its services.
 */
#include "Deep_Layer/SocketConnectNotify.h"

#include "Deep_Layer/DataService.h"
#include "Deep_Layer/MacDataService.h"

SocketConnectNotify::~SocketConnectNotify()
{
    // setConnectDelegate(nullptr) must drop the front service from the list, or this loop never
    // ends.
    while (!m_dataServices.empty())
        m_dataServices.front()->setConnectDelegate(nullptr);
    while (!m_mobileServices.empty())
        m_mobileServices.front()->setConnectDelegate(nullptr);
}
