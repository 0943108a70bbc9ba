#pragma once
// The eight request buses of the engine. A data request with option 0x100 is parked on the bus
// its selector names (options & 0xF0; bus (selector >> 4) & 7, so 0x00 to 0x70 each have a bus
// of their own) and sent when nothing was added to that bus for more than 10 ms, or at once on
// request. A parked request may be merged into an older one of the same module (the older
// request decides, MergerRequest); replies to the sent request then reach every merged requester
// first and its own requester last. Sent batches are forgotten 60000 ms after the bus's latest
// send.
// Thread safety: any thread. One re-entrant lock guards the eight buses; the send callback and
// the deliveries run while it is held, so a bus never changes during a send or a delivery.

#include <memory>

#include "thread/CCriticalSection.h"
#include "util/CTLRefPtr.h"
#include "util/FastDelegate.h"

class CModuleInterfaceBase;
class CQLBaseRequest;
class CQLBaseResponse;
class CRequestBus;
class CRequestContextData;

// (module, request, context id) -> the module's answer
using QLBusSend = fastdelegate::FastDelegate3<CModuleInterfaceBase*, CQLBaseRequest&, unsigned int, int>;

class CRequestBusArray {
 public:
  static constexpr int BUS_COUNT = 8;

  CRequestBusArray();
  ~CRequestBusArray();
  CRequestBusArray(const CRequestBusArray&) = delete;
  CRequestBusArray& operator=(const CRequestBusArray&) = delete;

  // Parks the context's request on the bus of its request's options. 0.
  int AddRequestBus(CModuleInterfaceBase* module, const pendrel::CTLRefPtr<CRequestContextData>& context);
  // Every tick: sends each bus whose last addition is more than 10 ms old.
  void CheckSendRequest();
  // Every 100th tick: forgets sent batches more than 60000 ms old.
  void CheckRequestBus();
  // The bus of the options word, sent now or emptied of everything.
  void SendRequestBus(unsigned int options);
  void ClearRequestBus(unsigned int options);
  // Forgets every passenger of the module.
  void RemoveModule(CModuleInterfaceBase* module);
  // Delivers a reply of a sent bus request to its merged requesters and then its own: the own
  // requester's answer, or -1 when the bus of the options holds no such sent request.
  int HandleReceiveData(unsigned int options, CQLBaseResponse& response, unsigned int contextId);

  QLBusSend m_fnSendRequest;

 private:
  CRequestBus& BusOf(unsigned int options);

  std::unique_ptr<CRequestBus[]> m_buses;
  pendrel::CCriticalSection m_cs;
};
