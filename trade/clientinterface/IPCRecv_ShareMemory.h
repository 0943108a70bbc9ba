#pragma once
// A shared-memory receiving endpoint: the first mailbox number from 256 to 65534 that no living
// process owns gets a mailbox of 8192 bytes (capacity 8182); the endpoint id is 0x10000000 | n.

#include "clientinterface/CTLIPCCommRecv.h"

class CTLIPCShareMemory;

class IPCRecv_ShareMemory : public CTLIPCCommRecv {
  TL_DECLARE_DYNCREATE(IPCRecv_ShareMemory)

  static constexpr unsigned int FIRST_MAILBOX = 256;
  static constexpr unsigned int LAST_MAILBOX = 65534;
  static constexpr int MAILBOX_BYTES = 8192;

  IPCRecv_ShareMemory() = default;
  ~IPCRecv_ShareMemory() override;

  // 0; -4 already started; -5 no mailbox could be made.
  int Start() override;
  // Waits up to wait ms: the bytes read (0 when released with nothing stored); -5 not
  // started; -41 nothing came or the read failed.
  int IPC_Recv(char* buffer, int size, unsigned int wait) override;
  // Releases a waiting receive.
  void Stop() override;
  // The mailbox capacity; 0 without mailbox.
  int GetMaxDataSize() override;

 private:
  CTLIPCShareMemory* m_pMailbox = nullptr;
};
