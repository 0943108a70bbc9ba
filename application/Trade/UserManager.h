#pragma once

#include "Trade/TradeAccountList.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class UserModel;

// The process's broker accounts, in the order they came; at most one identity (login account and
// unique broker id) is the active one, to which trade views and windows send.
//
// Threads: the list is read on the GUI thread and changed on the trade library's delivery
// threads during a login, so it sits behind one lock. No account is called while the lock is
// held: an account that stops being active sends a request, and requests read the active
// account. Activation is serialised, so two logins finishing together leave one identity active.
class UserManager : public TradeAccountList
{
public:
    // Makes the account getOneUserModel adds.
    using AccountFactory = std::function<std::shared_ptr<UserModel>()>;

    // New accounts are real ones that report to this list.
    UserManager();
    UserManager(const UserManager&) = delete;
    UserManager& operator=(const UserManager&) = delete;

    static UserManager& shareInstance();

    void setAccountFactory(AccountFactory factory);

    int getUserCount() const;
    // Null, an account of the same identity or one already listed is not added.
    void addUser(const std::shared_ptr<UserModel>& account);
    // Logs the account out, then drops it.
    void deleteUser(const std::shared_ptr<UserModel>& account);
    std::shared_ptr<UserModel> findUserByZjzh(const QString& zjzh, const QString& uniqueQsid) const;
    std::shared_ptr<UserModel> getActiveUser() const;
    std::shared_ptr<TradeAccount> activeAccount() const override;
    // Every account of the account's identity becomes active, every other one inactive; none
    // active with a null account.
    void setActiveUser(const std::shared_ptr<UserModel>& account);
    // The first account not logged in (one whose login failed is used again), else a new one.
    std::shared_ptr<UserModel> getOneUserModel();
    // The active account's available funds; "" without one.
    QString getActiveUserStrKyje() const;
    // The list emptied and every account of it logged out.
    void appWillExitClearAllUser();
    bool isUserExist(const std::shared_ptr<UserModel>& account) const;
    QList<std::shared_ptr<UserModel>> arrayUser() const;
    void setArrayUser(const QList<std::shared_ptr<UserModel>>& accounts);

private:
    bool hasIdentityLocked(const UserModel& account) const;

    mutable std::mutex m_mutex;
    std::mutex m_activationMutex;
    QList<std::shared_ptr<UserModel>> m_arrayUser;
    AccountFactory m_accountFactory;
};
