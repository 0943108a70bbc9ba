#pragma once
// One of the eight request buses: the requests waiting to be sent (in order of arrival) and the
// batches already sent, whose passengers wait for replies until they are forgotten. Times are
// engine-clock milliseconds; 0 means nothing waiting (last add) or no sent batch (last send).
// Thread safety: none; the bus array's lock guards every bus.

#include "clientinterface/CRequestBusArray.h"
#include "util/CTLArray.h"

struct CBusPassenger;

class CRequestBus {
 public:
  CRequestBus() = default;
  ~CRequestBus() { ClearRequestBus(); }
  CRequestBus(const CRequestBus&) = delete;
  CRequestBus& operator=(const CRequestBus&) = delete;

  // Offers the request to each waiting passenger of the same module; the first that merges it
  // keeps its context, else it becomes a passenger of its own. 0.
  int AddRequestBus(CModuleInterfaceBase* module, const pendrel::CTLRefPtr<CRequestContextData>& context,
                    unsigned int now);
  // Sends when something waits and the last addition is more than 10 ms old.
  void CheckSendRequest(const QLBusSend& send, unsigned int now);
  // Sends every waiting passenger in order and moves them to the sent batches.
  void SendRequest(const QLBusSend& send, unsigned int now);
  // Forgets the sent batches when the last send is more than 60000 ms old.
  void CheckRequestBus(unsigned int now);
  void ClearRequestBus();
  // Forgets every passenger of the module and the contexts merged into them.
  void RemoveModule(CModuleInterfaceBase* module);
  // The sent passenger whose own context has the id, newest first; null when none.
  CBusPassenger* FindSent(unsigned int contextId) const;

 private:
  static void Clear(pendrel::CTLArray<CBusPassenger*>& passengers);
  static void RemoveModule(pendrel::CTLArray<CBusPassenger*>& passengers, CModuleInterfaceBase* module);

  unsigned int m_dwLastAdd = 0;
  unsigned int m_dwLastSend = 0;
  pendrel::CTLArray<CBusPassenger*> m_waiting;
  pendrel::CTLArray<CBusPassenger*> m_sent;
};
