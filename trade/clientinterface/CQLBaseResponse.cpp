#include "clientinterface/CQLBaseResponse.h"

#include "clientinterface/CQLBaseRequest.h"

TL_IMPLEMENT_DYNCREATE(CQLBaseResponse, pendrel::CTLKey2Value)

CQLBaseResponse::CQLBaseResponse(unsigned int registerId, unsigned int eventKey, CQLBaseRequest* request)
    : m_dwRegisterID(registerId), m_dwEventKey(eventKey), m_pRequest(request) {}

CQLBaseResponse::CQLBaseResponse(const CQLBaseResponse* source) {
  if (source == nullptr) return;
  Clone(*source);
  m_dwContextID = source->m_dwContextID;
  m_dwRegisterID = source->m_dwRegisterID;
  m_dwEventKey = source->m_dwEventKey;
  m_smartBuf = source->m_smartBuf;
  if (source->m_pRequest != nullptr) {
    m_ownedRequest.reset(source->m_pRequest->CloneObject());
    m_pRequest = m_ownedRequest.get();
  }
}

CQLBaseResponse::~CQLBaseResponse() = default;

CQLBaseResponse* CQLBaseResponse::CloneObject() const { return new CQLBaseResponse(this); }

unsigned int CQLBaseResponse::GetKeyValue(const char* key) const {
  return CQLBaseRequest::KeyNumber(*this, key);
}

void CQLBaseResponse::SetSmartBuf(const char* data, int length) {
  m_smartBuf.SetDataLength(0);
  if (data != nullptr && length > 0) m_smartBuf.AppendData(data, length, 0);
}
