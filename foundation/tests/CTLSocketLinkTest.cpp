// Links against the loopback fake server: connect, receive, send, close and the check thread.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "support/HeldHandshakeFilter.h"
#include "support/LoopbackListener.h"
#include "support/LoopbackServer.h"
#include "support/NetNotifyRecorder.h"
#include "support/NetTestSetup.h"
#include "support/RefusingPort.h"
#include "support/ScriptedPackFilter.h"
#include "support/ThreadStartBarrier.h"
#include "thread/TLThread.h"
#include "util/xml/CTLClientNotify.h"
#include "util/xml/CTLSendBuffer.h"
#include "util/xml/CTLServerNotify.h"
#include "util/xml/TLNetCodes.h"
#include "util/xml/TLNetwork.h"
#include "util/xml/socket_link.h"

using namespace pendrel;
using testsupport::DetachOnExit;
using testsupport::LoopbackServer;
using testsupport::NetEvent;
using testsupport::NetNotifyRecorder;
using testsupport::NetTestSetup;
using testsupport::RefusingPort;
using testsupport::ScriptedPackFilter;
using testsupport::WaitUntil;

namespace {

// Each test gets its own NetTestSetup in net_. Its helpers connect a client notify to a
// LoopbackServer and wait until the link has returned from its callbacks, so checks made after
// them see a settled link.
class CTLSocketLinkTest : public ::testing::Test {
 protected:
  // Links of the suite's earlier tests may still be dying; the counts these tests check start
  // from none.
  void SetUp() override {
    // A nonzero setup result stops the test before any link is made.
    ASSERT_EQ(net_.result(), 0);
    ASSERT_TRUE(WaitUntil([] {
      // Dead links are freed only by passes; the tests below count sixteen of them. Each poll
      // therefore runs one pass.
      NetTestSetup::RunPasses(1);
      return CTLSocketLink::GetLinkCount() == 0;
    }));
  }

  // Starts the server and connects the notify; true once the connect notice came.
  bool ConnectTo(LoopbackServer& server, LoopbackServer::Mode mode, CTLClientNotify& notify,
                 NetNotifyRecorder& recorder) {
    if (!server.Start(mode)) return false;
    // Binding before Connect puts the recorder in place for a connect notice that arrives during
    // or right after Connect.
    recorder.Bind(notify);
    if (notify.Connect("127.0.0.1", server.port(), nullptr) != 0) return false;
    // The chain stops at the first wait that fails. CallbacksEnded comes last, so the caller never
    // meets a link still inside its connect callback.
    return recorder.WaitFor(NetEvent::Connect) && server.WaitForAccepted(1) && CallbacksEnded(notify);
  }

  // The recorder sees a callback before it returns to the link: wait for the return.
  static bool CallbacksEnded(CTLNetNotify& notify) {
    // Polls until the notify has dropped its link or the link's status no longer carries the
    // TL_LINK_IN_CALLBACK bit.
    return WaitUntil([&] {
      CTLSocketLink* link = notify.GetLink();
      return link == nullptr || (link->Status() & TL_LINK_IN_CALLBACK) == 0;
    });
  }

  NetTestSetup net_;
};

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  // Byte i is (i*131 + i/4096) & 0xFF, so the pattern shifts between 4096-byte blocks and a
  // reordered chunk shows. For example, i = 1 gives 131, and i = 4096 gives (536576 + 1) & 0xFF =
  // 1.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4096) & 0xFF);
  return bytes;
}

long SentTotal(const NetNotifyRecorder& recorder) {
  long total = 0;
  // The tests take value2 of a Send notice as the bytes that send completed; a 5-byte send gives
  // 5.
  for (const NetEvent& event : recorder.Events(NetEvent::Send)) total += event.value2;
  return total;
}

// A connect that never completes: the socket listens instead, so it never turns writable.
int ConnectThatStaysPending(int socket, const sockaddr*, unsigned int) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left 0, so bind picks a free loopback port; the peer address passed in is ignored.
  bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof(local));
  listen(socket, 1);
  // EINPROGRESS with -1 is how connect answers for a non-blocking socket that is still connecting,
  // so the link waits in its connecting state.
  errno = EINPROGRESS;
  return -1;
}

// A real connect reported as pending, so its completion always goes through the worker.
int ConnectReportedPending(int socket, const sockaddr* address, unsigned int length) {
  const int result = connect(socket, address, length);
  // Real failures other than EINPROGRESS pass through as they are; only a connect that finished at
  // once is rewritten.
  if (result != 0 && errno != EINPROGRESS) return result;
  errno = EINPROGRESS;
  return -1;
}

