#pragma once

#include <functional>

// Stand-in until the trade session lands: the trade account list is empty here.
//
// setAllUserNetworkState marks every trade account as having lost (true) or regained (false)
// its connection; with no accounts it changes nothing. The observer, when set, hears each
// call, so tests can see what the quote side asked. Main thread only.
class UserManager
{
public:
    using NetworkStateObserver = std::function<void(bool state)>;

    static UserManager& shareInstance();

    void setAllUserNetworkState(bool state);
    void setNetworkStateObserver(NetworkStateObserver observer);

private:
    NetworkStateObserver m_networkStateObserver;
};
