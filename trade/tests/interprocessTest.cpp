#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "IPCTestEnvironment.h"
#include "clientinterface/CModuleInterfaceManager.h"
#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"
#include "clientinterface/interprocess.h"
#include "clientinterface/ipcnotify.h"
#include "support/ForkRunner.h"
#include "support/ResultPipe.h"
#include "support/SanitizerBuild.h"
#include "support/ScriptedTestModule.h"
#include "support/TempTree.h"

namespace {

using Engine = ::CModuleInterfaceManager;

// What a registration with handle 100 saw of the first response from another process.
struct Seen {
  char text[32];
  char mark[32];
  char payload[32];
  unsigned int eventKey;
  unsigned int sessionId;
  unsigned int contextId;
};

struct ResponseCatcher {
  testsupport::ResultPipe* pipe;
  int Receive(CQLBaseResponse& response) {
    Seen seen{};
    std::strncpy(seen.text, response.GetValue("recestring").c_str(), sizeof(seen.text) - 1);
    std::strncpy(seen.mark, response.GetValue("ipc_sendmark").c_str(), sizeof(seen.mark) - 1);
    int length = 0;
    const char* payload = response.GetSmartBuf().GetDataBuffer(length);
    if (payload != nullptr) std::memcpy(seen.payload, payload, std::min<std::size_t>(length, sizeof(seen.payload) - 1));
    seen.eventKey = response.m_dwEventKey;
    seen.sessionId = response.GetKeyValue("sessionid");
    seen.contextId = response.GetKeyValue("commid");
    pipe->SendValue(seen);
    return 0;
  }
};

// An engine on a temporary base folder, its cycles in the test's hands, with the scripted test
// module registered; the process-wide messaging is registered under mark before it starts, so
// the engine binds its receive step to it.
class interprocess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!env_.Unavailable().empty()) GTEST_SKIP() << env_.Unavailable();
    ASSERT_TRUE(tree_.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=1\n"));
  }
  void TearDown() override {
    IPC_BindRecv(IPCRecvCallback());
    IPC_Close();
  }

  static int StartEngine(Engine& engine, testsupport::ScriptedModuleFactory& factory, const std::string& folder,
                         const char* mark) {
    if (IPC_Register(mark, 0) != 0) return -100;
    engine.SetManualCycles(true);
    const int started = engine.InitModuleInterface(folder.c_str());
    return started != 0 ? started : engine.RegisterModuleInterface("trade", factory.Factory(), 0);
  }

  IPCTestEnvironment env_;
  testsupport::TempTree tree_;
  // Members, so that TearDown unbinds the messaging before the engine goes.
  testsupport::ScriptedModuleFactory factory_;
  Engine engine_;
};

TEST_F(interprocess, ARequestToHandle100ArrivesInTheOtherProcessAsAnInterProcessResponse) {
  testsupport::ResultPipe ready, seen, done;
  const std::string folder = tree_.root();
  const int child = testsupport::StartInChild([&ready, &seen, &done, folder] {
    Engine engine;
    testsupport::ScriptedModuleFactory factory;
    if (StartEngine(engine, factory, folder, "quote-desk") != 0) return 1;
    ResponseCatcher catcher{&seen};
    if (engine.RegisterResponse(Engine::IPC_MODULE, QLResponseCallback(&catcher, &ResponseCatcher::Receive),
                                IPC_EVENT_KEY) == 0)
      return 2;
    if (!ready.SendValue(g_pIpcNotify->GetProcessKey())) return 3;
    // Stays registered until the parent has what it needs.
    char finished = 0;
    done.ReceiveValue(finished, testsupport::WorkLimit(std::chrono::seconds(15)));
    IPC_BindRecv(IPCRecvCallback());
    IPC_Close();
    return 0;
  });
  unsigned int childKey = 0;
  ASSERT_TRUE(ready.ReceiveValue(childKey));

  ASSERT_EQ(StartEngine(engine_, factory_, folder, "trade-desk"), 0);
  Engine& engine = engine_;
  EXPECT_EQ(engine.FindModule("quote-desk", nullptr, 0x1), Engine::IPC_MODULE);
  EXPECT_NE(engine.FindModule("quote-desk", nullptr, 0), Engine::IPC_MODULE);
  EXPECT_NE(engine.FindModule("nobody", nullptr, 0x1), Engine::IPC_MODULE);
  CQLBaseRequest request;
  request.SetRequestType(CQLBaseRequest::REQUEST_DATA, 0xFFFFFFFF);
  request.SetValue("ipc_pid", static_cast<int>(childKey));
  request.SetValue("ipc_send", "abc");
  request.GetSmartBuf().AppendData("PAY", 3, 0);
  EXPECT_EQ(engine.SendRequestToEngine(Engine::IPC_MODULE, request, 0), 0);

  Seen got{};
  ASSERT_TRUE(seen.ReceiveValue(got));
  EXPECT_EQ(got.eventKey, IPC_EVENT_KEY);
  EXPECT_STREQ(got.text, "abc");
  EXPECT_STREQ(got.mark, "trade-desk");
  EXPECT_STREQ(got.payload, "PAY");
  EXPECT_EQ(got.sessionId, g_pIpcNotify->GetProcessKey());
  EXPECT_EQ(got.contextId, 0u);
  done.SendValue('d');
  EXPECT_EQ(testsupport::WaitForChild(child).ExitCode(), 0);
  EXPECT_TRUE(factory_.log->SentRequests().empty());
}

TEST_F(interprocess, ARequestWithoutTargetIsNotSent) {
  ASSERT_EQ(StartEngine(engine_, factory_, tree_.root(), "lonely"), 0);
  CQLBaseRequest request;
  request.SetRequestType(CQLBaseRequest::REQUEST_DATA, 0xFFFFFFFF);
  request.SetValue("ipc_send", "abc");
  EXPECT_EQ(engine_.SendRequestToEngine(Engine::IPC_MODULE, request, 0), -1);
  request.SetValue("ipc_mark", "nobody");
  EXPECT_EQ(engine_.SendRequestToEngine(Engine::IPC_MODULE, request, 0), -1);
}

}  // namespace
