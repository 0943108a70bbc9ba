#include "clientinterface/IPCSend_UDP.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "clientinterface/GetSocketOptInt.h"
#include "clientinterface/IPCUdpLimits.h"

IPCSend_UDP::~IPCSend_UDP() {
  if (m_socket >= 0) close(m_socket);
}

int IPCSend_UDP::Create(unsigned int port) {
  if (m_socket >= 0) return -2;
  m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (m_socket < 0) return -1;
  m_destination.sin_family = AF_INET;
  m_destination.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  m_destination.sin_port = htons(static_cast<uint16_t>(port & 0xFFFF));
  m_nMaxDatagram = IPC_CapDatagram(
      std::min(GetSocketOptInt(m_socket, SO_RCVBUF), GetSocketOptInt(m_socket, SO_SNDBUF)));
  return m_nMaxDatagram > 0 ? 0 : -20;
}

int IPCSend_UDP::IPC_Send(const char* data, int length, unsigned int) {
  if (m_socket < 0 || data == nullptr || length < 0) return -40;
  const ssize_t sent = sendto(m_socket, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&m_destination), sizeof(m_destination));
  return sent >= 0 ? static_cast<int>(sent) : -40;
}
