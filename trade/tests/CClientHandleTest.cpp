#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "clientinterface/CClientHandle.h"
#include "clientinterface/CH_COMM_EVENT.h"
#include "clientinterface/CH_ConnectParam.h"
#include "clientinterface/CH_HttpRequestParam.h"
#include "clientinterface/CH_SendParam.h"
#include "support/LangChildRunner.h"
#include "support/ScriptedClientHandle.h"
#include "support/TempTree.h"

namespace {

using testsupport::ScriptedClientHandle;

// Runs again in a new process of this binary, where no id was handed out yet.
TEST(CClientHandle, IdsOfAFreshProcess) {
  if (testsupport::LangChildExpectation() == nullptr) {
    EXPECT_EQ(testsupport::RunTestUnderLang(std::getenv("LANG"), "CClientHandle.IdsOfAFreshProcess", "fresh"), 0);
    return;
  }
  unsigned int commId = 0;
  unsigned int sessionId = 0;
  EXPECT_EQ(CClientHandle::CreateSessionID(commId, sessionId), 1u);
  EXPECT_EQ(commId, 0x110000u);
  EXPECT_EQ(sessionId, 0x110001u);
  EXPECT_EQ(CClientHandle::CreateSessionID(commId, sessionId), 17u);
  EXPECT_EQ(sessionId, 0x110011u);
  EXPECT_EQ(CClientHandle::CreateSessionID(commId, sessionId), 18u);
  EXPECT_EQ(commId, 0x110000u);
}

TEST(CClientHandle, CountersSkipZeroInTheirLow16Bits) {
  CClientHandle::m_dwCommID = 0xFFFF;
  CClientHandle::m_dwSessionID = 0x1FFFF;
  unsigned int commId = 0;
  unsigned int sessionId = 0;
  CClientHandle::CreateSessionID(commId, sessionId);
  EXPECT_EQ(commId, 0x10000u) << "comm number 0 would mean a new comm id";
  EXPECT_EQ(CClientHandle::CreateSessionID(commId, sessionId), 1u) << "session number 0 would read as a comm id";
  EXPECT_EQ(sessionId, 0x10001u);
  EXPECT_TRUE(CClientHandle::IsSessionID(sessionId));
  EXPECT_FALSE(CClientHandle::IsSessionID(commId));
  EXPECT_EQ(CClientHandle::GetCommID(0x12345678), 0x12340000u);
}

TEST(CClientHandle, BaseHooks) {
  CClientHandle handle;
  CH_ConnectParam params[2];
  unsigned int commId = 0x550000;
  EXPECT_EQ(handle.PreConnect(0, "server", "", commId, params, 2), -1);
  EXPECT_EQ(handle.PreConnect(0, "server", nullptr, commId, params, 2), -1);
  EXPECT_EQ(handle.PreConnect(0, "server", "h:1", commId, params, 2), 1);
  EXPECT_NE(commId, 0x550000u) << "a fresh comm id every time";
  EXPECT_EQ(params[0].m_dwSessionID, commId + 1);
  EXPECT_STREQ(params[0].m_strAddress.c_str(), "h:1");

  unsigned int ids[2] = {};
  EXPECT_EQ(handle.PreClose(0x70000, ids, 1), -1);
  EXPECT_EQ(handle.PreClose(0x70000, ids, 2), 1);
  EXPECT_EQ(ids[0], 0x70001u);

  CH_SendParam sends[1];
  EXPECT_EQ(handle.PreSendData(0, "x", 1, sends, 1), -1);
  EXPECT_EQ(handle.PreSendData(0x70000, "xy", 2, sends, 1), 1);
  EXPECT_EQ(sends[0].m_dwSessionID, 0x70001u);

  pendrel::CTLSmartBuffer packet;
  pendrel::CString text;
  EXPECT_EQ(handle.OnConnect(1, 0, packet), 0);
  EXPECT_EQ(handle.OnServerReply(1, "r", 1, text), 0);
  EXPECT_EQ(handle.CreatePackFilter(1), nullptr);
}

TEST(CClientHandle, EventRecordsCarryTheAddressInTheirArea) {
  ScriptedClientHandle handle;
  CH_COMM_EVENT* seen = nullptr;
  CH_COMM_EVENT copy(0);
  struct Catch {
    CH_COMM_EVENT* copy;
    int Event(CH_COMM_EVENT* record, unsigned int, void*) {
      *copy = *record;
      return 7;
    }
  } catcher{&copy};
  handle.m_fnEvent.bind(&catcher, &Catch::Event);
  (void)seen;

  CAddressInfo longHost;
  longHost.SetAddress(std::string(40, 'h').c_str());
  longHost.m_nPort = 9100;
  EXPECT_EQ(handle.HandleEvent(0x110001, 0x1000000, 0, &longHost, nullptr), 7);
  EXPECT_EQ(std::string(copy.m_szServerAddr, 32), std::string(32, 'h'));
  EXPECT_EQ(copy.m_wServerPort, 9100);
  EXPECT_EQ(copy.m_dwCommID, 0x110000u);
  EXPECT_EQ(copy.m_dwSessionID, 0x110001u);

  CAddressInfo shortHost;
  shortHost.SetAddress("short");
  handle.HandleEvent(0x110001, 0x2000000, 3, &shortHost, nullptr);
  EXPECT_STREQ(copy.m_szServerAddr, "short");
  EXPECT_EQ(std::string(copy.m_szServerAddr + 5, 27), std::string(27, '\0'));

  handle.HandleEvent(0x110001, 0x2000000, 3, nullptr, nullptr);
  EXPECT_EQ(copy.m_szServerAddr[0], '\0');
  EXPECT_EQ(copy.m_wServerPort, 0);

  handle.m_fnEvent.clear();
  EXPECT_EQ(handle.HandleEvent(0x110001, 0x1000000, 0, &shortHost, nullptr), 0);
}

TEST(CClientHandle, DataRecordsCarryLengthAndReceiveParameter) {
  ScriptedClientHandle handle;
  handle.HandleReceiveData(0x110002, "abc", 3, 19);
  const auto records = handle.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].eventCode, 0u);
  EXPECT_EQ(records[0].sessionId, 0x110002u);
  EXPECT_EQ(records[0].parameter, 19u);
  EXPECT_EQ(records[0].data, "abc");
}

