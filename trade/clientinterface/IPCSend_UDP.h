#pragma once
// A UDP sending endpoint: every packet goes as one datagram to 127.0.0.1 at the receiver's port.
// The largest datagram is the smaller of the socket's receive and send buffer sizes, at most what
// one UDP datagram can carry.

#include <netinet/in.h>

#include "clientinterface/CTLIPCCommSend.h"

class IPCSend_UDP : public CTLIPCCommSend {
 public:
  IPCSend_UDP() = default;
  ~IPCSend_UDP() override;

  // The port is the low 16 bits of the argument. 0; -2 already created; -1 no socket; -20 no
  // usable datagram size.
  int Create(unsigned int port) override;
  // The bytes sent; -40 the send failed. The wait is not used.
  int IPC_Send(const char* data, int length, unsigned int wait) override;
  int GetMaxDataSize() override { return m_nMaxDatagram; }

 private:
  int m_socket = -1;
  sockaddr_in m_destination{};
  int m_nMaxDatagram = 0;
};
