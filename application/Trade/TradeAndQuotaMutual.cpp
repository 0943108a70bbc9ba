/*
 * Construction applies the skin, makes the calendar, resets the state and then subscribes to
 * reachability changes. The quote-user getters refresh their kept fields from the quote user store
 * on every call. The exit path clears accounts, saves configuration, zeroes the lock keys and
 * posts the closing notice. Except for the centre, a collaborator left null in Collaborators is
 * resolved to its shared instance each time it is used, not at construction, so a shared object is
 * reached only by the path that needs it.
 */
#include "Trade/TradeAndQuotaMutual.h"

#include "Platform/InjectedOrShared.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ReachabilityMonitor.h"
#include "Public/AppNotifications.h"
#include "Public/UserEntity.h"
#include "Public/UserInfoManager.h"
#include "Trade/JYTradeDateManage.h"
#include "Trade/TradeAndQuotaMutualDelegate.h"
#include "Trade/TradeWindowHooks.h"
#include "Trade/UserManager.h"
#include "Trade/configmanager.h"
#include "Trade/tools.h"

#include <array>

namespace {

const QString UserIdKey = QStringLiteral("userid");
const QString LockSection = QStringLiteral("system");
// The order panels' locked prices and amounts.
constexpr std::array<const char*, 4> LockKeys{"WT_BUY_LOCKPRICE", "WT_SELL_LOCKPRICE", "WT_Buy_LOCKAMOUNT",
                                              "WT_Sell_LOCKAMOUNT"};

} // namespace

TradeAndQuotaMutual::TradeAndQuotaMutual(NotificationCenter* center)
    : TradeAndQuotaMutual(Collaborators{.center = center})
{
}

TradeAndQuotaMutual::TradeAndQuotaMutual(const Collaborators& collaborators)
    : m_with(collaborators)
    , m_center(injectedOrShared(collaborators.center, &NotificationCenter::sharedInstance))
{
    init();
}

TradeAndQuotaMutual& TradeAndQuotaMutual::shareInstance()
{
    static auto* bridge = new TradeAndQuotaMutual;
    return *bridge;
}

void TradeAndQuotaMutual::init()
{
    TradeWindowHooks::applyStartSkin();
    createTradeDateCalendar();
    resetTradeAndQuotaMutual();
    // Registered after the reset, so a change that arrives at once finds the bridge's state
    // already set; the handler reads the monitor's status when it runs.
    m_center.addObserver(&m_observer, QString(ReachabilityMonitor::ChangedNotification),
                         [this](const Notification&) { reachabilityChanged(); });
}

void TradeAndQuotaMutual::createTradeDateCalendar()
{
    // Without a maker, calling the shared instance is enough to create the calendar.
    if (m_with.createCalendar)
        m_with.createCalendar();
    else
        JYTradeDateManage::shareInstance();
}

void TradeAndQuotaMutual::resetTradeAndQuotaMutual()
{
    m_aQuotaUserID = QString("");
    m_aQuotaAccount = QString("");
    m_aQuotaPassword = QString("");
    m_isTouristQuotaUser = true;
    m_isShipanTradeVisible = false;
    m_isTradeVisible = false;
}

void TradeAndQuotaMutual::setDelegate(QObject* delegate)
{
    m_delegate = delegate;
}

TradeAndQuotaMutualDelegate* TradeAndQuotaMutual::delegate() const
{
    // A destroyed delegate reads as null through the QPointer, and an object that is not a
    // TradeAndQuotaMutualDelegate casts to null, so callers need only test for null.
    return dynamic_cast<TradeAndQuotaMutualDelegate*>(m_delegate.data());
}

QWidget* TradeAndQuotaMutual::visibleMainWindow() const
{
    const TradeAndQuotaMutualDelegate* mainWindow = delegate();
    return mainWindow ? mainWindow->visibleMainWindow() : nullptr;
}

std::optional<UserEntity> TradeAndQuotaMutual::getQuotaUserEntity() const
{
    return quoteUsers().getCurrentUserEntityWithUnachiver();
}

