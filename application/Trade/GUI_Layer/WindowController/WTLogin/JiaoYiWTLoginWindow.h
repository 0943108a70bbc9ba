#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"
#include "Trade/GUI_Layer/Controls/ComboBoxTableViewDelegate.h"
#include "Trade/GUI_Layer/Controls/NSComboboxEx.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/Controls/comboItemActionDelegate.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>

class AddQsWindow;
class AlertPresenter;
class CustomInfo;
class QRandomGenerator;
class TimerFactory;
class TradeAndQuotaMutual;
class TradeLayoutRegistry;
class UserManager;
class configmanager;
class servercfgManager;
class tradeLoginModel;

// The window in which the user logs in to a real broker account: broker, trade server, account
// type and crypt kind, the account (saved ones offered per broker, newest first, each with a
// delete button in the list), the trade password and either the communication password or a
// five-digit verification code the window draws itself. A login that passes the form's checks
// goes to an account of the list marked real; "wtlogin_success" of a real account saves or
// removes the account and closes the window 0.3 s later; "wtlogin_fail" alerts, moves the focus
// where the text points and returns the form to idle. A broker-customised build hides the broker
// choice and never asks the broker service; other builds ask it once per quote user.
//
// Secrets: the passwords and the code live in the fields only; they are cleared after every
// failure and on close, never logged and never stored. The broker's default communication
// password comes from the trade configuration ([system] "WT_DEFCOMMPWD_<qsid>-<yybrid>").
//
// "wtlogin_success" and "wtlogin_fail" arrive on delivery threads: the handlers only test them
// there and queue the rest on the GUI thread. GUI thread otherwise.
class JiaoYiWTLoginWindow : public QVBaseTradeWindow,
                            public ComboBoxTableViewDelegate,
                            public comboItemActionDelegate
{
    Q_OBJECT

public:
    // Null members take the shared ones; no random source: the system's.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        TradeAndQuotaMutual* bridge = nullptr;
        servercfgManager* brokers = nullptr;
        UserManager* users = nullptr;
        const configmanager* config = nullptr;
        const CustomInfo* customInfo = nullptr;
        TimerFactory* timers = nullptr;
        AlertPresenter* alerts = nullptr;
        const TradeLayoutRegistry* layouts = nullptr;
        AddQsWindow* addBroker = nullptr;
        QRandomGenerator* random = nullptr;
    };

    JiaoYiWTLoginWindow();
    explicit JiaoYiWTLoginWindow(const Collaborators& collaborators);
    ~JiaoYiWTLoginWindow() override;

    // Made on first use, after the trade module, thread-safe; never destroyed.
    static JiaoYiWTLoginWindow& shareInstance();

    void windowDidLoad() override;
    void windowWillClose(const Notification& notification) override;
    void jyWindowShouldReloadThemes() override;
    // Shows the window, then shouldReloadData.
    void showWindow() override;

    // Refills every choice; outside a customised build, asks the broker service once per quote user.
    void shouldReloadData();
    // The broker list with the name selected (empty: the last saved login's broker), then the
    // lists that depend on the broker, unless that broker is shown already with its servers.
    void fillBrokerListWithSelectedName(const QString& name);

    void clickLoginBtn();
    void clickYZMButton();
    void onAddBroker();
    void clickACancelButton();
    void onClickSaveUserID(bool checked);
    void onChangeBroker();
    void cyrptComboChanged(QComboBox* sender);

    // Saved accounts of the broker shown.
    void saveUserId();
    void deleteFromUserList(const QString& account);
    void fillUserListFromProfile();
    void deleteComboItem(const QString& account) override;
    QWidget* tableView(NSComboboxEx& comboBox, int row) override;

    // Hidden: the code's button and area hide, the code stays; shown: a new code is drawn.
    void updateYZMWithHidden(bool hidden);
    void updateLoginProgress(double fraction);
    void resetAllData();
    void upThemes();

    void loginSuccess(const Notification& notification);
    void loginFail(const Notification& notification);

    const QString& jiamiTypeForYZMStr() const { return m_jiamiTypeForYZMStr; }
    const QString& userId() const { return m_userId; }
    const QMap<QString, QString>& accountTypeDic() const { return m_accountTypeDic; }

    QVBaseTradeView* loginBaseView() const { return m_loginBaseView; }
    QLabel* logoImageView() const { return m_logoImageView; }
    QLabel* brokerLabel() const { return m_brokerLabel; }
    QComboBox* comboBrokerList() const { return m_comboBrokerList; }
    QLabel* serverLaber() const { return m_serverLaber; }
    QComboBox* comboServerList() const { return m_comboServerList; }
    QLabel* zhlxLabel() const { return m_zhlxLabel; }
    NSComboboxEx* comboZhlx() const { return m_comboZhlx; }
    QLabel* userIDLabel() const { return m_userIDLabel; }
    NSComboboxEx* comboUserId() const { return m_comboUserId; }
    QCheckBox* chkSaveUser() const { return m_chkSaveUser; }
    QLabel* passwordLabel() const { return m_passwordLabel; }
    QLineEdit* passwordTextField() const { return m_passwordTextField; }
    QLabel* jiamiTypeLabel() const { return m_jiamiTypeLabel; }
    QComboBox* comboCrypt() const { return m_comboCrypt; }
    QLabel* jiamiPasswordLabel() const { return m_jiamiPasswordLabel; }
    QLineEdit* CommPasswordTextField() const { return m_CommPasswordTextField; }
    QLineEdit* jiamiYZMTextField() const { return m_jiamiYZMTextField; }
    WTButton* jiamiTypeForYZMBtn() const { return m_jiamiTypeForYZMBtn; }
    QVBaseView* jiamiTypeForYZMView() const { return m_jiamiTypeForYZMView; }
    WTButton* loginBtn() const { return m_loginBtn; }
    WTButton* AddQsButton() const { return m_AddQsButton; }
    WTButton* aCancelButton() const { return m_aCancelButton; }
    QVBaseView* hoverViewForLoginBtn() const { return m_hoverViewForLoginBtn; }

