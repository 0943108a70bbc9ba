#pragma once
// A receiving endpoint of the inter-process messaging: opened by the registering process and
// announced in the register by its endpoint id (a UDP port below 0x10000000, 0x10000000 plus the
// mailbox number for a shared-memory mailbox). Created by class name ("CTLIPCCommRecv",
// "IPCRecv_UDP", "IPCRecv_ShareMemory" are registered when the library loads).
// This base answers -1 and does nothing in Stop. Thread safety: one receive thread reads; Stop
// may come from another thread and releases a waiting receive.

#include "file/CTLObject.h"

class CTLIPCCommRecv : public pendrel::CTLObject {
  TL_DECLARE_DYNCREATE(CTLIPCCommRecv)

  static constexpr unsigned int MAILBOX_ENDPOINT = 0x10000000;
  static constexpr unsigned int NO_TRANSPORT_ENDPOINT = 0x20000000;

  CTLIPCCommRecv() = default;
  ~CTLIPCCommRecv() override = default;
  CTLIPCCommRecv(const CTLIPCCommRecv&) = delete;
  CTLIPCCommRecv& operator=(const CTLIPCCommRecv&) = delete;

  virtual int IPC_Recv(char* buffer, int size, unsigned int wait);
  virtual int Start();
  virtual void Stop();
  virtual int GetMaxDataSize();

  int GetEndpointID() const { return m_nEndpointID; }

 protected:
  int m_nEndpointID = 0;
};
