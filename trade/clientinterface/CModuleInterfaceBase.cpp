#include "clientinterface/CModuleInterfaceBase.h"

#include "clientinterface/CQLBaseResponse.h"

CModuleInterfaceBase::CModuleInterfaceBase() = default;

CModuleInterfaceBase::~CModuleInterfaceBase() = default;

int CModuleInterfaceBase::InitModuleInterface(const char* baseFolder, const char* domain, unsigned int) {
  if (m_bStarted) return -1;
  if (baseFolder == nullptr || *baseFolder == 0) return -2;
  m_strDomain = domain != nullptr ? domain : "";
  m_bStarted = true;
  return 0;
}

int CModuleInterfaceBase::_HandleReceive(CH_COMM_EVENT* event, CQLBaseResponse* response) {
  int result = 0;
  const QLModuleReceive receive = m_fnReceive;
  if (receive.empty())
    result = HandleResponse(*response);
  else if ((receive(this, event, response, &result) & 1) != 0)
    return result;  // the receiver took the response over
  delete response;
  return result;
}

void CModuleInterfaceBase::CloseModuleInterface() { m_fnReceive.clear(); }

int CModuleInterfaceBase::CallModuleFunction(CQLBaseRequest&) { return 0; }

int CModuleInterfaceBase::SendModuleRequest(CQLBaseRequest&, unsigned int) { return 0; }

int CModuleInterfaceBase::SendHttpRequest(CQLBaseRequest&, unsigned int) { return 0; }
