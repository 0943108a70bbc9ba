#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class CTradeReplyData;
class CustomInfo;
class TradeRequest;
class TradeResponceDispatch;
class UserManager;

// The requests and rules of a password change, without a widget: which kinds of password the
// broker customisation offers, the checks of the form (against the account's stored password),
// the warning against a simple password, one change request through the active account, and the
// broker's answer read into a plain outcome. Passwords are kept only inside a call.
//
// readReply is a class operation for any thread; the rest runs on the requester's thread.
class PasswordChangeRequester
{
public:
    // Password kinds, single bits; a set of kinds is their union.
    static constexpr quint64 TradePassword = 1;
    static constexpr quint64 FundPassword = 2;
    static constexpr quint64 CommPassword = 4;
    static constexpr quint64 KnownKinds = TradePassword | FundPassword | CommPassword;
    static constexpr quint64 DefaultTypes = TradePassword | FundPassword;
    static constexpr qsizetype MinimumPasswordLength = 6;

    // What a reply said.
    struct Outcome
    {
        QString message;
        bool succeeded = false;
        // The old password is void at the broker: the account must log in again.
        bool logout = false;
    };

    // The replies go to replyTo under the instance id it gives when a request is built; null
    // members take the shared ones.
    PasswordChangeRequester(TradeResponceDispatch& replyTo, std::function<qint64()> instanceId,
                            const UserManager* users = nullptr, const CustomInfo* customInfo = nullptr);

    // "交易密码", "资金密码", "通讯密码"; "" for no single kind.
    static QString kindName(quint64 kind);
    // A set without any known kind counts as DefaultTypes.
    static quint64 offeredKinds(quint64 types);
    // The current kind when the set has it, else the set's first kind in the order trade, fund,
    // communication (the current one when the set has none).
    static quint64 currentKindIn(quint64 types, quint64 current);
    // Any thread.
    static Outcome readReply(const CTradeReplyData& reply);

    // The kinds the broker customisation offers (DefaultTypes for a build not customised).
    quint64 customisedKinds() const;
    // The first failing check's message; nothing when the form passes. The old password is
    // compared with the account's stored one of the kind, when it stored one.
    std::optional<QString> formError(quint64 kind, const QString& oldPwd, const QString& newPwd,
                                     const QString& confirmation) const;
    // Whether the new password needs the user's word before it goes (the customisation may turn
    // the check off).
    bool needsSimpleWarning(const QString& newPwd) const;
    // One change of the kind; nothing without an active account, a known kind or a new password.
    void sendChange(quint64 kind, const QString& oldPwd, const QString& newPwd);

private:
    // What the account holds that the change reads.
    struct AccountFacts
    {
        QString fundAccount;
        QString tradePassword;
        QString commPassword;
    };
    using Fill = std::function<void(TradeRequest& request, const AccountFacts& facts)>;

    // The one place that reaches the account: the active account's facts, and, with a fill, a
    // request on it filled and sent. None without an active account.
    std::optional<AccountFacts> reachAccount(const Fill& fill = nullptr) const;

    TradeResponceDispatch& m_replyTo;
    std::function<qint64()> m_instanceId;
    const UserManager* m_users;
    const CustomInfo* m_customInfo;
};