TEST(CClientHandle, TheStoredProxyIsReadOnceAndCountsOnlyWhileInUse) {
  ScriptedClientHandle handle;
  pendrel::CString proxy;
  EXPECT_EQ(handle.GetProxyInfo(proxy), -1);
  EXPECT_EQ(handle.GetProxyInfo(proxy), -1);
  EXPECT_EQ(handle.readProxyCalls, 1);

  handle.SetProxyInfo("p:1080:socks5", 0x10 | 0x20 | 0x100);
  EXPECT_EQ(handle.GetProxyInfo(proxy), 0);
  EXPECT_STREQ(proxy.c_str(), "p:1080:socks5");
  EXPECT_EQ(handle.writeProxyCalls, 1);

  // 0x21: the string stays, nothing is stored, the use bit goes.
  handle.SetProxyInfo("other", 0x21);
  EXPECT_EQ(handle.GetProxyInfo(proxy), -1);
  EXPECT_STREQ(proxy.c_str(), "p:1080:socks5");
  EXPECT_EQ(handle.writeProxyCalls, 1);

  handle.SetProxyInfo(nullptr, 0);
  handle.GetProxyInfo(proxy);
  EXPECT_STREQ(proxy.c_str(), "");
  EXPECT_EQ(handle.writeProxyCalls, 2);
}

TEST(CClientHandle, AfterCloseHandleOperationsFailAndEventsAreDropped) {
  testsupport::TempTree tree;
  ScriptedClientHandle handle;
  struct Operate {
    int Call(unsigned int, unsigned int, void*, int) { return 5; }
  } operate;
  handle.m_fnOperate.bind(&operate, &Operate::Call);
  EXPECT_EQ(handle.InitHandle(tree.root().c_str(), 0), 0);
  EXPECT_TRUE(handle.IsHttpSinkAttached());
  EXPECT_EQ(std::string(handle.m_strBasePath.c_str()).back(), '/');
  EXPECT_EQ(handle.OperateSession(1, 1, nullptr, 0), 5);

  handle.CloseHandle();
  EXPECT_FALSE(handle.IsHttpSinkAttached());
  EXPECT_EQ(handle.OperateSession(1, 1, nullptr, 0), -1);
  EXPECT_EQ(handle.HandleEvent(1, 0x1000000, 0, nullptr, nullptr), 0);
  EXPECT_EQ(handle.HandleReceiveData(1, "x", 1, 1), 0);
  EXPECT_TRUE(handle.Records().empty());
}

}  // namespace
