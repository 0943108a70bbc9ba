/*
 * Builds a fake broker server, an account model and that account's communication module in
 * declaration order, then registers the server's loopback port with the module's engine. logIn()
 * starts a login and polls until the account and the server's packet log both show it finished.
 * The destructor logs out before the members, the spies included, are destroyed.
 */
#include "RealTradeSession.h"

#include "support/ThreadStartBarrier.h"

#include "Trade/TradeReqType.h"
#include "Trade/commumodule.h"
#include "Trade/tradeLoginModel.h"

#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/module_interface.h"

#include <algorithm>
#include <string>

// Members are built in declaration order: accounts exists before account uses it, and account
// before session dereferences it.
RealTradeSession::RealTradeSession(testsupport::FakeBrokerBook book)
    : server(std::move(book))
    , account(realSessionAccount(accounts))
    , session(*account->tradeCommuModel())
{
    // The broker's day does not change under a test, whatever the hour it runs at.
    server.SetClockToHour(12);
    // Registration runs only when the server started.
    m_started = server.Start() && addBrokerServer(session.getModule(), server.port());
}

RealTradeSession::~RealTradeSession()
{
    account->tradeLogout();
}

std::shared_ptr<RecordingUserModel> RealTradeSession::realSessionAccount(TradeAccountFixture& accounts)
{
    UserModel::Collaborators with = accounts.collaborators();
    // The account gets the fixture's collaborators except the session, which is left null.
    with.session = nullptr;
    return UserModel::create<RecordingUserModel>(with);
}

bool RealTradeSession::addBrokerServer(void* module, unsigned short port)
{
    const std::string broker = testsupport::FakeBrokerBook::DemoBrokerId();
    CQLBaseRequest type;
    type.SetRequestType(CQLBaseRequest::REQUEST_MODULE_FUNCTION, CQLBaseRequest::REQUEST_CLASS_MASK);
    type.SetValue("func_name", "update_servertype");
    type.SetValue("server_typename", broker.c_str());
    type.SetValue("server_typevalue", (broker + ",65537,Demo").c_str());
    // The engine returns 0 for an accepted request; the server line is not sent when the type line
    // was refused.
    if (module_interface::SendRequestToEngine(module, type, 0) != 0)
        return false;
    CQLBaseRequest server;
    server.SetRequestType(CQLBaseRequest::REQUEST_MODULE_FUNCTION, CQLBaseRequest::REQUEST_CLASS_MASK);
    server.SetValue("func_name", "update_server");
    server.SetValue("server_typename", broker.c_str());
    server.SetValue("server_name", "S1");
    server.SetValue("server_string", ("127.0.0.1:" + std::to_string(port)).c_str());
    return module_interface::SendRequestToEngine(module, server, 0) == 0;
}

bool RealTradeSession::logIn(const testsupport::BrokerAccount& brokerAccount)
{
    const auto dayOrderQueries = [this] {
        const std::vector<testsupport::BrokerPacket> packets = server.Packets();
        return std::count_if(packets.begin(), packets.end(),
                             [](const testsupport::BrokerPacket& packet) { return packet.type == TradeReqType::TodayOrders; });
    };
    // Counted before the login, so one query already in the log means at least two are needed
    // afterwards.
    const auto queriedBefore = dayOrderQueries();
    const tradeLoginModel login = TradeAccountFixture::loginOf(brokerAccount);
    account->tradeLogin(&login);
    return testsupport::WaitUntil([&] {
        // The reply types must equal exactly this pair in this order, so any other reply fails the
        // check.
        return replyTypes() == std::vector<unsigned short>{0x1000, 0x605} && account->isUserLogin()
               && dayOrderQueries() > queriedBefore && session.dicContext2Insid().isEmpty();
    }, testsupport::kReplyLimit);
}
