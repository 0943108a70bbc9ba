// Framed packets across a real loopback link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientinterface/CFDProtoFilter.h"
#include "support/FakeTradeServer.h"
#include "support/LoopbackServer.h"
#include "support/NetNotifyRecorder.h"
#include "support/NetTestSetup.h"
#include "support/ThreadStartBarrier.h"
#include "util/xml/CTLClientNotify.h"

using testsupport::FakeTradeServer;
using testsupport::LoopbackServer;
using testsupport::NetEvent;

namespace {

std::string V1Frame(const std::string& packet) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(packet.size()));
  return std::string(4, '\xFD') + digits + '\x09' + packet;
}

TEST(CFDProtoFilter, FramedPacketsCrossARealLinkIntact) {
  testsupport::NetTestSetup net;
  ASSERT_EQ(net.result(), 0);
  std::string reply;
  for (int i = 0; reply.size() < 6000; ++i) reply += "row=" + std::to_string(i) + ";";
  LoopbackServer server;
  server.SetReply(V1Frame(reply), {7, 100, 1000});
  ASSERT_TRUE(server.Start(LoopbackServer::Mode::Script));

  testsupport::NetNotifyRecorder recorder;
  pendrel::CTLClientNotify notify;
  testsupport::DetachOnExit detach(notify);
  recorder.Bind(notify);
  CFDProtoFilter filter;
  filter.SetDefaultProto(CFDProtoFilter::FD_PROTO_V1);
  notify.RegisteFilter(&filter, 0);
  ASSERT_EQ(notify.Connect("127.0.0.1", server.port(), nullptr), 0);

  ASSERT_TRUE(recorder.WaitFor(NetEvent::Receive));
  const NetEvent packet = recorder.Events(NetEvent::Receive)[0];
  EXPECT_EQ(packet.data, reply);
  EXPECT_EQ(packet.hiddenLength, static_cast<int>(reply.size()));

  ASSERT_TRUE(testsupport::WaitUntil([&] { return notify.IsConnected(); }));
  EXPECT_GT(notify.Send("hello", 5, 0), 0);
  ASSERT_TRUE(server.WaitForReceived(18));
  EXPECT_EQ(server.Received(), V1Frame("hello"));
}

// A trade link's client end on a silent fake trade server, connected and reading.
struct TradeLink {
  testsupport::NetTestSetup net;
  FakeTradeServer server{FakeTradeServer::Mode::Silent};
  testsupport::NetNotifyRecorder recorder;
  pendrel::CTLClientNotify notify;
  testsupport::DetachOnExit detach{notify};

  bool Open() {
    if (net.result() != 0 || !server.Start()) return false;
    recorder.Bind(notify);
    CFDProtoFilter filter;
    filter.SetDefaultProto(CFDProtoFilter::FD_PROTO_V1);
    notify.RegisteFilter(&filter, 0);
    return notify.Connect("127.0.0.1", server.port(), nullptr) == 0 && server.WaitForAccepted(1) &&
           recorder.WaitFor(NetEvent::Connect);
  }
  std::vector<std::string> Packets() const {
    std::vector<std::string> packets;
    for (const NetEvent& event : recorder.Events(NetEvent::Receive)) packets.push_back(event.data);
    return packets;
  }
};

TEST(CFDProtoFilter, ATwoBytePacketOverALinkIsDeliveredAndTheNextFollowsAtOnce) {
  TradeLink link;
  ASSERT_TRUE(link.Open());

  link.server.SendBytes(FakeTradeServer::Frame("HELLO") + FakeTradeServer::Frame("ok") +
                        FakeTradeServer::Frame("third packet"));

  ASSERT_TRUE(link.recorder.WaitFor(NetEvent::Receive, 3));
  EXPECT_EQ(link.Packets(), (std::vector<std::string>{"HELLO", "ok", "third packet"}));
  EXPECT_EQ(link.recorder.Count(NetEvent::Error), 0);
}

TEST(CFDProtoFilter, ADamagedFrameOverALinkIsReportedOnceAndTheFramesAroundItArrive) {
  TradeLink link;
  ASSERT_TRUE(link.Open());
  const std::string announcingFourGigabytes = std::string(4, '\xFF') + "damaged-lzp1-body";

  link.server.SendBytes(FakeTradeServer::Frame("before") + FakeTradeServer::Frame(announcingFourGigabytes, 0x0A) +
                        FakeTradeServer::Frame("after"));

  ASSERT_TRUE(link.recorder.WaitFor(NetEvent::Receive, 2));
  ASSERT_TRUE(link.recorder.WaitFor(NetEvent::Error, 1));
  EXPECT_EQ(link.Packets(), (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(link.recorder.Count(NetEvent::Error), 1);
}

}  // namespace
