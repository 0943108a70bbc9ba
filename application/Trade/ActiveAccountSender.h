#pragma once

#include <QtGlobal>

#include <functional>

class TradeRequest;
class TradeResponceDispatch;
class UserInfoModel;
class UserManager;

// How the trade windows' requesters reach the account: the active account of the list, and
// only here. Requests go on it for the replies of one requester (its instance id and dispatch).
// Not thread-safe: on the requester's thread.
class ActiveAccountSender
{
public:
    // Completes the request from the account's details; false refuses it.
    using Fill = std::function<bool(TradeRequest& request, const UserInfoModel& details)>;
    using Read = std::function<void(const UserInfoModel& details)>;

    // users null: the shared list.
    ActiveAccountSender(TradeResponceDispatch& replyTo, qint64 instanceId, const UserManager* users);

    // The request carries the instance id, the dispatch and "req_type", then what fill sets with
    // the details read under their lock; it goes unless fill refused it. False when nothing went
    // (no active account, or refused).
    bool send(qint64 reqType, const Fill& fill) const;
    // The active account's details, read under their lock; false without an account.
    bool read(const Read& use) const;

private:
    TradeResponceDispatch& m_replyTo;
    const qint64 m_instanceId;
    const UserManager* m_users;
};
