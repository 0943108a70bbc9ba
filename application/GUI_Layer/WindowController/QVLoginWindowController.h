#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVCustomTextField.h"
#include "GUI_Layer/AppKit/QVCustomWindowController.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class AlertPresenter;
class CustomInfo;
class Endpoints;
class MainWindowFactory;
class NotificationCenter;
class QAbstractButton;
class QLineEdit;
class QuoteLoginService;
class ServiceAgreementWndController;
class SetServerAndPortWindowController;
class TimerFactory;
class UrlOpener;
class UserDefaults;
class UserEntity;
class UserInfoManager;
struct Notification;

// The first window: quote account and password, tourist entry, remembered and automatic login
// (not in a program started again, nor once its box is unticked), a progress bar over the login
// button and the login manager's failure text in a sheet. The first success opens the main
// window at screen size and closes this window; the controller lives on, and every later success
// posts the application's reload. A broker build keeps the window invisible and logs in at once
// with the build's fixed quote account (never logged or shown). GUI thread only.
class QVLoginWindowController : public QVCustomWindowController
{
    Q_OBJECT

public:

    // Null members take the shared ones; exit ends the application (QCoreApplication::exit).
    struct Collaborators
    {
        QuoteLoginService* login = nullptr;
        UserDefaults* defaults = nullptr;
        UserInfoManager* users = nullptr;
        const CustomInfo* customInfo = nullptr;
        AlertPresenter* alerts = nullptr;
        TimerFactory* timers = nullptr;
        NotificationCenter* center = nullptr;
        UrlOpener* urls = nullptr;
        const Endpoints* endpoints = nullptr;
        MainWindowFactory* mainWindows = nullptr;
        std::function<void(int)> exit;
        // Where the agreement text is; see showAgreementWindow.
        QString agreementPath;
        // Started again by the program (a logout): the user came back to this window to change
        // accounts, so the automatic login waits for the next start.
        bool relaunched = false;
    };

    QVLoginWindowController();
    explicit QVLoginWindowController(const Collaborators& collaborators, QObject* parent = nullptr);
    ~QVLoginWindowController() override;

    void windowDidLoad() override;

    void loginBtnClicked();
    void touristEntranceBtnClicked();
    void silentLogin();
    void rememberPswBtnClicked();
    void autoLoginBtnClicked();
    void setServerInfoBtnClicked();
    void setPositionForDeveloperAndTester();
    void registerBtnClicked();
    void forgetPswBtnClicked();
    void didConnectedToServer();
    void showAlertWithMessage(const QString& message);
    void jumpToMainWindow();
    void updateLoginProgress(double fraction);
    void setLoginBtnAndTextFieldEnabled(bool enabled);
    void setHiddenForLoginHoverView(bool hidden);
    void setWindowThemeToBlack();
    void setWindowThemeToWhite();
    void showAgreementWindow();
    bool isLogin() const { return m_isLogin; }

    QLineEdit* accountField() const;
    QLineEdit* passwordField() const;
    QVCustomTextField* accountTextField() const { return m_accountTextField; }
    QVCustomTextField* pswTextField() const { return m_pswTextField; }
    QVButton* loginBtn() const { return m_loginBtn; }
    QVButton* registerBtn() const { return m_registerBtn; }
    QVButton* touristEntranceBtn() const { return m_touristEntranceBtn; }
    QVButton* forgetPswBtn() const { return m_forgetPswBtn; }
    QCheckBox* rememberPswBtn() const { return m_rememberPswBtn; }
    QCheckBox* autoLoginBtn() const { return m_autoLoginBtn; }
    QPushButton* resetServerIPBtn() const { return m_resetServerIPBtn; }
    QVBaseView* hoverViewForLoginBtn() const { return m_hoverViewForLoginBtn; }
    // The strip along the top that the window's title bar colour is drawn in.
    QVBaseView* titleBarView() const { return m_titleBarView; }
    bool isSilent() const { return m_isSilent; }
    bool isProgramLaunched() const { return m_isProgramLaunched; }
    bool shouldShowAlert() const { return m_shouldShowAlert; }
    double loginProgress() const { return m_progress; }
    SetServerAndPortWindowController* setServerWC() const { return m_setServerWC.get(); }
    WindowController* mainWindowController() const { return m_windowController.get(); }

protected:
    QWidget* loadWindow() override;

private:
    void buildControls(QWidget* mainView);
    void styleLoginButton();
    void styleLinkButton(QVButton& button);
    void styleTextFields();
    void setWindowBackground(const QBrush& brush);
    void prefill();
    void autoLogin();
    void login(unsigned kind, const UserEntity& user);
    void loginTextFieldDidChange(const Notification& notification);
    bool fieldsHoldText() const;
    void openLink(const QString& address);

    Collaborators m_with;
    QuoteLoginService& m_login;
    UserDefaults& m_defaults;
    UserInfoManager& m_users;
    const CustomInfo& m_customInfo;
    AlertPresenter& m_alerts;
    TimerFactory& m_timers;
    NotificationCenter& m_center;
    UrlOpener& m_urls;
    const Endpoints& m_endpoints;
    MainWindowFactory& m_mainWindows;

    QPointer<QVBaseView> m_mainView;
    QPointer<QVBaseView> m_titleBarView;
    QPointer<QVCustomTextField> m_accountTextField;
    QPointer<QVCustomTextField> m_pswTextField;
    QPointer<QVButton> m_loginBtn;
    QPointer<QVButton> m_registerBtn;
    QPointer<QVButton> m_touristEntranceBtn;
    QPointer<QVButton> m_forgetPswBtn;
    QPointer<QCheckBox> m_rememberPswBtn;
    QPointer<QCheckBox> m_autoLoginBtn;
    QPointer<QPushButton> m_resetServerIPBtn;
    QPointer<QVBaseView> m_hoverViewForLoginBtn;

    QList<QVariantMap> m_exsitAccountMArr;
    bool m_isSilent = false;
    bool m_isProgramLaunched = false;
    bool m_shouldShowAlert = false;
    bool m_isLogin = false;
    double m_progress = 0;
    std::unique_ptr<SetServerAndPortWindowController> m_setServerWC;
    std::unique_ptr<ServiceAgreementWndController> m_agreementWC;
    std::unique_ptr<WindowController> m_windowController;
};