// The refusal waits until the test lets it come, so the test can take the link first.
std::atomic<bool> refusalLetThrough{false};

int RefusedPendingErrorWhenLetThrough(int) {
  // The socket argument is ignored. The answer comes only after the test sets refusalLetThrough.
  WaitUntil([] { return refusalLetThrough.load(); });
  return ECONNREFUSED;
}

unsigned short PortOf(int fd, int (*name)(int, sockaddr*, socklen_t*)) {
  sockaddr_in address{};
  socklen_t length = sizeof(address);
  // Returns 0 when the call fails, as getpeername does on an unconnected socket, or when the
  // descriptor is not IPv4; otherwise it returns the port in host order.
  if (name(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET) return 0;
  return ntohs(address.sin_port);
}

// The connected socket of this process with the given local or peer port, -1 when none.
int ConnectedSocket(unsigned short port, bool local) {
  // Scans descriptors 0 to 4095, and a nonzero peer port marks a connected socket. With both ends
  // in this process, the client end has the server's port as its peer, and the accepted end has it
  // as its local port.
  for (int fd = 0; fd < 4096; ++fd) {
    const unsigned short peer = PortOf(fd, getpeername);
    if (peer != 0 && (local ? PortOf(fd, getsockname) : peer) == port) return fd;
  }
  return -1;
}

int NoDelayOf(int fd) {
  int on = -1;
  socklen_t length = sizeof(on);
  // Returns the TCP_NODELAY value the kernel reads back, or -1 when getsockopt fails. That
  // includes fd -1 from a failed search.
  return getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &length) == 0 ? on : -1;
}

int LocalHostOnly(const char* host, unsigned int* address) {
  if (std::string(host) != "fake.host") return -1;
  *address = htonl(INADDR_LOOPBACK);
  return 0;
}

}  // namespace

TEST_F(CTLSocketLinkTest, ConnectGivesFlagsOneThenIsConnected) {
  LoopbackServer server;
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Silent, notify, recorder));

  // The one connect notice carries TL_NET_FLAG_SUCCESS. After its callback has returned, the link
  // reads TL_LINK_READY.
  EXPECT_EQ(recorder.Events(NetEvent::Connect)[0].flags, TL_NET_FLAG_SUCCESS);
  EXPECT_TRUE(notify.IsConnected());
  EXPECT_EQ(notify.GetNetStatus(), TL_LINK_READY);
  EXPECT_EQ(notify.GetNetAddress(), CString(""));  // kept for accepted links only
}

TEST_F(CTLSocketLinkTest, HostNamesAreLookedUpAndUnknownOnesMakeNoCallback) {
  LoopbackServer server;
  ASSERT_TRUE(server.Start(LoopbackServer::Mode::Silent));
  TLNetSystemCalls calls;
  calls.lookup = &LocalHostOnly;
  TL_NetSetSystemCalls(&calls);
  const int linksBefore = CTLSocketLink::GetLinkCount();

  NetNotifyRecorder unknownRecorder;
  CTLClientNotify unknown;
  DetachOnExit detachUnknown(unknown);
  unknownRecorder.Bind(unknown);
  // The unresolved name fails inside Connect and leaves the notify without a link, yet the count
  // below shows a link was made for it.
  EXPECT_EQ(unknown.Connect("unknown.host", server.port(), nullptr), TL_NET_HOST_NOT_RESOLVED);
  EXPECT_EQ(unknown.GetLink(), nullptr);

  NetNotifyRecorder knownRecorder;
  CTLClientNotify known;
  DetachOnExit detachKnown(known);
  knownRecorder.Bind(known);
  EXPECT_EQ(known.Connect("fake.host", server.port(), nullptr), 0);
  EXPECT_TRUE(knownRecorder.WaitFor(NetEvent::Connect));

  // The failed link dies at once and is freed on the sixteenth pass after.
  EXPECT_EQ(CTLSocketLink::GetLinkCount(), linksBefore + 2);
  NetTestSetup::RunPasses(15);
  // Fifteen passes still leave both links counted.
  EXPECT_EQ(CTLSocketLink::GetLinkCount(), linksBefore + 2);
  NetTestSetup::RunPasses(1);
  // The sixteenth pass frees only the failed link, and the connected one stays.
  EXPECT_EQ(CTLSocketLink::GetLinkCount(), linksBefore + 1);
  // The failed lookup reached no callback of its recorder.
  EXPECT_TRUE(unknownRecorder.Events().empty());
}

