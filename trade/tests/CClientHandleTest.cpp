/*
 * Tests CClientHandle's static comm and session id counters, the default behaviour of its hooks,
 * and the event and data records a ScriptedClientHandle keeps. They also cover proxy storage, what
 * happens after CloseHandle, and the table of HTTP requests, which runs against a loopback HTTP
 * server. The HTTP tests share the HttpTable fixture, which starts the server, attaches the
 * handle's HTTP sink and runs OnTimer until the table is empty. Finished requests stay in the
 * table until a timer pass deletes them, so every HTTP test ends by checking that the timer
 * empties the table.
 */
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
#include "clientinterface/CTLHttpRequest.h"
#include "support/LangChildRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScriptedClientHandle.h"
#include "support/TempTree.h"
#include "support/ThreadStartBarrier.h"

namespace {

using testsupport::ScriptedClientHandle;

// Runs again in a new process of this binary, where no id was handed out yet.
TEST(CClientHandle, IdsOfAFreshProcess) {
  // In the parent run no child expectation is set, so the test runs itself again alone in a child
  // process under the current LANG with the expectation "fresh". It passes when that child exits
  // with 0, because other tests in this process may already have advanced the static counters.
  if (testsupport::LangChildExpectation() == nullptr) {
    EXPECT_EQ(testsupport::RunTestUnderLang(std::getenv("LANG"), "CClientHandle.IdsOfAFreshProcess", "fresh"), 0);
    return;
  }
  unsigned int commId = 0;
  unsigned int sessionId = 0;
  // The comm id keeps its low 16 bits zero and the first session id is the comm id plus 1. The
  // return value is the session id's low 16 bits: 0x110001 gives 1.
  EXPECT_EQ(CClientHandle::CreateSessionID(commId, sessionId), 1u);
  EXPECT_EQ(commId, 0x110000u);
  EXPECT_EQ(sessionId, 0x110001u);
  // Called again with commId already 0x110000, the session id takes its high part from commId, and
  // its low part 0x11 is returned as 17.
  EXPECT_EQ(CClientHandle::CreateSessionID(commId, sessionId), 17u);
  EXPECT_EQ(sessionId, 0x110011u);
  EXPECT_EQ(CClientHandle::CreateSessionID(commId, sessionId), 18u);
  EXPECT_EQ(commId, 0x110000u);
}

TEST(CClientHandle, CountersSkipZeroInTheirLow16Bits) {
  // Both static counters are set just below the point where their low 16 bits wrap, so the next
  // value of each would have low bits 0.
  CClientHandle::m_dwCommID = 0xFFFF;
  CClientHandle::m_dwSessionID = 0x1FFFF;
  unsigned int commId = 0;
  unsigned int sessionId = 0;
  CClientHandle::CreateSessionID(commId, sessionId);
  EXPECT_EQ(commId, 0x10000u) << "comm number 0 would mean a new comm id";
  // Session counter 0x1FFFF would step to low bits 0, which are skipped to 1. The high part comes
  // from the passed commId 0x10000, which gives 0x10001.
  EXPECT_EQ(CClientHandle::CreateSessionID(commId, sessionId), 1u) << "session number 0 would read as a comm id";
  EXPECT_EQ(sessionId, 0x10001u);
  EXPECT_TRUE(CClientHandle::IsSessionID(sessionId));
  EXPECT_FALSE(CClientHandle::IsSessionID(commId));
  // GetCommID only masks off the low 16 bits: 0x12345678 becomes 0x12340000.
  EXPECT_EQ(CClientHandle::GetCommID(0x12345678), 0x12340000u);
}

TEST(CClientHandle, BaseHooks) {
  CClientHandle handle;
  CH_ConnectParam params[2];
  unsigned int commId = 0x550000;
  // The base PreConnect refuses an empty or null address with -1 and leaves commId as it was.
  EXPECT_EQ(handle.PreConnect(0, "server", "", commId, params, 2), -1);
  EXPECT_EQ(handle.PreConnect(0, "server", nullptr, commId, params, 2), -1);
  EXPECT_EQ(handle.PreConnect(0, "server", "h:1", commId, params, 2), 1);
  EXPECT_NE(commId, 0x550000u) << "a fresh comm id every time";
  // The single session the base hook names is the new comm id plus 1, and it carries the given
  // address.
  EXPECT_EQ(params[0].m_dwSessionID, commId + 1);
  EXPECT_STREQ(params[0].m_strAddress.c_str(), "h:1");

  unsigned int ids[2] = {};
  // With room for one id the base PreClose refuses; with room for two it writes the comm id's
  // first session, 0x70000 + 1.
  EXPECT_EQ(handle.PreClose(0x70000, ids, 1), -1);
  EXPECT_EQ(handle.PreClose(0x70000, ids, 2), 1);
  EXPECT_EQ(ids[0], 0x70001u);

  CH_SendParam sends[1];
  // Id 0 names no comm, so the send is refused; comm id 0x70000 maps to its first session,
  // 0x70001.
  EXPECT_EQ(handle.PreSendData(0, "x", 1, sends, 1), -1);
  EXPECT_EQ(handle.PreSendData(0x70000, "xy", 2, sends, 1), 1);
  EXPECT_EQ(sends[0].m_dwSessionID, 0x70001u);

  pendrel::CTLSmartBuffer packet;
  pendrel::CString text;
  // The remaining base hooks do nothing: they return 0, and the base class makes no pack filter.
  EXPECT_EQ(handle.OnConnect(1, 0, packet), 0);
  EXPECT_EQ(handle.OnServerReply(1, "r", 1, text), 0);
  EXPECT_EQ(handle.CreatePackFilter(1), nullptr);
}

TEST(CClientHandle, EventRecordsCarryTheAddressInTheirArea) {
  ScriptedClientHandle handle;
  CH_COMM_EVENT* seen = nullptr;
  CH_COMM_EVENT copy(0);
  // The callback copies the record because the pointer it receives is only checked after
  // HandleEvent returns. Its return value 7 shows that HandleEvent passes the callback's result
  // back.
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
  // A 40-character host is longer than the record's 32-byte address area, so only the first 32
  // bytes are compared.
  longHost.SetAddress(std::string(40, 'h').c_str());
  longHost.m_nPort = 9100;
  EXPECT_EQ(handle.HandleEvent(0x110001, 0x1000000, 0, &longHost, nullptr), 7);
  // The comm id in the record is derived from the session id by clearing the low 16 bits: 0x110001
  // gives 0x110000.
  EXPECT_EQ(std::string(copy.m_szServerAddr, 32), std::string(32, 'h'));
  EXPECT_EQ(copy.m_wServerPort, 9100);
  EXPECT_EQ(copy.m_dwCommID, 0x110000u);
  EXPECT_EQ(copy.m_dwSessionID, 0x110001u);

  CAddressInfo shortHost;
  shortHost.SetAddress("short");
  handle.HandleEvent(0x110001, 0x2000000, 3, &shortHost, nullptr);
  EXPECT_STREQ(copy.m_szServerAddr, "short");
  // After the five characters of "short", the other 27 bytes of the area are zero, so no bytes
  // from the longer host remain.
  EXPECT_EQ(std::string(copy.m_szServerAddr + 5, 27), std::string(27, '\0'));

  // With no address info the record carries an empty address and port 0.
  handle.HandleEvent(0x110001, 0x2000000, 3, nullptr, nullptr);
  EXPECT_EQ(copy.m_szServerAddr[0], '\0');
  EXPECT_EQ(copy.m_wServerPort, 0);

  // Once the event callback is cleared, HandleEvent returns 0.
  handle.m_fnEvent.clear();
  EXPECT_EQ(handle.HandleEvent(0x110001, 0x1000000, 0, &shortHost, nullptr), 0);
}

TEST(CClientHandle, DataRecordsCarryLengthAndReceiveParameter) {
  ScriptedClientHandle handle;
  // A data record has event code 0 and carries the last argument of HandleReceiveData as its
  // parameter.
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
  // With nothing stored, GetProxyInfo returns -1. The stored value is read only once: two calls,
  // one read.
  EXPECT_EQ(handle.GetProxyInfo(proxy), -1);
  EXPECT_EQ(handle.GetProxyInfo(proxy), -1);
  EXPECT_EQ(handle.readProxyCalls, 1);

  // These flags store the string and make GetProxyInfo answer 0 with it; the store counts one
  // write.
  handle.SetProxyInfo("p:1080:socks5", 0x10 | 0x20 | 0x100);
  EXPECT_EQ(handle.GetProxyInfo(proxy), 0);
  EXPECT_STREQ(proxy.c_str(), "p:1080:socks5");
  EXPECT_EQ(handle.writeProxyCalls, 1);

  // 0x21: the string stays, nothing is stored, the use bit goes.
  handle.SetProxyInfo("other", 0x21);
  EXPECT_EQ(handle.GetProxyInfo(proxy), -1);
  EXPECT_STREQ(proxy.c_str(), "p:1080:socks5");
  EXPECT_EQ(handle.writeProxyCalls, 1);

  // A null string with flags 0 clears the string and writes to storage a second time.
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
  // InitHandle attaches the HTTP sink and stores the base path with a trailing '/'.
  EXPECT_EQ(handle.InitHandle(tree.root().c_str(), 0), 0);
  EXPECT_TRUE(handle.IsHttpSinkAttached());
  EXPECT_EQ(std::string(handle.m_strBasePath.c_str()).back(), '/');
  // OperateSession forwards to the bound m_fnOperate and returns its result, 5.
  EXPECT_EQ(handle.OperateSession(1, 1, nullptr, 0), 5);

  // After CloseHandle, operations return -1, and events and data return 0 without leaving any
  // record.
  handle.CloseHandle();
  EXPECT_FALSE(handle.IsHttpSinkAttached());
  EXPECT_EQ(handle.OperateSession(1, 1, nullptr, 0), -1);
  EXPECT_EQ(handle.HandleEvent(1, 0x1000000, 0, nullptr, nullptr), 0);
  EXPECT_EQ(handle.HandleReceiveData(1, "x", 1, 1), 0);
  EXPECT_TRUE(handle.Records().empty());
}

// A buffer with a length of zero or less gives an empty string, so a buffer that was never
// allocated compares equal to "".
std::string Text(const pendrel::CTLSmartBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  return length > 0 ? std::string(data, length) : std::string();
}

// A handle with its HTTP sink attached and a fake HTTP server whose "/ok" answers ten digits.
struct HttpTable {
  // started is checked by each test with ASSERT_TRUE, because a server that failed to start makes
  // every request fail. The handle is declared after the server, so it is destroyed first, while
  // the server is still there.
  HttpTable() {
    started = server.Start();
    testsupport::LoopbackHttpServer::Route ok;
    ok.body = "0123456789";
    server.SetRoute("/ok", ok);
    handle.InitHttpRequest();
  }
  // Context 42 is what every record of the request's events is checked to carry.
  void Fill(CH_HttpRequestParam& param, const char* path) {
    param.m_strUrl = server.Url(path).c_str();
    param.m_dwContextID = 42;
  }
  // Runs the timer until the table is empty.
  bool TimerEmptiesTheTable() {
    // WaitUntil polls the lambda, so each poll runs one timer pass before it checks the table.
    return testsupport::WaitUntil([&] {
      handle.OnTimer(1);
      return handle.HttpRequestCount() == 0;
    });
  }

