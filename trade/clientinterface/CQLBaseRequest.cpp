#include "clientinterface/CQLBaseRequest.h"

#include <cstdlib>

TL_IMPLEMENT_DYNCREATE(CQLBaseRequest, pendrel::CTLKey2Value)

CQLBaseRequest::CQLBaseRequest() = default;

CQLBaseRequest::CQLBaseRequest(const CQLBaseRequest* other) {
  if (other == nullptr) return;
  Clone(*other);
  m_dwRequestType = other->m_dwRequestType;
  m_smartBuf = other->m_smartBuf;
}

CQLBaseRequest::~CQLBaseRequest() = default;

unsigned int CQLBaseRequest::KeyNumber(const pendrel::CTLKey2Value& map, const char* key) {
  const char* text = map.GetValueRef(key);
  return text != nullptr ? static_cast<unsigned int>(std::atol(text)) : 0;
}

const char* CQLBaseRequest::GetSmartBufData() const {
  int length = 0;
  return m_smartBuf.GetDataBuffer(length);
}

int CQLBaseRequest::GetSmartBufLength() const {
  int length = 0;
  m_smartBuf.GetDataBuffer(length);
  return length;
}

CQLBaseRequest* CQLBaseRequest::CloneObject() const { return new CQLBaseRequest(this); }

int CQLBaseRequest::MergerRequest(CQLBaseRequest*) { return 0; }
