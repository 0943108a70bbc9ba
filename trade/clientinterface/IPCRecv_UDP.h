#pragma once
// A UDP receiving endpoint bound to 127.0.0.1 on the first free port from IPC_FirstUdpPort()
// (8111) to 65534; only processes of this machine reach it. The largest datagram is the receive
// buffer size, at most what one UDP datagram can carry.

#include <atomic>

#include "clientinterface/CTLIPCCommRecv.h"

class IPCRecv_UDP : public CTLIPCCommRecv {
  TL_DECLARE_DYNCREATE(IPCRecv_UDP)

  IPCRecv_UDP() = default;
  ~IPCRecv_UDP() override;

  // 0; -2 already started; -1 no socket or no free port; -21 no usable receive buffer size.
  int Start() override;
  // Waits up to wait microseconds for a datagram: its length, 0 when none came, -1 not started
  // or stopped, -50 the receive failed.
  int IPC_Recv(char* buffer, int size, unsigned int wait) override;
  // Shuts the socket down, releasing a waiting receive; the destructor closes it.
  void Stop() override;
  int GetMaxDataSize() override { return m_nMaxDatagram; }

 private:
  bool BindFirstFreePort();

  int m_socket = -1;
  int m_nMaxDatagram = 0;
  std::atomic<bool> m_bStopped{false};
};
