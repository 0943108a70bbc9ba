/*
 * Keeps the shared account list behind m_mutex. Calls that change an account (logout, activation)
 * run on a copied list or a held reference outside that lock; lookups read each account's identity
 * or flags inside it. setActiveUser is further serialised by m_activationMutex. The default
 * factory makes accounts that report to this manager, and getOneUserModel reuses the first account
 * not logged in before asking the factory for a new one.
 */
#include "Trade/UserManager.h"

#include "Trade/UserModel.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

bool sameLogin(const UserModel::Identity& one, const UserModel::Identity& other)
{
    return one.loginAccount == other.loginAccount && one.uniqueQsid == other.uniqueQsid;
}

} // namespace

UserManager::UserManager()
    : m_accountFactory([this] {
        UserModel::Collaborators collaborators;
        collaborators.users = this;
        return UserModel::create(collaborators);
    })
{
}

UserManager& UserManager::shareInstance()
{
    // Allocated once and never deleted, so references to the manager stay valid until the process
    // ends.
    static auto* manager = new UserManager;
    return *manager;
}

const TradeAccountList& TradeAccountList::shared()
{
    // The list interface resolves to the same singleton.
    return UserManager::shareInstance();
}

void UserManager::setAccountFactory(AccountFactory factory)
{
    const std::lock_guard lock(m_mutex);
    m_accountFactory = std::move(factory);
}

int UserManager::getUserCount() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_arrayUser.size());
}

void UserManager::addUser(const std::shared_ptr<UserModel>& account)
{
    if (!account)
        return;
    const std::lock_guard lock(m_mutex);
    // Refuses both a pointer already listed and a different account with the same login account
    // and unique broker id; the fund account is not compared here.
    if (m_arrayUser.contains(account) || hasIdentityLocked(*account))
        return;
    m_arrayUser.append(account);
}

void UserManager::deleteUser(const std::shared_ptr<UserModel>& account)
{
    if (!account)
        return;
    // Accounts are let go outside the lock: a dying account waits for its reply in progress,
    // which may be waiting for the list.
    const std::shared_ptr<UserModel> leaving = account;
    // Declared before the guard, so it is destroyed after the lock is released: when it holds the
    // last reference, the account dies unlocked.
    leaving->tradeLogout();
    const std::lock_guard lock(m_mutex);
    m_arrayUser.removeAll(leaving);
}

std::shared_ptr<UserModel> UserManager::findUserByZjzh(const QString& zjzh, const QString& uniqueQsid) const
{
    const std::lock_guard lock(m_mutex);
    for (const std::shared_ptr<UserModel>& account : m_arrayUser) {
        const UserModel::Identity identity = account->identity();
        // The fund account and the unique broker id must both match; the login account is ignored
        // here.
        if (identity.zjzh == zjzh && identity.uniqueQsid == uniqueQsid)
            return account;
    }
    return nullptr;
}

std::shared_ptr<UserModel> UserManager::getActiveUser() const
{
    const std::lock_guard lock(m_mutex);
    for (const std::shared_ptr<UserModel>& account : m_arrayUser) {
        // Returns the first active account in list order. Several listed accounts sharing one
        // identity may all be active.
        if (account->bActiveUser())
            return account;
    }
    return nullptr;
}

std::shared_ptr<TradeAccount> UserManager::activeAccount() const
{
    return getActiveUser();
}

void UserManager::setActiveUser(const std::shared_ptr<UserModel>& account)
{
    const std::lock_guard activation(m_activationMutex);
    // A null account leaves chosen empty, so every listed account is switched off.
    const std::optional<UserModel::Identity> chosen =
        account ? std::optional(account->identity()) : std::nullopt;
    std::vector<std::pair<std::shared_ptr<UserModel>, bool>> changes;
    // Works on a copy of the list and calls the accounts unlocked, because switching one off can
    // send a request that reads the active account.
    for (const std::shared_ptr<UserModel>& listed : arrayUser())
        changes.emplace_back(listed, chosen && sameLogin(listed->identity(), *chosen));
    // Off first, so that two identities are never active at once.
    for (const auto& [listed, active] : changes) {
        if (!active)
            listed->setBActiveUser(false);
    }
    for (const auto& [listed, active] : changes) {
        if (active)
            listed->setBActiveUser(true);
    }
}

std::shared_ptr<UserModel> UserManager::getOneUserModel()
{
    AccountFactory factory;
    {
        const std::lock_guard lock(m_mutex);
        for (const std::shared_ptr<UserModel>& account : m_arrayUser) {
            // Under the lock, the first account not logged in is reused. Otherwise the factory is
            // copied out and run unlocked. Its result is appended with no identity check.
            if (!account->isUserLogin())
                return account;
        }
        factory = m_accountFactory;
    }
    std::shared_ptr<UserModel> account = factory();
    const std::lock_guard lock(m_mutex);
    m_arrayUser.append(account);
    return account;
}

QString UserManager::getActiveUserStrKyje() const
{
    const std::shared_ptr<UserModel> account = getActiveUser();
    // Returns an empty text, not a null QString.
    if (!account)
        return QStringLiteral("");
    // The details lock is held while the funds are read through getUserInfo.
    const auto details = account->lockUserInfo();
    return account->getUserInfo().zichanData().strKyje();
}

void UserManager::appWillExitClearAllUser()
{
    QList<std::shared_ptr<UserModel>> leaving;
    {
        const std::lock_guard lock(m_mutex);
        // The swap empties the list in one locked step; the accounts are then logged out without
        // the lock.
        leaving.swap(m_arrayUser);
    }
    for (const std::shared_ptr<UserModel>& account : leaving)
        account->tradeLogout();
}

bool UserManager::isUserExist(const std::shared_ptr<UserModel>& account) const
{
    if (!account)
        return false;
    const std::lock_guard lock(m_mutex);
    return hasIdentityLocked(*account);
}

QList<std::shared_ptr<UserModel>> UserManager::arrayUser() const
{
    const std::lock_guard lock(m_mutex);
    return m_arrayUser;
}

void UserManager::setArrayUser(const QList<std::shared_ptr<UserModel>>& accounts)
{
    // The copy is made before locking. The old list ends up in replaced and is destroyed after the
    // guard unlocks, so accounts it held last die outside the lock.
    QList<std::shared_ptr<UserModel>> replaced = accounts;
    const std::lock_guard lock(m_mutex);
    m_arrayUser.swap(replaced);
}

bool UserManager::hasIdentityLocked(const UserModel& account) const
{
    const UserModel::Identity identity = account.identity();
    for (const std::shared_ptr<UserModel>& listed : m_arrayUser) {
        if (sameLogin(listed->identity(), identity))
            return true;
    }
    return false;
}
