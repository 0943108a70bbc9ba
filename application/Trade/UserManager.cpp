#include "Trade/UserManager.h"

UserManager& UserManager::shareInstance()
{
    static auto* manager = new UserManager;
    return *manager;
}

void UserManager::setAllUserNetworkState(bool state)
{
    if (m_networkStateObserver)
        m_networkStateObserver(state);
}

void UserManager::setNetworkStateObserver(NetworkStateObserver observer)
{
    m_networkStateObserver = std::move(observer);
}
