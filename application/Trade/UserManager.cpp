#include "Trade/UserManager.h"

#include "Trade/UserModel.h"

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

std::shared_ptr<UserModel> UserManager::getActiveUser() const
{
    const std::lock_guard lock(m_activeUserMutex);
    return m_activeUser;
}

void UserManager::setActiveUser(std::shared_ptr<UserModel> user)
{
    const std::lock_guard lock(m_activeUserMutex);
    if (m_activeUser)
        m_activeUser->setBActiveUser(false);
    m_activeUser = std::move(user);
    if (m_activeUser)
        m_activeUser->setBActiveUser(true);
}

void UserManager::appWillExitClearAllUser()
{
}
