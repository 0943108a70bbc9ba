#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"
#include "Trade/BankTransferRequester.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplate.h"
#include "Trade/TradeReqType.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class WTButton;
class configmanager;
class notificationManager;

// The window that moves money between the active account and a bank account linked to it, in
// either direction. Each showing asks for the linked banks (one line per bank and currency) and
// the funds; the user picks the direction, a bank line, types the amount (a positive amount of
// at most two decimals) and the fund and bank password, confirms, and one transfer request goes
// out. The requests, the replies and the rules are its BankTransferRequester's; the window draws
// what it holds. Success is announced as a desktop notification; 0.5 s later the funds and the transfer
// lists are asked for again. The embedded list on the right shows today's transfers.
//
// Passwords live no longer than needed: the fields are emptied once the transfer is sent and
// whenever the window closes, the pending transfer after either answer of the confirmation and
// on close, so a confirmation answered after the window closed sends nothing.
//
// The opener shows the window as a sheet on its own window (beginSheet). Replies come on a
// trade-library thread: the bank lines are read there and swapped in on the GUI thread; GUI
// thread otherwise.
class JYStockAndBankTransWindow : public QVBaseTradeWindow
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds RefreshDelay{500};
    static constexpr int BankListType = TradeReqType::BankList;
    static constexpr int FundsType = TradeReqType::Funds;

    // Null members take the shared ones; the transfer list takes `common` too.
    struct Collaborators
    {
        TradeQueryTemplate::Collaborators common;
        notificationManager* notifications = nullptr;
    };

    using BankLines = BankTransferRequester::BankLines;
    using Transfer = BankTransferRequester::Transfer;

    JYStockAndBankTransWindow();
    explicit JYStockAndBankTransWindow(const Collaborators& collaborators);
    ~JYStockAndBankTransWindow() override;

    // The currency code's name (BankTransferRequester::currencyName).
    static QString getShowMoneyTypeNameByHblx(const QString& currencyCode);

    void windowDidLoad() override;
    // Shows the window, then asks for the linked banks and the funds.
    void showWindow() override;
    void windowWillClose(const Notification& notification) override;
    void jyWindowShouldReloadThemes() override;
    int OnTradeRsponceNotify(CTradeResponse* response) override;

    void clickBankOrQsChangeBtn();
    // Checks the form and asks the user to confirm the transfer.
    void clickOkButton();
    // The bank combo box's chosen line gets its currency.
    void comboBoxSelected(QObject* sender);
    void upDataUI();
    void resetAlldata();
    void setCurrencyComboBoxForSelectedBankName(const QString& displayName);
    void upThemes();

    bool isBankToQs() const { return m_isBankToQs; }
    const BankLines& bankLines() const { return m_requester.bankLines(); }
    // The transfer waiting for the user's confirmation, with its passwords; none otherwise.
    const std::optional<Transfer>& pendingTransfer() const { return m_pendingTransfer; }

    // Outlets; null until the window is built.
    TradeQueryTemplate* jyStockAndBankTransSearchView() const { return m_jyStockAndBankTransSearchView; }
    QVBaseTradeView* leftBaseView() const { return m_leftBaseView; }
    QLabel* directionLabel() const { return m_directionLabel; }
    QLabel* bankLabel() const { return m_bankLabel; }
    QLabel* codeLabel() const { return m_codeLabel; }
    QLabel* moneyLabel() const { return m_moneyLabel; }
    QLabel* zjPasswordLabel() const { return m_zjPasswordLabel; }
    QLabel* bankPasswordLabel() const { return m_bankPasswordLabel; }
    WTButton* bankOrQsChangeBtn() const { return m_bankOrQsChangeBtn; }
    QComboBox* allBankComboBox() const;
    QComboBox* allCurrencyComboBox() const;
    QLineEdit* transferMoney() const { return m_transferMoney; }
    QLineEdit* password() const { return m_password; }
    QLineEdit* bankPassword() const { return m_bankPassword; }
    WTButton* okButton() const { return m_okButton; }

protected:
    QWidget* loadWindow() override;

private:
    void findOutlets();
    void connectActions();
    void addTransferList();
    // The switch's images, the OK button's colours and title of the current direction.
    void showDirection();
    void emptyFields();
    Transfer takeForm() const;
    QString confirmationMessage(const QString& amount) const;
    void sendZhuanZhangRequest();
    void takeReply(const BankTransferRequester::Reply& reply);
    void takeBankLines(BankLines lines);
    void announceTransfer(int replyType, const QString& referenceNumber);
    void refreshAfterTransfer(int replyType);
    const configmanager& config() const;
    // A sheet on the window, shown once the alerts before it are answered.
    void showAlert(const QString& title, const QString& message, const QString& icon, bool withCancel,
                   std::function<void(int response)> handler);

    const Collaborators m_with;
    BankTransferRequester m_requester;
    bool m_isBankToQs = true;
    std::optional<Transfer> m_pendingTransfer;

    QPointer<TradeQueryTemplate> m_jyStockAndBankTransSearchView;
    QPointer<QVBaseTradeView> m_leftBaseView;
    QPointer<QLabel> m_directionLabel;
    QPointer<QLabel> m_bankLabel;
    QPointer<QLabel> m_codeLabel;
    QPointer<QLabel> m_moneyLabel;
    QPointer<QLabel> m_zjPasswordLabel;
    QPointer<QLabel> m_bankPasswordLabel;
    QPointer<WTButton> m_bankOrQsChangeBtn;
    QPointer<QComboBox> m_allBankComboBox;
    QPointer<QComboBox> m_allCurrencyComboBox;
    QPointer<QLineEdit> m_transferMoney;
    QPointer<QLineEdit> m_password;
    QPointer<QLineEdit> m_bankPassword;
    QPointer<WTButton> m_okButton;
};
