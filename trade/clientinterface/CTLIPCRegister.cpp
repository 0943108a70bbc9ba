/*
 * Keeps a machine-wide table of registered processes in a named shared-memory block guarded by a
 * named inter-process mutex. The block holds a 16-byte head followed by packed fixed-size records,
 * each with pid, parent pid, endpoint id, a 16-bit key taken from the head's counter, and a
 * product mark. Every public operation takes the lock through ScopedLock, which first repairs the
 * table if the previous holder died inside it. Removing a record closes the gap and hands the
 * removed process's children to its parent. Records of ended processes are dropped on lookup and
 * when the table is full.
 */
#include "clientinterface/CTLIPCRegister.h"

#include <atomic>
#include <cstring>
#include <unordered_set>
#include <new>
#include <string>
#include <vector>

#include "clientinterface/CIPCProcessMutex.h"
#include "clientinterface/IPCNames.h"
#include "mem/TLShareMem.h"
#include "util/TLProcessList.h"

// A nonzero nBlockSize marks a finished head; all sizes and counts are re-checked against the
// attached block before use.
struct CTLIPCRegister::Head {
  int16_t nBlockSize;
  int16_t nHeadSize;
  int16_t nRecordSize;
  int16_t nRecordCount;
  uint16_t wKeyCounter;
  uint8_t reserved[6];
};

// Holds the register's lock for one operation. A holder that died inside the lock may have left
// the table half-written: the next holder repairs it first.
class CTLIPCRegister::ScopedLock {
 public:
  // Lock returns nonzero once held within LOCK_WAIT_MS. Repair runs only when the block is
  // attached; during Create the block is not yet open, so OpenBlock repairs on its own.
  explicit ScopedLock(CTLIPCRegister& owner)
      : m_lock(owner.m_pLock), m_held(m_lock->Lock(CTLIPCRegister::LOCK_WAIT_MS) != 0) {
    if (m_held && m_lock->InheritedFromDeadHolder() && owner.m_pBlock != nullptr) owner.Repair();
  }
  ~ScopedLock() {
    if (m_held) m_lock->Unlock();
  }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

  bool Held() const { return m_held; }

 private:
  CIPCProcessMutex* m_lock;
  bool m_held;
};

namespace {

// Values come from flags masked with QUERY_MODE_MASK; any other value matches nothing.
enum QueryMode : unsigned int { kEveryMark = 0, kParent = 1, kChildren = 2, kProcess = 3 };

}  // namespace

CTLIPCRegister::CTLIPCRegister() { InitMember(); }

CTLIPCRegister::~CTLIPCRegister() { ClearAll(); }

void CTLIPCRegister::InitMember() {
  m_pBlock = nullptr;
  m_pLock = nullptr;
}

void CTLIPCRegister::ClearAll() {
  pendrel::TL_DeleteShareMem(m_pBlock);
  delete m_pLock;
  InitMember();
}

// Returns -1 if already open, and -2 with everything released when the lock or block cannot be
// opened.
int CTLIPCRegister::Create() {
  if (m_pBlock != nullptr) return -1;
  // The lock comes first so that two processes opening a fresh register never both write the
  // head of one block.
  const std::string lockName = IPC_RegisterName() + "_lock";
  m_pLock = new (std::nothrow) CIPCProcessMutex(lockName.c_str());
  if (m_pLock == nullptr || !m_pLock->IsOpen() || !OpenBlock()) {
    ClearAll();
    return -2;
  }
  return 0;
}

bool CTLIPCRegister::OpenBlock() {
  ScopedLock lock(*this);
  if (!lock.Held()) return false;
  const std::string name = IPC_RegisterName();
  // Attaching with size 0 opens an existing block; only when none exists is a new block of
  // BLOCK_BYTES created.
  m_pBlock = pendrel::TL_AllocShareMem(0, name.c_str());
  if (m_pBlock == nullptr) m_pBlock = pendrel::TL_AllocShareMem(BLOCK_BYTES, name.c_str());
  if (m_pBlock == nullptr) return false;
  // A head without its block size is one whose maker did not get to finish it.
  if (head()->nBlockSize == 0)
    WriteNewHead();
  else if (m_pLock->InheritedFromDeadHolder())
    Repair();
  return true;
}