TEST_F(CTLSocketLinkTest, ConnectRefusesWhileALinkExistsByItsStatus) {
  LoopbackServer server;
  NetNotifyRecorder recorder;
  CTLClientNotify connected;
  DetachOnExit detachConnected(connected);
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Silent, connected, recorder));
  // A ready link turns away both Connect and ReConnect with TL_NET_ALREADY_CONNECTED.
  EXPECT_EQ(connected.Connect("127.0.0.1", server.port(), nullptr), TL_NET_ALREADY_CONNECTED);
  EXPECT_EQ(connected.ReConnect(), TL_NET_ALREADY_CONNECTED);

  TLNetSystemCalls calls;
  calls.connect = &ConnectThatStaysPending;
  TL_NetSetSystemCalls(&calls);
  CTLClientNotify connecting;
  DetachOnExit detachConnecting(connecting);
  // With the pending-connect hook, Connect answers 0 and the link stays in TL_LINK_CONNECTING.
  EXPECT_EQ(connecting.Connect("127.0.0.1", server.port(), nullptr), 0);
  EXPECT_EQ(connecting.GetNetStatus(), TL_LINK_CONNECTING);
  // While connecting, the link refuses a second connect and a send, and even a detaching close
  // comes back TL_NET_CLOSE_DEFERRED.
  EXPECT_EQ(connecting.Connect("127.0.0.1", server.port(), nullptr), TL_NET_CONNECTING);
  EXPECT_EQ(connecting.Send("early", 5, 0), TL_NET_NOT_CONNECTED);
  EXPECT_EQ(connecting.Close(TL_CLOSE_DETACH), TL_NET_CLOSE_DEFERRED);
}

TEST_F(CTLSocketLinkTest, ARefusedPortFailsAtOnceOrWithTheFailedConnectNotice) {
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  recorder.Bind(notify);
  const RefusingPort refused;
  const int answer = notify.Connect("127.0.0.1", refused.port(), nullptr);
  // A loopback refusal may be seen inside connect or only later. A 0 answer must therefore be
  // followed by a Disconnect with TL_NET_FLAG_CONNECT_FAILED, and a failing answer must come with
  // no callback at all.
  if (answer == 0) {
    ASSERT_TRUE(recorder.WaitFor(NetEvent::Disconnect));
    EXPECT_EQ(recorder.Events(NetEvent::Disconnect)[0].flags, TL_NET_FLAG_CONNECT_FAILED);
  } else {
    EXPECT_EQ(answer, TL_NET_CONNECT_FAILED);
    EXPECT_TRUE(recorder.Events().empty());
  }
  EXPECT_EQ(recorder.Count(NetEvent::Connect), 0);
  EXPECT_EQ(notify.GetLink(), nullptr);
}

TEST_F(CTLSocketLinkTest, AnAsynchronousRefusalComesOnAWorkerAndTheLinkDies) {
  LoopbackServer server;
  ASSERT_TRUE(server.Start(LoopbackServer::Mode::Silent));
  TLNetSystemCalls calls;
  calls.connect = &ConnectReportedPending;
  calls.pendingError = &RefusedPendingErrorWhenLetThrough;
  // Reset before the hooks are installed, so a value left by an earlier run cannot release the
  // refusal early.
  refusalLetThrough = false;
  TL_NetSetSystemCalls(&calls);
  const int linksBefore = CTLSocketLink::GetLinkCount();
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  recorder.Bind(notify);

  ASSERT_EQ(notify.Connect("127.0.0.1", server.port(), nullptr), 0);
  // Only the test's passes free links, so the link stays valid until it counts them.
  CTLSocketLink* link = notify.GetLink();
  refusalLetThrough = true;
  ASSERT_NE(link, nullptr);

  ASSERT_TRUE(recorder.WaitFor(NetEvent::Disconnect));
  const NetEvent notice = recorder.Events(NetEvent::Disconnect)[0];
  EXPECT_EQ(notice.flags, TL_NET_FLAG_CONNECT_FAILED);
  // The notice arrives on a thread other than the test's, so the refusal was handled by a worker.
  EXPECT_NE(notice.thread, TL_GetCurrentThreadId());
  EXPECT_EQ(recorder.Count(NetEvent::Connect), 0);
  EXPECT_EQ(notify.GetLink(), nullptr);
  // Dead once the notice has returned; freed on the sixteenth pass after that.
  ASSERT_TRUE(WaitUntil([&] { return link->IsDeadWithoutSocket(); }));
  int passes = 0;
  // Counts passes until the link count is back to linksBefore. The cap of 20 ends the loop if the
  // link is never freed, and the expected count is 16.
  while (passes < 20 && CTLSocketLink::GetLinkCount() != linksBefore) {
    NetTestSetup::RunPasses(1);
    ++passes;
  }
  EXPECT_EQ(passes, 16);
}

