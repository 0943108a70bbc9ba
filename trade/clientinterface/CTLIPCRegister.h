#pragma once
// The machine-wide table of processes that take part in inter-process messaging: one shared
// block (IPC_RegisterName(), 1024 bytes) with a 16-byte head and up to 31 records of 32 bytes
// (IPCRegRecord.h), packed from the first slot. Each record gets a 16-bit process key from the
// head's counter. Senders find receivers by product mark and family (parent, children) and turn
// a key into an endpoint; lookups by key drop records of processes that have ended.
//
// Head, host byte order: block size, head size, record size, record count (signed 16-bit each),
// the key counter (unsigned 16-bit), six zero bytes. Every operation reads the sizes from the
// head and uses them only when they fit the block actually attached.
//
// Add, Del and both Query forms hold the register's lock (3000 ms, else -6), which excludes all
// processes of the user (CIPCProcessMutex.h); the other operations rely on their caller.
//
// A process may be killed anywhere, the lock held included. So a new head gets its block size
// last (a head without it is made anew) and a record is written before the count grows; the
// next holder after one that died inside the lock repairs the table (a head never finished is
// made anew; records without a key, repeated keys and records of ended processes are dropped),
// and an Add that finds the table full first drops the records of ended processes.
// Product marks compare on their first 16 bytes, the part the record keeps.

#include <functional>

#include "clientinterface/IPCRegRecord.h"
#include "file/CTLObject.h"

class CIPCProcessMutex;

class CTLIPCRegister : public pendrel::CTLObject {
 public:
  static constexpr unsigned int QUERY_MODE_MASK = 0xF;
  static constexpr unsigned int QUERY_FIRST_ONLY = 0x10000000;
  static constexpr unsigned int QUERY_LAST_ONLY = 0x20000000;
  static constexpr int BLOCK_BYTES = 1024;
  static constexpr int HEAD_BYTES = 16;
  static constexpr unsigned int LOCK_WAIT_MS = 3000;

  CTLIPCRegister();
  ~CTLIPCRegister() override;
  CTLIPCRegister(const CTLIPCRegister&) = delete;
  CTLIPCRegister& operator=(const CTLIPCRegister&) = delete;

  // 0; -1 already open; -2 the block or its lock can be neither opened nor created.
  int Create();
  // 0 and the new record in out; -3 not open; -6 lock not obtained; -4 table full.
  int Add(unsigned int pid, unsigned int parentPid, const char* productMark,
          unsigned int endpointId, IPCRegRecord& out);
  // 0; -3; -6; -7 no such key.
  int Del(unsigned int processKey);
  // 0 and the record in out; -3; -6; -7 no such key or its process has ended (record removed).
  int Query(unsigned int processKey, IPCRegRecord& out);
  // The number of keys of records that qualify under flags (mode in bits 0-3, see the source);
  // copied into keys only when keys is not null and maxKeys covers them. -3; -6.
  int Query(unsigned int pid, const char* productMark, unsigned int* keys, int maxKeys,
            unsigned int flags);

  // The index of the first record with the key, -1 when absent.
  int FindRecordByRegKey(unsigned int processKey);
  // The record in the block; null when absent or its process has ended (the record is removed).
  IPCRegRecord* GetRecordByRegKey(unsigned int processKey);
  // Every record whose parent is oldParent gets newParent.
  void ModifyParentPID(unsigned int oldParent, unsigned int newParent);
  // Calls callback(record, index) in table order until it answers a negative value.
  void query_for_each(const std::function<int(IPCRegRecord&, int)>& callback);

  // Releases the block and the lock; the destructor does the same.
  void ClearAll();
  void InitMember();

 private:
  struct Head;
  class ScopedLock;

  Head* head() const;
  int Capacity() const;
  int RecordCount() const;
  IPCRegRecord* RecordAt(int index) const;
  void RemoveRecordAt(int index);
  // Moves the later records down over index.
  void CloseUp(int index);
  // Drops the records for which dropped(record, its key came earlier) answers true.
  void DropRecordsIf(const std::function<bool(const IPCRegRecord&, bool)>& dropped);
  void Repair();
  bool OpenBlock();
  void WriteNewHead();
  static bool MarkMatches(const char* wanted, const IPCRegRecord& record);
  int CollectKeys(unsigned int pid, const char* productMark, unsigned int mode,
                  unsigned int* found) const;

  void* m_pBlock;
  CIPCProcessMutex* m_pLock;
};
