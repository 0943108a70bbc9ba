/*
 * Drives one trade module end to end through CModuleInterfaceManager. The fixture writes a
 * configuration tree whose server list points at a FakeTradeServer that echoes frames, loads
 * "trade.ruvoriri" with manual engine cycles, and registers two recorders, with keys 0x40000 and
 * 0x10000. Module functions go through SendRequestToEngine as REQUEST_MODULE_FUNCTION requests
 * named by func_name, and write their answers into the same request object. Events and echoed data
 * arrive on the engine's network threads, so Recorder guards its list with a mutex, and tests wait
 * for a key with a bounded WaitUntil instead of assuming any order.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "clientinterface/CModuleInterfaceManager.h"
#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"
#include "support/FakeTradeServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualTickClock.h"
#include "support/QovanTestHandle.h"
#include "support/RefusingPort.h"
#include "support/ScriptedTestModule.h"
#include "support/TempTree.h"
#include "support/ThreadStartBarrier.h"

namespace {

using testsupport::FakeTradeServer;
using testsupport::ScriptedModuleFactory;
using testsupport::ScriptedTestModule;

// Relative to the temporary tree's root; tests read it back to see what update_server wrote.
constexpr const char* kServer = "config/trade/communal/server.ini";
// Holds the ISP list; the proxy test also checks this file.
constexpr const char* kCommu = "config/trade/communal/commu.ini";

// Responses a registration saw, as key texts.
struct Seen {
  unsigned int eventKey;
  unsigned int contextId;
  std::string retcode;
  std::string sessionId;
  std::string commId;
  std::string ip;
  std::string port;
  std::string payload;
};

class Recorder {
 public:
  int Receive(CQLBaseResponse& response) {
    int length = 0;
    // The payload is read before taking the lock; a null buffer is recorded as an empty payload.
    const char* data = response.GetSmartBuf().GetDataBuffer(length);
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back({response.m_dwEventKey, response.m_dwContextID, response.GetValue("retcode").c_str(),
                     response.GetValue("sessionid").c_str(), response.GetValue("commid").c_str(),
                     response.GetValue("ip").c_str(), response.GetValue("port").c_str(),
                     data != nullptr ? std::string(data, length) : ""});
    // The return value goes back to the engine: 0 for every response.
    return 0;
  }
  QLResponseCallback callback() { return QLResponseCallback(this, &Recorder::Receive); }
  // Whether one of the key came already.
  bool Has(unsigned int key) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Seen& seen : seen_)
      if (seen.eventKey == key) return true;
    return false;
  }
  // The first response of the key, once it came; eventKey 0 when it did not.
  Seen WaitFor(unsigned int key) {
    // eventKey 0 marks "not found", since no key a test waits for is 0.
    Seen found{0, 0, "", "", "", "", "", ""};
    // WaitUntil polls until a match appears or its own time limit runs out, taking the lock on
    // each try.
    testsupport::WaitUntil([&] {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const Seen& seen : seen_)
        if (seen.eventKey == key) {
          found = seen;
          return true;
        }
      return false;
    });
    return found;
  }

 private:
  std::mutex mutex_;
  std::vector<Seen> seen_;
};

// An engine whose cycles the test runs, with one module on CQovanModule and the test handle over
// a configuration tree whose server lists point at the fake trade server.
class CModuleInterfaceBase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    // One network thread for the engine.
    ASSERT_TRUE(tree_.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=1\n"));
    const std::string port = std::to_string(server_.port());
    // Two lists: trade, type 1, which reaches the fake server, and broken, type 4, whose only
    // address has port 0.
    ASSERT_TRUE(tree_.MakeFile(kServer, "[server_list]\ntrade=,1,Trade\nbroken=,4,Broken\n"
                                        "[trade]\nmain=127.0.0.1:" + port + ",0\n"
                                        "[broken]\nnowhere=127.0.0.1:0,0\n"));
    ASSERT_TRUE(tree_.MakeFile(kCommu, "[isp]\n1=1,A\n2=2,B\n[system]\ncur_isp=1\n"));
    // Texts for return codes: entries 1, 2 and 32 are what the tests compare retcode and retstring
    // against, and entry 7 is read by LoadString.
    ASSERT_TRUE(tree_.MakeFile("bin/trade/resource/string/string.ini",
                               "[string]\n7=seven\n[error_string]\n1=failure\n2=connect failed\n32=peer closed\n"));
    factory_.makeHandle = [] { return new testsupport::QovanTestHandle("", ""); };
    // Set before InitModuleInterface; the tests drive the timer themselves.
    engine_.SetManualCycles(true);
    ASSERT_EQ(engine_.InitModuleInterface(tree_.root().c_str()), 0);
    ASSERT_EQ(engine_.RegisterModuleInterface("trade", factory_.Factory(), 0), 0);
    ASSERT_EQ(engine_.LoadModuleInterface("trade", "ruvoriri", 0, handle_), 0);
    // factory_.last is the module the factory just made for this load.
    module_ = factory_.last;
    module_->scriptFunctions = false;
    module_->scriptSends = false;
    // A registration id of 0 means refused, hence the non-zero checks.
    ASSERT_NE(engine_.RegisterResponse(handle_, eventRecorder_.callback(), 0x40000), 0u);
    ASSERT_NE(engine_.RegisterResponse(handle_, dataRecorder_.callback(), 0x10000), 0u);
  }

  // Runs a module function; the engine's answer.
  int Function(CQLBaseRequest& request, const char* name) {
    request.SetValue("func_name", name);
    request.SetRequestType(CQLBaseRequest::REQUEST_MODULE_FUNCTION, CQLBaseRequest::REQUEST_CLASS_MASK);
    // Registration 0: the function runs on this thread and writes its results into request.
    return engine_.SendRequestToEngine(handle_, request, 0);
  }
  // Connects the "trade" list; the comm id.
  unsigned int ConnectTrade() {
    CQLBaseRequest connect;
    // connect_connectmode picks the server list by type id; "1" is the trade list.
    connect.SetValue("connect_linkmode", "raddom");
    connect.SetValue("connect_connectmode", "1");
    EXPECT_EQ(Function(connect, "connect"), 0);
    return connect.GetKeyValue("connect_commid");
  }

  FakeTradeServer server_{FakeTradeServer::Mode::Echo};
  testsupport::TempTree tree_;
  ScriptedModuleFactory factory_;
  // The engine's network threads report into the recorders until the engine closes.
  Recorder eventRecorder_;
  Recorder dataRecorder_;
  ::CModuleInterfaceManager engine_;
  void* handle_ = nullptr;
  ScriptedTestModule* module_ = nullptr;
};

TEST_F(CModuleInterfaceBase, AConnectReportsTheServerReachedAndDataFlowsFramed) {
  const unsigned int commId = ConnectTrade();
  ASSERT_NE(commId, 0u);
  const Seen connected = eventRecorder_.WaitFor(0x40009);
  ASSERT_EQ(connected.eventKey, 0x40009u);
  // The session id the event reports is one above the comm id that connect returned.
  EXPECT_EQ(connected.sessionId, std::to_string(commId + 1));
  EXPECT_EQ(connected.commId, std::to_string(commId));
  EXPECT_EQ(connected.ip, "127.0.0.1");
  EXPECT_EQ(connected.port, std::to_string(server_.port()));

  CQLBaseRequest status;
  status.SetValue("sessionid", static_cast<int>(commId + 1));
  Function(status, "get_session_status");
  // 3 is the status these tests see while connected; DisconnectClosesTheNamedSession waits for it
  // to change.
  EXPECT_EQ(status.GetKeyValue("session_status"), 3u);

  CQLBaseRequest send;
  // A data request with every type bit writable; send_data goes to the connected session.
  send.SetRequestType(CQLBaseRequest::REQUEST_DATA, 0xFFFFFFFF);
  send.SetValue("send_data", "order=1");
  EXPECT_EQ(engine_.SendRequestToEngine(handle_, send, 0), 0);
  // The fake server sees exactly "order=1" once the frame is removed, and the data recorder gets
  // the echoed payload alone.
  ASSERT_TRUE(server_.WaitForPackets(1, 0, true));
  EXPECT_EQ(server_.ReceivedPackets(0, true)[0], "order=1");
  const Seen echoed = dataRecorder_.WaitFor(0x10000);
  EXPECT_EQ(echoed.payload, "order=1");

  CQLBaseRequest info;
  info.SetValue("sessionid", static_cast<int>(commId + 1));
  Function(info, "get_session_info");
  EXPECT_STREQ(info.GetValueRef("session_name"), "main");

  // Closing from the server side produces 0x40013 with retcode 32, the string table's "peer
  // closed" entry.
  server_.CloseConnections();
  const Seen lost = eventRecorder_.WaitFor(0x40013);
  EXPECT_EQ(lost.retcode, "32");
}

TEST_F(CModuleInterfaceBase, DisconnectClosesTheNamedSession) {
  const unsigned int commId = ConnectTrade();
  ASSERT_EQ(eventRecorder_.WaitFor(0x40009).eventKey, 0x40009u);
  CQLBaseRequest disconnect;
  disconnect.SetValue("disconnect_closemode", "no_notify");
  // The session is addressed as commId + 1, the id the connect event reported.
  disconnect.SetValue("connect_commid", static_cast<int>(commId + 1));
  EXPECT_EQ(Function(disconnect, "disconnect"), 0);
  // Polled, because the disconnect completes on a network thread.
  ASSERT_TRUE(testsupport::WaitUntil([&] { return server_.Accepted() == 1 && module_->GetClientModule()->GetSessionStatus(commId + 1) != 3; }));
  EXPECT_NE(module_->GetClientModule()->GetSessionStatus(commId + 1) & 0x20, 0) << "marked for death";
}

TEST_F(CModuleInterfaceBase, ARefusedServerFailsTheConnectEitherAtOnceOrLater) {
  CQLBaseRequest atOnce;
  atOnce.SetValue("connect_connectmode", "4");  // a list whose only address has port 0
  // Port 0 fails before any connection is tried, so the function itself returns -1.
  EXPECT_EQ(Function(atOnce, "connect"), -1);
  EXPECT_EQ(atOnce.GetKeyValue("retcode"), 2u);
  // retstring is the string table's text for retcode 2.
  EXPECT_STREQ(atOnce.GetValueRef("retstring"), "connect failed");

  const testsupport::RefusingPort refused;
  CAddressInfo address;
  ASSERT_EQ(address.BuildFromString(("127.0.0.1:" + std::to_string(refused.port())).c_str()), 0);
  // Points trade/main at a refusing port; the connect request is then accepted and fails later,
  // reported as 0x40011.
  module_->GetClientHandle()->UpdateAddressInfo("trade", "main", address, 3);
  ConnectTrade();
  const Seen failed = eventRecorder_.WaitFor(0x40011);
  ASSERT_EQ(failed.eventKey, 0x40011u);
  EXPECT_EQ(failed.retcode, "1") << "reason 0 is not in the table";
}

TEST_F(CModuleInterfaceBase, UnknownFunctionsAreRefusedAndNamesIgnoreCase) {
  CQLBaseRequest unknown;
  // A name that only begins with a known one is still unknown.
  EXPECT_EQ(Function(unknown, "connect2"), -1);
  CQLBaseRequest upper;
  upper.SetValue("connect_connectmode", "1");
  // Function names match regardless of letter case.
  EXPECT_EQ(Function(upper, "CONNECT"), 0);
  EXPECT_NE(upper.GetKeyValue("connect_commid"), 0u);
}

TEST_F(CModuleInterfaceBase, IspAndServerFunctions) {
  CQLBaseRequest isps;
  Function(isps, "get_all_isp");
  // Lists come back joined by commas, with a comma after every item, the last one included.
  EXPECT_STREQ(isps.GetValueRef("isp_id"), "1,2,");
  EXPECT_STREQ(isps.GetValueRef("isp_name"), "A,B,");
  EXPECT_EQ(isps.GetKeyValue("cur_isp_id"), 1u);

  CQLBaseRequest types;
  Function(types, "get_server_type");
  EXPECT_STREQ(types.GetValueRef("server_typename"), "trade,broken,");
  EXPECT_STREQ(types.GetValueRef("server_typeid"), "1,4,");

  CQLBaseRequest garbled;
  garbled.SetValue("server_typename", "trade");
  garbled.SetValue("server_name", "main");
  garbled.SetValue("server_string", "not an address");
  // An address string that cannot be parsed is answered with 0, yet the file is left unchanged.
  EXPECT_EQ(Function(garbled, "update_server"), 0);
  EXPECT_NE(tree_.Read(kServer).find("main=127.0.0.1"), std::string::npos) << "nothing changed";

  CQLBaseRequest remove;
  remove.SetValue("server_typename", "trade");
  remove.SetValue("server_name", "main");
  // Without server_string, the entry is removed from the file.
  EXPECT_EQ(Function(remove, "update_server"), 0);
  EXPECT_EQ(tree_.Read(kServer).find("main="), std::string::npos);

  CQLBaseRequest current;
  current.SetValue("server_typename", "trade");
  current.SetValue("server_curname", "nobody");
  // A current name that is not in the list is refused.
  EXPECT_EQ(Function(current, "set_server_curname"), -1);
}

TEST_F(CModuleInterfaceBase, TheClientModuleTimerRunsEveryHundredthTick) {
  // The manual clock starts at 1000 ms.
  testsupport::ManualTickClock clock(1000);
  CQLBaseRequest atOnce;
  atOnce.SetValue("connect_connectmode", "4");
  // The list whose only address has port 0 fails at once and leaves a session marked for death.
  Function(atOnce, "connect");  // a session marked for death
  clock.Advance(10001);
  // The timer pass runs on the calling thread, so its events have come when it returns.
  EXPECT_EQ(module_->OnTimer(250), 250);
  EXPECT_FALSE(eventRecorder_.Has(0x4001A));
  // 300 is a multiple of 100, so this call runs the client module's pass and 0x4001A appears; 250
  // was not, so the earlier call did not.
  module_->OnTimer(300);
  EXPECT_TRUE(eventRecorder_.Has(0x4001A));
}

TEST_F(CModuleInterfaceBase, GetProxyHandsOutTheStoredFormOnly) {
  ::testing::internal::CaptureStdout();
  CQLBaseRequest set;
  // The fields are host, port, socks5, user name and password; only the password part must stay
  // hidden.
  set.SetValue("proxy_string", "127.0.0.1:1080:socks5:trader:S3cretPw");
  set.SetValue("proxy_use", "use");
  EXPECT_EQ(Function(set, "set_proxy"), 0);
  CQLBaseRequest get;
  EXPECT_EQ(Function(get, "get_proxy"), 0);
  const std::string output = ::testing::internal::GetCapturedStdout();
  EXPECT_STREQ(get.GetValueRef("proxy_use"), "use");
  const std::string stored = get.GetValueRef("proxy_string");
  // The user name survives in the stored form.
  EXPECT_NE(stored.find("trader"), std::string::npos);
  EXPECT_EQ(stored.find("S3cretPw"), std::string::npos);
  EXPECT_EQ(tree_.Read(kCommu).find("S3cretPw"), std::string::npos);
  EXPECT_EQ(output.find("S3cretPw"), std::string::npos);
}

TEST_F(CModuleInterfaceBase, WaitedHttpRequestsBringTheBodyOrErrorFive) {
  testsupport::LoopbackHttpServer http;
  ASSERT_TRUE(http.Start());
  testsupport::LoopbackHttpServer::Route ok;
  ok.body = "reply body";
  http.SetRoute("/ok", ok);
  struct Case {
    const char* path;
    int result;
    unsigned int retcode;
    const char* body;
  } cases[] = {{"/ok", 0, 0, "reply body"}, {"/missing", -1, 5, ""}};
  for (const Case& c : cases) {
    CQLBaseRequest request;
    // With OPTION_HTTP_WAIT the send returns only once the reply is in, and the body is placed in
    // the request's smart buffer.
    request.SetRequestType(CQLBaseRequest::REQUEST_DATA | CQLBaseRequest::OPTION_HTTP |
                               CQLBaseRequest::OPTION_HTTP_WAIT,
                           0xFFFFFFFF);
    request.SetValue("http_url", http.Url(c.path).c_str());
    request.SetValue("http_post", "a=1");
    EXPECT_EQ(engine_.SendRequestToEngine(handle_, request, 0), c.result) << c.path;
    EXPECT_EQ(request.GetKeyValue("retcode"), c.retcode) << c.path;
    const int length = request.GetSmartBufLength();
    EXPECT_EQ(length > 0 ? std::string(request.GetSmartBufData(), length) : "", c.body) << c.path;
  }
  // http_post becomes the body of the request the server saw.
  EXPECT_EQ(http.Requests().at(0).body, "a=1");
}

TEST_F(CModuleInterfaceBase, StartRefusals) {
  ScriptedTestModule module;
  // An empty base path is refused with -2.
  EXPECT_EQ(module.InitModuleInterface("", "trade.x", 0), -2);
  EXPECT_EQ(module.InitModuleInterface((tree_.root() + "/").c_str(), "trade.x", 0), 0);
  // Starting the same module a second time is refused with -1, and the domain from the first start
  // stays.
  EXPECT_EQ(module.InitModuleInterface((tree_.root() + "/").c_str(), "trade.x", 0), -1);
  EXPECT_STREQ(module.GetModuleDomain().c_str(), "trade.x");
  // LoadString reads the [string] section of the fixture's string.ini, so 7 gives "seven".
  EXPECT_STREQ(module_->LoadString(7u).c_str(), "seven");
}

}  // namespace
