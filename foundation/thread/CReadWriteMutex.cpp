/*
 * Keeps the lock as a state word plus a map of each thread's holds, both changed only under m_cs.
 * ReadLock and WriteLock loop: they grant at once when the rules allow, otherwise sleep in
 * WaitTurn and check again. Unlock drops one hold and wakes every waiter when a change may let one
 * in. Woken threads race, which is why each waiter re-tests its condition after waking.
 */
#include "thread/CReadWriteMutex.h"

#include <chrono>

#include "debug/TLDebug.h"
#include "thread/CSingleLock.h"
#include "thread/TLEvent.h"
#include "thread/TLThread.h"

namespace pendrel {
namespace {

constexpr unsigned short kUpgrading = 1;

// Lets the condition leave and re-enter the critical section around its sleep.
class SectionLockable {
 public:
  explicit SectionLockable(CCriticalSection& section) : section_(section) {}
  void lock() { section_.Lock(); }
  void unlock() { section_.Unlock(); }

 private:
  CCriticalSection& section_;
};

}  // namespace

CReadWriteMutex::CReadWriteMutex() = default;

CReadWriteMutex::~CReadWriteMutex() = default;

int CReadWriteMutex::ReadLock(unsigned int ms) {
  const unsigned int self = TL_GetCurrentThreadId();
  CSingleLock lock(&m_cs, 1);
  for (;;) {
    // holder means the thread already has a hold of either kind.
    const bool holder = m_mapThread.count(self) != 0;
    bool granted = false;
    switch (m_state.mode) {
      // While writing, only a thread that already holds a lock gets a read hold. While reading, a
      // newcomer waits if any writer is waiting, which gives writers preference.
      case 2:
        granted = holder;
        break;
      case 1:
        granted = holder || m_state.waitingWriters == 0;
        break;
      case 0:
        m_state.mode = 1;
        granted = true;
        break;
      default:
        TLAssertStop("0", "../../pendrel/thread/mt", 265, "ReadLock");
    }
    if (granted) {
      Grant(self, true);
      return 1;
    }
    // WaitTurn releases m_cs while it sleeps and returns with m_cs held again. It returns false on
    // time-out, so the call ends with nothing granted.
    if (!WaitTurn(m_state.waitingReaders, ms)) return 0;
  }
}

int CReadWriteMutex::WriteLock(unsigned int ms) {
  const unsigned int self = TL_GetCurrentThreadId();
  CSingleLock lock(&m_cs, 1);
  for (;;) {
    auto entry = m_mapThread.find(self);
    // A free lock goes to the writer at once, even if the thread holds nothing.
    if (m_state.mode == 0) {
      m_state.mode = 2;
      Grant(self, false);
      return 1;
    }
    if (entry == m_mapThread.end()) {
      if (!WaitTurn(m_state.waitingWriters, ms)) return 0;
      continue;
    }
    // AllUpgrading skips the caller, so a sole reader meets no other entry and upgrades at once.
    // With several readers, it upgrades only once every other holder is also waiting to upgrade.
    if (m_state.mode == 2 || AllUpgrading(self)) {
      m_state.mode = 2;
      Grant(self, false);
      return 1;
    }
    // A reader among readers: flag the wish to upgrade and wait for the others.
    entry->second.flags |= kUpgrading;
    const bool woken = WaitTurn(m_state.waitingWriters, ms);
    // The flag is cleared whether or not the wait succeeded, so a timed-out thread leaves no
    // upgrade wish behind.
    m_mapThread[self].flags &= static_cast<unsigned short>(~kUpgrading);
    if (!woken) return 0;
  }
}

int CReadWriteMutex::Unlock() {
  const unsigned int self = TL_GetCurrentThreadId();
  CSingleLock lock(&m_cs, 1);
  auto entry = m_mapThread.find(self);
  if (entry == m_mapThread.end())
    TLAssertStop("iter != m_mapThread.end()", "../../pendrel/thread/mt", 392, "Unlock");
  // count covers read and write holds together, so the thread's entry goes only with its last
  // hold.
  if (--entry->second.count == 0) m_mapThread.erase(entry);
  if (m_state.readHolds > 0 && --m_state.readHolds > 0) {
    // Readers remain: wake only a waiting upgrader that every remaining holder lets through.
    if (AnyWaiting() && AllUpgrading(0)) WakeWaiters();
    return 1;
  }
  // Once no thread holds anything, the lock becomes free and every waiter is woken to race for it.
  if (m_mapThread.empty()) m_state.mode = 0;
  if (AnyWaiting()) WakeWaiters();
  return 1;
}

CReadWriteMutex::State CReadWriteMutex::GetState() {
  CSingleLock lock(&m_cs, 1);
  return m_state;
}

bool CReadWriteMutex::WaitTurn(unsigned short& waiting, unsigned int ms) {
  // The count is raised for the length of the wait so that AnyWaiting in Unlock sees a sleeper,
  // and lowered again once the wait ends.
  ++waiting;
  const unsigned long wakeupsBefore = m_wakeups;
  // The wait ends only when m_wakeups has moved since it began, so spurious wake-ups go back to
  // sleep.
  const auto woken = [&] { return m_wakeups != wakeupsBefore; };
  SectionLockable section(m_cs);
  bool result = true;
  if (ms == TL_INFINITE)
    m_wake.wait(section, woken);
  else
    result = m_wake.wait_for(section, std::chrono::milliseconds(ms), woken);
  --waiting;
  return result;
}

void CReadWriteMutex::WakeWaiters() {
  ++m_wakeups;
  m_wake.notify_all();
}

bool CReadWriteMutex::AllUpgrading(unsigned int except) const {
  for (const auto& [thread, data] : m_mapThread)
    if (thread != except && (data.flags & kUpgrading) == 0) return false;
  return true;
}

bool CReadWriteMutex::AnyWaiting() const {
  return m_state.waitingReaders != 0 || m_state.waitingWriters != 0;
}

void CReadWriteMutex::Grant(unsigned int self, bool read) {
  // operator[] creates the thread's entry on its first hold.
  ++m_mapThread[self].count;
  if (read) ++m_state.readHolds;
}

}  // namespace pendrel
