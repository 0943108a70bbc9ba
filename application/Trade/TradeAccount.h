#pragma once

#include <QString>

#include <mutex>

class CacheDataObject;
class TradeRequest;
class UserInfoModel;

// A broker account as its session, its cache, the trading-day calendar and a request see it: the
// details (identity, markets, figures) under their lock, whether it is the active and whether the
// simulated one, its cache, where its branch notice goes, and sending. UserModel is the one
// account; the windows that open for an account know it as that.
class TradeAccount
{
public:
    // The details; hold lockUserInfo() while reading or writing them off the GUI thread.
    virtual std::unique_lock<std::recursive_mutex> lockUserInfo() const = 0;
    virtual UserInfoModel& getUserInfo() = 0;
    virtual const UserInfoModel& getUserInfo() const = 0;
    virtual bool bActiveUser() const = 0;
    virtual bool isMoniUser() const = 0;
    virtual CacheDataObject& getCacheDataObject() = 0;
    // The branch's notice, shown when the account's rules say so. Any thread.
    virtual void handleDeptinfoStr(const QString& notice) = 0;
    // Sent by the session, or dropped while it is disconnected (the user is offered a reconnect).
    virtual void sendRequest(TradeRequest* request) = 0;

protected:
    ~TradeAccount() = default;
};
