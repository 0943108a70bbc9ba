#include "clientinterface/IPCRecv_UDP.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "clientinterface/GetSocketOptInt.h"
#include "clientinterface/IPCNames.h"
#include "clientinterface/IPCUdpLimits.h"

TL_IMPLEMENT_DYNCREATE(IPCRecv_UDP, CTLIPCCommRecv)

IPCRecv_UDP::~IPCRecv_UDP() {
  if (m_socket >= 0) close(m_socket);
}

int IPCRecv_UDP::Start() {
  if (m_socket >= 0) return -2;
  m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (m_socket < 0) return -1;
  if (!BindFirstFreePort()) {
    close(m_socket);
    m_socket = -1;
    return -1;
  }
  m_nMaxDatagram = IPC_CapDatagram(GetSocketOptInt(m_socket, SO_RCVBUF));
  return m_nMaxDatagram > 0 ? 0 : -21;
}

bool IPCRecv_UDP::BindFirstFreePort() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (unsigned int port = IPC_FirstUdpPort(); port <= IPC_LAST_PORT; ++port) {
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
      m_nEndpointID = static_cast<int>(port);
      return true;
    }
  }
  return false;
}

int IPCRecv_UDP::IPC_Recv(char* buffer, int size, unsigned int wait) {
  if (m_socket < 0 || m_bStopped) return -1;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(m_socket, &readable);
  timeval limit{static_cast<time_t>(wait / 1000000), static_cast<suseconds_t>(wait % 1000000)};
  const int ready = select(m_socket + 1, &readable, nullptr, nullptr, &limit);
  if (ready == 0 || (ready < 0 && errno == EINTR)) return 0;
  if (ready < 0) return -50;
  const ssize_t received = recv(m_socket, buffer, size > 0 ? static_cast<size_t>(size) : 0, 0);
  if (m_bStopped) return -1;
  return received >= 0 ? static_cast<int>(received) : -50;
}

void IPCRecv_UDP::Stop() {
  if (m_socket < 0) return;
  m_bStopped = true;
  shutdown(m_socket, SHUT_RDWR);
}
