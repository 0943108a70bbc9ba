#include <gtest/gtest.h>

#include <cstdlib>

#include "clientinterface/CModuleInterfaceManager.h"
#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CRequestContextData.h"
#include "support/LangChildRunner.h"
#include "support/ScriptedTestModule.h"
#include "support/TempTree.h"

namespace {

// Runs again in a new process of this binary, where no context id was handed out yet.
TEST(CRequestContextData, TheFirstContextIdOfAProcessIsTwo) {
  if (testsupport::LangChildExpectation() == nullptr) {
    EXPECT_EQ(testsupport::RunTestUnderLang(std::getenv("LANG"), "CRequestContextData.TheFirstContextIdOfAProcessIsTwo",
                                            "fresh"),
              0);
    return;
  }
  testsupport::TempTree tree;
  ASSERT_TRUE(tree.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=1\n"));
  testsupport::ScriptedModuleFactory factory;
  CModuleInterfaceManager first;
  void* handles[2] = {};
  first.SetManualCycles(true);
  first.RegisterModuleInterface("trade", factory.Factory(), 0);
  ASSERT_EQ(first.InitModuleInterface(tree.root().c_str()), 0);
  ASSERT_EQ(first.LoadModuleInterface("trade", "a", 0, handles[0]), 0);
  ASSERT_EQ(first.LoadModuleInterface("trade", "b", 0, handles[1]), 0);
  CQLBaseRequest request;
  request.SetRequestType(0x2000001, 0xFFFFFFFF);
  // Ids are process-wide: modules never share one.
  EXPECT_EQ(first.SendRequestToEngine(handles[0], request, 2), 2);
  EXPECT_EQ(first.SendRequestToEngine(handles[1], request, 2), 3);
  EXPECT_EQ(first.SendRequestToEngine(handles[0], request, 2), 4);
}

TEST(CRequestContextData, AWrappedCounterSkipsZeroAndLiveIds) {
  testsupport::TempTree tree;
  ASSERT_TRUE(tree.MakeFile("client_tcp.ini", "[TCP]\nThreadCount=1\n"));
  testsupport::ScriptedModuleFactory factory;
  CModuleInterfaceManager engine;
  engine.SetManualCycles(true);
  engine.RegisterModuleInterface("trade", factory.Factory(), 0);
  ASSERT_EQ(engine.InitModuleInterface(tree.root().c_str()), 0);
  void* handle = nullptr;
  ASSERT_EQ(engine.LoadModuleInterface("trade", "a", 0, handle), 0);
  CQLBaseRequest request;
  request.SetRequestType(0x2000001, 0xFFFFFFFF);

  CRequestContextData::m_dwRequestContextID = 0;
  EXPECT_EQ(engine.SendRequestToEngine(handle, request, 2), 1);  // 1 is still live from here on
  CRequestContextData::m_dwRequestContextID = 0xFFFFFFFFl;
  // The next values are 0 (skipped) and 1 (live), so the wrap lands on 2.
  EXPECT_EQ(engine.SendRequestToEngine(handle, request, 2), 2);
}

}  // namespace
