#pragma once

#include "CountingHttpClient.h"
#include "FakeClock.h"
#include "FakeEngineSink.h"
#include "FakeHttpServer.h"
#include "FakeQuoteLoginService.h"
#include "FakeTimerFactory.h"
#include "FakeTradeCalendarService.h"
#include "TemporaryDocuments.h"

#include "Platform/Endpoints.h"
#include "Platform/NetworkHttpClient.h"
#include "Platform/UserDefaults.h"
#include "Trade/JYTradeDateManage.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class CTradeResponse;
class UserManager;
class UserModel;

// The world of a trading-day calendar in tests: a documents folder and user defaults of its own,
// the fake calendar service on a loopback server that the endpoints name as the value-added
// service, a local clock (FakeClock's start) and a quote clock set by hand.
class TradeCalendarFixture
{
public:
    TradeCalendarFixture();

    // Over this world; the accounts given ask the server's time (null: the shared list).
    JYTradeDateManage::Collaborators collaborators(UserManager* users = nullptr);
    std::unique_ptr<JYTradeDateManage> makeCalendar(UserManager* users = nullptr);

    // The calendar file and the time of its download, as an earlier run left them.
    void keep(const QStringList& days, qint64 lastRefresh);
    QString lastRefresh() const { return defaults.stringForKey(QLatin1String(JYTradeDateManage::LastRefreshKey)); }
    // Runs the event loop until that many downloads in all have been answered and handled.
    bool downloadsHandled(int count);
    qint64 localNow() const { return clock.now().toSecsSinceEpoch(); }

    // A stock query's reply whose row 0 holds "svr_time" (none: a table without it), with the
    // texts given.
    static std::unique_ptr<CTradeResponse> serverTimeReply(unsigned int contextId, std::optional<qint64> seconds,
                                                           const FakeEngineSink::Values& values = {});
    // Answers the last request of the account's session (the calendar's query) through it.
    static void answerServerTime(const UserModel& account, std::optional<qint64> seconds);

    TemporaryDocuments documents;
    QTemporaryDir folder;
    UserDefaults defaults;
    FakeHttpServer server;
    FakeTradeCalendarService service{server};
    FakeTimerFactory timers;
    NetworkHttpClient network{&timers};
    CountingHttpClient client{network};
    Endpoints endpoints = Endpoints::load(QString());
    FakeClock clock;
    FakeQuoteLoginService login;
};