// The block size goes last: it marks the head complete.
void CTLIPCRegister::WriteNewHead() {
  // A block too small leaves the head unfinished; Capacity then stays 0 and Add finds no room.
  if (pendrel::TL_ShareMemSize(m_pBlock) < static_cast<std::size_t>(BLOCK_BYTES)) return;
  // Keys handed out before stay unused until the counter wraps.
  const uint16_t keyCounter = head()->wKeyCounter;
  // nBlockSize is set to 0 before anything else is cleared, and the release store at the end
  // publishes the head, so the head never looks finished while half-written.
  std::atomic_ref<int16_t> blockSize(head()->nBlockSize);
  blockSize.store(0, std::memory_order_relaxed);
  std::memset(static_cast<char*>(m_pBlock) + sizeof(int16_t), 0, BLOCK_BYTES - sizeof(int16_t));
  head()->wKeyCounter = keyCounter;
  head()->nHeadSize = HEAD_BYTES;
  head()->nRecordSize = static_cast<int16_t>(sizeof(IPCRegRecord));
  blockSize.store(BLOCK_BYTES, std::memory_order_release);
}

CTLIPCRegister::Head* CTLIPCRegister::head() const {
  static_assert(sizeof(Head) == HEAD_BYTES, "the head is 16 bytes"); return static_cast<Head*>(m_pBlock); }

// For example, a 1024-byte block with a 16-byte head and 48-byte records gives (1024-16)/48 = 21
// records.
int CTLIPCRegister::Capacity() const {
  if (m_pBlock == nullptr) return 0;
  const Head* h = head();
  const long attached = static_cast<long>(pendrel::TL_ShareMemSize(m_pBlock));
  // Records are read whole, so sizes that would reach past the block leave no room.
  if (h->nRecordSize < static_cast<int16_t>(sizeof(IPCRegRecord)) ||
      h->nHeadSize < HEAD_BYTES || h->nBlockSize > attached || h->nBlockSize < h->nHeadSize)
    return 0;
  return (h->nBlockSize - h->nHeadSize) / h->nRecordSize;
}

// A negative count reads as 0, and a count above capacity reads as the capacity.
int CTLIPCRegister::RecordCount() const {
  const int count = m_pBlock != nullptr ? head()->nRecordCount : 0;
  const int capacity = Capacity();
  return count < 0 ? 0 : (count > capacity ? capacity : count);
}

IPCRegRecord* CTLIPCRegister::RecordAt(int index) const {
  char* records = static_cast<char*>(m_pBlock) + head()->nHeadSize;
  return reinterpret_cast<IPCRegRecord*>(records + index * head()->nRecordSize);
}

// When the table is full, records of ended processes are dropped first; -4 means it is still full.
// The release store of the count comes after the record is complete, and out gets a copy of the
// record.
int CTLIPCRegister::Add(unsigned int pid, unsigned int parentPid, const char* productMark,
                        unsigned int endpointId, IPCRegRecord& out) {
  if (m_pBlock == nullptr) return -3;
  ScopedLock lock(*this);
  if (!lock.Held()) return -6;
  if (RecordCount() >= Capacity()) DropRecordsIf([](const IPCRegRecord& record, bool) {
    return pendrel::TL_ProcessIsTerminated(record.dwProcessID);
  });
  const int slot = RecordCount();
  if (slot >= Capacity()) return -4;
  IPCRegRecord* record = RecordAt(slot);
  std::memset(record, 0, static_cast<std::size_t>(head()->nRecordSize));
  record->dwProcessID = pid;
  record->dwParentPID = parentPid;
  record->dwEndpointID = endpointId;
  record->wRegKey = ++head()->wKeyCounter;
  // Up to 16 characters, the rest already zero; 16 characters leave no terminator.
  if (productMark != nullptr)
    std::memcpy(record->szProductMark, productMark, strnlen(productMark, IPC_MARK_BYTES));
  // Published only once whole: a process killed before this line leaves the table as it was.
  std::atomic_ref<int16_t>(head()->nRecordCount).store(static_cast<int16_t>(slot + 1), std::memory_order_release);
  out = *record;
  return 0;
}

