#include "Deep_Layer/SocketConnectNotify.h"

#include "Deep_Layer/MacDataService.h"

SocketConnectNotify::~SocketConnectNotify()
{
    while (!m_dataServices.empty())
        m_dataServices.front()->setConnectDelegate(nullptr);
}