  testsupport::LoopbackHttpServer server;
  ScriptedClientHandle handle;
  bool started = false;
};

TEST(CClientHandle, ASynchronousHttpRequestFillsTheBufferOnlyOnSuccess) {
  HttpTable table;
  ASSERT_TRUE(table.started);
  CH_HttpRequestParam ok;
  table.Fill(ok, "/ok");
  unsigned int id = 0;
  // Mode 0 runs the request before returning: the id is set and the reply body is already in the
  // buffer.
  EXPECT_EQ(table.handle.HttpRequestData(id, ok, 0), 0);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(Text(ok.m_bufReply), "0123456789");

  CH_HttpRequestParam missing;
  table.Fill(missing, "/missing");
  missing.m_bufReply.AppendString("kept");
  unsigned int missingId = 0;
  // A failed request returns -1 and leaves what was in the reply buffer.
  EXPECT_EQ(table.handle.HttpRequestData(missingId, missing, 0), -1);
  EXPECT_EQ(Text(missing.m_bufReply), "kept");

  // Both requests, the successful one and the failed one, stay in the table after they finish.
  EXPECT_EQ(table.handle.HttpRequestCount(), 2) << "done, but only the timer deletes";
  EXPECT_TRUE(table.TimerEmptiesTheTable());
  EXPECT_EQ(table.handle.FindHttpRequest(id), nullptr);
  EXPECT_TRUE(table.handle.Records().empty()) << "synchronous requests raise no events";
}

TEST(CClientHandle, AnAsynchronousRequestReportsProgressDataAndItsEnd) {
  HttpTable table;
  ASSERT_TRUE(table.started);
  CH_HttpRequestParam param;
  table.Fill(param, "/ok");
  unsigned int id = 0;
  // Mode 0x10000000 returns at once; the test waits until the record with code 0x80000000 arrives.
  ASSERT_EQ(table.handle.HttpRequestData(id, param, 0x10000000), 0);
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !table.handle.EventsOf(0x80000000u).empty(); }));

  const auto records = table.handle.Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].eventCode, 0x9000000u);
  // Both 16-bit halves hold 10, which is 0x000A000A.
  EXPECT_EQ(records[0].parameter, 10u << 16 | 10u);
  EXPECT_EQ(records[1].eventCode, 0x11u);
  EXPECT_EQ(records[1].data, "0123456789");
  EXPECT_EQ(records[2].eventCode, 0x80000000u);
  EXPECT_EQ(records[2].parameter, 100u);
  for (const auto& record : records) {
    EXPECT_EQ(record.sessionId, id);
    EXPECT_EQ(record.commId, 0u);
    EXPECT_EQ(record.contextId, 42u);
  }
  // With this mode the body arrives only in the 0x11 record, so the reply buffer is never
  // allocated.
  EXPECT_TRUE(param.m_bufReply.GetCapacity() == 0) << "the body came as an event";
  EXPECT_TRUE(table.TimerEmptiesTheTable()) << "closed at its finish event";
}

