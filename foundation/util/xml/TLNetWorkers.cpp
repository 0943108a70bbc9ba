#include <event2/thread.h>

#include <condition_variable>
#include <mutex>

#include "mem/TLAllocator.h"
#include "thread/CSingleLock.h"
#include "util/xml/CTLEventThread.h"
#include "util/xml/TLNetCodes.h"
#include "util/xml/TLNetState.h"
#include "util/xml/socket_link.h"

namespace pendrel {
namespace {

std::mutex g_startMutex;
std::condition_variable g_startCondition;
int g_nStarted = 0;

void OnWorkerStarted() {
  std::lock_guard<std::mutex> lock(g_startMutex);
  ++g_nStarted;
  g_startCondition.notify_all();
}

void FreeWorkers(CTLEventThread** workers, int count) {
  for (int i = 0; i < count; ++i) {
    if (workers[i] == nullptr) continue;
    workers[i]->Stop();
    delete workers[i];
  }
  TL_Deallocate(workers, 0);
}

// With the loops stopped, no link may keep events on a base about to be freed.
void DetachLinksFromWorkers(TLLinkList& links) {
  for (CTLSocketLink* link : links) link->LeaveWorker();
}

}  // namespace

TLNetWorkers g_netWorkers;

int CTLSocketLink::SOCKET_Initialize() {
  if (g_netWorkers.count > 0) return 0;
  static const int threadsReady = evthread_use_pthreads();
  if (threadsReady != 0) return TL_NET_START_FAILED;
  const int count = ReadThreadCount();
  CTLEventThread** workers = static_cast<CTLEventThread**>(TL_Allocate(sizeof(CTLEventThread*) * count));
  if (workers == nullptr) return TL_NET_START_FAILED;
  for (int i = 0; i < count; ++i) workers[i] = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_startMutex);
    g_nStarted = 0;
  }
  int result = 0;
  int created = 0;
  for (; created < count && result == 0; ++created) {
    workers[created] = new CTLEventThread();
    result = workers[created]->Create();
  }
  int started = 0;
  for (; started < count && result == 0; ++started) result = workers[started]->Start(&OnWorkerStarted);
  if (result != 0) {
    FreeWorkers(workers, created);
    return result;
  }
  std::unique_lock<std::mutex> lock(g_startMutex);
  g_startCondition.wait(lock, [count] { return g_nStarted >= count; });
  g_netWorkers.workers = workers;
  g_netWorkers.lastIndex.store(-1);
  g_netWorkers.count = count;
  return 0;
}

void CTLSocketLink::SOCKET_Close() {
  const int count = g_netWorkers.count;
  if (count <= 0) return;
  for (int i = 0; i < count; ++i) g_netWorkers.workers[i]->Stop();
  {
    CSingleLock links(g_pLinkListMutex, 1);
    CSingleLock added(g_pAddListMutex, 1);
    DetachLinksFromWorkers(g_lsLinkList);
    DetachLinksFromWorkers(g_lsAddList);
  }
  g_netWorkers.count = 0;
  FreeWorkers(g_netWorkers.workers, count);
  g_netWorkers.workers = nullptr;
}

void CTLSocketLink::LeaveWorker() {
  StopEvents();
  m_nWorker.store(-1);
}

int CTLSocketLink::Initialize() {
  const int result = SOCKET_Initialize();
  if (result == 0) TL_NetStartCheckThread();
  return result;
}

void CTLSocketLink::CloseSocket() {
  TL_NetStopCheckThread();
  SOCKET_Close();
}

}  // namespace pendrel
