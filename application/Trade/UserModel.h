#pragma once

#include "Trade/CacheDataObject.h"
#include "Trade/GUI_Layer/Base/QVBaseObject.h"
#include "Trade/JYHTTPRequestManageDelegate.h"
#include "Trade/JYViewStateModel.h"
#include "Trade/TradeAccount.h"
#include "Trade/UserInfoModel.h"

#include <QMetaType>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

class AlertPresenter;
class CTradeReplyData;
class CustomInfo;
class Endpoints;
class HttpClient;
class JYHTTPRequestManage;
class NotificationCenter;
class QObject;
class QuoteLoginService;
class Timer;
class TimerFactory;
class TradeAndQuotaMutual;
class TradeRequest;
class UserManager;
class commumodule;
class configmanager;
class servercfgManager;
class tradeLoginModel;

// One broker account, real or simulated: its trade session, details, cache, page state and an
// HTTP wrapper, and a 4 s timer that offers to reconnect a lost session while the trade page is
// on screen and times out the session's requests left unanswered.
//
// Lifecycle: made by create() on the GUI thread (usually through UserManager::getOneUserModel)
// → tradeLogin → the login phases arrive: 0x1000 makes it the active account, 0x605 fills the
// details and marks it logged in → tradeLogout empties it and stops the timer. Every later 0x605
// is a re-login: money may have moved meanwhile, so the figures the cache holds count as stale and
// its funds and holdings are asked afresh.
//
// Threads: the login phases and deal pushes reach OnTradeRsponceNotify on the trade library's
// delivery threads, and with them the list changes, "wtlogin_success" and "update_useritem"; the
// risk check, the login report and the reconnect prompt hop to the GUI thread. Everything else
// runs on the GUI thread. The flags are atomic; the details are written under lockUserInfo(),
// which readers on other threads, or during a login, take too. The account may be released on
// any thread: it is destroyed on the GUI thread.
class UserModel : public QVBaseObject,
                  public TradeAccount,
                  public JYHTTPRequestManageDelegate,
                  public std::enable_shared_from_this<UserModel>
{
public:
    using SessionFactory =
        std::function<std::unique_ptr<commumodule>(std::weak_ptr<TradeAccount> account, NotificationCenter* center)>;

    // Null pointers and an empty factory: the shared objects and a real session.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        UserManager* users = nullptr;
        TradeAndQuotaMutual* bridge = nullptr;
        TimerFactory* timers = nullptr;
        AlertPresenter* alerts = nullptr;
        const CustomInfo* customInfo = nullptr;
        HttpClient* http = nullptr;
        const Endpoints* endpoints = nullptr;
        const configmanager* config = nullptr;
        // The server's date for the notice and the report.
        const QuoteLoginService* quoteLogin = nullptr;
        // The broker's id for the report.
        const servercfgManager* brokers = nullptr;
        SessionFactory session;
        std::chrono::milliseconds reconnectInterval{4000};
    };

    // Identity texts of the details, read under the lock.
    struct Identity
    {
        QString loginAccount;
        QString uniqueQsid;
        QString zjzh;
    };

    // A new account with its session and timer; Account is UserModel or a test's subclass.
    template <class Account = UserModel>
    static std::shared_ptr<Account> create(const Collaborators& collaborators)
    {
        std::shared_ptr<Account> account(new Account(collaborators), &destroyOnGuiThread);
        account->attach(collaborators);
        return account;
    }

    ~UserModel() override;
    UserModel(const UserModel&) = delete;
    UserModel& operator=(const UserModel&) = delete;

    // Null is ignored. Set the simulated flag first.
    void tradeLogin(const tradeLoginModel* loginParam);
    void tradeLogout();
    void resetUserModel();
    bool isUserLogin() const { return m_isUserLogin; }
    // Same broker, login account and fund account.
    bool isSameUser(const UserModel& other) const;
    Identity identity() const;

    // Dropped while the session counts as disconnected: the user is offered a reconnect instead,
    // and an order's or a cancellation's page hears that it was not sent. Otherwise the session
    // sends it, or refuses it to its requester with the reason at once.
    void sendRequest(TradeRequest* request) override;

    // The details; hold lockUserInfo() while reading them off the delivery thread.
    UserInfoModel& getUserInfo() override { return m_userInfo; }
    const UserInfoModel& getUserInfo() const override { return m_userInfo; }
    std::unique_lock<std::recursive_mutex> lockUserInfo() const override { return std::unique_lock(m_userInfoMutex); }
    CacheDataObject& getCacheDataObject() override { return *m_aCacheData; }
    JYViewStateModel& getJYViewStateModel() { return m_aViewStateModel; }
    commumodule* tradeCommuModel() const { return m_tradeCommuModel.get(); }
    JYHTTPRequestManage* httpRequest() const { return m_httpRequest.get(); }

    void updateUserPwd(const QString& tradePassword);
    void updateUserTXPwd(const QString& commPassword);

    bool isMoniUser() const override { return m_isMoniUser; }
    void setIsMoniUser(bool simulated);
    bool bActiveUser() const override { return m_bActiveUser; }
    // An account that stops being active ends its stock push.
    void setBActiveUser(bool active);
    bool hadAlertDisconnect() const { return m_hadAlertDisconnect; }
    void setHadAlertDisconnect(bool answered) { m_hadAlertDisconnect = answered; }
    bool isDisconnectAlertShowing() const { return m_isDisconnectAlertShowing; }
    // Nothing is sent where the session counts as disconnected: a lost link carries no push.
    void stopStockTradePush();
    // The session's lost-link flag.
    void setNetworkState(bool lost);

    // On a delivery thread: the login phases (16, 0x1000, 0x605) and the deal push.
    int OnTradeRsponceNotify(CTradeResponse* response) override;
    void updateUserinfo(const CTradeReplyData& reply);

    // Each tick posts "wtlink_state". A loss of its own the session counted since the last tick
    // and still counts (a time-out, a refused login, a reconnect that failed) may be offered anew.
    void timerFired();
    // The offer to reconnect, through TradeWindowHooks, one at a time. From any thread; offered
    // on the GUI thread. An answer to a question whose cause has ended (the session no longer
    // counts as disconnected, a reconnect under way included) closes nothing and counts as no
    // answer.
    virtual void showDisconnectConfirm();

    // The branch notice of the login completion.
    void handleDeptinfo(const CTradeReplyData& reply);
    // Decides from the notice's digest, header and the remembered settings (section "system":
    // "WT_LastNotiID", "WT_TipDlg_ShowAgain", "WT_LastNotiDate", "WT_TipDlg_ShowToday") whether
    // it shows, remembers what it must and shows it. Any thread; the window opens on the GUI thread.
    void handleDeptinfoStr(const QString& notice) override;
    // The HTML in the account's notice window, on the GUI thread, without a decision.
    void showYybNotice(const QString& html);
    // The login report to the resource service; the answer is not used. GUI thread.
    virtual void sendUserInfoToServer();
    // The last-login template filled from the reply's "extend_data" ("k=v&k=v"), shown for a
    // moment over the main window. Any thread; the window opens on the GUI thread.
    virtual void _handleLastLoginInfo(const QString& extendData);
    // The account's branch notice window, made by the widget layer on first use and kept with the
    // account. GUI thread.
    QObject* yybnoticeWin() const { return m_yybnoticeWin.get(); }
    void setYybnoticeWin(std::unique_ptr<QObject> window);