TEST(CClientHandle, ReusableRequestsStayAndServeTheSameHost) {
  HttpTable table;
  ASSERT_TRUE(table.started);
  CH_HttpRequestParam param;
  table.Fill(param, "/ok");
  unsigned int id = 0;
  // After a close and two timer passes, a request made with mode 0x40000000 is still in the table
  // and reports IsReuse.
  ASSERT_EQ(table.handle.HttpRequestData(id, param, 0x40000000), 0);
  table.handle.OnTimer(1);
  table.handle.CloseHttpRequest(id);
  table.handle.OnTimer(1);
  ASSERT_EQ(table.handle.HttpRequestCount(), 1);
  EXPECT_TRUE(table.handle.FindHttpRequest(id)->IsReuse());

  CH_HttpRequestParam again;
  table.Fill(again, "/ok");
  unsigned int sameHost = 0;
  // A second request to the same host is served by the kept request and gets its id back.
  EXPECT_EQ(table.handle.HttpRequestData(sameHost, again, 0x40000000), 0);
  EXPECT_EQ(sameHost, id);
  EXPECT_EQ(Text(again.m_bufReply), "0123456789");
  EXPECT_EQ(table.handle.SendHttpRequest(table.handle.FindHttpRequest(id), table.server.Url("/ok").c_str(), nullptr, 0, 0x40000000, 1), 0);
  // A null request is refused with -1 and adds nothing to the table.
  EXPECT_EQ(table.handle.SendHttpRequest(nullptr, table.server.Url("/ok").c_str(), nullptr, 0, 0, 1), -1);
  EXPECT_EQ(table.handle.HttpRequestCount(), 1);
}

