#include "clientinterface/CTLThreadPool.h"

#include <algorithm>
#include <chrono>

#include "thread/CSingleLock.h"
#include "thread/TLThread.h"

CTLThreadPool::CTLThreadPool(const char* name) : m_strName(name != nullptr ? name : "") {}

CTLThreadPool::~CTLThreadPool() { Stop(0); }

void* CTLThreadPool::ThreadMain(void* pool) {
  auto* self = static_cast<CTLThreadPool*>(pool);
  self->Run();
  self->Finished();
  return nullptr;
}

void CTLThreadPool::Finished() {
  {
    // Start records the entry under this lock, so a thread that ends at once still finds it.
    pendrel::CSingleLock lock(&m_startLock, 1);
    void* handle = m_threadMap.LookUp(pendrel::TL_GetCurrentThreadId(), true);
    if (handle != nullptr) m_threadList.find_and_erase(handle);
  }
  m_finishedEvent.SetEvent();
}

int CTLThreadPool::Start(int count) {
  pendrel::CSingleLock lock(&m_startLock, 1);
  JoinFinished();
  m_nStarted += count;
  for (int index = 0; index < count; ++index) {
    unsigned int id = 0;
    void* handle = pendrel::TL_CreateThread(&CTLThreadPool::ThreadMain, this, &id);
    if (handle == nullptr) continue;
    m_unjoined.push_back(handle);
    m_threadList.push_value(handle);
    m_threadMap.SetValue(id, handle);
  }
  return m_threadList.size();
}

// Joins the threads that have left the list: they are past their last use of the pool.
void CTLThreadPool::JoinFinished() {
  std::vector<void*> running;
  for (int index = 0, count = m_threadList.size(); index < count; ++index)
    running.push_back(m_threadList.get_data(index));
  auto finished = std::stable_partition(m_unjoined.begin(), m_unjoined.end(), [&](void* handle) {
    return std::find(running.begin(), running.end(), handle) != running.end();
  });
  for (auto it = finished; it != m_unjoined.end(); ++it) pendrel::TL_WaitThread(*it, 0u);
  m_unjoined.erase(finished, m_unjoined.end());
}

void CTLThreadPool::WaitForRunning(unsigned int timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
  while (RunningCount() > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    m_finishedEvent.Lock(static_cast<unsigned int>(left));
  }
}

int CTLThreadPool::Stop(unsigned int timeout) {
  WaitForRunning(timeout);
  m_nStop.store(1);
  std::vector<void*> handles;
  {
    pendrel::CSingleLock lock(&m_startLock, 1);
    handles.swap(m_unjoined);
  }
  // One signal for each thread that may wait on the event.
  for (std::size_t index = 0; index < handles.size(); ++index) m_stopEvent.SetEvent();
  for (void* handle : handles) pendrel::TL_WaitThread(handle, 0u);
  m_threadList.EraseAll();
  m_threadMap.EraseAll();
  m_finishedEvent.ResetEvent();
  m_stopEvent.ResetEvent();
  m_nStop.store(0);
  return static_cast<int>(handles.size());
}

void* CTLThreadPool::GetThreadHandleFromID(unsigned int id, bool remove) { return m_threadMap.LookUp(id, remove); }