int CTLIPCRegister::Del(unsigned int processKey) {
  if (m_pBlock == nullptr) return -3;
  ScopedLock lock(*this);
  if (!lock.Held()) return -6;
  const int index = FindRecordByRegKey(processKey);
  if (index < 0) return -7;
  RemoveRecordAt(index);
  return 0;
}

// A record of a terminated process is removed during the lookup and reported as -7.
int CTLIPCRegister::Query(unsigned int processKey, IPCRegRecord& out) {
  if (m_pBlock == nullptr) return -3;
  ScopedLock lock(*this);
  if (!lock.Held()) return -6;
  const IPCRegRecord* record = GetRecordByRegKey(processKey);
  if (record == nullptr) return -7;
  out = *record;
  return 0;
}

// QUERY_FIRST_ONLY keeps the first match in table order, and QUERY_LAST_ONLY the last. The count
// is returned either way, but keys are copied only when maxKeys can hold them all.
int CTLIPCRegister::Query(unsigned int pid, const char* productMark, unsigned int* keys,
                          int maxKeys, unsigned int flags) {
  if (m_pBlock == nullptr) return -3;
  ScopedLock lock(*this);
  if (!lock.Held()) return -6;
  // Matches can never outnumber the records, so capacity bounds the vector.
  std::vector<unsigned int> found(static_cast<std::size_t>(Capacity()));
  int count = CollectKeys(pid, productMark, flags & QUERY_MODE_MASK, found.data());
  if (count >= 2 && (flags & QUERY_FIRST_ONLY) != 0) {
    count = 1;
  } else if (count >= 2 && (flags & QUERY_LAST_ONLY) != 0) {
    found[0] = found[static_cast<std::size_t>(count - 1)];
    count = 1;
  }
  if (keys != nullptr && maxKeys >= count)
    std::memcpy(keys, found.data(), static_cast<std::size_t>(count) * sizeof(unsigned int));
  return count;
}

// kParent first finds pid's own record. With no record, or a parent equal to pid, nothing matches;
// a parent of 0 matches every record under the mark. kChildren matches records whose parent is
// pid. kProcess matches pid's records, or all records when pid is 0.
int CTLIPCRegister::CollectKeys(unsigned int pid, const char* productMark, unsigned int mode,
                                unsigned int* found) const {
  const int records = RecordCount();
  bool parentKnown = false;
  unsigned int parent = 0;
  for (int i = 0; mode == kParent && i < records; ++i) {
    if (RecordAt(i)->dwProcessID != pid) continue;
    parent = RecordAt(i)->dwParentPID;
    parentKnown = parent != pid;
    break;
  }
  int count = 0;
  for (int i = 0; i < records; ++i) {
    const IPCRegRecord& record = *RecordAt(i);
    if (!MarkMatches(productMark, record)) continue;
    bool qualifies = false;
    switch (mode) {
      case kEveryMark: qualifies = true; break;
      case kParent: qualifies = parentKnown && (parent == 0 || record.dwProcessID == parent); break;
      case kChildren: qualifies = record.dwParentPID == pid; break;
      case kProcess: qualifies = pid == 0 || record.dwProcessID == pid; break;
      default: break;
    }
    if (qualifies) found[count++] = record.wRegKey;
  }
  return count;
}