QString TradeAndQuotaMutual::aQuotaUserID()
{
    // Each call asks the store again; with a kept id "42" and a current id "NULL", the test fails
    // and "42" is returned unchanged.
    if (const std::optional<UserEntity> user = getQuotaUserEntity()) {
        const QString userId = user->userInfoDict().value(UserIdKey);
        // The passport gives "NULL" (or a cut "NUL") for a field it has no value for.
        if (!tools::isNilOrEmpty(userId))
            m_aQuotaUserID = userId;
    }
    return m_aQuotaUserID;
}

QString TradeAndQuotaMutual::aQuotaAccount()
{
    return keepFromEntity(m_aQuotaAccount, &UserEntity::userName);
}

QString TradeAndQuotaMutual::aQuotaPassword()
{
    return keepFromEntity(m_aQuotaPassword, &UserEntity::password);
}

// Shared by the account and password getters. Unlike the id, any value the entity gives overwrites
// the kept one, even an empty one. The member pointer picks which field is read.
const QString& TradeAndQuotaMutual::keepFromEntity(QString& kept, const QString& (UserEntity::*field)() const)
{
    if (const std::optional<UserEntity> user = getQuotaUserEntity())
        kept = ((*user).*field)();
    return kept;
}

bool TradeAndQuotaMutual::isTouristQuotaUser()
{
    const std::optional<UserEntity> user = getQuotaUserEntity();
    // Having no entity also counts as a tourist. The answer is stored as well as returned, so a
    // value given to the setter lasts only until the next call.
    m_isTouristQuotaUser = !user || user->accountType() != QLatin1String(UserEntity::RegisterType);
    return m_isTouristQuotaUser;
}

void TradeAndQuotaMutual::onClickTrade()
{
    // With no delegate, or after it was destroyed, the click does nothing.
    if (TradeAndQuotaMutualDelegate* target = delegate())
        target->loginSuccessCallback();
}

void TradeAndQuotaMutual::onlogOutUser()
{
    if (TradeAndQuotaMutualDelegate* target = delegate())
        target->jiaoyiExitCallback();
}

// The configuration is saved before the locks are cleared; "app_will_close" comes last, when the
// trade side has let go of its accounts.
void TradeAndQuotaMutual::onAppWillExit()
{
    // Accounts are cleared and the bridge is reset before the configuration is touched.
    tradeUsers().appWillExitClearAllUser();
    resetTradeAndQuotaMutual();
    const configmanager& settings = config();
    settings.saveConfig2File();
    for (const char* key : LockKeys)
        settings.SetConfigValue(LockSection, QString::fromLatin1(key), 0u);
    m_center.post(QString(AppNotification::app_will_close));
}

void TradeAndQuotaMutual::reachabilityChanged()
{
    // Any status other than NotReachable counts as reachable, whatever kind of link it is.
    const bool reachable = reachability().currentReachabilityStatus() != ReachabilityMonitor::NotReachable;
    m_center.post(QString(reachable ? AppNotification::JYNotification_Network_ReachableVia
                                     : AppNotification::JYNotification_Network_NotReachable));
}

UserManager& TradeAndQuotaMutual::tradeUsers() const
{
    // The injected manager if one was given, otherwise the shared one, looked up on each call.
    return injectedOrShared(m_with.tradeUsers, &UserManager::shareInstance);
}

// The shared configuration installs its files on first use: only an exit reaches it.
const configmanager& TradeAndQuotaMutual::config() const
{
    return injectedOrShared(m_with.config, &configmanager::shareInstance);
}

UserInfoManager& TradeAndQuotaMutual::quoteUsers() const
{
    return injectedOrShared(m_with.quoteUsers, &UserInfoManager::shareInstance);
}

ReachabilityMonitor& TradeAndQuotaMutual::reachability() const
{
    return injectedOrShared(m_with.reachability, &ReachabilityMonitor::sharedInstance);
}
