#pragma once
// Process-wide state of the network links, shared by the link, worker and settings code of
// util/xml (not for the links' users: they go through util/xml/TLNetwork.h).

#include <atomic>
#include <list>

#include "mem/TLAllocator.h"
#include "thread/CMutex.h"
#include "util/xml/TLNetwork.h"

namespace pendrel {

class CTLEventThread;
class CTLSocketLink;

using TLLinkList = std::list<CTLSocketLink*, tlallocator<CTLSocketLink*>>;

// Both lists and their mutexes live for the whole process, so a link made before or after the
// network runs is still listed safely.
extern CMutex* const g_pLinkListMutex;
extern CMutex* const g_pAddListMutex;
extern TLLinkList& g_lsLinkList;
extern TLLinkList& g_lsAddList;

struct TLNetWorkers {
  std::atomic<int> count{0};
  CTLEventThread** workers = nullptr;
  std::atomic<long> lastIndex{-1};
};
extern TLNetWorkers g_netWorkers;

struct TLNetCheckTiming {
  std::atomic<unsigned int> cycleMs{10};
  std::atomic<unsigned int> passCycles{100};
};
extern TLNetCheckTiming g_netCheckTiming;

struct TLCheckThread {
  void* handle = nullptr;
  bool volatile timeToKill = false;
  bool volatile exited = false;
};

extern std::atomic<long> g_lAcceptCount;
extern std::atomic<long> g_lAcceptTime;

bool TL_SetNonBlocking(int socket);
// Sets TCP no-delay on a connected socket unless the settings keep Nagle's algorithm.
void TL_ApplyTcpOptions(int socket);

// The system calls in force (the test seam of TLNetwork.h, else the system's).
const TLNetSystemCalls& TL_NetCalls();

// Start and stop of the check thread (TL_NetInitialize, TL_NetClose).
int TL_NetStartCheckThread();
void TL_NetStopCheckThread();

// The check thread's work: flush every link whose queue waits; pass over all links.
void TL_NetFlushLinks();
void TL_NetPassLinks();

}  // namespace pendrel
