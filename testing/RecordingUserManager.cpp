/*
 * On construction it installs an observer that appends each reported network state; on destruction
 * it clears the observer, since the lambda captures this.
 */
#include "RecordingUserManager.h"

#include "Trade/UserManager.h"

RecordingUserManager::RecordingUserManager(UserManager& manager)
    : m_manager(manager)
{
    m_manager.setNetworkStateObserver([this](bool state) { m_networkStates.append(state); });
}

RecordingUserManager::~RecordingUserManager()
{
    m_manager.setNetworkStateObserver(nullptr);
}
