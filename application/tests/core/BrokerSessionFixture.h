#pragma once

#include "NotificationSpy.h"
#include "TradeAccountFixture.h"
#include "support/FakeBrokerServer.h"
#include "support/ThreadStartBarrier.h"

#include "Platform/NotificationCenter.h"
#include "Trade/commumodule.h"
#include "Trade/tradeLoginModel.h"

#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/module_interface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// One account on a real trade session, through the engine and the trade library, against the
// fake trade server on loopback with its demo book; the account is the active one of the
// fixture's list once logged in. Spies hear "wtlogin_fail" and "data_ready". The account logs out
// before the spies go, since its link may still be posting.
struct BrokerSessionFixture
{
    explicit BrokerSessionFixture(testsupport::FakeBrokerBook book = testsupport::FakeBrokerBook::DemoBook())
        : server(std::move(book))
        , account(realSessionAccount(accounts))
        , session(*account->tradeCommuModel())
    {
        EXPECT_TRUE(server.Start());
        addBrokerServer(session.getModule(), server.port());
    }
    ~BrokerSessionFixture() { account->tradeLogout(); }

    static std::shared_ptr<RecordingUserModel> realSessionAccount(TradeAccountFixture& accounts)
    {
        UserModel::Collaborators with = accounts.collaborators();
        with.session = nullptr;
        return UserModel::create<RecordingUserModel>(with);
    }

    // The session's broker, at the fake's port, written as the broker list does.
    static void addBrokerServer(void* module, unsigned short port)
    {
        const std::string broker = testsupport::FakeBrokerBook::DemoBrokerId();
        CQLBaseRequest type;
        type.SetRequestType(CQLBaseRequest::REQUEST_MODULE_FUNCTION, CQLBaseRequest::REQUEST_CLASS_MASK);
        type.SetValue("func_name", "update_servertype");
        type.SetValue("server_typename", broker.c_str());
        type.SetValue("server_typevalue", (broker + ",65537,Demo").c_str());
        EXPECT_EQ(module_interface::SendRequestToEngine(module, type, 0), 0);
        CQLBaseRequest server;
        server.SetRequestType(CQLBaseRequest::REQUEST_MODULE_FUNCTION, CQLBaseRequest::REQUEST_CLASS_MASK);
        server.SetValue("func_name", "update_server");
        server.SetValue("server_typename", broker.c_str());
        server.SetValue("server_name", "S1");
        server.SetValue("server_string", ("127.0.0.1:" + std::to_string(port)).c_str());
        EXPECT_EQ(module_interface::SendRequestToEngine(module, server, 0), 0);
    }

    // True once the login phases reached the account.
    bool logIn(const testsupport::BrokerAccount& brokerAccount)
    {
        const tradeLoginModel login = TradeAccountFixture::loginOf(brokerAccount);
        account->tradeLogin(&login);
        return testsupport::WaitUntil([&] { return replyTypes() == std::vector<unsigned short>{0x1000, 0x605}; });
    }
    std::vector<unsigned short> replyTypes() const { return account->receivedReplyTypes(); }

    testsupport::FakeBrokerServer server;
    TradeAccountFixture accounts;
    NotificationCenter& center = accounts.center;
    std::shared_ptr<RecordingUserModel> account;
    commumodule& session;
    NotificationSpy failures{center, {QStringLiteral("wtlogin_fail")}};
    NotificationSpy ready{center, {QStringLiteral("data_ready")}};
};