TEST_F(CTLSocketLinkTest, AFilterScriptOfOneOneOneThreeDeliversFourPacketsInOrder) {
  LoopbackServer server;
  server.SetReply("x");
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  ScriptedPackFilter script;
  // The filter's reads are answered in order with the result codes 1, 1, 1 and 3 and their
  // packets. The one-byte server reply must then yield exactly these four Receive events, in this
  // order.
  script.reads = {{1, "first"}, {1, "second"}, {1, "third"}, {3, "fourth"}};
  notify.RegisteFilter(&script, 0);
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Script, notify, recorder));

  ASSERT_TRUE(recorder.WaitFor(NetEvent::Receive, 4));
  const std::vector<NetEvent> packets = recorder.Events(NetEvent::Receive);
  const std::vector<std::string> expected{"first", "second", "third", "fourth"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(packets[i].flags, 9u);
    EXPECT_EQ(packets[i].data, expected[i]);
    // hiddenLength equals each packet's own length.
    EXPECT_EQ(packets[i].hiddenLength, static_cast<int>(expected[i].size()));
    EXPECT_NE(packets[i].thread, TL_GetCurrentThreadId());
  }
}

TEST_F(CTLSocketLinkTest, AFilterHandshakeHoldsTheConnectNoticeUntilItsReply) {
  LoopbackServer server;
  server.SetReply("reply");
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  recorder.Bind(notify);
  ScriptedPackFilter script;
  // The handshake has the filter send HELLO first. The read script answers
  // TL_FILTER_HANDSHAKE_DONE, and the connect notice is expected only after that.
  script.handshake = {TL_FILTER_SEND_BACK, "HELLO"};
  script.reads = {{TL_FILTER_HANDSHAKE_DONE, ""}};
  notify.RegisteFilter(&script, 0);
  ASSERT_TRUE(server.Start(LoopbackServer::Mode::Script));

  ASSERT_EQ(notify.Connect("127.0.0.1", server.port(), nullptr), 0);

  ASSERT_TRUE(recorder.WaitFor(NetEvent::Connect));
  ASSERT_TRUE(CallbacksEnded(notify));
  // The server receives exactly the 5 bytes of HELLO before anything else.
  EXPECT_TRUE(server.WaitForReceived(5));
  EXPECT_EQ(server.Received(), "HELLO");
  const std::vector<NetEvent> connects = recorder.Events(NetEvent::Connect);
  // The held connect notice is still raised just once.
  ASSERT_EQ(connects.size(), 1u);
  EXPECT_EQ(connects[0].flags, 9u);
  EXPECT_EQ(notify.GetNetStatus(), TL_LINK_READY);
}

TEST_F(CTLSocketLinkTest, FilteredSendsLeaveAsTheFilterFramedThem) {
  LoopbackServer server;
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  ScriptedPackFilter script;
  // The first Send goes out as "[framed]" and answers 8, the framed length, not the 3 bytes given.
  // The second entry, 0 with no data, lets "two" leave unchanged.
  script.writes = {{2, "[framed]"}, {0, ""}};
  notify.RegisteFilter(&script, 0);
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Silent, notify, recorder));

  EXPECT_EQ(notify.Send("one", 3, 0), 8);
  EXPECT_EQ(notify.Send("two", 3, 0), 3);

  // 8 + 3 = 11 bytes arrive in total, in send order.
  ASSERT_TRUE(server.WaitForReceived(11));
  EXPECT_EQ(server.Received(), "[framed]two");
}

TEST_F(CTLSocketLinkTest, PeerCloseGivesDisconnectFlagsTwo) {
  LoopbackServer server;
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Silent, notify, recorder));

  server.CloseConnections();

  ASSERT_TRUE(recorder.WaitFor(NetEvent::Disconnect));
  // The peer's close gives TL_NET_FLAG_PEER_CLOSED, and afterwards the notify has no link and a
  // status of 0.
  EXPECT_EQ(recorder.Events(NetEvent::Disconnect)[0].flags, TL_NET_FLAG_PEER_CLOSED);
  EXPECT_EQ(notify.GetLink(), nullptr);
  EXPECT_EQ(notify.GetNetStatus(), 0u);
}

