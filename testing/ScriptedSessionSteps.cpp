/*
 * Helpers that drive a trade session by hand in tests. They build trade requests and send them
 * either straight onto a ScriptedCommumodule or through an account, and they read back what a
 * RecordingTradeRequester received. They also build the broker replies a login waits for.
 * completeLogin ties these together: it delivers a login completion, answers the day's-orders
 * query the session recorded after it, and, when exactly one more request followed, answers that
 * request with a table carrying BrokerSeconds.
 */
#include "ScriptedSessionSteps.h"

#include "FakeEngineSink.h"
#include "RecordingTradeRequester.h"
#include "ScriptedCommumodule.h"
#include "TradeAccountFixture.h"
#include "support/BrokerReplyTables.h"
#include "support/Hd10Builder.h"

#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/UserManager.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

namespace ScriptedSessionSteps {

namespace {

// 2026-12-16 10:00 in Beijing, the listings' date.
constexpr int BrokerSeconds = 1797386400;

} // namespace

unsigned int sendOn(ScriptedCommumodule& session, const RecordingTradeRequester& page, qint64 instanceId, int reqType)
{
    // The request is built against a default-constructed UserManager rather than a real account's.
    // The returned id is read from the session right after sending, so it is this request's only
    // if nothing else is sent in between.
    const UserManager noActiveAccount;
    TradeRequest request(&noActiveAccount);
    request.setNsInsid(instanceId);
    // The request takes a non-const delegate, so the page is cast. Replies to the request are
    // recorded on that page.
    request.setDelegate(const_cast<RecordingTradeRequester*>(&page));
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, reqType);
    request.setRequestParamStr("stockcode", "600000");
    request.setRequestParamStr("price", "7.19");
    request.setRequestParamStr("amount", "100");
    session.sendTradeRequest(&request);
    return session.lastContextId();
}

void askThroughAccount(UserModel& account, const RecordingTradeRequester& page, qint64 instanceId, int reqType)
{
    TradeRequest request(account);
    request.setNsInsid(instanceId);
    request.setDelegate(const_cast<RecordingTradeRequester*>(&page));
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, reqType);
    account.sendRequest(&request);
}

QString messageOf(const RecordingTradeRequester& page)
{
    // A second reply makes the result empty rather than the first reply's message.
    return page.count() == 1 ? tools::CString2NSstring(page.replies().front()->GetValue("errormsg").c_str()) : QString();
}

bool toldContract(const RecordingTradeRequester& page, const char* contract)
{
    // With no replies there is nothing to match.
    if (page.count() == 0)
        return false;
    const CTradeReplyData& told = *page.replies().back();
    // Only the last reply counts. It matches when its htbh field equals the contract, or when its
    // error message contains "合同号：" followed by the contract. For example, contract "A1" matches a
    // message containing "合同号：A1".
    return told.GetValue("htbh") == contract
           || tools::CString2NSstring(told.GetValue("errormsg").c_str()).contains(QStringLiteral("合同号：%1").arg(QLatin1String(contract)));
}

std::unique_ptr<CTradeResponse> dayOrdersReply(unsigned int contextId, const std::vector<testsupport::BrokerOrder>& rows)
{
    std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(TradeReqType::TodayOrders, contextId);
    FakeEngineSink::attachTable(*reply, testsupport::OrdersTable(rows, "20261216"));
    return reply;
}

testsupport::BrokerOrder orderRow(const char* contract)
{
    testsupport::BrokerOrder row;
    row.contract = contract;
    row.code = "600000";
    row.buy = true;
    row.price = 7.19;
    row.amount = 100;
    return row;
}

bool completeLogin(const UserModel& account, ScriptedCommumodule& session, const std::vector<testsupport::BrokerOrder>& rows,
                   unsigned int link)
{
    // The request count before delivery marks where the login's own requests start, so requests
    // sent earlier are not taken as its queries.
    const std::size_t sent = session.dataRequests().size();
    FakeEngineSink::Values named;
    // Link 0 leaves link_serial out of the completion altogether.
    if (link != 0)
        named.emplace_back("link_serial", std::to_string(link));
    TradeAccountFixture::deliver(account, FakeEngineSink::unsolicited(TradeReqType::LoginCompletion, named, 7));
    const std::vector<ScriptedCommumodule::Sent> requests = session.dataRequests();
    // The first request after the completion must be the day's orders. Anything else, or no
    // request at all, fails the step before any reply is delivered.
    if (requests.size() <= sent || requests[sent].name != std::to_string(TradeReqType::TodayOrders))
        return false;
    TradeAccountFixture::deliver(account, dayOrdersReply(requests[sent].contextId, rows));
    // The stock query is answered only when exactly two requests followed the completion, and the
    // second is taken as that query. With three or more, nothing further is answered.
    if (session.dataRequests().size() == sent + 2) {
        std::unique_ptr<CTradeResponse> stock =
            FakeEngineSink::reply(TradeReqType::StockQuery, session.dataRequests()[sent + 1].contextId);
        FakeEngineSink::attachTable(*stock, testsupport::buildHd10({{0x3000 | 2999, 0x01, 0x60, "svr_time"}}, {{BrokerSeconds}}));
        TradeAccountFixture::deliver(account, std::move(stock));
    }
    return true;
}

} // namespace ScriptedSessionSteps
