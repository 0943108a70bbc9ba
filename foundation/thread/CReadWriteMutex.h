#pragma once
// A re-entrant reader/writer lock with upgrade and writer preference.
//
// A thread may take read and write holds in any mix; Unlock releases one hold of the calling
// thread, read and write holds counted together. A sole reader that asks to write upgrades at
// once (and keeps its read hold); new readers queue behind a waiting writer while holders can
// always re-enter. Not fair: woken waiters race for a free lock. Each wait uses the full
// time-out again, so the total time can exceed it.
// Thread safety: any thread. Unlock by a thread that holds nothing stops the process.

#include <condition_variable>
#include <map>

#include "mem/TLAllocator.h"
#include "thread/CCriticalSection.h"

namespace pendrel {

class CReadWriteMutex {
 public:
  struct _thread_data {
    unsigned short flags = 0;  // bit 0: holds a read lock and waits to upgrade
    unsigned short count = 0;  // read and write holds of the thread, recursion included
  };
  // The four numbers of the state word.
  struct State {
    unsigned short mode = 0;  // 0 free, 1 reading, 2 writing
    short readHolds = 0;      // granted read locks not yet released
    unsigned short waitingReaders = 0;
    unsigned short waitingWriters = 0;
  };

  CReadWriteMutex();
  ~CReadWriteMutex();
  CReadWriteMutex(const CReadWriteMutex&) = delete;
  CReadWriteMutex& operator=(const CReadWriteMutex&) = delete;

  // 1 when granted, 0 on time-out (the attempt leaves no trace).
  int ReadLock(unsigned int ms = 0xFFFFFFFFu);
  int WriteLock(unsigned int ms = 0xFFFFFFFFu);
  int Unlock();

  // A snapshot of the state word.
  State GetState();

 private:
  using ThreadMap =
      std::map<unsigned int, _thread_data, std::less<unsigned int>,
               tlallocator<std::pair<const unsigned int, _thread_data>>>;

  bool WaitTurn(unsigned short& waiting, unsigned int ms);
  void WakeWaiters();
  bool AllUpgrading(unsigned int except) const;
  bool AnyWaiting() const;
  void Grant(unsigned int self, bool read);

  State m_state;
  // Waiters sleep until m_wakeups moves; both are touched only under m_cs, so no wake-up is lost
  // between a waiter leaving m_cs and going to sleep.
  std::condition_variable_any m_wake;
  unsigned long m_wakeups = 0;
  CCriticalSection m_cs;
  ThreadMap m_mapThread;
};

}  // namespace pendrel
