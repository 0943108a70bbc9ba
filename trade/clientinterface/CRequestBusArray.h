#pragma once
// Stand-in until the request bus lands: the bus's interface with pass-through bodies.
//
// Adding sends the request at once through the send callback; flushing, forgetting and clearing
// do nothing, and no reply is ever found on a bus.

#include "util/CTLRefPtr.h"
#include "util/FastDelegate.h"

class CModuleInterfaceBase;
class CQLBaseRequest;
class CQLBaseResponse;
class CRequestContextData;

// (module, request, context id) -> the module's answer
using QLBusSend = fastdelegate::FastDelegate3<CModuleInterfaceBase*, CQLBaseRequest&, unsigned int, int>;

class CRequestBusArray {
 public:
  CRequestBusArray() = default;
  CRequestBusArray(const CRequestBusArray&) = delete;
  CRequestBusArray& operator=(const CRequestBusArray&) = delete;

  int AddRequestBus(CModuleInterfaceBase* module, const pendrel::CTLRefPtr<CRequestContextData>& context);
  void CheckSendRequest() {}
  void CheckRequestBus() {}
  void SendRequestBus(unsigned int) {}
  void ClearRequestBus(unsigned int) {}
  // Forgets every passenger of the module.
  void RemoveModule(CModuleInterfaceBase*) {}
  int HandleReceiveData(unsigned int, CQLBaseResponse&, unsigned int) { return -1; }

  QLBusSend m_fnSendRequest;
};
