/*
 * Keeps one process-wide slot per window hook behind a single mutex. Each setter moves its
 * function into its slot under the lock. Each caller copies its slot out under the lock, then
 * calls the copy after the lock is released, so a running hook may set any slot, its own included,
 * without deadlock. An empty copy is skipped, and for the reconnect offer it counts as false.
 */
#include "Trade/TradeWindowHooks.h"

#include <mutex>

namespace {

struct Registered
{
    std::mutex mutex;
    TradeWindowHooks::AccountHook riskCheck;
    TradeWindowHooks::NoticeHook branchNotice;
    TradeWindowHooks::EchoHook lastLoginEcho;
    TradeWindowHooks::ReconnectHook reconnectOffer;
    TradeWindowHooks::SkinHook startSkin;
};

Registered& registered()
{
    // Allocated once on first use and never deleted, so the slots stay valid until the process
    // ends; the function-local static makes that first initialisation thread-safe.
    static Registered* filled = new Registered;
    return *filled;
}

// The slot is a pointer to a member of Registered, so one template serves all five slots.
template <class Hook>
void fill(Hook Registered::*slot, Hook hook)
{
    const std::lock_guard lock(registered().mutex);
    registered().*slot = std::move(hook);
}

// A copy, so a hook may refill its slot while it runs.
template <class Hook>
Hook current(Hook Registered::*slot)
{
    const std::lock_guard lock(registered().mutex);
    return registered().*slot;
}

} // namespace

void TradeWindowHooks::setRiskCheck(AccountHook hook)
{
    fill(&Registered::riskCheck, std::move(hook));
}

void TradeWindowHooks::setBranchNotice(NoticeHook hook)
{
    fill(&Registered::branchNotice, std::move(hook));
}

void TradeWindowHooks::setLastLoginEcho(EchoHook hook)
{
    fill(&Registered::lastLoginEcho, std::move(hook));
}

void TradeWindowHooks::setReconnectOffer(ReconnectHook hook)
{
    fill(&Registered::reconnectOffer, std::move(hook));
}

void TradeWindowHooks::setStartSkin(SkinHook hook)
{
    fill(&Registered::startSkin, std::move(hook));
}

void TradeWindowHooks::startRiskCheck(const std::shared_ptr<UserModel>& account)
{
    if (const AccountHook hook = current(&Registered::riskCheck))
        hook(account);
}

void TradeWindowHooks::showBranchNotice(const std::shared_ptr<UserModel>& account, const QString& notice)
{
    if (const NoticeHook hook = current(&Registered::branchNotice))
        hook(account, notice);
}

void TradeWindowHooks::showLastLoginEcho(const QString& text)
{
    if (const EchoHook hook = current(&Registered::lastLoginEcho))
        hook(text);
}

bool TradeWindowHooks::offerReconnect(TradeAndQuotaMutual& bridge, AlertPresenter* alerts, ReconnectAnswer answer)
{
    const ReconnectHook hook = current(&Registered::reconnectOffer);
    // Short-circuits: with an empty slot no hook runs and false returns, so the answer callback is
    // dropped without ever being called.
    return hook && hook(bridge, alerts, std::move(answer));
}

void TradeWindowHooks::applyStartSkin()
{
    if (const SkinHook hook = current(&Registered::startSkin))
        hook();
}
