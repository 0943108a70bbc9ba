/*
 * Records quote login requests, keeps their blocks, and runs them only when the test calls succeed
 * or fail.
 */
#include "FakeQuoteLoginService.h"

#include <QDateTime>

void FakeQuoteLoginService::connectToQuotaServer(unsigned kind, const std::optional<UserEntity>& user,
                                                 Success successed, Failure failed)
{
    if (successed)
        m_successed = std::move(successed);
    if (failed)
        m_failed = std::move(failed);
    m_requests.append({kind, user});
}

QDateTime FakeQuoteLoginService::getServerDate() const
{
    // Server seconds are read as UTC since the epoch; without them the hand-set local clock is
    // returned.
    return m_serverTime ? QDateTime::fromSecsSinceEpoch(*m_serverTime, Qt::UTC) : m_localNow;
}

bool FakeQuoteLoginService::succeed(const UserEntity& user, bool dropFailure)
{
    // Copies: a block may start a new login, which replaces the stored ones.
    const Success successed = m_successed;
    if (!successed)
        return false;
    successed(user);
    // Cleared after the success block runs, so a failure block stored by a login started inside
    // that block is cleared too.
    if (dropFailure)
        m_failed = nullptr;
    return true;
}

bool FakeQuoteLoginService::fail(const QString& message, bool drop)
{
    // The exchange empties the slot before the call, so a failure block stored by the called block
    // survives.
    const Failure failed = drop ? std::exchange(m_failed, nullptr) : m_failed;
    if (!failed)
        return false;
    failed(message);
    return true;
}
