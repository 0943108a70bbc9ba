#include "thread/CSingleLock.h"
#include "thread/TLThread.h"
#include "debug/TLDebug.h"
#include "util/xml/TLNetState.h"
#include "util/xml/socket_link.h"

namespace pendrel {
namespace {

void MoveAddedLinks() {
  CSingleLock lock(g_pAddListMutex, 1);
  g_lsLinkList.splice(g_lsLinkList.end(), g_lsAddList);
}

}  // namespace

// Never destroyed: the check thread may still use them while the process exits.
CMutex* const g_pLinkListMutex = new CMutex();
CMutex* const g_pAddListMutex = new CMutex();
TLLinkList& g_lsLinkList = *new TLLinkList();
TLLinkList& g_lsAddList = *new TLLinkList();
TLNetCheckTiming g_netCheckTiming;

CTLSocketLink* CreateNewLink(CTLNetNotify* notify) {
  CTLSocketLink* link = new CTLSocketLink(notify);
  CSingleLock lock(g_pAddListMutex, 1);
  g_lsAddList.push_back(link);
  return link;
}

int CTLSocketLink::GetLinkCount() {
  CSingleLock links(g_pLinkListMutex, 1);
  CSingleLock added(g_pAddListMutex, 1);
  return static_cast<int>(g_lsLinkList.size() + g_lsAddList.size());
}

void TL_NetFlushLinks() {
  CSingleLock lock(g_pLinkListMutex, 1);
  // New links join at once, so a deferred send leaves within one cycle.
  MoveAddedLinks();
  for (CTLSocketLink* link : g_lsLinkList) link->FlushFromCheckThread();
}

void TL_NetPassLinks() {
  CSingleLock lock(g_pLinkListMutex, 1);
  MoveAddedLinks();
  int position = 1;
  for (auto it = g_lsLinkList.begin(); it != g_lsLinkList.end(); ++position) {
    CTLSocketLink* link = *it;
    if (link->IsDeadWithoutSocket()) {
      if ((link->Status() & TL_LINK_COUNTDOWN_MASK) == TL_LINK_COUNTDOWN_MASK && !link->IsHeld()) {
        it = g_lsLinkList.erase(it);
        delete link;
        continue;
      }
      link->AdvanceDeadCountdown();
    }
    link->OnTimer();
    ++it;
    if (position % 1000 == 0) TL_Sleep(100);
  }
}

void TL_NetCheckPass() {
  TL_NetFlushLinks();
  TL_NetPassLinks();
}

void TL_NetSetCheckTiming(unsigned int cycleMs, unsigned int passCycles) {
  g_netCheckTiming.cycleMs.store(cycleMs);
  g_netCheckTiming.passCycles.store(passCycles);
}

void* CTLSocketLink::ThreadCheckFunc(void* argument) {
  TLCheckThread* check = static_cast<TLCheckThread*>(argument);
  unsigned int cycle = 0;
  while (!TL_ReadThreadFlag(check->timeToKill)) {
    const unsigned int passCycles = g_netCheckTiming.passCycles.load();
    TL_NetFlushLinks();
    if (passCycles != 0 && cycle % passCycles == 0) TL_NetPassLinks();
    TL_Sleep(g_netCheckTiming.cycleMs.load());
    ++cycle;
    if (passCycles != 0 && cycle % passCycles == 0) WriteSendDelay();
  }
  TLTrace("CTLSocketLink::ThreadCheckFunc exit.\n");
  TL_SetThreadFlag(check->exited, true);
  return nullptr;
}

}  // namespace pendrel