TEST(CClientHandle, TheTimeOutOfTheParameterLimitsTheRequest) {
  HttpTable table;
  ASSERT_TRUE(table.started);
  testsupport::LoopbackHttpServer::Route silent;
  silent.silent = true;
  table.server.SetRoute("/silent", silent);
  CH_HttpRequestParam param;
  table.Fill(param, "/silent");
  // 300 from the parameter bounds the wait on a route that never answers; when it runs out, the
  // request returns -1 and the client closes the connection.
  param.m_dwTimeout = 300;
  unsigned int id = 0;
  EXPECT_EQ(table.handle.HttpRequestData(id, param, 0), -1);
  EXPECT_TRUE(table.server.WaitForClientClose("/silent"));
}

TEST(CClientHandle, AnAsynchronousRequestThatNeverStartsIsStillDeleted) {
  HttpTable table;
  ASSERT_TRUE(table.started);
  CH_HttpRequestParam param;
  table.Fill(param, "/ok");
  // A URL of only spaces cannot start, yet the asynchronous request is still entered and must be
  // deleted by the timer.
  param.m_strUrl = "   ";
  unsigned int id = 0;
  EXPECT_EQ(table.handle.HttpRequestData(id, param, 0x10000000), -1);
  EXPECT_TRUE(table.TimerEmptiesTheTable());
}

TEST(CClientHandle, ClearDetachesTheSinkBeforeEndingRunningRequests) {
  HttpTable table;
  ASSERT_TRUE(table.started);
  testsupport::LoopbackHttpServer::Route held;
  // The route stalls before its headers, so the transfer is still running when ClearHttpRequest is
  // called.
  held.holdBeforeHeaders = true;
  table.server.SetRoute("/held", held);
  CH_HttpRequestParam param;
  table.Fill(param, "/held");
  unsigned int id = 0;
  ASSERT_EQ(table.handle.HttpRequestData(id, param, 0x10000000), 0);
  ASSERT_TRUE(table.server.WaitForRequests(1));

  // The sink is detached before the running request is ended, so the end of that transfer leaves
  // no record.
  table.handle.ClearHttpRequest();

  EXPECT_FALSE(table.handle.IsHttpSinkAttached());
  EXPECT_EQ(table.handle.HttpRequestCount(), 0);
  EXPECT_TRUE(table.handle.Records().empty()) << "the ended transfer reported to a detached sink";
  EXPECT_TRUE(table.server.WaitForClientClose("/held"));
}

}  // namespace
