#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientinterface/CQovanNetHandle.h"
#include "support/FakeProxy.h"
#include "support/FakeTradeServer.h"
#include "support/NetTestSetup.h"
#include "support/ScriptedNetHandle.h"
#include "support/ThreadStartBarrier.h"
#include "util/CTLRefPtr.h"

namespace {

using pendrel::CTLRefPtr;
using testsupport::FakeTradeServer;
using testsupport::ScriptedSession;

// A net handle that opens nothing, so tests can raise its notifications themselves.
class UnopenedNetHandle : public ::CQovanNetHandle {
 public:
  int Connect(const char*, unsigned short, const char*, pendrel::CTLPackFilter*) override { return 0; }
  int Close(unsigned int mode) override {
    closes.push_back(mode);
    return ::CQovanNetHandle::Close(mode);
  }
  std::vector<unsigned int> closes;
};

// A session whose links are net handles: real ones over loopback, or unopened ones.
class NetHandleSession : public ScriptedSession {
 public:
  explicit NetHandleSession(bool real) : ScriptedSession(unused_), real_(real) {}
  CNetBaseHandle* CreateNewNotify() override {
    if (real_) return new ::CQovanNetHandle;
    unopened = new UnopenedNetHandle;
    return unopened;
  }
  UnopenedNetHandle* unopened = nullptr;

 private:
  testsupport::ScriptedNetHandles unused_;
  bool real_;
};

struct Raised {
  unsigned int event;
  unsigned int value;
};

// The session event one notification of an unopened handle raises, null when none.
std::vector<Raised> RaisedBy(const std::function<void(UnopenedNetHandle&)>& notify,
                             std::vector<unsigned int>* closes = nullptr) {
  CTLRefPtr<NetHandleSession> session(new NetHandleSession(false));
  session->StartConnect(0, 0, "127.0.0.1:1", "");
  notify(*session->unopened);
  if (closes != nullptr) *closes = session->unopened->closes;
  std::vector<Raised> raised;
  for (const auto& event : session->Events()) raised.push_back({event.event, event.value});
  return raised;
}

// The network links of the test, and a session over real framed links to the fake trade server.
class CQovanNetHandle : public ::testing::Test {
 protected:
  // The first event of the kind, once it came; {0, 0} when it did not.
  ScriptedSession::Event WaitForEvent(unsigned int kind) {
    ScriptedSession::Event found{0, 0, "", ""};
    testsupport::WaitUntil([&] {
      for (const auto& event : session_->Events())
        if (event.event == kind) {
          found = event;
          return true;
        }
      return false;
    });
    return found;
  }
  std::string Address(unsigned short port) { return "127.0.0.1:" + std::to_string(port); }

  testsupport::NetTestSetup net_;
  CTLRefPtr<NetHandleSession> session_{new NetHandleSession(true)};
};

TEST_F(CQovanNetHandle, LinkNoticesBecomeSessionEvents) {
  struct Case {
    const char* name;
    std::function<void(UnopenedNetHandle&)> notify;
    unsigned int event;
    unsigned int value;
  };
  const std::vector<Case> cases = {
      {"attempt failed", [](UnopenedNetHandle& h) { h._handle_disconnect(nullptr, 0x40); }, 0x2000000, 0},
      {"proxy unreachable", [](UnopenedNetHandle& h) { h._handle_disconnect(nullptr, 0x140); }, 0x2000000, 2},
      {"lost in the proxy handshake, peer closed", [](UnopenedNetHandle& h) { h._handle_disconnect(nullptr, 0x202); },
       0x4000000, 0x30},
      {"lost", [](UnopenedNetHandle& h) { h._handle_disconnect(nullptr, 0); }, 0x4000000, 0},
      {"proxy answer", [](UnopenedNetHandle& h) { h._handle_error(nullptr, 4, static_cast<int>(0x80070030)); },
       0x2000000, 4},
      {"proxy request", [](UnopenedNetHandle& h) { h._handle_error(nullptr, 4, static_cast<int>(0x80070019)); },
       0x2000000, 3},
      {"proxy other", [](UnopenedNetHandle& h) { h._handle_error(nullptr, 4, 5); }, 0x2000000, 1},
      {"incoming rejected", [](UnopenedNetHandle& h) { h._handle_error(nullptr, 0x10, static_cast<int>(0x8007001B)); },
       0x7000000, 3},
      {"outgoing refused", [](UnopenedNetHandle& h) { h._handle_error(nullptr, 0x10, static_cast<int>(0x8007001A)); },
       0x7000000, 2},
      {"other error", [](UnopenedNetHandle& h) { h._handle_error(nullptr, 0, static_cast<int>(0x8007001B)); },
       0x7000000, 1},
      {"sent", [](UnopenedNetHandle& h) { h._handle_send(nullptr, 0, 12); }, 0x5000000, 12},
      {"proxy step", [](UnopenedNetHandle& h) { h._handle_connect(nullptr, 0x400); }, 0xA000000, 0},
      {"connected", [](UnopenedNetHandle& h) { h._handle_connect(nullptr, 0x1); }, 0x1000000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Raised> raised = RaisedBy(c.notify);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].event, c.event);
    EXPECT_EQ(raised[0].value, c.value);
  }
  EXPECT_TRUE(RaisedBy([](UnopenedNetHandle& h) { EXPECT_EQ(h._handle_connect(nullptr, 0x20), 0); }).empty());
  EXPECT_TRUE(RaisedBy([](UnopenedNetHandle& h) { h._handle_idle(nullptr, 3); }).empty());
}