TEST_F(CTLSocketLinkTest, DeferredSendsLeaveThroughTheCheckThread) {
  struct Case {
    unsigned int flags;
    bool noticeOnCaller;
  };
  // With no flags, the Send notice is raised on the calling thread. With TL_SENDBUF_DEFER the
  // bytes still arrive, but the notice comes from another thread.
  for (const Case& c : {Case{0, true}, Case{TL_SENDBUF_DEFER, false}}) {
    SCOPED_TRACE(c.flags);
    LoopbackServer server;
    NetNotifyRecorder recorder;
    CTLClientNotify notify;
    DetachOnExit detachNotify(notify);
    ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Silent, notify, recorder));

    EXPECT_EQ(notify.Send("hello", 5, c.flags), 5);

    ASSERT_TRUE(server.WaitForReceived(5));
    EXPECT_EQ(server.Received(), "hello");
    ASSERT_TRUE(recorder.WaitFor(NetEvent::Send));
    const NetEvent notice = recorder.Events(NetEvent::Send)[0];
    EXPECT_EQ(notice.value2, 5);
    EXPECT_EQ(notice.thread == TL_GetCurrentThreadId(), c.noticeOnCaller);
  }
}

TEST_F(CTLSocketLinkTest, MegabyteSendsArriveIntactThroughPartialSendsAndWaits) {
  LoopbackServer server;
  // A 4096-byte server receive buffer with reading switched off lets the client socket fill after
  // little data.
  server.SetReceiveBuffer(4096);
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Silent, notify, recorder));
  server.SetReading(false);
  const std::string message = Pattern(1024 * 1024);

  // Megabytes go out until the socket is full and the rest waits in the queue for the worker.
  std::string expected;
  int queue[2] = {};
  // The loop stops once queue[1] turns nonzero, sending at most 32 megabytes. In the throttle test
  // below, a 2500-byte send reads back as 2500 and 1.
  for (int i = 0; i < 32 && queue[1] == 0; ++i) {
    // Each Send answers the full length even when part of it only waits in the queue.
    ASSERT_EQ(notify.Send(message.data(), static_cast<int>(message.size()), 0), static_cast<int>(message.size()));
    expected += message;
    ASSERT_EQ(notify.SetLinkOptions(TL_LINK_OPTION_QUEUE_INFO, queue), 0);
  }
  // Exactly one send is left waiting when the loop stops.
  ASSERT_EQ(queue[1], 1);
  server.SetReading(true);

  // Up to 32 megabytes must arrive byte for byte once the server reads again, within 20 seconds.
  ASSERT_TRUE(server.WaitForReceived(expected.size(), 0, std::chrono::seconds(20)));
  EXPECT_TRUE(server.Received() == expected);
  // The Send notices add up to every byte sent, including those sent by the worker.
  EXPECT_TRUE(WaitUntil([&] { return SentTotal(recorder) == static_cast<long>(expected.size()); }));
  const std::vector<NetEvent> notices = recorder.Events(NetEvent::Send);
  EXPECT_NE(notices.back().thread, TL_GetCurrentThreadId());  // the worker finished the sending
  EXPECT_EQ(notify.SetLinkOptions(TL_LINK_OPTION_QUEUE_INFO, queue), 0);
  // Both values fall back to 0 once the queue has drained.
  EXPECT_EQ(queue[0], 0);
  EXPECT_EQ(queue[1], 0);
}

