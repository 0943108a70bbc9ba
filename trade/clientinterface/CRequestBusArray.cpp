#include "clientinterface/CRequestBusArray.h"

#include "clientinterface/CBusPassenger.h"
#include "clientinterface/CModuleInterfaceBase.h"
#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"
#include "clientinterface/CRequestBus.h"
#include "thread/CSingleLock.h"
#include "util/TLSysClock.h"

using pendrel::CSingleLock;

namespace {

// Hands the response to the module's registrations as a reply to the context's request.
int DeliverTo(CModuleInterfaceBase* module, CQLBaseResponse& response, const CRequestContextData& context) {
  response.m_byFlags |= CQLBaseResponse::FLAG_FROM_BUS;
  response.m_dwRegisterID = context.RegisterID();
  response.m_dwContextID = context.ContextID();
  response.SetRequest(context.Request());
  return module->HandleResponse(response);
}

}  // namespace

CRequestBusArray::CRequestBusArray() : m_buses(new CRequestBus[BUS_COUNT]) {}

CRequestBusArray::~CRequestBusArray() = default;

CRequestBus& CRequestBusArray::BusOf(unsigned int options) {
  return m_buses[((options & CQLBaseRequest::OPTION_BUS_SELECTOR) >> 4) & (BUS_COUNT - 1)];
}

int CRequestBusArray::AddRequestBus(CModuleInterfaceBase* module,
                                    const pendrel::CTLRefPtr<CRequestContextData>& context) {
  CSingleLock lock(&m_cs, 1);
  const unsigned int options = context->Request()->GetRequestOptions(0xFFFFFFFFu);
  return BusOf(options).AddRequestBus(module, context, pendrel::TL_GetTickTime());
}

void CRequestBusArray::CheckSendRequest() {
  CSingleLock lock(&m_cs, 1);
  const unsigned int now = pendrel::TL_GetTickTime();
  for (int index = 0; index < BUS_COUNT; ++index) m_buses[index].CheckSendRequest(m_fnSendRequest, now);
}

void CRequestBusArray::CheckRequestBus() {
  CSingleLock lock(&m_cs, 1);
  const unsigned int now = pendrel::TL_GetTickTime();
  for (int index = 0; index < BUS_COUNT; ++index) m_buses[index].CheckRequestBus(now);
}

void CRequestBusArray::SendRequestBus(unsigned int options) {
  CSingleLock lock(&m_cs, 1);
  BusOf(options).SendRequest(m_fnSendRequest, pendrel::TL_GetTickTime());
}

void CRequestBusArray::ClearRequestBus(unsigned int options) {
  CSingleLock lock(&m_cs, 1);
  BusOf(options).ClearRequestBus();
}

void CRequestBusArray::RemoveModule(CModuleInterfaceBase* module) {
  CSingleLock lock(&m_cs, 1);
  for (int index = 0; index < BUS_COUNT; ++index) m_buses[index].RemoveModule(module);
}

int CRequestBusArray::HandleReceiveData(unsigned int options, CQLBaseResponse& response, unsigned int contextId) {
  CSingleLock lock(&m_cs, 1);
  const CBusPassenger* passenger = BusOf(options).FindSent(contextId);
  if (passenger == nullptr || passenger->m_module == nullptr) return -1;
  for (const pendrel::CTLRefPtr<CRequestContextData>& merged : passenger->m_merged)
    DeliverTo(passenger->m_module, response, *merged);
  return DeliverTo(passenger->m_module, response, *passenger->m_context);
}