protected:
    explicit UserModel(const Collaborators& collaborators);

private:
    static void destroyOnGuiThread(UserModel* account);
    // The steps that need the shared pointer: the session and the timer.
    void attach(const Collaborators& collaborators);
    void becomeActive();
    void fillLoginDetails(const CTradeReplyData& reply);
    void fillFromHolderTable(const CTradeReplyData& reply);
    void completeLogin();
    void startRiskCheck();
    void answerDisconnectConfirm(bool reconnect);

    NotificationCenter& center() const;
    UserManager& users() const;
    TradeAndQuotaMutual& bridge() const;
    bool buildFlag(const QString& key) const;
    const configmanager& config() const;
    const Endpoints& endpoints() const;
    const servercfgManager& brokers() const;
    QString today() const;

    // Shared objects are looked up when first needed: the bridge, for one, sets the skin.
    Collaborators m_with;

    std::unique_ptr<Timer> m_sessionTimer;
    std::atomic<bool> m_isUserLogin{false};
    std::atomic<bool> m_isDisconnectAlertShowing{false};
    std::unique_ptr<JYHTTPRequestManage> m_httpRequest;
    std::atomic<bool> m_isMoniUser{false};
    std::atomic<bool> m_bActiveUser{false};
    std::atomic<bool> m_hadAlertDisconnect{false};
    std::unique_ptr<commumodule> m_tradeCommuModel;
    mutable std::recursive_mutex m_userInfoMutex;
    UserInfoModel m_userInfo;
    std::shared_ptr<CacheDataObject> m_aCacheData;
    JYViewStateModel m_aViewStateModel;
    std::unique_ptr<QObject> m_yybnoticeWin;
};

// The object of "wtlogin_success" and "update_useritem".
Q_DECLARE_METATYPE(std::shared_ptr<UserModel>)
