#pragma once
// One worker of a client module's receive pool: it hands queued blocks of received data to the
// client handle on its own thread. While it holds blocks of a session, further blocks of that
// session are queued to it, so one session's blocks are handled in arrival order. A pool worker
// (run flag 1) waits for more; a one-shot worker (run flag -1) ends when its queue is empty and
// deletes itself. Stop ends a pool worker after the blocks it holds.
// Thread safety: the queue and the claim are guarded by the owning module's receive lock.

#include <atomic>
#include <deque>
#include <string>

#include "thread/CEvent.h"
#include "thread/CTL_Thread.h"

class CClientHandle;
class CClientModule;

class CClientReceiveThread : public pendrel::CTL_Thread {
 public:
  struct Block {
    unsigned int sessionId;
    std::string data;
    int parameter;
  };

  CClientReceiveThread(CClientModule& module, CClientHandle* handle, int runFlag)
      : m_module(module), m_pHandle(handle), m_nRun(runFlag) {}
  ~CClientReceiveThread() override = default;

  // Starts a one-shot worker on a detached thread.
  bool StartOneShot();
  int Stop(unsigned int ms) override;
  void Wake() { m_evWake.SetEvent(); }

  // Under the module's receive lock.
  long m_nBusy = 0;
  unsigned int m_dwSessionID = 0;
  std::deque<Block> m_queue;

 protected:
  void Run() override;

 private:
  static void* OneShotProc(void* worker);
  // Hands out the queued blocks; false when the worker should end (a one-shot whose queue ran
  // empty).
  bool Drain();

  CClientModule& m_module;
  CClientHandle* m_pHandle;
  std::atomic<int> m_nRun;
  pendrel::CEvent m_evWake;
};
