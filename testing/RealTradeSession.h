#pragma once

#include "NotificationSpy.h"
#include "RecordingUserModel.h"
#include "TradeAccountFixture.h"
#include "support/FakeBrokerServer.h"

#include <memory>
#include <vector>

class commumodule;

// One account on a real trade session, through the engine and the trade library, against the
// fake trade server on loopback with its demo book, its clock at noon of its day; the account is
// the active one of the fixture's list once logged in. Spies hear "wtlogin_fail" and
// "data_ready". The account logs out before the spies go, since its link may still be posting.
// Shared by the tests and the benchmarks, so it reports what failed instead of asserting.
class RealTradeSession
{
public:
    explicit RealTradeSession(testsupport::FakeBrokerBook book = testsupport::FakeBrokerBook::DemoBook());
    ~RealTradeSession();
    RealTradeSession(const RealTradeSession&) = delete;
    RealTradeSession& operator=(const RealTradeSession&) = delete;

    // The fake server listens and the session's broker names its port.
    bool started() const { return m_started; }
    // True once the login phases reached the account, it took its details from them and the
    // login's own query of the day's orders was answered, so the broker's log holds no request
    // of the login's after the test's.
    bool logIn(const testsupport::BrokerAccount& brokerAccount);
    std::vector<unsigned short> replyTypes() const { return account->receivedReplyTypes(); }

    static std::shared_ptr<RecordingUserModel> realSessionAccount(TradeAccountFixture& accounts);
    // The session's broker, at the fake's port, written as the broker list does; false when the
    // engine refused either line.
    static bool addBrokerServer(void* module, unsigned short port);

    testsupport::FakeBrokerServer server;
    TradeAccountFixture accounts;
    NotificationCenter& center = accounts.center;
    std::shared_ptr<RecordingUserModel> account;
    commumodule& session;
    NotificationSpy failures{center, {QStringLiteral("wtlogin_fail")}};
    NotificationSpy ready{center, {QStringLiteral("data_ready")}};

private:
    bool m_started = false;
};
