#pragma once
// A response of the module engine: the key-value map of its results, the ids that tell a
// response registry whom to hand it to, an event key naming its kind, the originating request
// and a byte payload.
//
// The request pointer of a delivered response is the request context's clone, valid during the
// callback. A copy (the pointer constructor or CloneObject) owns a clone of its source's request
// of its own and frees it with itself; a response built by the three-value constructor owns
// nothing. Flags bit 0 marks a response delivered through the request bus; copies start clear.
// Thread safety: none; a response belongs to the step that delivers it.

#include <memory>

#include "util/CTLKey2Value.h"
#include "util/CTLSmartBuffer.h"

class CQLBaseRequest;

class CQLBaseResponse : public pendrel::CTLKey2Value {
  TL_DECLARE_DYNCREATE(CQLBaseResponse)

 public:
  static constexpr unsigned char FLAG_FROM_BUS = 0x1;

  CQLBaseResponse(unsigned int registerId = 0, unsigned int eventKey = 0, CQLBaseRequest* request = nullptr);
  // Every key, the ids, the payload and a new clone of the source's request; null gives a
  // response with all ids 0.
  explicit CQLBaseResponse(const CQLBaseResponse* source);
  CQLBaseResponse(const CQLBaseResponse&) = delete;
  CQLBaseResponse& operator=(const CQLBaseResponse&) = delete;
  ~CQLBaseResponse() override;

  virtual CQLBaseResponse* CloneObject() const;

  // The key's text read as a decimal integer; 0 when missing or not a number.
  unsigned int GetKeyValue(const char* key) const;

  void SetSmartBuf(const pendrel::CTLSmartBuffer& buffer) { m_smartBuf = buffer; }
  // Empties the payload, then appends the bytes when data is not null and length > 0.
  void SetSmartBuf(const char* data, int length);
  const pendrel::CTLSmartBuffer& GetSmartBuf() const { return m_smartBuf; }

  // Points at request without owning it (a copy's own clone is kept until the copy goes).
  void SetRequest(CQLBaseRequest* request) { m_pRequest = request; }
  CQLBaseRequest* GetRequest() const { return m_pRequest; }

  unsigned char m_byFlags = 0;
  unsigned int m_dwContextID = 0;
  unsigned int m_dwRegisterID = 0;
  unsigned int m_dwEventKey = 0;

 private:
  CQLBaseRequest* m_pRequest = nullptr;
  std::unique_ptr<CQLBaseRequest> m_ownedRequest;
  pendrel::CTLSmartBuffer m_smartBuf;
};
