#pragma once
// A shared-memory mailbox that holds one block of data at a time: the block IPC_MailboxName(n)
// and two automatic-reset events seen by every process (CIPCProcessEvent.h), the read event
// ("data is waiting") and the write event ("the mailbox is free"), so one writer and one reader
// take turns across processes.
//
// Block head, host byte order: data offset (unsigned 16-bit), capacity and bytes stored
// (unsigned 32-bit each), two zero bytes, the owner's process id (unsigned 32-bit); the data
// follows at the data offset. The creating side (a receiver) owns the number while its process
// lives, so a second receiver never takes a mailbox in use; openers (senders) check that the head
// fits the block before they use it.
// Thread safety: one reader thread and one writer thread at a time, in any processes.

#include <cstdint>

#include "file/CTLObject.h"

class CIPCProcessEvent;

class CTLIPCShareMemory : public pendrel::CTLObject {
 public:
  static constexpr int HEAD_BYTES = 10;  // the head fields before the owner

  CTLIPCShareMemory();
  ~CTLIPCShareMemory() override;
  CTLIPCShareMemory(const CTLIPCShareMemory&) = delete;
  CTLIPCShareMemory& operator=(const CTLIPCShareMemory&) = delete;

  // size above 0: makes mailbox number's block with capacity size - 10 and owns it (-2 when
  // another living process owns it); size 0: opens the existing mailbox. 0; -1 already open;
  // -2 no block.
  int Create(unsigned int number, int size);
  // Waits up to wait ms for the mailbox to be free (else -4), stores min(length, capacity)
  // bytes and signals the reader; the count. -3 no block.
  int Write(const char* data, int length, unsigned int wait);
  // Waits up to wait ms for data (else -8); 0 when woken with nothing stored. Copies
  // min(size, stored) bytes; a short buffer leaves the rest for the next read, otherwise the
  // mailbox is free again. -3 no block.
  int Read(char* buffer, int size, unsigned int wait);
  // Sets the read event, releasing a waiting reader.
  void Close();
  // The capacity; 0 without block.
  int GetMaxDataSize() const;

  void ClearAll();
  void InitMember();

 private:
  uint32_t Capacity() const;
  uint32_t Stored() const;
  void SetStored(uint32_t count);
  char* Data() const;
  bool HeadFits() const;
  bool ClaimOwnership();
  void ReleaseOwnership();
  void WriteHead(int size);

  char* m_pBlock;
  CIPCProcessEvent* m_pReadEvent;
  CIPCProcessEvent* m_pWriteEvent;
  bool m_bOwner;
};
