#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class CTradeDataTable;
class CTradeReplyData;
class TradeRequest;
class TradeResponceDispatch;
class UserManager;

// The requests and rules of a bank transfer, without a widget: the linked banks and the funds
// are asked for, a transfer is checked and sent through the active account, and the replies are
// read into plain values. The transfer's passwords are kept only inside a call: the caller's
// Transfer goes with it.
//
// Replies are read on any thread (readReply is a class operation); the rest on the requester's
// thread.
class BankTransferRequester
{
public:
    enum class Direction { BankToSecurities, SecuritiesToBank };

    // The linked bank lines: display names in reply order, and by display name the bank code,
    // bank account and currency code.
    struct BankLines
    {
        QStringList allBankArray;
        QHash<QString, QString> dicBankName2Code;
        QHash<QString, QString> dicBankName2BankAcc;
        QHash<QString, QString> allCurrencyDic;
    };

    // One transfer as the broker takes it.
    struct Transfer
    {
        Direction direction = Direction::BankToSecurities;
        QString bankCode;
        QString currencyCode;
        QString bankAccount;
        QString amount;
        QString fundPassword;
        QString bankPassword;
    };

    // What a reply says to the window.
    struct Reply
    {
        enum class Kind {
            // Not one of this requester's replies (the funds go to the account's cache).
            Other,
            // The broker refused: message is its text.
            Refused,
            // A transfer went through: message is its reference number; replyType its type.
            Transferred,
            BankList,
        };
        Kind kind = Kind::Other;
        int replyType = 0;
        QString message;
        BankLines lines;
    };

    // The replies go to replyTo under the instance id it gives when a request is built; null
    // users: the shared list.
    BankTransferRequester(TradeResponceDispatch& replyTo, std::function<qint64()> instanceId,
                          const UserManager* users = nullptr);

    // "人民币", "港币" or "美元" for the codes 0, 1, 2 ("R" counts as 0, as does a code without a
    // leading number); "" for any other.
    static QString currencyName(const QString& currencyCode);
    // A positive amount of money: digits, and at most two decimals after a point.
    static bool isTransferAmount(const QString& amount);
    static int requestTypeOf(Direction direction);
    static BankLines bankLinesOf(const CTradeDataTable& table);
    // Any thread.
    static Reply readReply(const CTradeReplyData& reply);

    // The banks held, as the last bank list reply gave them.
    const BankLines& bankLines() const { return m_bankLines; }
    void setBankLines(BankLines lines) { m_bankLines = std::move(lines); }
    // The display name's currency, as a name.
    QString currencyNameOfLine(const QString& displayName) const;
    // The transfer of the line (a text of no line leaves its three codes empty), the amount
    // trimmed.
    Transfer transferOf(Direction direction, const QString& displayName, const QString& amount,
                        const QString& fundPassword, const QString& bankPassword) const;

    // The linked banks, then the funds; nothing without an active account.
    void requestBanksAndFunds();
    // One transfer request; the account's trade password goes along as the broker asks.
    void sendTransfer(const Transfer& transfer);
    // The account's cache asks for the funds again.
    void refreshFunds();

private:
    enum class Ask { Query, Transfer, RefreshFunds };
    using Fill = std::function<void(TradeRequest& request, const QString& tradePassword)>;
    // The one place that reaches the account: a request on the active account, filled (a
    // transfer with the account's trade password) and sent, or the account's cache asked for
    // the funds.
    void send(Ask ask, const Fill& fill = nullptr);
    void sendType(int reqType);

    TradeResponceDispatch& m_replyTo;
    std::function<qint64()> m_instanceId;
    const UserManager* m_users;
    BankLines m_bankLines;
};
