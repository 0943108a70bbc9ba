#pragma once

#include "Public/UserEntity.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// What the login windows, the status bar and the main window ask of the quote login.
//
// Contract (main thread):
// - connectToQuotaServer stores each block that is not null, replacing the one before, then
//   starts the login of the kind; any other kind only stores the blocks. No result comes back
//   directly: the success block runs 0.4 s after every good verification of the quote
//   connection (not only the first) with the user of the login; the failure block runs with a
//   finished message text. A null user starts nothing.
// - connectToServerManually reconnects at once (the status bar's reconnect button).
// - getServerTime is the server's clock in seconds since 1970, known once a verify reply gave
//   one; getServerDate is that moment, or the local clock's while there is none.
// - isChangingAccount holds from a change of account until it is verified or given up.
// Code takes a QuoteLoginService* that defaults to sharedInstance() (the QVLoginManager);
// tests hand in testing/FakeQuoteLoginService.
class QuoteLoginService
{
public:
    static constexpr unsigned AccountLogin = 0;
    static constexpr unsigned TouristLogin = 1;
    static constexpr unsigned ChangeAccount = 2;

    using Success = std::function<void(const UserEntity& user)>;
    using Failure = std::function<void(const QString& message)>;

    virtual ~QuoteLoginService();

    virtual void connectToQuotaServer(unsigned kind, const std::optional<UserEntity>& user, Success successed,
                                      Failure failed) = 0;
    virtual void connectToServerManually() = 0;
    virtual std::optional<qint64> getServerTime() const = 0;
    virtual QDateTime getServerDate() const = 0;
    virtual bool isChangingAccount() const = 0;

    static QuoteLoginService& sharedInstance();
};
