/*
 * Sets up a trading-day calendar test world and drives it. The constructor starts the loopback
 * server and names it as the value-added service host. `collaborators` and `makeCalendar` build
 * the calendar over the fixture's own members. `keep` seeds an earlier run's stored state.
 * `downloadsHandled` pumps events until the counting client has finished enough requests.
 * `serverTimeReply` builds a stock query reply, and `answerServerTime` delivers it on an account's
 * session.
 */
#include "TradeCalendarFixture.h"

#include "EndpointsWith.h"
#include "ScriptedCommumodule.h"
#include "TradeAccountFixture.h"
#include "WaitFor.h"
#include "support/Hd10Builder.h"

#include "Trade/TradeReqType.h"
#include "Trade/tools.h"

#include "trade_client/CTradeResponse.h"

TradeCalendarFixture::TradeCalendarFixture()
    : defaults(folder.filePath(QStringLiteral("defaults.ini")))
{
    // The server listens first, so `baseAddress()` is read from a listening server on the next
    // line.
    server.listen();
    endpoints = endpointsWith({{QStringLiteral("ValueAddedServiceHost"), server.baseAddress()}});
}

JYTradeDateManage::Collaborators TradeCalendarFixture::collaborators(UserManager* users)
{
    // The aggregate's order has to follow `Collaborators`' member order. The last member is left
    // null.
    return {users, &login, &defaults, &clock, &client, &endpoints, nullptr};
}

std::unique_ptr<JYTradeDateManage> TradeCalendarFixture::makeCalendar(UserManager* users)
{
    return std::make_unique<JYTradeDateManage>(collaborators(users));
}

void TradeCalendarFixture::keep(const QStringList& days, qint64 lastRefresh)
{
    tools::saveArrayWithName(QLatin1String(JYTradeDateManage::FileName), QVariant(days).toList(),
                             QLatin1String(JYTradeDateManage::FolderName));
    // The refresh time is stored as decimal text, so 1234 is kept as "1234", and `lastRefresh()`
    // returns that text.
    defaults.setObject(QString::number(lastRefresh), QLatin1String(JYTradeDateManage::LastRefreshKey));
}

bool TradeCalendarFixture::downloadsHandled(int count)
{
    // `finished()` counts every request since the fixture was made, so `count` is a running total
    // across calls, not a count of new downloads.
    return waitFor([&] { return client.finished() >= count; });
}

std::unique_ptr<CTradeResponse> TradeCalendarFixture::serverTimeReply(unsigned int contextId, std::optional<qint64> seconds,
                                                                      const FakeEngineSink::Values& values)
{
    constexpr unsigned short Text = 0x2000;
    constexpr unsigned short Integer = 0x3000;
    // Column 0 is always present. Row 0 puts "000001" in it.
    std::vector<testsupport::Hd10Column> columns{{Text | 2102, 0, 8, "zqdm"}};
    testsupport::Hd10Row row{std::string("000001")};
    if (seconds) {
        // The server time column and its value are added only when `seconds` is given. The value
        // is stored as an int.
        columns.push_back({Integer | 1, 0, 0xA0, "svr_time"});
        row.push_back(static_cast<int>(*seconds));
    }
    // The `contextId` ties the reply to the request it answers.
    std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(TradeReqType::StockQuery, contextId, values);
    FakeEngineSink::attachTable(*reply, testsupport::buildHd10(columns, {row}));
    return reply;
}

void TradeCalendarFixture::answerServerTime(const UserModel& account, std::optional<qint64> seconds)
{
    // `lastContextId()` is the session's latest request, so this call must come right after the
    // calendar sends its query.
    const unsigned int contextId = TradeAccountFixture::sessionOf(account).lastContextId();
    TradeAccountFixture::deliver(account, serverTimeReply(contextId, seconds));
}
