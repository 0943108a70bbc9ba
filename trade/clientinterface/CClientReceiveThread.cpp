/*
 * Runs the receive pool's workers: Drain takes queued blocks one at a time under the module's
 * receive lock and hands each to the client handle outside it. Only once the queue is empty does
 * it clear the worker's busy flag and session claim, so a session's blocks never reach two workers
 * at once.
 */
#include "clientinterface/CClientReceiveThread.h"

#include <pthread.h>

#include "clientinterface/CClientHandle.h"
#include "clientinterface/CClientModule.h"
#include "thread/CSingleLock.h"
#include "thread/TLThread.h"

bool CClientReceiveThread::StartOneShot() {
  void* thread = pendrel::TL_CreateThread(&CClientReceiveThread::OneShotProc, this, nullptr);
  if (thread == nullptr) return false;
  // A one-shot thread is never joined: OneShotProc deletes the worker itself once Drain returns.
  pthread_detach(reinterpret_cast<pthread_t>(thread));
  return true;
}

void* CClientReceiveThread::OneShotProc(void* worker) {
  auto* self = static_cast<CClientReceiveThread*>(worker);
  self->Drain();
  delete self;
  return nullptr;
}

int CClientReceiveThread::Stop(unsigned int ms) {
  // The run flag is cleared before the wake, so Run leaves its loop after the Drain that the wake
  // starts.
  m_nRun = 0;
  m_evWake.SetEvent();
  return CTL_Thread::Stop(ms);
}

void CClientReceiveThread::Run() {
  while (m_nRun > 0) {
    m_evWake.Lock(0xFFFFFFFFu);
    Drain();
  }
}

bool CClientReceiveThread::Drain() {
  pendrel::CCriticalSection& lock = m_module.ReceiveLock();
  for (;;) {
    Block block;
    {
      pendrel::CSingleLock held(&lock, 1);
      if (m_queue.empty()) {
        // Free only once the session's last block was handled, so no later block overtakes it.
        m_nBusy = 0;
        m_dwSessionID = 0;
        if (m_nRun < 0) m_module.ForgetOneShot(this);
        return m_nRun > 0;
      }
      block = std::move(m_queue.front());
      m_queue.pop_front();
    }
    if (m_pHandle != nullptr)
      m_pHandle->HandleReceiveData(block.sessionId, block.data.data(), static_cast<int>(block.data.size()),
                                   block.parameter);
  }
}