TEST_F(CQovanNetHandle, AWholePacketPassesTheWordBehindItsDataAsTheReceiveParameter) {
  CTLRefPtr<NetHandleSession> session(new NetHandleSession(false));
  session->StartConnect(0, 0, "127.0.0.1:1", "");
  session->unopened->_handle_connect(nullptr, 0x1);
  const char packet[] = {'a', 'b', 'c', 0x10, 0, 0, 0};
  session->unopened->_handle_rece(nullptr, 0x8, 3, packet);
  session->unopened->_handle_rece(nullptr, 0, 3, packet);
  EXPECT_EQ(session->ReceiveParameters(), (std::vector<int>{16, 3}));
  EXPECT_EQ(session->Received(), (std::vector<std::string>{"abc", "abc"}));
}

TEST_F(CQovanNetHandle, AProxyErrorClosesTheLinkFirst) {
  std::vector<unsigned int> closes;
  RaisedBy([](UnopenedNetHandle& h) { h._handle_error(nullptr, 4, static_cast<int>(0x80070030)); }, &closes);
  ASSERT_FALSE(closes.empty());
  EXPECT_EQ(closes[0], 2u);
}

TEST_F(CQovanNetHandle, WithoutALinkNothingIsSentOrClosed) {
  ::CQovanNetHandle handle;
  EXPECT_EQ(handle.Send("x", 1, 0), -1);
  EXPECT_EQ(handle.Close(2), 0);
  EXPECT_EQ(handle.GetNetStatus(), 0);
}

TEST_F(CQovanNetHandle, ARefusedConnectFailsWithReasonZero) {
  FakeTradeServer server(FakeTradeServer::Mode::Refuse);
  ASSERT_TRUE(server.Start());
  ASSERT_EQ(session_->StartConnect(0, 0, Address(server.port()).c_str(), ""), 1);
  const auto failed = WaitForEvent(0x2000000);
  EXPECT_EQ(failed.event, 0x2000000u);
  EXPECT_EQ(failed.value, 0u);
  session_->Close(2);
}

TEST_F(CQovanNetHandle, PacketsArriveWithTheirWireLengthAndAPeerCloseIsReported) {
  FakeTradeServer server(FakeTradeServer::Mode::Reply, "welcome");
  ASSERT_TRUE(server.Start());
  ASSERT_EQ(session_->StartConnect(0, 0, Address(server.port()).c_str(), ""), 1);
  ASSERT_TRUE(testsupport::WaitUntil([&] { return session_->Received().size() == 1; }));
  EXPECT_EQ(session_->Received()[0], "welcome");
  EXPECT_EQ(session_->ReceiveParameters()[0], 7) << "a plain frame's hidden word is its length";
  EXPECT_EQ(session_->GetActiveLink()->GetNetStatus(), 2);

  EXPECT_EQ(session_->Send("order", 5, 0), static_cast<int>(FakeTradeServer::Frame("order").size()));
  ASSERT_TRUE(server.WaitForPackets(1));
  EXPECT_EQ(server.ReceivedPackets(), std::vector<std::string>{"order"});

  server.CloseConnections();
  const auto lost = WaitForEvent(0x4000000);
  EXPECT_EQ(lost.event, 0x4000000u);
  EXPECT_EQ(lost.value, 0x10u);
  session_->Close(2);
}

TEST_F(CQovanNetHandle, AProxyThatRefusesTheTargetFailsTheConnect) {
  FakeTradeServer server(FakeTradeServer::Mode::Silent);
  ASSERT_TRUE(server.Start());
  testsupport::FakeProxy::Script script;
  script.socks5Reply = 0x05;  // connection refused
  testsupport::FakeProxy proxy(script);
  ASSERT_TRUE(proxy.Start());
  const std::string proxyText = "127.0.0.1:" + std::to_string(proxy.port()) + ":socks5";
  ASSERT_EQ(session_->StartConnect(0, 0, Address(server.port()).c_str(), proxyText.c_str()), 1);
  EXPECT_EQ(WaitForEvent(0xA000000).event, 0xA000000u) << "the proxy step comes first";
  const auto failed = WaitForEvent(0x2000000);
  EXPECT_EQ(failed.event, 0x2000000u);
  EXPECT_GE(failed.value, 1u);
  EXPECT_LE(failed.value, 6u);
  EXPECT_EQ(server.Accepted(), 0);
  session_->Close(2);
}

}  // namespace
