// Listening and accepting: nothing in the system listens, but the accepted notify must be whole.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "support/NetNotifyRecorder.h"
#include "support/NetTestSetup.h"
#include "support/RefusingPort.h"
#include "support/ScriptedPackFilter.h"
#include "support/ThreadStartBarrier.h"
#include "util/xml/CTLServerNotify.h"
#include "util/xml/TLNetCodes.h"
#include "util/xml/TLNetwork.h"
#include "util/xml/socket_link.h"

using namespace pendrel;
using testsupport::DetachOnExit;
using testsupport::NetEvent;
using testsupport::NetNotifyRecorder;
using testsupport::NetTestSetup;
using testsupport::RefusingPort;
using testsupport::ScriptedPackFilter;
using testsupport::WaitUntil;

namespace {

// A blocking loopback client that returns -1 if connect fails. The 5-second receive timeout keeps
// ReadSome from hanging.
int ConnectClient(unsigned short port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  timeval limit{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  return fd;
}

// Stops once size bytes arrive, or on an error, a timeout or the peer closing, so it may return
// fewer bytes.
std::string ReadSome(int fd, std::size_t size) {
  std::string bytes;
  char buffer[256];
  while (bytes.size() < size) {
    const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace

TEST(CTLServerNotify, AnAcceptedLinkGetsTheFirstSevenDelegatesAndAConstructedFilter) {
  NetTestSetup net;
  ASSERT_EQ(net.result(), 0);
  NetNotifyRecorder recorder;
  CTLServerNotify listener;
  DetachOnExit detachListener(listener);
  recorder.Bind(listener);
  ScriptedPackFilter script;
  script.setting = 7;
  listener.RegisteFilter(&script, 0);
  const RefusingPort held;
  const unsigned short port = held.port();
  ASSERT_EQ(listener.Listen(port, "127.0.0.1"), 0);
  // A second Listen on a listening notify is rejected with its own code, whatever the address.
  EXPECT_EQ(listener.Listen(port, nullptr), TL_NET_ALREADY_LISTENING);

  const int client = ConnectClient(port);
  ASSERT_GE(client, 0);
  ASSERT_TRUE(recorder.WaitFor(NetEvent::Connect));

  // The connect event carries a new session notify made for the accepted link, not the listener
  // itself.
  const NetEvent accepted = recorder.Events(NetEvent::Connect)[0];
  EXPECT_EQ(accepted.flags, TL_NET_FLAG_SUCCESS);
  CTLNetNotify* session = accepted.notify;
  ASSERT_NE(session, &listener);
  ASSERT_NE(dynamic_cast<CTLServerNotify*>(session), nullptr);
  // The session copies the listener's seven delegates, while its receiving list starts empty.
  EXPECT_TRUE(session->m_dgNetEvent == listener.m_dgNetEvent);
  EXPECT_TRUE(session->m_dgReceive == listener.m_dgReceive);
  EXPECT_TRUE(session->m_dgSend == listener.m_dgSend);
  EXPECT_TRUE(session->m_dgConnect == listener.m_dgConnect);
  EXPECT_TRUE(session->m_dgDisconnect == listener.m_dgDisconnect);
  EXPECT_TRUE(session->m_dgIdle == listener.m_dgIdle);
  EXPECT_TRUE(session->m_dgError == listener.m_dgError);
  EXPECT_TRUE(session->m_dgReceiving.empty());
  auto* filter = dynamic_cast<ScriptedPackFilter*>(session->GetFilter());
  ASSERT_NE(filter, nullptr);
  EXPECT_NE(filter, listener.GetFilter());
  EXPECT_EQ(filter->setting, 7);
  EXPECT_EQ(session->GetNetAddress(), CString("127.0.0.1"));

  // The accepted link carries data both ways.
  ASSERT_EQ(send(client, "ping", 4, MSG_NOSIGNAL), 4);
  ASSERT_TRUE(recorder.WaitFor(NetEvent::Receive));
  EXPECT_EQ(recorder.Events(NetEvent::Receive)[0].notify, session);
  EXPECT_EQ(recorder.Events(NetEvent::Receive)[0].data, "ping");
  EXPECT_EQ(session->Send("pong", 4, 0), 4);
  EXPECT_EQ(ReadSome(client, 4), "pong");

  close(client);
  ASSERT_TRUE(recorder.WaitFor(NetEvent::Disconnect));
  EXPECT_EQ(recorder.Events(NetEvent::Disconnect)[0].notify, session);
  EXPECT_EQ(recorder.Events(NetEvent::Disconnect)[0].flags, TL_NET_FLAG_PEER_CLOSED);
  // The session's link is cleared after the disconnect notice, so the test waits before deleting
  // the session it owns.
  EXPECT_TRUE(WaitUntil([&] { return session->GetLink() == nullptr; }));
  delete session;

  // Closing the listening link reports it as one. The accept that reported the connect may still
  // hold the listening link a moment after the notice: a close then would be refused as busy.
  CTLSocketLink* listening = listener.GetLink();
  ASSERT_NE(listening, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return !listening->IsCallbackRunning(); }));
  // Close answers DEFERRED; the listener's disconnect arrives later as the second event, flagged
  // LISTENING.
  EXPECT_EQ(listener.Close(0), TL_NET_CLOSE_DEFERRED);
  ASSERT_TRUE(recorder.WaitFor(NetEvent::Disconnect, 2));
  EXPECT_EQ(recorder.Events(NetEvent::Disconnect)[1].notify, &listener);
  EXPECT_EQ(recorder.Events(NetEvent::Disconnect)[1].flags, TL_NET_FLAG_LISTENING);
}

TEST(CTLServerNotify, ListeningFailuresAnswerTheirCodesAndLeaveNoLink) {
  NetTestSetup net;
  ASSERT_EQ(net.result(), 0);
  TLNetSystemCalls calls;
  // Every name lookup fails here, so any host name yields HOST_NOT_RESOLVED without a real
  // resolver.
  calls.lookup = [](const char*, unsigned int*) { return -1; };
  TL_NetSetSystemCalls(&calls);
  CTLServerNotify notify;
  EXPECT_EQ(notify.Listen(0, "unknown.host"), TL_NET_HOST_NOT_RESOLVED);
  EXPECT_EQ(notify.GetLink(), nullptr);
  const RefusingPort held;
  // A failed bind, like a failed lookup, leaves the notify without a link, so Listen can be tried
  // again.
  EXPECT_EQ(notify.Listen(held.port(), "192.0.2.1"), TL_NET_BIND_FAILED);
  EXPECT_EQ(notify.GetLink(), nullptr);
}
