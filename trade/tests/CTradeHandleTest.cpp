/*
 * Tests the trade handle's configuration loading and its session plumbing. A scripted handle and
 * scripted sessions record calls, packets sent and replies delivered. The fixture writes a
 * temporary base folder with system files, a string table, and server.ini and qovan.ini for each
 * broker. Each test gets its own environment domain, named after the test. The variables Product,
 * UserName and LogLevel pick which broker and user files are open and how the log is set. A change
 * reaches the handle through OnEnvVariableChanged or _CheckSomething.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "clientinterface/CAddressInfo.h"
#include "clientinterface/CClientEnvConfig.h"
#include "support/ScriptedTradeHandle.h"
#include "support/TempTree.h"
#include "support/TradeReplyBuilder.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequestData.h"
#include "trade_client/CTradeRequestParam.h"
#include "util/CTLSmartBuffer.h"

using testsupport::ScriptedTradeHandle;
using testsupport::ScriptedTradeSession;

namespace {


// A broker's own file, relative to the base folder; the broker's name follows '@'.
std::string BrokerFile(const std::string& broker, const char* name) {
  return "config/trade/communal/@" + broker + "/" + name;
}

// A trade base folder with system files, two brokers each naming its own server list, and a
// user; the handle loads in a domain of its own, so the process-wide environment stays apart.
class CTradeHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.MakeFile("config/trade/communal/commu.ini", "[isp]\n1=1,A\n[system]\ncur_isp=1\n"));
    ASSERT_TRUE(tree_.MakeFile("config/trade/communal/server.ini", "[x]\n"));
    ASSERT_TRUE(tree_.MakeFile("config/trade/communal/qovan.ini", "[opt]\nlevel=system\n"));
    ASSERT_TRUE(tree_.MakeFile("bin/trade/resource/string/string.ini",
                               "[error_string]\n-1207=reply not decoded\n65545=not sent\n"));
    for (const char* broker : {"A", "B"}) {
      const std::string list = std::string("list") + broker;
      // Each broker names a list of its own, listA or listB, so FindServerList shows whose lists
      // are loaded.
      ASSERT_TRUE(tree_.MakeFile(BrokerFile(broker, "server.ini"),
                                 "[server_list]\n" + list + "=,1,Trade\n[" + list + "]\nm=127.0.0.1:1,0\n"));
      // Each broker's qovan.ini sets opt/level to the broker's name, and the system file sets it
      // to 'system', so Option shows which file wins.
      ASSERT_TRUE(tree_.MakeFile(BrokerFile(broker, "qovan.ini"), std::string("[opt]\nlevel=") + broker + "\n"));
    }
    // A domain per test keeps variables set in one test out of the next.
    domain_ = std::string("trade.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override { SetClientEnvVariable(domain_.c_str(), "", nullptr); }

  void SetVariable(const char* name, const char* value) { SetClientEnvVariable(domain_.c_str(), name, value); }
  void Load() {
    handle_.SetDomain(domain_.c_str());
    // InitHandle must answer 0, loading from the tree's root.
    ASSERT_EQ(handle_.InitHandle(tree_.root().c_str(), 0), 0);
  }
  // The level word a file below the base folder is open under; 0 when it is not open.
  unsigned int LevelOf(const std::string& relative) {
    return handle_.ConfigMan().CheckConfig((tree_.root() + "/" + relative).c_str());
  }
  std::string Option() { return handle_.GetString("opt", "level", 0x5000457, "").c_str(); }

  testsupport::TempTree tree_;
  std::string domain_;
  ScriptedTradeHandle handle_;
};

}  // namespace

TEST_F(CTradeHandleTest, LoadsTheSystemBrokerAndUserFiles) {
  SetVariable("Product", "A");
  SetVariable("UserName", "u");
  Load();
  EXPECT_EQ(LevelOf("config/trade/communal/commu.ini"), 0x1000004u);
  EXPECT_EQ(LevelOf("bin/trade/resource/string/string.ini"), 0x4000004u);
  EXPECT_EQ(LevelOf(BrokerFile("A", "server.ini")), 0x2000005u);
  // The user's qovan.ini and the cache's ser_pass.ini must be open even though the fixture wrote
  // neither file.
  EXPECT_EQ(LevelOf("userdata/trade/u/@A/communal/qovan.ini"), 0x5000007u);
  EXPECT_EQ(LevelOf("data/trade/cache/u/@A/communal/ser_pass.ini"), 0x2000006u);
  EXPECT_EQ(Option(), "A");
  EXPECT_NE(handle_.FindServerList("listA"), nullptr);
}

TEST_F(CTradeHandleTest, AnotherBrokerReplacesTheBrokerFilesAndServerLists) {
  SetVariable("Product", "A");
  Load();
  SetVariable("Product", "B");
  // Switching Product closes A's server.ini and qovan.ini, opens B's, and leaves only B's server
  // list findable.
  EXPECT_EQ(handle_.OnEnvVariableChanged(), 0);
  EXPECT_EQ(LevelOf(BrokerFile("A", "server.ini")), 0u);
  EXPECT_EQ(LevelOf(BrokerFile("A", "qovan.ini")), 0u);
  EXPECT_EQ(LevelOf(BrokerFile("B", "server.ini")), 0x2000005u);
  EXPECT_EQ(LevelOf(BrokerFile("B", "qovan.ini")), 0x5000005u);
  EXPECT_EQ(Option(), "B");
  EXPECT_EQ(handle_.FindServerList("listA"), nullptr);
  EXPECT_NE(handle_.FindServerList("listB"), nullptr);

  // With Product empty, no broker file stays open and opt/level falls back to the system
  // qovan.ini.
  SetVariable("Product", "");
  handle_.OnEnvVariableChanged();
  EXPECT_EQ(LevelOf(BrokerFile("B", "server.ini")), 0u);
  EXPECT_EQ(Option(), "system");
}

TEST_F(CTradeHandleTest, AnEmptyUserNameRemovesTheUserFilesAndOpensNone) {
  SetVariable("Product", "A");
  SetVariable("UserName", "u");
  Load();
  SetVariable("UserName", "");
  // Clearing UserName must close both files under u/@A while the broker's files stay open.
  handle_.OnEnvVariableChanged();
  EXPECT_EQ(LevelOf("userdata/trade/u/@A/communal/qovan.ini"), 0u);
  EXPECT_EQ(LevelOf("data/trade/cache/u/@A/communal/ser_pass.ini"), 0u);
  EXPECT_EQ(LevelOf(BrokerFile("A", "server.ini")), 0x2000005u) << "the broker stays";
}

TEST_F(CTradeHandleTest, ANameThatWouldLeaveItsFolderOpensNothing) {
  // This Product would climb out of the broker folders, so loading may neither make a folder there
  // nor open a file under either level word checked below.
  SetVariable("Product", "x/../../../../etc");
  SetVariable("UserName", "u");
  Load();
  EXPECT_FALSE(tree_.Exists("etc")) << "no folder is made outside the broker folders";
  EXPECT_EQ(LevelOf("config/trade/communal/commu.ini"), 0x1000004u) << "the system files still load";
  int first = 0;
  int count = 0;
  EXPECT_EQ(handle_.ConfigMan().FindConfig(0x2000005, first, count), nullptr);
  EXPECT_EQ(handle_.ConfigMan().FindConfig(0x2000007, first, count), nullptr);
}

TEST_F(CTradeHandleTest, ClearConfigRemovesEveryFile) {
  SetVariable("Product", "A");
  SetVariable("UserName", "u");
  Load();
  handle_.ClearConfig();
  int first = 0;
  int count = 0;
  // After ClearConfig, a lookup of level word 0 must find nothing.
  EXPECT_EQ(handle_.ConfigMan().FindConfig(0, first, count), nullptr);
}

TEST_F(CTradeHandleTest, LogLevelSetsTheTradeLogOnceForEachNewText) {
  Load();
  const std::string log = tree_.root() + "/marlu_trade.log";
  struct Step {
    const char* text;
    std::vector<unsigned int> modes;  // the modes applied by this step
  };
  // A repeated text applies nothing, and each new text applies one mode. '2' and '3' give modes
  // with a high byte set, while '7', '-1', '0' and '' all share 0x320000.
  const std::vector<Step> steps = {
      {"2", {0x20320000}}, {"2", {}}, {"7", {0x320000}}, {"-1", {0x320000}}, {"3", {0x30320000}},
      {"0", {0x320000}},   {"", {0x320000}},
  };
  for (const Step& step : steps) {
    ScriptedTradeHandle::LogModes().clear();
    SetVariable("LogLevel", step.text);
    // This call is what picks up the changed LogLevel in this test.
    handle_._CheckSomething(0);
    std::vector<unsigned int> modes;
    for (const auto& applied : ScriptedTradeHandle::LogModes()) {
      modes.push_back(applied.mode);
      EXPECT_EQ(applied.path, log);
    }
    EXPECT_EQ(modes, step.modes) << "LogLevel \"" << step.text << "\"";
  }
}

TEST_F(CTradeHandleTest, AReceivedPacketIsDeliveredThenTheNextStepGoesOut) {
  Load();
  struct Case {
    int decoded;        // the session's result
    int operatorAnswer;
    int queueAnswer;
    std::vector<std::string> calls;  // after "receive"
    std::vector<std::string> sent;
    std::string errorcode;
    std::string errormsg;
  };
  // A decoded 0 or 0x10 queues the next step. 1 and 0x11 run operator step 1, and 2 runs step 2.
  // An operator answer of -1 falls back to the queue. A queue answer of -1 sends nothing. A
  // negative result is delivered with its code, with the message taken from string.ini when it
  // lists that code (-1207) and left empty otherwise (-3).
  const std::vector<Case> cases = {
      {0, 0, 0, {"queue"}, {"queued"}, "", ""},
      {0, 0, -1, {"queue"}, {}, "", ""},
      {1, 0, 0, {"op1"}, {"op1"}, "", ""},
      {2, 0, 0, {"op2"}, {"op2"}, "", ""},
      {0x11, 0, 0, {"op1"}, {"op1"}, "", ""},
      {0x10, 0, 0, {"queue"}, {"queued"}, "", ""},
      {1, -1, 0, {"op1", "queue"}, {"queued"}, "", ""},
      {-1207, 0, 0, {"queue"}, {"queued"}, "-1207", "reply not decoded"},
      {-3, 0, -1, {"queue"}, {}, "-3", ""},
  };
  for (const Case& c : cases) {
    // Each case gets a new session whose calls begin with 'init', which is why the comparison
    // skips the first entry.
    const unsigned int sessionId = handle_.AddSession();
    ScriptedTradeSession& session = *handle_.Session(sessionId);
    session.receiveAnswer = c.decoded;
    session.operatorAnswer = c.operatorAnswer;
    session.queueAnswer = c.queueAnswer;
    session.replyContextId = 77;
    handle_.sent.clear();
    handle_.delivered.clear();

    // The reply is delivered whatever the session decoded, and HandleReceiveData passes the
    // session's result back.
    EXPECT_EQ(handle_.HandleReceiveData(sessionId, "reply", 5, 9), c.decoded);
    std::vector<std::string> calls = {"receive reply"};
    calls.insert(calls.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(std::vector<std::string>(session.calls.begin() + 1, session.calls.end()), calls) << c.decoded;
    std::vector<std::string> sent;
    for (const auto& one : handle_.sent) {
      EXPECT_EQ(one.sessionId, sessionId);
      sent.push_back(one.bytes);
    }
    EXPECT_EQ(sent, c.sent) << c.decoded;
    ASSERT_EQ(handle_.delivered.size(), 1u) << c.decoded;
    const auto& delivered = handle_.delivered[0];
    EXPECT_EQ(delivered.sessionId, sessionId);
    // The comm id is the session id with its low 16 bits cleared.
    EXPECT_EQ(delivered.commId, sessionId & 0xFFFF0000u);
    EXPECT_EQ(delivered.contextId, 77u);
    EXPECT_EQ(delivered.length, 5);
    EXPECT_EQ(delivered.receiveParam, 9);
    EXPECT_EQ(delivered.errorcode, c.errorcode);
    EXPECT_EQ(delivered.errormsg, c.errormsg);
  }
}

TEST_F(CTradeHandleTest, ShortPacketsAndUnknownSessionsAreDropped) {
  Load();
  const unsigned int sessionId = handle_.AddSession();
  ScriptedTradeSession& session = *handle_.Session(sessionId);
  session.receiveAnswer = 1;
  // Four bytes are too few to reach the session, and an id with no session drops the packet. Both
  // calls answer 0, and the session sees neither.
  EXPECT_EQ(handle_.HandleReceiveData(sessionId, "1234", 4, 0), 0);
  EXPECT_EQ(handle_.HandleReceiveData(sessionId + 1, "12345", 5, 0), 0);
  EXPECT_EQ(session.calls, std::vector<std::string>{"init"});
  EXPECT_TRUE(handle_.delivered.empty());
  EXPECT_TRUE(handle_.sent.empty());
}

TEST_F(CTradeHandleTest, TheLinkPreambleAndItsReplyGoThroughTheSession) {
  Load();
  const unsigned int sessionId = handle_.AddSession();
  ScriptedTradeSession& session = *handle_.Session(sessionId);
  EXPECT_EQ(session.moduleDomain, domain_);

  pendrel::CTLSmartBuffer preamble;
  // OnConnect fills the preamble from the session and answers 1, while an unknown session answers
  // 0.
  EXPECT_EQ(handle_.OnConnect(sessionId, 1, preamble), 1);
  int length = 0;
  EXPECT_EQ(std::string(preamble.GetDataBuffer(length)), "preamble");
  pendrel::CTLSmartBuffer none;
  EXPECT_EQ(handle_.OnConnect(sessionId + 5, 0, none), 0);

  pendrel::CString text;
  session.serverReplyAnswer = 3;
  EXPECT_EQ(handle_.OnServerReply(sessionId, "\0\0\0\0\0", 5, text), 3);
  // Replies under 5 bytes, null data and unknown sessions give -2 without reaching the session, as
  // its call log shows.
  EXPECT_EQ(handle_.OnServerReply(sessionId, "\0\0\0\0", 4, text), -2);
  EXPECT_EQ(handle_.OnServerReply(sessionId, nullptr, 9, text), -2);
  EXPECT_EQ(handle_.OnServerReply(sessionId + 5, "\0\0\0\0\0", 5, text), -2);
  EXPECT_EQ(session.calls, (std::vector<std::string>{"init", "connect 1", "server reply 5"}));
}

TEST_F(CTradeHandleTest, AConnectedLinkSendsTheLogin) {
  Load();
  const unsigned int sessionId = handle_.AddSession();
  CAddressInfo address;
  ASSERT_EQ(address.BuildFromString("127.0.0.1:9"), 0);
  // Event 0x1000000 sends the session's login packet; 0x2000000 sends nothing.
  handle_.HandleEvent(sessionId, 0x1000000, 0, &address, nullptr);
  ASSERT_EQ(handle_.sent.size(), 1u);
  EXPECT_EQ(handle_.sent[0].bytes, "login");

  handle_.HandleEvent(sessionId, 0x2000000, 0, &address, nullptr);
  EXPECT_EQ(handle_.sent.size(), 1u) << "only the connected class logs in";
}

TEST_F(CTradeHandleTest, SendingMapsThePackingResult) {
  Load();
  const unsigned int sessionId = handle_.AddSession();
  // A second session under the same comm id shows which of the two a comm id resolves to.
  const unsigned int second = handle_.AddSession(sessionId & 0xFFFF0000u);
  struct Case {
    int packed;
    std::optional<int> sendAnswer;
    int result;
  };
  // Packing 0 sends and gives 0, unless the scripted send answer is 0, which gives -1. -1002 gives
  // 1 and -1001 gives -2, and other negatives give -1.
  const std::vector<Case> cases = {{0, {}, 0},   {0, 0, -1},  {-1002, {}, 1},
                                   {-1001, {}, -2}, {-1, {}, -1}, {-7, {}, -1}};
  for (const Case& c : cases) {
    handle_.Session(sessionId)->packetAnswer = c.packed;
    handle_.sendAnswer = c.sendAnswer;
    CTradeRequestData packet;
    CTradeRequestParam param;
    param.m_dwSessionID = sessionId;
    EXPECT_EQ(handle_.SendRequest(packet, param), c.result) << c.packed;
  }
  handle_.sendAnswer.reset();
  // Queued behind others while no reply is awaited: the queue's first goes at once.
  for (const int queueAnswer : {-1, 0}) {
    handle_.sent.clear();
    handle_.Session(sessionId)->packetAnswer = -1002;
    handle_.Session(sessionId)->queueAnswer = queueAnswer;
    CTradeRequestData packet;
    CTradeRequestParam param;
    param.m_dwSessionID = sessionId;
    EXPECT_EQ(handle_.SendRequest(packet, param), 1);
    // Only a queue answer of 0 sends the queue's first packet at once.
    EXPECT_EQ(handle_.sent.size(), queueAnswer == 0 ? 1u : 0u) << queueAnswer;
  }
  handle_.sent.clear();
  handle_.Session(sessionId)->packetAnswer = 0;
  CTradeRequestData packet;
  CTradeRequestParam byComm;
  byComm.m_dwSessionID = sessionId & 0xFFFF0000u;
  // An id with only the comm bits set resolves to the comm's first session.
  EXPECT_EQ(handle_.SendRequest(packet, byComm), 0);
  ASSERT_EQ(handle_.sent.size(), 1u);
  EXPECT_EQ(handle_.sent[0].sessionId, sessionId) << "a comm id names its first session, not " << second;
  CTradeRequestParam missing;
  // Id 0 names no session, so the send fails with -1.
  missing.m_dwSessionID = 0;
  EXPECT_EQ(handle_.SendRequest(packet, missing), -1);
}

TEST_F(CTradeHandleTest, SessionsStartTheirLinksWithTheConfiguredConnectHead) {
  std::string hex;
  std::string bytes;
  // Builds CONNECT_HEAD_SIZE bytes 0x40, 0x47, 0x4e and so on, stepping by 7, together with their
  // lowercase hex text.
  for (int i = 0; i < CTradeSessionData::CONNECT_HEAD_SIZE; ++i) {
    static const char digits[] = "0123456789abcdef";
    const int value = 0x40 + i * 7;
    hex += digits[value >> 4 & 0xF];
    hex += digits[value & 0xF];
    bytes += static_cast<char>(value);
  }
  const std::string zeros(CTradeSessionData::CONNECT_HEAD_SIZE, '\0');
  struct Case {
    std::string line;
    std::string head;
  };
  // A full hex line gives those bytes. A missing line, a line one digit short, or 'zz' in place of
  // two digits leaves the head all zeros.
  const std::vector<Case> cases = {
      {"connect_head=" + hex + "\n", bytes},
      {"", zeros},
      {"connect_head=" + hex.substr(1) + "\n", zeros},
      {"connect_head=" + hex.substr(2) + "zz\n", zeros},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(tree_.MakeFile("config/trade/communal/commu.ini", "[system]\ncur_isp=1\n" + c.line));
    // A new handle per case loads the rewritten commu.ini from scratch.
    ScriptedTradeHandle handle;
    handle.SetDomain(domain_.c_str());
    ASSERT_EQ(handle.InitHandle(tree_.root().c_str(), 0), 0);
    pendrel::CTLRefPtr<CTradeSessionData> session(new CTradeSessionData);
    EXPECT_EQ(handle.InitSessionData(session), 0);
    pendrel::CTLSmartBuffer buffer;
    ASSERT_EQ(session->OnConnect(1, buffer), 0);
    int length = 0;
    const char* preamble = buffer.GetDataBuffer(length);
    ASSERT_GE(length, CTradeSessionData::CONNECT_HEAD_SIZE);
    // Only the leading CONNECT_HEAD_SIZE bytes of the preamble are compared.
    EXPECT_EQ(std::string(preamble, CTradeSessionData::CONNECT_HEAD_SIZE), c.head) << c.line;
  }
}

TEST_F(CTradeHandleTest, SessionsTakeTheDefaultCommPasswordFromQovanIni) {
  struct Case {
    const char* what;
    std::string systemLine;
    std::string brokerLine;
    const char* product;
    std::string password;
  };
  // With both lines missing, DEFAULT_COMM_PASSWORD applies. The system qovan.ini's value applies
  // with no broker set. The broker's value wins over the system's when Product is A.
  const std::vector<Case> cases = {
      {"missing", "", "", "", CTradeSessionData::DEFAULT_COMM_PASSWORD},
      {"system", "WT_DEFAULT_COMMPWD=135246\n", "", "", "135246"},
      {"broker before system", "WT_DEFAULT_COMMPWD=135246\n", "WT_DEFAULT_COMMPWD=999999\n", "A", "999999"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(tree_.MakeFile("config/trade/communal/qovan.ini", "[system]\n" + c.systemLine));
    ASSERT_TRUE(tree_.MakeFile(BrokerFile("A", "qovan.ini"), "[system]\n" + c.brokerLine));
    SetVariable("Product", c.product);
    ScriptedTradeHandle handle;
    handle.SetDomain(domain_.c_str());
    ASSERT_EQ(handle.InitHandle(tree_.root().c_str(), 0), 0);
    pendrel::CTLRefPtr<CTradeSessionData> session(new CTradeSessionData);
    ASSERT_EQ(handle.InitSessionData(session), 0);
    session->_set_account("12345678");
    testsupport::LoginKeyReply login;
    login.defaultCommPassword = true;
    // The key-info reply is built around the password each case expects, and the session must
    // answer LOGIN_REPLIED to it.
    const std::string packet =
        testsupport::buildKeyInfoReply(login, c.password, testsupport::BrokerRsaKey::DemoClientKey(),
                                       testsupport::BrokerRsaKey::DemoServerKey());
    CTradeReplyData reply;
    EXPECT_EQ(session->HandleReceiveData(packet.data(), static_cast<int>(packet.size()), reply),
              CTradeSessionData::LOGIN_REPLIED)
        << c.what;
  }
}
