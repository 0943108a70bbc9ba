#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"
#include "Trade/GUI_Layer/WindowController/ModifyPwd/ModPwdParam.h"
#include "Trade/PasswordChangeRequester.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
class CustomInfo;
class JYUserInfoItemView;
class QLabel;
class QLineEdit;
class TimerFactory;
class TradeLayoutRegistry;
class UserManager;
class WTButton;

// The window in which the user changes the trade, fund or communication password of the active
// account. The broker customisation decides which kinds it offers; the form is checked on the
// client (old password against the stored one, presence, length, difference, confirmation, an
// optional warning against simple passwords), one request goes out through the active account,
// and the broker's answer is shown. The kinds, the checks, the request and the reading of the
// answer are its PasswordChangeRequester's; the window draws them. A trade or communication password change ends, 0.3 s after
// its answer arrives, with the window closed and the opener asked to log the account out; the
// answer stays on the opener's window until the user confirms it, however many alerts are
// before it.
//
// Passwords live no longer than needed: the pending change is emptied once it is sent, the
// warning cancelled or the window closed, the fields after any success and whenever the window
// closes.
//
// The opener shows the window as a sheet on its own window (beginSheet). Replies come on a
// trade-library thread and are moved to the GUI thread; GUI thread otherwise.
class JYModifyPwdWindow : public QVBaseTradeWindow
{
    Q_OBJECT

public:
    // Password kinds, single bits; a set of kinds is their union.
    static constexpr quint64 TradePassword = PasswordChangeRequester::TradePassword;
    static constexpr quint64 FundPassword = PasswordChangeRequester::FundPassword;
    static constexpr quint64 CommPassword = PasswordChangeRequester::CommPassword;
    static constexpr quint64 DefaultTypes = PasswordChangeRequester::DefaultTypes;
    static constexpr std::chrono::milliseconds LogoutDelay{300};

    // Null members take the shared ones.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        const UserManager* users = nullptr;
        AlertPresenter* alerts = nullptr;
        TimerFactory* timers = nullptr;
        const CustomInfo* customInfo = nullptr;
        const TradeLayoutRegistry* layouts = nullptr;
    };

    JYModifyPwdWindow();
    explicit JYModifyPwdWindow(const Collaborators& collaborators);
    ~JYModifyPwdWindow() override;

    // The window of the process; never destroyed.
    static JYModifyPwdWindow& shareInstance();

    // The view asked to log the account out after a change that needs a new login.
    void setUserInfoItemView(JYUserInfoItemView* view);
    JYUserInfoItemView* userInfoItemView() const;

    quint64 jyModPwdTypes() const { return m_jyModPwdTypes; }
    // A set without any known kind counts as DefaultTypes; the current kind moves to the set's
    // first kind when it is not in it. Changes nothing on screen.
    void setJyModPwdTypes(quint64 types);
    bool hasModPwdType(quint64 kind) const;
    // The kinds replace the set's bits under the mask.
    void setModPwdType(quint64 kinds, quint64 mask);
    quint64 jyModPwdCurrType() const { return m_jyModPwdCurrType; }
    // Another kind becomes current and the form is reset.
    void setJyModPwdCurrType(quint64 kind);

    // A kind button whose kind is not the current one makes it current.
    void onMenuBtnClicked(QObject* sender);
    // Resets the form and closes the window.
    void onCancel();
    // Checks the form and sends the change.
    void onOK();
    int OnTradeRsponceNotify(CTradeResponse* response) override;
    void upThemes();

    void windowDidLoad() override;
    void windowWillClose(const Notification& notification) override;

    // The pending change, null before the first accepted OK.
    const ModPwdParam* modPwdParam() const { return m_modPwdParam.get(); }
    const QString& pwdNew() const { return m_pwdNew; }
    // The offered kind buttons in the order trade, fund, communication.
    const QList<WTButton*>& toolBarButtons() const { return m_toolBarButtons; }

    // Outlets; null until the window is built.
    QVBaseTradeView* headToolMenuView() const { return m_headToolMenuView; }
    WTButton* jymmBtn() const { return m_jymmBtn; }
    WTButton* zjmmBtn() const { return m_zjmmBtn; }
    WTButton* txmmBtn() const { return m_txmmBtn; }
    QLabel* oldPwdLabel() const { return m_oldPwdLabel; }
    QLabel* currPwdLabel() const { return m_currPwdLabel; }
    QLabel* pwdCfmLabel() const { return m_pwdCfmLabel; }
    QLineEdit* oldPwdTextField() const { return m_oldPwdTextField; }
    QLineEdit* currPwdTextField() const { return m_currPwdTextField; }
    QLineEdit* pwdCfmTextField() const { return m_pwdCfmTextField; }
    WTButton* cancelBtn() const { return m_cancelBtn; }
    WTButton* okBtn() const { return m_okBtn; }

protected:
    QWidget* loadWindow() override;

private:
    using ReplyOutcome = PasswordChangeRequester::Outcome;

    void findOutlets();
    void connectActions();
    void _initJYModPwdTypes();
    void _setTags();
    void _setMenuToolBtns();
    void layOutToolBarButtons();
    void _resetBySelectedBtn();
    void setSelectedButtonWithTag(quint64 kind);
    void emptyFields();

    void acceptForm();
    void _sendModPwdRequest();
    void forgetPendingChange();
    void showOutcome(const ReplyOutcome& outcome);
    void _tradeLogout();

    void showError(const QString& message);
    // The caution sheet on the window (or on the one given), shown in its turn among the alerts.
    void showAlert(const QString& title, const QString& message, bool withCancel,
                   std::function<void(int response)> handler, QWidget* on = nullptr);

    AlertPresenter* m_alerts;
    TimerFactory& m_timers;
    const TradeLayoutRegistry* m_layouts;
    PasswordChangeRequester m_requester;

    bool m_isToolBarBtnUpThemes = false;
    QPointer<JYUserInfoItemView> m_userInfoItemView;
    QPointer<QVBaseTradeView> m_headToolMenuView;
    QPointer<WTButton> m_jymmBtn;
    QPointer<WTButton> m_zjmmBtn;
    QPointer<WTButton> m_txmmBtn;
    QPointer<QLabel> m_oldPwdLabel;
    QPointer<QLabel> m_currPwdLabel;
    QPointer<QLabel> m_pwdCfmLabel;
    QPointer<QLineEdit> m_oldPwdTextField;
    QPointer<QLineEdit> m_currPwdTextField;
    QPointer<QLineEdit> m_pwdCfmTextField;
    QPointer<WTButton> m_cancelBtn;
    QPointer<WTButton> m_okBtn;
    quint64 m_jyModPwdTypes = 0;
    quint64 m_jyModPwdCurrType = 0;
    QList<WTButton*> m_toolBarButtons;
    std::unique_ptr<ModPwdParam> m_modPwdParam;
    QString m_pwdNew;
};
