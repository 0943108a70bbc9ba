#pragma once
// A small pool of threads that each run Run() once. Start adds threads; a thread removes its own
// entry from the list and the map when Run returns. Stop raises the stop flag and signals the
// stop event once for each thread (a wait on it takes one signal), which Run should heed, and joins every thread the pool started; it never cancels one (a cancelled
// thread could die holding a lock or a transfer).
// Thread safety: Start and Stop from the owner's thread; the accessors from any thread.

#include <atomic>
#include <vector>

#include "clientinterface/CSafeList.h"
#include "clientinterface/CSafeMapBase.h"
#include "file/CTLObject.h"
#include "thread/CCriticalSection.h"
#include "thread/CEvent.h"
#include "util/mfcport/CString.h"

class CTLThreadPool : public pendrel::CTLObject {
 public:
  explicit CTLThreadPool(const char* name);
  // Stops and joins what still runs.
  ~CTLThreadPool() override;
  CTLThreadPool(const CTLThreadPool&) = delete;
  CTLThreadPool& operator=(const CTLThreadPool&) = delete;

  virtual void Run() = 0;

  // Clears the stop flag and starts count threads; the number of threads listed as running.
  int Start(int count);
  // Gives the running threads up to timeout ms to end by themselves, then raises the stop flag
  // and event and joins every thread started; the flag falls again once all are joined. The
  // number of threads joined.
  int Stop(unsigned int timeout);
  // The handle of a running thread, or null; its map entry goes when remove is set.
  void* GetThreadHandleFromID(unsigned int id, bool remove);

  bool IsStopping() const { return m_nStop.load() != 0; }
  int RunningCount() { return m_threadList.size(); }
  long long StartedCount() const { return m_nStarted; }
  pendrel::CEvent& StopEvent() { return m_stopEvent; }

 private:
  static void* ThreadMain(void* pool);
  void Finished();
  void JoinFinished();
  // Waits up to timeout ms for the running threads to end by themselves.
  void WaitForRunning(unsigned int timeout);

  CSafeList<void*, 10000> m_threadList;
  CSafeMapBase<unsigned int, void*, 10000> m_threadMap;
  pendrel::CEvent m_stopEvent;
  pendrel::CEvent m_finishedEvent;
  std::atomic<int> m_nStop{0};
  pendrel::CString m_strName;
  long long m_nStarted = 0;
  // Orders a new thread's entry before its own removal, and guards the handles to join.
  pendrel::CCriticalSection m_startLock;
  std::vector<void*> m_unjoined;
};
