#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/JYHTTPRequestManageDelegate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <memory>

class AlertPresenter;
class Endpoints;
class HttpClient;
class JYHTTPRequestManage;
class QuoteLoginService;
class TimerFactory;
class TradeAndQuotaMutual;
class TradeLayoutRegistry;
class UserManager;
class configmanager;
class servercfgManager;

// The window in which the quote user logs in to the simulated broker with the quote account.
// A typed account other than the quote user's first switches the quote login to it; the quote
// user id is then activated for simulated trading once (recorded in [system]
// "WT_ActivateMoni_Users" as "-<id>" pieces); then the simulated broker's trade login starts with
// fixed parameters. The login button shows the progress; a simulated login's success closes the
// window 0.3 s later, its failure alerts and returns the window to idle.
//
// "wtlogin_success" and "wtlogin_fail" arrive on delivery threads: the handlers only test them
// there and queue the rest on the GUI thread. The passwords are never logged and never leave
// for the activation service. GUI thread otherwise.
class JYMoniLoginWindowController : public QVBaseTradeWindow, public JYHTTPRequestManageDelegate
{
    Q_OBJECT

public:
    // Null members take the shared ones.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        QuoteLoginService* quoteLogin = nullptr;
        TradeAndQuotaMutual* bridge = nullptr;
        servercfgManager* brokers = nullptr;
        UserManager* users = nullptr;
        const configmanager* config = nullptr;
        HttpClient* http = nullptr;
        const Endpoints* endpoints = nullptr;
        TimerFactory* timers = nullptr;
        AlertPresenter* alerts = nullptr;
        const TradeLayoutRegistry* layouts = nullptr;
    };

    JYMoniLoginWindowController();
    explicit JYMoniLoginWindowController(const Collaborators& collaborators);
    ~JYMoniLoginWindowController() override;

    // Made on first use, thread-safe; never destroyed.
    static JYMoniLoginWindowController& shareInstance();

    void windowDidLoad() override;
    void windowWillClose(const Notification& notification) override;
    void jyWindowShouldReloadThemes() override;
    void shouldReloadData() {}

    void clickAFreeRegisterButton();
    void clickACancelButton();
    void clickAOKLoginButton();
    void moniTradeLoginWithAccount(const QString& account, const QString& password);
    void sendMoniLoginWithAccount(const QString& account, const QString& password);
    void moniLoginSuccess(const Notification& notification);
    void moniLoginFail(const Notification& notification);
    void resetJYMoniLoginWindowController();
    void resetForMoniLoginFailWithError(const QString& error);
    void updateLoginProgress(double fraction);
    void upThemes();

    void xmlOrJsonRequestSuccess(const QUrl& request, const QVariant& source, const QVariantMap& sendDic) override;
    void requestFailure(const QUrl& request, const QString& message, const QVariantMap& sendDic) override;

    QLabel* aIconImageView() const { return m_aIconImageView; }
    QLabel* aHeadTitleTF() const { return m_aHeadTitleTF; }
    QLabel* aHeadTextTF() const { return m_aHeadTextTF; }
    QVBaseTradeView* aHeadBaseView() const { return m_aHeadBaseView; }
    QVBaseTradeView* aDowmBaseView() const { return m_aDowmBaseView; }
    QLabel* aAccountTF() const { return m_aAccountTF; }
    QLabel* aPasswordTF() const { return m_aPasswordTF; }
    QLineEdit* aInputAccountTF() const { return m_aInputAccountTF; }
    QLineEdit* aInputPasswordTF() const { return m_aInputPasswordTF; }
    WTButton* aFreeRegisterButton() const { return m_aFreeRegisterButton; }
    WTButton* aCancelButton() const { return m_aCancelButton; }
    WTButton* aOKLoginButton() const { return m_aOKLoginButton; }
    QVBaseView* hoverViewForLoginBtn() const { return m_hoverViewForLoginBtn; }

protected:
    QWidget* loadWindow() override;

private:
    void findElements(QWidget* content);
    void connectButtons();
    void switchQuoteLogin(const QString& account, const QString& password);
    void activationAnswered(const QVariantMap& reply, const QVariantMap& sendDic);
    // An id already listed is not added again.
    void rememberActivation(const QString& userId);
    void forgetActivation(const QString& userId);
    bool isActivated(const QString& userId) const;
    // [system] "WT_ActivateMoni_Users" split at its separators, and written back.
    QStringList activatedUsers() const;
    void storeActivatedUsers(const QStringList& pieces) const;
    void showMissing(const QString& message, QLineEdit* field);
    void setIdle();
    QWidget* alertWindow() const;
    // The simulated account's answer texts from a send dictionary; false when either is empty.
    static bool loginTextsOf(const QVariantMap& sendDic, QString& account, QString& password);

    QuoteLoginService& quoteLogin() const;
    TradeAndQuotaMutual& bridge() const;
    servercfgManager& brokers() const;
    UserManager& users() const;
    const configmanager& config() const;
    const Endpoints& endpoints() const;
    TimerFactory& timers() const;

    Collaborators m_with;
    std::unique_ptr<JYHTTPRequestManage> m_aActivateMoniHttpRequest;
    QPointer<QLabel> m_aIconImageView;
    QPointer<QLabel> m_aHeadTitleTF;
    QPointer<QLabel> m_aHeadTextTF;
    QPointer<QVBaseTradeView> m_aHeadBaseView;
    QPointer<QVBaseTradeView> m_aDowmBaseView;
    QPointer<QLabel> m_aAccountTF;
    QPointer<QLabel> m_aPasswordTF;
    QPointer<QLineEdit> m_aInputAccountTF;
    QPointer<QLineEdit> m_aInputPasswordTF;
    QPointer<WTButton> m_aFreeRegisterButton;
    QPointer<WTButton> m_aCancelButton;
    QPointer<WTButton> m_aOKLoginButton;
    QPointer<QVBaseView> m_hoverViewForLoginBtn;
};
