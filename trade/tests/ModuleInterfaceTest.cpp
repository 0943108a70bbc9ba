#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fcntl.h>

#include <cstdlib>
#include <string>

#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"
#include "clientinterface/CRequestBindBase.h"
#include "clientinterface/module_interface.h"
#include "support/ForkRunner.h"
#include "support/LoopbackServer.h"
#include "support/QovanTestHandle.h"
#include "support/ScriptedTestModule.h"
#include "support/TempTree.h"
#include "support/ThreadStartBarrier.h"
#include "util/xml/CTLClientNotify.h"

// The process-wide engine lives until its process ends, so each test starts it in a child.

namespace {

using testsupport::ScriptedModuleFactory;
using testsupport::ScriptedTestModule;

// The descriptor limit below which exactly `free` numbers are unused.
rlim_t LimitLeavingFree(int free) {
  int fd = 0;
  for (; free > 0; ++fd) free -= fcntl(fd, F_GETFD) == -1 ? 1 : 0;
  return static_cast<rlim_t>(fd);
}

int ExitCodeOf(const testsupport::ChildResult& child) { return child.finished ? child.ExitCode() : -1; }

TEST(module_interface, AFailedNetworkStartIsReportedAndMayBeRetried) {
  testsupport::TempTree tree;
  ASSERT_TRUE(tree.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=3\n"));
  EXPECT_EQ(ExitCodeOf(testsupport::RunInChild([&] {
              rlimit original{};
              getrlimit(RLIMIT_NOFILE, &original);
              rlimit tight = original;
              tight.rlim_cur = LimitLeavingFree(5);  // room for the first worker only
              setrlimit(RLIMIT_NOFILE, &tight);
              if (module_interface::InitModuleInterface(tree.root().c_str()) != -5) return 1;
              setrlimit(RLIMIT_NOFILE, &original);
              if (module_interface::InitModuleInterface(tree.root().c_str()) != 0) return 2;
              if (module_interface::InitModuleInterface(tree.root().c_str()) != -3) return 3;
              return module_interface::CloseModuleInterface();
            })),
            0);
}

TEST(module_interface, AProcessRunningTheEngineWithALinkExitsWithStatusZero) {
  testsupport::TempTree tree;
  ASSERT_TRUE(tree.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=2\n"));
  const testsupport::ChildResult child = testsupport::RunInChild([&] {
    testsupport::LoopbackServer server;
    if (!server.Start(testsupport::LoopbackServer::Mode::Echo)) return 1;
    if (module_interface::InitModuleInterface(tree.root().c_str()) != 0) return 2;
    static ScriptedModuleFactory factory;
    if (module_interface::RegisterModuleInterface("trade", factory.Factory(), 0) != 0) return 3;
    void* handle = nullptr;
    if (module_interface::LoadModuleInterface("trade", "ruvoriri", 0, handle) != 0) return 4;
    auto* notify = new pendrel::CTLClientNotify;  // left to the exit path, as a session's link would be
    if (notify->Connect("127.0.0.1", server.port(), nullptr) != 0) return 5;
    if (!testsupport::WaitUntil([&] { return notify->IsConnected(); })) return 6;
    if (notify->Send("bye", 3, 0) != 3 || !server.WaitForReceived(3)) return 7;
    std::exit(0);  // the normal exit path: the engine closes itself
  });
  ASSERT_TRUE(child.finished);
  EXPECT_TRUE(child.Exited()) << "signal " << child.Signal();
  EXPECT_EQ(child.ExitCode(), 0);
}

TEST(module_interface, ModuleForwardersReachTheModuleAndItsConfiguration) {
  testsupport::TempTree tree;
  ASSERT_TRUE(tree.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=1\n"));
  ASSERT_TRUE(tree.MakeFile("config/trade/communal/server.ini",
                            "[server_list]\ntrade=,1,Trade\n[trade]\nmain=127.0.0.1:9,0\nspare=127.0.0.1:10,0\n"));
  ASSERT_TRUE(tree.MakeFile("bin/trade/resource/string/string.ini", "[string]\n7=seven\n[error_string]\n2=failed\n"));
  ASSERT_TRUE(tree.MakeFile("config/trade/communal/qovan.ini", "[trade]\nversion=1\n"));
  EXPECT_EQ(ExitCodeOf(testsupport::RunInChild([&] {
              if (module_interface::InitModuleInterface(tree.root().c_str()) != 0) return 1;
              ScriptedModuleFactory factory;
              factory.makeHandle = [] { return new testsupport::QovanTestHandle("", ""); };
              module_interface::RegisterModuleInterface("trade", factory.Factory(), 0);
              void* handle = nullptr;
              if (module_interface::LoadModuleInterface("trade", "ruvoriri", 0, handle) != 0) return 2;
              if (module_interface::RunModuleInterface(handle) != 0) return 3;
              if (module_interface::GetModuleDomain(handle) != pendrel::CString("trade.ruvoriri")) return 4;
              if (module_interface::LoadString(handle, 7u) != pendrel::CString("seven")) return 5;
              if (module_interface::LoadErrorString(handle, "2") != pendrel::CString("failed")) return 6;
              if (module_interface::SetConfigValue(handle, "trade", "version", 12u, 1) != 0) return 7;
              if (module_interface::GetConfigValue(handle, "trade", "version", 0u) != 12u) return 8;
              struct Names {
                std::string seen;
                int Visit(const char* name, const CAddressInfo&, unsigned int) {
                  seen += std::string(name) + ";";
                  return 0;
                }
              } names;
              if (module_interface::ForeachServerList(handle, "trade", QLServerVisitor(&names, &Names::Visit)) != 0) return 9;
              if (names.seen != "main;spare;") return 10;
              int unknown = 0;
              if (module_interface::RunModuleInterface(&unknown) != -1) return 11;
              if (!module_interface::GetModuleDomain(&unknown).IsEmpty()) return 12;
              if (module_interface::WriteConfigToFile(handle, 0) < 0) return 13;
              return tree.Read("config/trade/communal/qovan.ini").find("version=12") != std::string::npos ? 0 : 14;
            })),
            0);
}

// Responses a binding received, as text.
struct BindRecorder {
  std::string seen;
  int Receive(CQLBaseResponse& response) {
    seen += std::to_string(response.m_dwEventKey) + ":" + std::to_string(response.m_dwContextID) + ";";
    return 0;
  }
};

TEST(CRequestBindBase, RepliesToItsRequestsComeBackToItsCallback) {
  testsupport::TempTree tree;
  ASSERT_TRUE(tree.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=1\n"));
  EXPECT_EQ(ExitCodeOf(testsupport::RunInChild([&] {
              if (module_interface::InitModuleInterface(tree.root().c_str()) != 0) return 1;
              ScriptedModuleFactory factory;
              module_interface::RegisterModuleInterface("trade", factory.Factory(), 0);
              void* handle = nullptr;
              module_interface::LoadModuleInterface("trade", "ruvoriri-1", 0, handle);
              auto* module = static_cast<ScriptedTestModule*>(static_cast<CModuleInterfaceBase*>(handle));

              BindRecorder events;
              BindRecorder replies;
              CRequestBindBase eventBinding;
              CRequestBindBase replyBinding;
              if (eventBinding.InitRequestBind("trade.ruvoriri-1", 0, 0x40000) != 0) return 2;
              eventBinding.m_fnResponse.bind(&events, &BindRecorder::Receive);
              if (replyBinding.Register(handle, 0x100000) == 0) return 3;
              replyBinding.m_fnResponse.bind(&replies, &BindRecorder::Receive);

              CQLBaseRequest request;
              request.SetRequestType(0x2000000, 0xFF000000);
              request.SetRequestOptions(1, 1);
              const int contextId = replyBinding.SendRequest(request);
              if (contextId <= 0) return 4;
              module->Inject(0x100000, 0, contextId, 0x110001);
              module->Inject(0x40011, 0x2000000, 0, 0x110001);
              if (replies.seen != "1048576:" + std::to_string(contextId) + ";") return 5;
              if (events.seen != "262161:0;") return 6;

              // A domain that finds nothing keeps the registration it had.
              if (eventBinding.InitRequestBind("trade.none", 0, 0x40000) != -1) return 7;
              if (eventBinding.GetModule() != handle || eventBinding.GetRegisterID() == 0) return 8;
              replyBinding.UnRegister();
              module->Inject(0x100000, 0, 0, 0x110001);
              if (replies.seen.find("1048576:0") != std::string::npos) return 9;
              if (replyBinding.SendRequest(request) != -1) return 10;
              return 0;
            })),
            0);
}

}  // namespace
