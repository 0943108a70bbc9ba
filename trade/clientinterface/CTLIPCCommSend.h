#pragma once
// A sending endpoint of the inter-process messaging, made by a sender from the endpoint id of a
// receiver (CTLIPCCommRecv.h). This base refuses everything (-1).
// Thread safety: used by one send thread.

#include "file/CTLObject.h"

class CTLIPCCommSend : public pendrel::CTLObject {
 public:
  CTLIPCCommSend() = default;
  ~CTLIPCCommSend() override = default;
  CTLIPCCommSend(const CTLIPCCommSend&) = delete;
  CTLIPCCommSend& operator=(const CTLIPCCommSend&) = delete;

  // The sender for an endpoint id, created: UDP below 0x10000000, a mailbox up to 0x1FFFFFFF.
  // Null for ids from 0x20000000 up (no transport) or when the endpoint cannot be reached.
  static CTLIPCCommSend* CreateForEndpoint(unsigned int endpointId);

  virtual int Create(unsigned int endpointId);
  virtual int IPC_Send(const char* data, int length, unsigned int wait);
  virtual int GetMaxDataSize();
};
