#include "mem/TLShareMem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "thread/CCriticalSection.h"
#include "thread/CMutex.h"
#include "thread/CSingleLock.h"
#include "util/xml/TLRegistryFolder.h"
#include "util/xml/registryapi.h"

namespace pendrel {

CTLRegistry g_tlReg;
CMutex g_muSM(0, "pendrel.share.mem.mutex");
TLShareMemMap g_mapMem;
CCriticalSection g_mtMem;

namespace {

constexpr unsigned long kPageBytes = 4096;
constexpr unsigned long kHeadBytes = 12;
constexpr unsigned char kGuard[3] = {0xFA, 0xFB, 0xFC};
constexpr unsigned int kLastNumber = 0xFFFF;
// Numbers passed over at most in one hand-out, when their keys are taken.
constexpr unsigned int kNumberTries = 64;
constexpr char kLockFileName[] = "sharememory.lock";

struct Segment {
  char* start = nullptr;
  int id = -1;
  unsigned long bytes = 0;
};

bool SegmentBytesFor(unsigned long size, unsigned long& bytes) {
  if (size > ULONG_MAX - kHeadBytes - kPageBytes) return false;
  bytes = (size + kHeadBytes + kPageBytes - 1) / kPageBytes * kPageBytes;
  return true;
}

// Attaches segment id when the caller's user owns and created it.
bool AttachOwned(int id, Segment& segment) {
  void* start = shmat(id, nullptr, 0);
  if (start == reinterpret_cast<void*>(-1)) return false;
  shmid_ds status;
  const uid_t user = geteuid();
  if (shmctl(id, IPC_STAT, &status) != 0 || status.shm_perm.uid != user ||
      status.shm_perm.cuid != user) {
    shmdt(start);
    return false;
  }
  segment = {static_cast<char*>(start), id, static_cast<unsigned long>(status.shm_segsz)};
  // The address may be one another thread of the process just let go (TL_DeleteShareMem lets go
  // under g_mtMem): passing through that lock orders our use after its last one.
  CSingleLock passThrough(&g_mtMem, 1);
  return true;
}

// 0 with the segment attached, else an errno (EEXIST: with IPC_EXCL, the key is taken).
int CreateSegment(unsigned long bytes, int key, int exclusive, Segment& segment) {
  const int id = shmget(key, bytes, IPC_CREAT | exclusive | 0600);
  if (id < 0) return errno;
  if (AttachOwned(id, segment)) return 0;
  // A segment made by this call is nobody's but ours: it must not outlive the failure.
  if (exclusive != 0 || key == IPC_PRIVATE) shmctl(id, IPC_RMID, nullptr);
  return EACCES;
}

unsigned long long UsableOf(const char* start) {
  unsigned long long usable = 0;
  std::memcpy(&usable, start, sizeof(usable));
  return usable;
}

bool HeadFits(const Segment& segment) {
  return segment.bytes >= kHeadBytes &&
         static_cast<unsigned char>(segment.start[8]) == kHeadBytes &&
         std::memcmp(segment.start + 9, kGuard, sizeof(kGuard)) == 0 &&
         UsableOf(segment.start) == segment.bytes - kHeadBytes;
}

void WriteHead(const Segment& segment) {
  const unsigned long long usable = segment.bytes - kHeadBytes;
  std::memcpy(segment.start, &usable, sizeof(usable));
  segment.start[8] = static_cast<char>(kHeadBytes);
  std::memcpy(segment.start + 9, kGuard, sizeof(kGuard));
}

// A new segment with its head; 0 or an errno.
int NewBlock(unsigned long bytes, int key, int exclusive, Segment& segment) {
  const int error = CreateSegment(bytes, key, exclusive, segment);
  if (error == 0) WriteHead(segment);
  return error;
}

// The existing block of a number; none when it is missing, not the caller's or has no head.
Segment OpenBlock(unsigned int number) {
  Segment segment;
  segment.start = static_cast<char*>(_OpenMem(TL_ShareMemSystemKey(number), segment.id));
  if (segment.start == nullptr) return Segment();
  shmid_ds status;
  if (shmctl(segment.id, IPC_STAT, &status) == 0) segment.bytes = status.shm_segsz;
  if (HeadFits(segment)) return segment;
  shmdt(segment.start);
  return Segment();
}

// Holds the key store's lock file while it lives.
class KeyStoreLock {
 public:
  KeyStoreLock() {
    const std::string folder = TL_MakeRegistryFolder();
    if (folder.empty()) return;
    m_fd = open((folder + kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    while (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      close(m_fd);
      m_fd = -1;
    }
  }
  ~KeyStoreLock() {
    if (m_fd >= 0) close(m_fd);
  }
  KeyStoreLock(const KeyStoreLock&) = delete;
  KeyStoreLock& operator=(const KeyStoreLock&) = delete;

  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

// Reopens the store under the lock file; a store without a counter gets the first one.
bool OpenKeyStore() {
  if (g_tlReg.OpenKey(TL_REG_CURRENT_USER, TL_SHAREMEM_KEY_PATH, 1) != 0) return false;
  unsigned int counter = 0;
  g_tlReg.GetDWORD(TL_SHAREMEM_COUNTER, counter);
  if (counter != 0) return true;
  return g_tlReg.SetDWORD(TL_SHAREMEM_COUNTER, TL_SHAREMEM_FIRST_COUNTER) == 0 &&
         g_tlReg.FlushKey() == 0;
}

// Gives name the next number whose key is free, with a new block of bytes under it. The store
// keeps the number only once the block exists; a failure leaves the store as it was.
Segment HandOutNumber(const char* name, unsigned long bytes) {
  unsigned int counter = 0;
  g_tlReg.GetDWORD(TL_SHAREMEM_COUNTER, counter);
  for (unsigned int number = counter + 1; number > counter && number <= kLastNumber &&
                                          number - counter <= kNumberTries;
       ++number) {
    Segment segment;
    const int error = NewBlock(bytes, TL_ShareMemSystemKey(number), IPC_EXCL, segment);
    if (error == EEXIST) continue;
    if (error != 0) return Segment();
    if (g_tlReg.SetDWORD(TL_SHAREMEM_COUNTER, number) == 0 &&
        g_tlReg.SetDWORD(name, number) == 0 && g_tlReg.FlushKey() == 0)
      return segment;
    _DeleteMem(segment.start, segment.id);
    return Segment();
  }
  return Segment();
}

// The name's block, or a new one when size asks for more than it has.
Segment AttachNamed(unsigned long size, unsigned long bytes, const char* name) {
  KeyStoreLock lock;
  if (!lock.Held() || !OpenKeyStore()) return Segment();
  unsigned int number = 0;
  g_tlReg.GetDWORD(name, number);
  if (number == 0) return size == 0 ? Segment() : HandOutNumber(name, bytes);
  const Segment existing = OpenBlock(number);
  if (size == 0 || (existing.start != nullptr && UsableOf(existing.start) >= size)) return existing;
  if (existing.start == nullptr) {
    Segment segment;
    if (NewBlock(bytes, TL_ShareMemSystemKey(number), IPC_EXCL, segment) == 0) return segment;
    // The key is held by a segment the name cannot use: the name moves on.
    return HandOutNumber(name, bytes);
  }
  const Segment segment = HandOutNumber(name, bytes);
  if (segment.start != nullptr)
    _DeleteMem(existing.start, existing.id);
  else
    shmdt(existing.start);
  return segment;
}

void* Remember(const Segment& segment) {
  CSingleLock lock(&g_mtMem, 1);
  try {
    g_mapMem[segment.start] = segment.id;
  } catch (const std::bad_alloc&) {
    shmdt(segment.start);
    return nullptr;
  }
  return segment.start + kHeadBytes;
}

}  // namespace

int TL_ShareMemSystemKey(unsigned int number) {
  return static_cast<int>(((geteuid() & 0x7FFFu) << 16) | (number & 0xFFFFu));
}

void* _OpenMem(int key, int& id) {
  const int found = shmget(key, 0, 0);
  Segment segment;
  if (found < 0 || !AttachOwned(found, segment)) return nullptr;
  id = segment.id;
  return segment.start;
}

void* _AllocMem(unsigned long size, int key, int& id) {
  Segment segment;
  if (CreateSegment(size, key, 0, segment) != 0) return nullptr;
  id = segment.id;
  return segment.start;
}

void _DeleteMem(void* address, int id) {
  shmdt(address);
  shmid_ds status;
  if (shmctl(id, IPC_STAT, &status) == 0 && status.shm_nattch == 0) shmctl(id, IPC_RMID, nullptr);
}

void* TL_AllocShareMem(unsigned long size, const char* name) {
  CSingleLock lock(&g_muSM, 1);
  unsigned long bytes = 0;
  if (size > 0 && !SegmentBytesFor(size, bytes)) return nullptr;
  Segment segment;
  if (name != nullptr && *name != '\0')
    segment = AttachNamed(size, bytes, name);
  else if (size > 0)
    NewBlock(bytes, IPC_PRIVATE, 0, segment);
  return segment.start != nullptr ? Remember(segment) : nullptr;
}

void TL_DeleteShareMem(void* p) {
  if (p == nullptr) return;
  char* start = static_cast<char*>(p) - kHeadBytes;
  int id = -1;
  {
    CSingleLock lock(&g_mtMem, 1);
    const auto found = g_mapMem.find(start);
    if (found == g_mapMem.end()) return;
    id = found->second;
    g_mapMem.erase(found);
  }
  _DeleteMem(start, id);
}

unsigned long TL_ShareMemSize(void* p) {
  if (p == nullptr) return 0;
  char* start = static_cast<char*>(p) - kHeadBytes;
  CSingleLock lock(&g_mtMem, 1);
  if (g_mapMem.find(start) == g_mapMem.end()) return 0;
  if (static_cast<unsigned char>(start[8]) != kHeadBytes ||
      std::memcmp(start + 9, kGuard, sizeof(kGuard)) != 0)
    return 0;
  return static_cast<unsigned long>(UsableOf(start));
}

}  // namespace pendrel
