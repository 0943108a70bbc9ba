#pragma once

#include <functional>
#include <memory>
#include <mutex>

class UserModel;

// Stand-in until the trade accounts land: no accounts unless a test makes one active.
//
// setAllUserNetworkState marks every trade account as having lost (true) or regained (false)
// its connection; here it changes nothing. The observer, when set, hears each call, so tests can
// see what the quote side asked. The active account may be read from any thread.
class UserManager
{
public:
    using NetworkStateObserver = std::function<void(bool state)>;

    static UserManager& shareInstance();

    void setAllUserNetworkState(bool state);
    void setNetworkStateObserver(NetworkStateObserver observer);

    // Null while no account is active.
    std::shared_ptr<UserModel> getActiveUser() const;
    // The account becomes the active one and the previous one inactive; null leaves none active.
    void setActiveUser(std::shared_ptr<UserModel> user);

    void appWillExitClearAllUser();

private:
    NetworkStateObserver m_networkStateObserver;
    mutable std::mutex m_activeUserMutex;
    std::shared_ptr<UserModel> m_activeUser;
};
