#pragma once

#include <QStringList>

#include <memory>
#include <mutex>

class UserModel;

// Stand-in until the risk-assessment window lands: it records what it was asked.
//
// It fills the risk slot of TradeWindowHooks: the account becomes its user, then it asks for the
// account's risk status. GUI thread; the records may be read from any thread.
class RiskTestWndController
{
public:
    static RiskTestWndController& shareInstance();
    // Puts this window into TradeWindowHooks' risk slot.
    static void registerRiskCheck();

    void setUser(const std::shared_ptr<UserModel>& account);
    void requestRiskStatus();

    std::shared_ptr<UserModel> user() const;
    // "setUser" and "requestRiskStatus", in order.
    QStringList calls() const;
    void clearCalls();

private:
    mutable std::mutex m_mutex;
    std::weak_ptr<UserModel> m_user;
    QStringList m_calls;
};