TEST_F(CTLSocketLinkTest, OutgoingAndAcceptedSocketsFollowTheNonagleSetting) {
  struct Case {
    const char* lines;
    int noDelay;
  };
  // ThreadCount=2 alone expects TCP_NODELAY on (1). Adding Nonagle=0 expects it off, on both the
  // outgoing socket and the accepted one.
  for (const Case& c : {Case{"ThreadCount=2\n", 1}, Case{"ThreadCount=2\nNonagle=0\n", 0}}) {
    SCOPED_TRACE(c.lines);
    net_.RewriteIni(c.lines);
    // TL_NetConfig rereads the rewritten settings before the case builds its links.
    ASSERT_EQ(TL_NetConfig(), 0);
    NetNotifyRecorder listening;
    CTLServerNotify listener;
    DetachOnExit detachListener(listener);
    listening.Bind(listener);
    const RefusingPort held;
    const unsigned short port = held.port();
    ASSERT_EQ(listener.Listen(port, "127.0.0.1"), 0);
    NetNotifyRecorder recorder;
    CTLClientNotify notify;
    DetachOnExit detachNotify(notify);
    recorder.Bind(notify);
    ASSERT_EQ(notify.Connect("127.0.0.1", port, nullptr), 0);
    ASSERT_TRUE(recorder.WaitFor(NetEvent::Connect));
    ASSERT_TRUE(listening.WaitFor(NetEvent::Connect));

    EXPECT_EQ(NoDelayOf(ConnectedSocket(port, false)), c.noDelay);
    EXPECT_EQ(NoDelayOf(ConnectedSocket(port, true)), c.noDelay);

    // The listener's connect notice carries the notify of the accepted session, which the test
    // deletes itself.
    CTLNetNotify* session = listening.Events(NetEvent::Connect)[0].notify;
    notify.Close(0);
    ASSERT_TRUE(listening.WaitFor(NetEvent::Disconnect));
    // The session is deleted only once its link is gone.
    ASSERT_TRUE(WaitUntil([&] { return session->GetLink() == nullptr; }));
    delete session;
    listener.Close(0);
    // SetUp ran once for both cases, so links are drained here before the next case starts.
    ASSERT_TRUE(WaitUntil([&] {
      NetTestSetup::RunPasses(1);
      return CTLSocketLink::GetLinkCount() == 0;
    }));
  }
}

TEST_F(CTLSocketLinkTest, ALargeSendToAClosedPeerLeavesTheProcessAlive) {
  // SIGPIPE is set back to its default action, which ends the process, so a send that raised it
  // would end the whole run.
  std::signal(SIGPIPE, SIG_DFL);
  LoopbackServer server;
  // The server closes after one byte, and the test waits for that byte before sending more.
  server.SetCloseAfter(1);
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Silent, notify, recorder));
  ASSERT_EQ(notify.Send("x", 1, 0), 1);
  ASSERT_TRUE(WaitUntil([&] { return server.ReceivedSize() == 1; }));
  const std::string message = Pattern(1024 * 1024);

  // Up to eight megabyte sends go out, and the loop stops once the link has been dropped.
  for (int i = 0; i < 8 && notify.GetLink() != nullptr; ++i)
    notify.Send(message.data(), static_cast<int>(message.size()), 0);

  ASSERT_TRUE(recorder.WaitFor(NetEvent::Disconnect));
  EXPECT_EQ(recorder.Events(NetEvent::Disconnect)[0].flags, TL_NET_FLAG_PEER_CLOSED);
  // Fewer than all eight megabytes are confirmed sent.
  EXPECT_LT(SentTotal(recorder), 8L * static_cast<long>(message.size()));
}

TEST_F(CTLSocketLinkTest, AConnectAnswerOfOneWaitsForReadinessAndThirtyIdleChecksClose) {
  LoopbackServer server;
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  // Answering 1 to the connect notice leaves the link TL_LINK_CONNECTED rather than TL_LINK_READY.
  recorder.connectAnswer = [](int) { return 1; };
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Silent, notify, recorder));
  EXPECT_EQ(notify.GetNetStatus(), TL_LINK_CONNECTED);

  // 29 passes give 29 Idle notices, the last carrying 29, and no disconnect.
  NetTestSetup::RunPasses(29);
  EXPECT_EQ(recorder.Count(NetEvent::Idle), 29);
  EXPECT_EQ(recorder.Events(NetEvent::Idle).back().value1, 29);
  EXPECT_EQ(recorder.Count(NetEvent::Disconnect), 0);
  // The thirtieth pass closes the link with flags 0 and raises no further Idle notice.
  NetTestSetup::RunPasses(1);

  EXPECT_TRUE(server.WaitForPeerClosed());
  ASSERT_TRUE(recorder.WaitFor(NetEvent::Disconnect));
  EXPECT_EQ(recorder.Events(NetEvent::Disconnect)[0].flags, 0u);
  EXPECT_EQ(recorder.Count(NetEvent::Idle), 29);
}

TEST_F(CTLSocketLinkTest, AnOddReceiveAnswerMakesTheLinkReady) {
  LoopbackServer server;
  server.SetReply("welcome");
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  recorder.connectAnswer = [](int) { return 1; };
  // The receive answer of 1 moves the CONNECTED link to TL_LINK_READY; after that, 31 passes give
  // Idle notices but no close.
  recorder.receiveAnswer = [](int) { return 1; };
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Script, notify, recorder));

  ASSERT_TRUE(recorder.WaitFor(NetEvent::Receive));
  EXPECT_TRUE(WaitUntil([&] { return notify.GetNetStatus() == TL_LINK_READY; }));
  NetTestSetup::RunPasses(31);
  EXPECT_EQ(recorder.Count(NetEvent::Disconnect), 0);
  EXPECT_EQ(recorder.Count(NetEvent::Idle), 31);
}

