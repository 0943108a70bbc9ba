#pragma once

#include "Public/QuoteLoginService.h"

#include <QList>

// One request a FakeQuoteLoginService took.
struct FakeQuoteLoginRequest
{
    unsigned kind = 0;
    std::optional<UserEntity> user;
};

// The quote login of tests for windows and status bars: records the requests, keeps the
// blocks as the real manager does (a null block leaves the one before), and runs them only
// when the test says so. The server time and the local clock are set by hand; the server date
// is the server time's moment, or the local clock's without one.
class FakeQuoteLoginService final : public QuoteLoginService
{
public:
    void connectToQuotaServer(unsigned kind, const std::optional<UserEntity>& user, Success successed,
                              Failure failed) override;
    void connectToServerManually() override { ++m_manualReconnects; }
    std::optional<qint64> getServerTime() const override { return m_serverTime; }
    QDateTime getServerDate() const override;
    bool isChangingAccount() const override { return m_changingAccount; }

    const QList<FakeQuoteLoginRequest>& requests() const { return m_requests; }
    int manualReconnectCount() const { return m_manualReconnects; }
    bool hasSuccessBlock() const { return bool(m_successed); }
    bool hasFailureBlock() const { return bool(m_failed); }

    // Run the stored block; false when there is none. The real manager forgets the failure
    // block after a success (dropFailure) and after a refused verify code (fail and drop).
    bool succeed(const UserEntity& user, bool dropFailure = true);
    bool fail(const QString& message, bool drop = false);

    void setServerTime(std::optional<qint64> seconds) { m_serverTime = seconds; }
    void setLocalNow(const QDateTime& now) { m_localNow = now; }
    void setChangingAccount(bool changing) { m_changingAccount = changing; }

private:
    QList<FakeQuoteLoginRequest> m_requests;
    Success m_successed;
    Failure m_failed;
    int m_manualReconnects = 0;
    std::optional<qint64> m_serverTime;
    QDateTime m_localNow = QDateTime::currentDateTimeUtc();
    bool m_changingAccount = false;
};
