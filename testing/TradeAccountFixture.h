#pragma once

#include "FakeAlertPresenter.h"
#include "FakeHttpServer.h"
#include "FakeQuoteLoginService.h"
#include "FakeTimerFactory.h"
#include "RecordingUserModel.h"
#include "TradeEngineHome.h"

#include "Platform/Endpoints.h"
#include "Platform/NetworkHttpClient.h"
#include "Platform/NotificationCenter.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/UserManager.h"
#include "Trade/tradeLoginModel.h"

#include "support/FakeBrokerBook.h"

#include <memory>
#include <optional>

class CQLBaseResponse;
class CustomInfo;
class ScriptedCommumodule;
class configmanager;
class servercfgManager;

// Trade accounts for tests: the real UserManager holding real accounts (RecordingUserModel),
// each on a scripted session that answers "connected", logged in through the real login phases
// with the fake broker's demo data (markets, holder accounts, fund account, holder name),
// passwords stored as a login stores them, and the available funds of the demo ledger.
//
// The accounts report to this fixture's centre, timers, alert presenter, bridge and
// customisation (the maker's, without risk check or last-login echo, unless customInfo is
// pointed elsewhere before the account is made). Their HTTP requests (the login report) go to
// the loopback server `services`, which answers "/update/" with an empty page; their server date
// is `quoteLogin`'s; the trade configuration and broker list are the shared ones unless pointed
// elsewhere before the account is made. What the accounts write to the trade configuration (a
// branch notice's id, the last broker) stays in the test: the fixture opens a broker level of its
// own (TradeEngineHome) unless the test has one open. Replies are delivered on worker threads, as the trade library does.
// Every account is logged out when the fixture goes.
class TradeAccountFixture
{
    // First made, last gone: open while the accounts live.
    std::optional<TradeEngineHome> m_ownLevel;

public:
    TradeAccountFixture();
    ~TradeAccountFixture();
    TradeAccountFixture(const TradeAccountFixture&) = delete;
    TradeAccountFixture& operator=(const TradeAccountFixture&) = delete;

    // The demo broker's first real account and the simulated broker's account.
    static testsupport::BrokerAccount realAccount();
    static testsupport::BrokerAccount simulatedAccount();
    // The login parameters a login window gives for the account.
    static tradeLoginModel loginOf(const testsupport::BrokerAccount& account);

    // The account of the list's getOneUserModel, logged in: it is the active one.
    std::shared_ptr<RecordingUserModel> logIn(const testsupport::BrokerAccount& account);
    // A listed account that has not logged in.
    std::shared_ptr<RecordingUserModel> newAccount();
    // What a new account is made with.
    UserModel::Collaborators collaborators();

    static ScriptedCommumodule& sessionOf(const UserModel& account);
    // Disconnected, a request is dropped and the account asks whether to reconnect.
    static void setDisconnected(const UserModel& account, bool disconnected);
    // Through the session's reply handler, on a worker thread; the handler's answer.
    static int deliver(const UserModel& account, std::unique_ptr<CQLBaseResponse> response);

    NotificationCenter center;
    FakeTimerFactory timers;
    FakeAlertPresenter alerts;
    // No trading-day calendar: the shared one would download.
    TradeAndQuotaMutual bridge{{.center = &center, .tradeUsers = &users, .createCalendar = [] {}}};
    const CustomInfo* customInfo = nullptr;
    const configmanager* config = nullptr;
    FakeQuoteLoginService quoteLogin;
    const servercfgManager* brokers = nullptr;
    FakeHttpServer services;
    Endpoints endpoints = Endpoints::load(QString());
    NetworkHttpClient http{&timers};
    testsupport::FakeBrokerBook book = testsupport::FakeBrokerBook::DemoBook();
    UserManager users;

private:
    std::unique_ptr<CustomInfo> m_makerCustomisation;
    unsigned int m_nextSessionId = 0x30001;
};
