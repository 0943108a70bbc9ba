#pragma once

#include <QString>

#include <functional>
#include <memory>

class AlertPresenter;
class TradeAndQuotaMutual;
class UserModel;

// The windows an account opens (risk assessment, branch notice, last-login echo, the offer to
// reconnect) and the trade skin are widgets, which the core cannot include. The widget layer
// fills these slots when it starts, each window registering itself; core tests fill them with
// recorders. An empty slot does nothing. Call the slots on the GUI thread; setting them is
// thread-safe.
class TradeWindowHooks
{
public:
    using AccountHook = std::function<void(const std::shared_ptr<UserModel>& account)>;
    using NoticeHook = std::function<void(const std::shared_ptr<UserModel>& account, const QString& notice)>;
    using EchoHook = std::function<void(const QString& text)>;
    // True to reconnect.
    using ReconnectAnswer = std::function<void(bool reconnect)>;
    // Where the bridge shows the trade page, through alerts (null: the shared presenter); false
    // when there is nowhere to show it.
    using ReconnectHook =
        std::function<bool(TradeAndQuotaMutual& bridge, AlertPresenter* alerts, ReconnectAnswer answer)>;
    using SkinHook = std::function<void()>;

    // Null empties the slot.
    static void setRiskCheck(AccountHook hook);
    static void setBranchNotice(NoticeHook hook);
    static void setLastLoginEcho(EchoHook hook);
    static void setReconnectOffer(ReconnectHook hook);
    static void setStartSkin(SkinHook hook);

    // The risk assessment of a real account after its login.
    static void startRiskCheck(const std::shared_ptr<UserModel>& account);
    // The branch's notice text, in the account's notice window.
    static void showBranchNotice(const std::shared_ptr<UserModel>& account, const QString& notice);
    // The filled last-login template, for a moment over the main window.
    static void showLastLoginEcho(const QString& text);
    // The offer to reconnect an account's lost session; false when it was not shown (an empty
    // slot too), and then the answer never comes.
    static bool offerReconnect(TradeAndQuotaMutual& bridge, AlertPresenter* alerts, ReconnectAnswer answer);
    // The trade side's skin as the bridge starts.
    static void applyStartSkin();
};
