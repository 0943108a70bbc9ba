#pragma once

#include <QString>

#include <functional>
#include <memory>

class UserModel;

// The windows an account opens (risk assessment, branch notice, last-login echo) are widgets,
// which the core cannot include. The widget layer fills these slots when it starts, each window
// registering itself; core tests fill them with recorders. An empty slot does nothing. Call the
// slots on the GUI thread; setting them is thread-safe.
class TradeWindowHooks
{
public:
    using AccountHook = std::function<void(const std::shared_ptr<UserModel>& account)>;
    using NoticeHook = std::function<void(const std::shared_ptr<UserModel>& account, const QString& notice)>;
    using EchoHook = std::function<void(const QString& text)>;

    // Null empties the slot.
    static void setRiskCheck(AccountHook hook);
    static void setBranchNotice(NoticeHook hook);
    static void setLastLoginEcho(EchoHook hook);

    // The risk assessment of a real account after its login.
    static void startRiskCheck(const std::shared_ptr<UserModel>& account);
    // The branch's notice text, in the account's notice window.
    static void showBranchNotice(const std::shared_ptr<UserModel>& account, const QString& notice);
    // The filled last-login template, for a moment over the main window.
    static void showLastLoginEcho(const QString& text);
};