// Compares at most 16 characters, so a stored mark of exactly 16 characters without a terminator
// still compares correctly.
bool CTLIPCRegister::MarkMatches(const char* wanted, const IPCRegRecord& record) {
  if (wanted == nullptr || *wanted == '\0') return true;
  return std::strncmp(wanted, record.szProductMark, IPC_MARK_BYTES) == 0;
}

int CTLIPCRegister::FindRecordByRegKey(unsigned int processKey) {
  const int records = RecordCount();
  for (int i = 0; i < records; ++i)
    if (RecordAt(i)->wRegKey == processKey) return i;
  return -1;
}

IPCRegRecord* CTLIPCRegister::GetRecordByRegKey(unsigned int processKey) {
  const int index = FindRecordByRegKey(processKey);
  if (index < 0) return nullptr;
  if (pendrel::TL_ProcessIsTerminated(RecordAt(index)->dwProcessID)) {
    RemoveRecordAt(index);
    return nullptr;
  }
  return RecordAt(index);
}

// Children of the removed process get its parent. For example, removing A with parent 1 turns a
// child record with parent A into one with parent 1.
void CTLIPCRegister::RemoveRecordAt(int index) {
  const int records = RecordCount();
  if (records <= 1) {
    head()->nRecordCount = 0;
    return;
  }
  const unsigned int removedPid = RecordAt(index)->dwProcessID;
  const unsigned int removedParent = RecordAt(index)->dwParentPID;
  CloseUp(index);
  ModifyParentPID(removedPid, removedParent);
}

void CTLIPCRegister::CloseUp(int index) {
  const int records = RecordCount();
  const std::size_t later = static_cast<std::size_t>(records - index - 1);
  // memmove, because source and destination overlap.
  std::memmove(RecordAt(index), RecordAt(index + 1), later * static_cast<std::size_t>(head()->nRecordSize));
  head()->nRecordCount = static_cast<int16_t>(records - 1);
}

void CTLIPCRegister::DropRecordsIf(const std::function<bool(const IPCRegRecord&, bool)>& dropped) {
  std::unordered_set<uint16_t> keys;
  // RecordCount is re-read on each turn, because removals shrink it, and the index stays in place
  // after a removal. A repeated key or a key of 0 is only closed up, with no children handed on.
  for (int i = 0; i < RecordCount();) {
    const IPCRegRecord& record = *RecordAt(i);
    const bool repeated = !keys.insert(record.wRegKey).second;
    if (!dropped(record, repeated)) {
      ++i;
    } else if (repeated || record.wRegKey == 0) {
      CloseUp(i);  // a copy or a record never finished: no family to hand on
    } else {
      RemoveRecordAt(i);
    }
  }
}

// What a process killed inside the lock can leave: a head never finished, a count past the
// records written, a zero record or one without its key (killed while adding), a record twice
// (killed while closing up), and records of processes that ended meanwhile.
void CTLIPCRegister::Repair() {
  // An unfinished or damaged head is rewritten, and a count outside 0 to capacity is clamped
  // before records are checked.
  if (Capacity() == 0) WriteNewHead();
  const int16_t count = head()->nRecordCount;
  if (count < 0 || count > Capacity()) head()->nRecordCount = static_cast<int16_t>(count < 0 ? 0 : Capacity());
  DropRecordsIf([](const IPCRegRecord& record, bool repeated) {
    return repeated || record.wRegKey == 0 || pendrel::TL_ProcessIsTerminated(record.dwProcessID);
  });
}

void CTLIPCRegister::ModifyParentPID(unsigned int oldParent, unsigned int newParent) {
  const int records = RecordCount();
  for (int i = 0; i < records; ++i)
    if (RecordAt(i)->dwParentPID == oldParent) RecordAt(i)->dwParentPID = newParent;
}

// Visits records in table order and stops at the first negative return; it takes no lock itself.
void CTLIPCRegister::query_for_each(const std::function<int(IPCRegRecord&, int)>& callback) {
  const int records = RecordCount();
  for (int i = 0; i < records; ++i)
    if (callback(*RecordAt(i), i) < 0) return;
}
