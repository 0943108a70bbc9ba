#include "clientinterface/CRequestBindBase.h"

#include "clientinterface/module_interface.h"

CRequestBindBase::CRequestBindBase() = default;

CRequestBindBase::~CRequestBindBase() { UnRegister(); }

unsigned int CRequestBindBase::Register(void* module, unsigned int eventKey) {
  UnRegister();
  Bind(module, eventKey);
  return m_dwRegisterID;
}

int CRequestBindBase::InitRequestBind(const char* domain, unsigned int findFlags, unsigned int eventKey) {
  void* module = nullptr;
  if (domain != nullptr && *domain != 0) {
    module = module_interface::FindModule(domain, findFlags);
    if (module == nullptr) return -1;
  }
  UnRegister();
  if (module == nullptr) {
    m_dwEventKey = eventKey;
    return 0;
  }
  Bind(module, eventKey);
  return 0;
}

void CRequestBindBase::Bind(void* module, unsigned int eventKey) {
  m_hModule = module;
  m_dwEventKey = eventKey;
  QLResponseCallback handler;
  handler.bind(this, &CRequestBindBase::_handle_response);
  m_dwRegisterID = module_interface::RegisterResponse(module, handler, eventKey);
}

void CRequestBindBase::UnRegister() {
  if (m_dwRegisterID != 0) module_interface::UnRegisterResponse(m_hModule, m_dwRegisterID);
  m_dwRegisterID = 0;
  m_hModule = nullptr;
}

int CRequestBindBase::SendRequest(CQLBaseRequest& request) {
  return module_interface::SendRequestToEngine(m_hModule, request, m_dwRegisterID);
}

int CRequestBindBase::_handle_response(CQLBaseResponse& response) {
  const QLResponseCallback callback = m_fnResponse;
  return callback ? callback(response) : 0;
}
