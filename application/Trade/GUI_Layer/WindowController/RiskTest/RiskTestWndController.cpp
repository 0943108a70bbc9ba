#include "Trade/GUI_Layer/WindowController/RiskTest/RiskTestWndController.h"

#include "Trade/TradeWindowHooks.h"

RiskTestWndController& RiskTestWndController::shareInstance()
{
    static auto* window = new RiskTestWndController;
    return *window;
}

void RiskTestWndController::registerRiskCheck()
{
    TradeWindowHooks::setRiskCheck([](const std::shared_ptr<UserModel>& account) {
        RiskTestWndController& window = shareInstance();
        window.setUser(account);
        window.requestRiskStatus();
    });
}

void RiskTestWndController::setUser(const std::shared_ptr<UserModel>& account)
{
    const std::lock_guard lock(m_mutex);
    m_user = account;
    m_calls.append(QStringLiteral("setUser"));
}

void RiskTestWndController::requestRiskStatus()
{
    const std::lock_guard lock(m_mutex);
    m_calls.append(QStringLiteral("requestRiskStatus"));
}

std::shared_ptr<UserModel> RiskTestWndController::user() const
{
    const std::lock_guard lock(m_mutex);
    return m_user.lock();
}

QStringList RiskTestWndController::calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

void RiskTestWndController::clearCalls()
{
    const std::lock_guard lock(m_mutex);
    m_calls.clear();
}

namespace {
const bool registered = [] {
    RiskTestWndController::registerRiskCheck();
    return true;
}();
} // namespace