TEST_F(CTLSocketLinkTest, TheWaitBudgetThrottlesSendsAndAZeroOptionLeavesIt) {
  LoopbackServer server;
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Silent, notify, recorder));
  int budget = 1000;
  ASSERT_EQ(notify.SetLinkOptions(TL_LINK_OPTION_WAIT_BUDGET, &budget), 0);
  budget = 0;
  // The later 0 is accepted and, as the sends below show, leaves the 1000 budget in force.
  ASSERT_EQ(notify.SetLinkOptions(TL_LINK_OPTION_WAIT_BUDGET, &budget), 0);
  // Option 145 is unknown to the link, so it answers TL_NET_BAD_OPTION.
  EXPECT_EQ(notify.SetLinkOptions(145, &budget), TL_NET_BAD_OPTION);
  const std::string message = Pattern(2500);

  // The Send answers 2500, yet all of it waits: the queue reads 2500 and 1.
  ASSERT_EQ(notify.Send(message.data(), 2500, 0), 2500);
  int queue[2] = {};
  notify.SetLinkOptions(TL_LINK_OPTION_QUEUE_INFO, queue);
  EXPECT_EQ(queue[0], 2500);
  EXPECT_EQ(queue[1], 1);

  // Each pass lets at most 1000 bytes out: 1000, then 2000, then the last 500.
  for (const std::size_t expected : {1000u, 2000u, 2500u}) {
    NetTestSetup::RunPasses(1);
    ASSERT_TRUE(server.WaitForReceived(expected));
    EXPECT_EQ(server.ReceivedSize(), expected);
  }
  EXPECT_TRUE(server.Received() == message);
}

TEST_F(CTLSocketLinkTest, ACloseFromAnotherThreadCompletesOnTheWorker) {
  LoopbackServer server;
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Silent, notify, recorder));

  // A close from the test thread is deferred. The worker completes it and raises the Disconnect
  // with flags 0.
  EXPECT_EQ(notify.Close(0), TL_NET_CLOSE_DEFERRED);

  EXPECT_TRUE(server.WaitForPeerClosed());
  ASSERT_TRUE(recorder.WaitFor(NetEvent::Disconnect));
  const NetEvent notice = recorder.Events(NetEvent::Disconnect)[0];
  EXPECT_EQ(notice.flags, 0u);
  EXPECT_NE(notice.thread, TL_GetCurrentThreadId());
  EXPECT_EQ(notify.GetLink(), nullptr);
}

TEST_F(CTLSocketLinkTest, ADetachingCloseMakesNoFurtherCallback) {
  LoopbackServer server;
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Echo, notify, recorder));
  const std::size_t before = recorder.Events().size();

  // A detaching close is deferred too, but the notify drops its link at once.
  EXPECT_EQ(notify.Close(TL_CLOSE_DETACH), TL_NET_CLOSE_DEFERRED);
  EXPECT_EQ(notify.GetLink(), nullptr);

  EXPECT_TRUE(server.WaitForPeerClosed());
  NetTestSetup::RunPasses(2);
  // After the peer sees the close and two more passes, the recorder still holds only the events it
  // had before Close.
  EXPECT_EQ(recorder.Events().size(), before);
}

TEST_F(CTLSocketLinkTest, AHeldLinkTellsWhenACallbackABusyCloseCutOffHasEnded) {
  unsigned short port = 0;
  const int listener = ListenOnLoopback(&port);
  ASSERT_GE(listener, 0);
  testsupport::HeldHandshakeFilter filter;
  {
    CTLClientNotify notify;
    // Holding links keeps the link counted past the pass that would free it, until the notify goes
    // away.
    notify.SetHoldLinks(true);
    notify.RegisteFilter(&filter, 0);
    EXPECT_FALSE(notify.IsCallbackRunning());
    ASSERT_EQ(notify.Connect("127.0.0.1", port, nullptr), 0);
    // The filter blocks inside its handshake callback until Release, so the link stays in a
    // callback.
    ASSERT_TRUE(filter.WaitUntilHeld());
    CTLSocketLink* link = notify.GetLink();
    // The busy link answers TL_NET_LOCK_BUSY. The notify still lets go of it and reports the
    // callback as running.
    EXPECT_EQ(notify.Close(TL_CLOSE_DETACH), TL_NET_LOCK_BUSY);
    EXPECT_EQ(notify.GetLink(), nullptr);
    EXPECT_TRUE(notify.IsCallbackRunning());
    filter.Release();
    EXPECT_TRUE(WaitUntil([&] { return !notify.IsCallbackRunning(); }));
    // Dead and past its sixteenth pass, the link stays while the notify holds it.
    ASSERT_TRUE(WaitUntil([&] { return link->IsDeadWithoutSocket(); }));
    NetTestSetup::RunPasses(20);
    // Twenty passes, more than the sixteen that free a dead link, still leave it counted.
    EXPECT_EQ(CTLSocketLink::GetLinkCount(), 1);
  }
  // The notify's end of scope let go of the link, so one pass frees it.
  NetTestSetup::RunPasses(1);
  EXPECT_EQ(CTLSocketLink::GetLinkCount(), 0);
  close(listener);
}

