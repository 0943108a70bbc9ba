#pragma once
// A shared-memory sending endpoint: opens the receiver's existing mailbox (CTLIPCShareMemory.h)
// and writes each packet into it when it is free.

#include "clientinterface/CTLIPCCommSend.h"

class CTLIPCShareMemory;

class IPCSend_ShareMemory : public CTLIPCCommSend {
 public:
  IPCSend_ShareMemory() = default;
  ~IPCSend_ShareMemory() override;

  // 0; -4 already created; -5 no mailbox endpoint id, or the mailbox cannot be opened.
  int Create(unsigned int endpointId) override;
  // Waits up to wait ms for the mailbox: the bytes written; -5 no mailbox; -41 the write failed.
  int IPC_Send(const char* data, int length, unsigned int wait) override;
  // The mailbox capacity; 0 without mailbox.
  int GetMaxDataSize() override;

 private:
  CTLIPCShareMemory* m_pMailbox = nullptr;
};
