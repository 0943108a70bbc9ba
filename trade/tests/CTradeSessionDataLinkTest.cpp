/*
 * Runs the real trade module in a module engine owned by the test, against a fake trade server,
 * and checks the first two packets a connect request sends: the preamble and the login request in
 * clear. SetUp starts the server and writes a configuration tree whose one broker lists that
 * server's port. It then sets the session's and module domain's environment values and loads the
 * module. TearDown passes an empty name and null for the same session and domain.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HexBytes.h"
#include "TradeSessionTestKit.h"
#include "clientinterface/CClientEnvConfig.h"
#include "clientinterface/CModuleInterfaceManager.h"
#include "clientinterface/CQLBaseRequest.h"
#include "support/FakeTradeServer.h"
#include "support/TempTree.h"
#include "trade_client/CTradeModuleInterface.h"
#include "util/TLLocalLCE.h"

using testsupport::FakeTradeServer;
using tradekit::FirstReplyRecord;
using tradekit::U16At;
using tradekit::U32At;

namespace {

constexpr const char* kBroker = "Q9_Y1_B1_V1_A1_C1";
constexpr const char* kModuleDomain = "trade.linktest";
// Hex for the 29 bytes the preamble must start with; commu.ini stores it as connect_head.
constexpr const char* kToken = "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d";

// The server's answer to the preamble: accepted, GBK text, a notice.
std::string FirstReply() {
  // The explicit length of 12 keeps the embedded zero bytes, which a C string would stop at.
  const std::string head("\0\0\0\0" "S1\0" "\0" "\0\0\0\0", 12);
  const std::string language = FirstReplyRecord(16, std::string("#@language=zh_CN.GBK\0", 21));
  // The reply records follow the head and are ended by four zero bytes.
  return head + language + FirstReplyRecord(7, "hello") + std::string(4, '\0');
}

// The real trade module in an engine of the test's own, on configuration files whose one broker
// lists the fake trade server.
class CTradeSessionDataLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    const std::string port = std::to_string(server_.port());
    ASSERT_TRUE(tree_.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=1\n"));
    ASSERT_TRUE(tree_.MakeFile("config/trade/communal/server.ini",
                               std::string("[server_list]\n") + kBroker + "=" + kBroker + ",65537,Demo\n[" + kBroker +
                                   "]\nS1=127.0.0.1:" + port + ",0\n"));
    ASSERT_TRUE(tree_.MakeFile("config/trade/communal/commu.ini",
                               std::string("[system]\ncur_isp=1\nconnect_head=") + kToken + "\n"));
    ASSERT_TRUE(tree_.MakeFile("bin/trade/resource/string/string.ini", "[error_string]\n-2=refused\n"));
    const std::string session = std::string(kModuleDomain) + "_" + kBroker;
    SetClientEnvVariable(session.c_str(), "Account", "A123");
    SetClientEnvVariable(session.c_str(), "AccountType", "Z");
    // The trade password is put in the environment only so the test can check the login packet
    // never contains it.
    SetClientEnvVariable(session.c_str(), "LoginTradePwd", "never-in-the-login");
    SetClientEnvVariable(kModuleDomain, "Version", "6.1");
    engine_.SetManualCycles(true);
    ASSERT_EQ(engine_.InitModuleInterface(tree_.root().c_str()), 0);
    ASSERT_EQ(engine_.RegisterModuleInterface("trade", QLModuleFactory(&_create_quota_module), 0), 0);
    ASSERT_EQ(engine_.LoadModuleInterface("trade", "linktest", 0, handle_), 0);
  }
  void TearDown() override {
    SetClientEnvVariable((std::string(kModuleDomain) + "_" + kBroker).c_str(), "", nullptr);
    SetClientEnvVariable(kModuleDomain, "", nullptr);
  }

  FakeTradeServer server_{FakeTradeServer::Mode::Reply, FirstReply()};
  testsupport::TempTree tree_;
  ::CModuleInterfaceManager engine_;
  void* handle_ = nullptr;
};

}  // namespace

TEST_F(CTradeSessionDataLink, ALinkOpensWithThePreambleAndSendsTheLoginInClear) {
  CQLBaseRequest connect;
  connect.SetValue("func_name", "connect");
  connect.SetValue("connect_connectmode", "65537");
  connect.SetRequestType(CQLBaseRequest::REQUEST_MODULE_FUNCTION, CQLBaseRequest::REQUEST_CLASS_MASK);
  ASSERT_EQ(engine_.SendRequestToEngine(handle_, connect, 0), 0);
  // The test goes on only once two packets have arrived: the preamble first, then the login.
  ASSERT_TRUE(server_.WaitForPackets(2, 0, true));
  const auto packets = server_.ReceivedPackets(0, true);

  const std::string& preamble = packets[0];
  const Bytes tokenBytes = hexBytes(kToken);
  const std::string token(tokenBytes.begin(), tokenBytes.end());
  ASSERT_GE(preamble.size(), 41u);
  // Preamble layout: the 29 token bytes, a 16-bit length of 4 at 29 followed by the account at 31,
  // eight fixed bytes at 35, then a 16-bit length at 43 followed by the locale string.
  EXPECT_EQ(preamble.substr(0, 29), token);
  EXPECT_EQ(U16At(preamble, 29), 4u);
  EXPECT_EQ(preamble.substr(31, 4), "A123");
  EXPECT_EQ(preamble.substr(35, 8), std::string("\x08\x10" "500101", 8));
  const std::string language = std::string("#@language=") + pendrel::TL_GetLocalLCEString() + "&";
  EXPECT_EQ(U16At(preamble, 43), language.size());
  EXPECT_EQ(preamble.substr(45), language);

  const std::string& login = packets[1];
  ASSERT_GT(login.size(), 299u);
  // The login head starts with the FD FF marker, has session word 0 at offset 2 because no word is
  // known yet, and type word 16 at offset 6.
  EXPECT_EQ(login.substr(0, 8), std::string("\xFD\xFF\0\0\0\0\x10\0", 8));
  // The login is the link's first request, so its sequence at offset 140 is 1.
  EXPECT_EQ(U32At(login, 140), 1u);
  EXPECT_EQ(login.substr(144, 16), std::string("A123") + std::string(12, '\0'));
  EXPECT_EQ(login.substr(160, 16), std::string(16, '\0'));
  EXPECT_EQ(login.substr(219, 2), "DP");
  EXPECT_EQ(U32At(login, 279), 0x80704001u);
  // The digest is the MD5 of the first 299 bytes with the 128-byte area at offset 8 zeroed; it
  // fills bytes 8 to 24, and the rest of the area, up to 136, stays zero.
  std::string head = login.substr(0, 299);
  std::memset(head.data() + 8, 0, 128);
  EXPECT_EQ(login.substr(8, 16), tradekit::Md5(head));
  EXPECT_EQ(login.substr(24, 112), std::string(112, '\0'));
  EXPECT_EQ(login.substr(299, 7), "ND=1.0\n");
  EXPECT_NE(login.find("\nclient=exe\nclientver=6.1\nhardwarecode=BIOS:"), std::string::npos);
  // The trade password set in SetUp must not appear anywhere in the login.
  EXPECT_EQ(login.find("never-in-the-login"), std::string::npos);
}
