#pragma once

#include <QLatin1StringView>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class configmanager;
class NotificationCenter;
class ReachabilityMonitor;
class TradeAndQuotaMutualDelegate;
class UserEntity;
class UserInfoManager;
class UserManager;

// Where the quote side and the trade side meet; one object for the process.
//
// The trade side asks it for the quote user: aQuotaUserID, aQuotaAccount and aQuotaPassword read
// the quote user store's current entity and keep what they read, the id only when it is a real
// one, so the last valid id outlives a quote user without one; without an entity each answers
// what it kept. isTouristQuotaUser is true unless the current entity is a registered user. The
// visibility flags say what is on screen: the trade tab, its real-account pages.
//
// Creating it applies the trade side's start skin (TradeWindowHooks), makes the trading-day
// calendar and resets the bridge (no quote user known, a tourist, nothing visible). onClickTrade
// answers with the delegate's loginSuccessCallback, onlogOutUser with its jiaoyiExitCallback;
// the delegate is held weakly (a QObject that implements TradeAndQuotaMutualDelegate; any other
// object counts as none). Each reachability change of the monitor is told to the trade sessions as
// "JYNotification_Network_NotReachable" or "JYNotification_Network_ReachableVia" (no object), by
// the monitor's status at that moment.
// onAppWillExit clears the trade accounts, resets the bridge, saves the trade configuration,
// unlocks the order panels' prices and amounts for the next run and posts "app_will_close".
//
// The password is a secret: it is never logged nor written anywhere. Main thread, but the
// reachability post, which runs on the thread that delivered the change.
class TradeAndQuotaMutual
{
public:

    // Null members take the shared ones.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        // The trade accounts.
        UserManager* tradeUsers = nullptr;
        const configmanager* config = nullptr;
        // The quote user store.
        UserInfoManager* quoteUsers = nullptr;
        ReachabilityMonitor* reachability = nullptr;
        // Makes the trading-day calendar at creation; null: the shared one.
        std::function<void()> createCalendar = nullptr;
    };

    // A null centre means the shared one.
    explicit TradeAndQuotaMutual(NotificationCenter* center = nullptr);
    explicit TradeAndQuotaMutual(const Collaborators& collaborators);
    TradeAndQuotaMutual(const TradeAndQuotaMutual&) = delete;
    TradeAndQuotaMutual& operator=(const TradeAndQuotaMutual&) = delete;

    // Created on first use, thread-safe; never destroyed.
    static TradeAndQuotaMutual& shareInstance();

    void setDelegate(QObject* delegate);
    TradeAndQuotaMutualDelegate* delegate() const;
    // The delegate's main window while it is on screen; null otherwise or without a delegate.
    QWidget* visibleMainWindow() const;

    // The quote user store's current entity, if any.
    std::optional<UserEntity> getQuotaUserEntity() const;
    QString aQuotaUserID();
    void setAQuotaUserID(const QString& aQuotaUserID) { m_aQuotaUserID = aQuotaUserID; }
    QString aQuotaAccount();
    void setAQuotaAccount(const QString& aQuotaAccount) { m_aQuotaAccount = aQuotaAccount; }
    QString aQuotaPassword();
    void setAQuotaPassword(const QString& aQuotaPassword) { m_aQuotaPassword = aQuotaPassword; }
    bool isTouristQuotaUser();
    void setIsTouristQuotaUser(bool isTouristQuotaUser) { m_isTouristQuotaUser = isTouristQuotaUser; }

    bool isTradeVisible() const { return m_isTradeVisible; }
    void setIsTradeVisible(bool isTradeVisible) { m_isTradeVisible = isTradeVisible; }
    bool isShipanTradeVisible() const { return m_isShipanTradeVisible; }
    void setIsShipanTradeVisible(bool isShipanTradeVisible) { m_isShipanTradeVisible = isShipanTradeVisible; }
    bool isInQuotaQuickTradeVisible() const { return m_isInQuotaQuickTradeVisible; }
    void setIsInQuotaQuickTradeVisible(bool visible) { m_isInQuotaQuickTradeVisible = visible; }

    // Forgets the quote user and hides the trade pages; the quick-trade flag stays.
    void resetTradeAndQuotaMutual();

    void onClickTrade();
    void onlogOutUser();
    void onAppWillExit();

private:
    void init();
    void createTradeDateCalendar();
    void reachabilityChanged();
    const QString& keepFromEntity(QString& kept, const QString& (UserEntity::*field)() const);

    UserManager& tradeUsers() const;
    const configmanager& config() const;
    UserInfoManager& quoteUsers() const;
    ReachabilityMonitor& reachability() const;

    Collaborators m_with;
    NotificationCenter& m_center;
    QObject m_observer;
    QPointer<QObject> m_delegate;
    QString m_aQuotaUserID;
    QString m_aQuotaAccount;
    QString m_aQuotaPassword;
    bool m_isTouristQuotaUser = true;
    bool m_isTradeVisible = false;
    bool m_isShipanTradeVisible = false;
    bool m_isInQuotaQuickTradeVisible = false;
};