protected:
    QWidget* loadWindow() override;

private:
    void findElements(QWidget* content);
    void connectControls();
    void observeLogins();
    void fillServerList();
    void fillAccountType();
    void fillCrypt();
    void changeAuthType();
    void tradeLogin();
    void fillLoginModel(tradeLoginModel& login) const;
    bool checkForm();
    void showFormAlert(const QString& title, const QString& message, QWidget* field);
    void drawCode();
    void layOutCode();
    void showLoginFailure(const QString& error);
    void applySkinToControls();
    QWidget* alertWindow() const;
    QString brokerText() const;
    QString brokerKey() const;
    QString accountText() const;
    QString cryptLabel() const;
    QString accountTypeCode() const;
    void clearSecrets();
    static bool isHaveBroker(const QString& name, const QStringList& brokerNameListArray);

    TradeAndQuotaMutual& bridge() const;
    servercfgManager& brokers() const;
    UserManager& users() const;
    const configmanager& config() const;
    const CustomInfo& customInfo() const;
    TimerFactory& timers() const;
    AddQsWindow& addBroker() const;
    QRandomGenerator& random() const;

    Collaborators m_with;
    // Its weak copies tell the queued work whether the window still exists.
    std::shared_ptr<const bool> m_life = std::make_shared<const bool>(true);
    const QMap<QString, QString> m_cryptTypeDic;
    QMap<QString, QString> m_accountTypeDic;
    QString m_jiamiTypeForYZMStr;
    QString m_userId;
    QString m_comboUserIdValue;

    QPointer<QVBaseTradeView> m_loginBaseView;
    QPointer<QLabel> m_logoImageView;
    QPointer<QLabel> m_brokerLabel;
    QPointer<QComboBox> m_comboBrokerList;
    QPointer<QLabel> m_serverLaber;
    QPointer<QComboBox> m_comboServerList;
    QPointer<QLabel> m_zhlxLabel;
    QPointer<NSComboboxEx> m_comboZhlx;
    QPointer<QLabel> m_userIDLabel;
    QPointer<NSComboboxEx> m_comboUserId;
    QPointer<QCheckBox> m_chkSaveUser;
    QPointer<QLabel> m_passwordLabel;
    QPointer<QLineEdit> m_passwordTextField;
    QPointer<QLabel> m_jiamiTypeLabel;
    QPointer<QComboBox> m_comboCrypt;
    QPointer<QLabel> m_jiamiPasswordLabel;
    QPointer<QLineEdit> m_CommPasswordTextField;
    QPointer<QLineEdit> m_jiamiYZMTextField;
    QPointer<WTButton> m_jiamiTypeForYZMBtn;
    QPointer<QVBaseView> m_jiamiTypeForYZMView;
    QPointer<WTButton> m_loginBtn;
    QPointer<WTButton> m_AddQsButton;
    QPointer<WTButton> m_aCancelButton;
    QPointer<QVBaseView> m_hoverViewForLoginBtn;
};
