#pragma once

#include <QList>

class UserManager;

// Watches a UserManager stand-in: every setAllUserNetworkState call, its state in order.
// Detaches when destroyed.
class RecordingUserManager
{
public:
    explicit RecordingUserManager(UserManager& manager);
    ~RecordingUserManager();
    RecordingUserManager(const RecordingUserManager&) = delete;
    RecordingUserManager& operator=(const RecordingUserManager&) = delete;

    const QList<bool>& networkStates() const { return m_networkStates; }

private:
    UserManager& m_manager;
    QList<bool> m_networkStates;
};
