#include "clientinterface/CRequestBusArray.h"

#include "clientinterface/CRequestContextData.h"

int CRequestBusArray::AddRequestBus(CModuleInterfaceBase* module,
                                    const pendrel::CTLRefPtr<CRequestContextData>& context) {
  m_fnSendRequest(module, *context->Request(), context->ContextID());
  return 0;
}
