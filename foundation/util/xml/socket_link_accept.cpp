/*
 * Opens listening sockets and turns their pending connections into new links. Listen turns away a
 * link that is already listening or closing. Otherwise it builds a non-blocking socket, binds it,
 * listens on it and posts its read word to a worker. Accept runs inside a notify callback, under
 * the listening link's lock, and gives a fresh link to the notify's session constructor. That link
 * then accepts the connection, records its peer, joins a worker and reports its connect.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "thread/CSingleLock.h"
#include "util/xml/CTLNetNotify.h"
#include "util/xml/TLNetCodes.h"
#include "util/xml/TLNetState.h"
#include "util/xml/socket_link.h"
#include "util/TLSysClock.h"

namespace pendrel {
namespace {

// Switches a boolean option on; a failing setsockopt is ignored.
void SetOption(int socket, int level, int option) {
  const int on = 1;
  setsockopt(socket, level, option, &on, sizeof(on));
}

}  // namespace

void TL_ApplyTcpOptions(int socket) {
  if ((TL_NetTcpOptions() & TL_TCP_NODELAY_OPTION) != 0) SetOption(socket, IPPROTO_TCP, TCP_NODELAY);
}

int CTLSocketLink::Listen(unsigned short port, const char* address) {
  // The listen-called bit is set even when the call is refused. The tests use the status from
  // before the call, so a closing link (0x10) gets TL_NET_CLOSING.
  const unsigned int before = m_dwStatus.fetch_or(TL_LINK_LISTEN_CALLED);
  if ((before & TL_LINK_LISTENING) != 0) return TL_NET_ALREADY_LISTENING;
  if ((before & 0xFF) >= 16) return TL_NET_CLOSING;
  return SOCKET_Listen(port, address);
}

int CTLSocketLink::SOCKET_Listen(unsigned short port, const char* address) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return TL_NET_SOCKET_FAILED;
  TL_SetNonBlocking(socket);
  SetOption(socket, SOL_SOCKET, SO_REUSEADDR);
  SetOption(socket, SOL_SOCKET, SO_REUSEPORT);
  sockaddr_in local{};
  int result = 0;
  if (TL_set_socket_address(&local, address, port) < 0)
    result = TL_NET_HOST_NOT_RESOLVED;
  else if (bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0)
    result = TL_NET_BIND_FAILED;
  else if (listen(socket, 0x7FFFFFFF) != 0)
    result = TL_NET_LISTEN_FAILED;
  // Any failure closes the socket and leaves the link's status and socket untouched.
  if (result != 0) {
    close(socket);
    return result;
  }
  m_socket.store(socket);
  SetStatusBits(TL_LINK_LISTENING);
  BindToWorker();
  SetEvent(TL_EVENT_ADD_READ, false);
  return 0;
}

int CTLSocketLink::Accept() {
  if (IsToClose()) return TL_NET_CLOSING;
  const unsigned int start = TL_GetTickTime();
  {
    CSingleLock lock(&m_lock, 1);
    if (NotifyForCallback() == nullptr) {
      // Nobody takes the connection: refuse it, or the level-triggered event fires forever.
      const int refused = accept4(m_socket.load(), nullptr, nullptr, SOCK_CLOEXEC);
      if (refused >= 0) close(refused);
      return TL_NET_ACCEPT_FAILED;
    }
    CallNotify([this](CTLNetNotify* notify) {
      CTLSocketLink* link = CreateNewLink(nullptr);
      notify->_construct_session(link);
      if (link->SOCKET_OnAccept(this) != 0) link->Disconnect(0, TL_NET_FLAG_ACCEPT_FAILED);
    });
  }
  // Counted once the notify was called, even if the new link's accept then failed; refused
  // connections are not counted.
  g_lAcceptCount.fetch_add(1);
  g_lAcceptTime.fetch_add(static_cast<long>(TL_GetTickTime() - start));
  return 0;
}

int CTLSocketLink::SOCKET_OnAccept(CTLSocketLink* listening) {
  sockaddr_in peer{};
  socklen_t length = sizeof(peer);
  const int socket = accept4(listening->m_socket.load(), reinterpret_cast<sockaddr*>(&peer), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (socket < 0) return TL_NET_ACCEPT_FAILED;
  TL_ApplyTcpOptions(socket);
  SetConnectionState(TL_LINK_CONNECTING);
  // accept4 rewrote length, so it is reset before getpeername; if that call fails the peer address
  // and port stay empty.
  length = sizeof(peer);
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
    m_nPeerPort = ntohs(peer.sin_port);
    inet_ntop(AF_INET, &peer.sin_addr, m_szPeerAddress, sizeof(m_szPeerAddress));
  }
  m_socket.store(socket);
  BindToWorker();
  SetEvent(TL_EVENT_ADD_READ, false);
  OnConnect(true);
  return 0;
}

}  // namespace pendrel