TEST_F(CTLSocketLinkTest, ClosingAConnectingLinkAbortsItWithoutAConnectNotice) {
  LoopbackServer server;
  ASSERT_TRUE(server.Start(LoopbackServer::Mode::Silent));
  TLNetSystemCalls calls;
  calls.connect = &ConnectThatStaysPending;
  TL_NetSetSystemCalls(&calls);
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  recorder.Bind(notify);
  ASSERT_EQ(notify.Connect("127.0.0.1", server.port(), nullptr), 0);
  // The pointer is read before Close so its state can be checked after the notify has let go.
  CTLSocketLink* link = notify.GetLink();
  ASSERT_EQ(notify.GetNetStatus(), TL_LINK_CONNECTING);

  // Closing while connecting is deferred; the disconnect comes with flags 0 and no connect notice.
  EXPECT_EQ(notify.Close(0), TL_NET_CLOSE_DEFERRED);

  ASSERT_TRUE(recorder.WaitFor(NetEvent::Disconnect));
  EXPECT_EQ(recorder.Events(NetEvent::Disconnect)[0].flags, 0u);
  EXPECT_EQ(recorder.Count(NetEvent::Connect), 0);
  EXPECT_TRUE(WaitUntil([&] { return link->GetLinkStatus() == TL_LINK_DEAD; }));
  // The aborted link ends dead with no socket.
  EXPECT_FALSE(link->IsSocket());
}

TEST_F(CTLSocketLinkTest, ACallbackMayCloseItsOwnLink) {
  LoopbackServer server;
  server.SetReply("bye");
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  // The receive callback closes its own link and returns Close's answer as its result.
  recorder.receiveAnswer = [&notify](int) { return notify.Close(0); };
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Script, notify, recorder));

  ASSERT_TRUE(recorder.WaitFor(NetEvent::Disconnect));
  // Closing from inside the callback gives a Disconnect with flags 0, and the server sees the peer
  // close.
  EXPECT_EQ(recorder.Events(NetEvent::Disconnect)[0].flags, 0u);
  EXPECT_TRUE(server.WaitForPeerClosed());
}

// A receive callback that waits on a sender of another thread (a trade session's routing lock
// held across its send) must not stall that sender, and the sender's notice is not lost.
TEST_F(CTLSocketLinkTest, ASendDuringAReceiveCallbackIsNotHeldAndItsNoticeFollowsTheCallback) {
  LoopbackServer server;
  server.SetReply("ping");
  NetNotifyRecorder recorder;
  CTLClientNotify notify;
  DetachOnExit detachNotify(notify);
  std::atomic<bool> sent{false};
  // Runs inside the receive callback. The Send from the new thread must finish while the callback
  // still runs, and join returning shows that it did.
  recorder.receiveAnswer = [&](int) {
    std::thread sender([&] {
      notify.Send("pong", 4, 0);
      sent = true;
    });
    sender.join();
    EXPECT_EQ(recorder.Count(NetEvent::Send), 0) << "the callback still holds the link";
    return 0;
  };
  ASSERT_TRUE(ConnectTo(server, LoopbackServer::Mode::Script, notify, recorder));

  ASSERT_TRUE(WaitUntil([&] { return sent.load(); }));
  // The held send notice is raised after the callback returns and reports the 4 bytes of pong.
  ASSERT_TRUE(recorder.WaitFor(NetEvent::Send));
  EXPECT_EQ(recorder.Events(NetEvent::Send)[0].value2, 4);
  EXPECT_TRUE(server.WaitForReceived(4));
}
