#pragma once
// A request to the module engine: the key-value map of its parameters (keys case-insensitive), a
// type-and-options word that tells the engine how to route it, and a byte payload.
//
// Type-and-options word: bits 24-31 the class (0x01 module function, 0x02 data request); 0x1
// keep a request context (needs a registration id); 0x2 HTTP request; 0x4 with 0x2 wait for the
// HTTP reply; 0xF0 bus selector; 0x100 park on the bus; 0x200 clear the bus; 0x400 with 0x100
// send the bus at once.
// Thread safety: none; a request belongs to its creator, a clone to whoever made it.

#include "util/CTLKey2Value.h"
#include "util/CTLSmartBuffer.h"

class CQLBaseRequest : public pendrel::CTLKey2Value {
  TL_DECLARE_DYNCREATE(CQLBaseRequest)

 public:
  static constexpr unsigned int REQUEST_CLASS_MASK = 0xFF000000u;
  static constexpr unsigned int REQUEST_MODULE_FUNCTION = 0x01000000u;
  static constexpr unsigned int REQUEST_DATA = 0x02000000u;
  static constexpr unsigned int OPTION_CONTEXT = 0x1;
  static constexpr unsigned int OPTION_HTTP = 0x2;
  static constexpr unsigned int OPTION_HTTP_WAIT = 0x4;
  static constexpr unsigned int OPTION_BUS_SELECTOR = 0xF0;
  static constexpr unsigned int OPTION_BUS_ADD = 0x100;
  static constexpr unsigned int OPTION_BUS_CLEAR = 0x200;
  static constexpr unsigned int OPTION_BUS_SEND_NOW = 0x400;

  CQLBaseRequest();
  // Every key and value, the word and a copy of the payload; null gives an empty request.
  explicit CQLBaseRequest(const CQLBaseRequest* other);
  CQLBaseRequest(const CQLBaseRequest&) = delete;
  CQLBaseRequest& operator=(const CQLBaseRequest&) = delete;
  ~CQLBaseRequest() override;

  unsigned int GetRequestType(unsigned int mask) const { return m_dwRequestType & mask; }
  unsigned int _GetRequestType(unsigned int mask) const { return GetRequestType(mask); }
  unsigned int GetRequestOptions(unsigned int mask) const { return GetRequestType(mask); }
  void SetRequestType(unsigned int value, unsigned int mask) {
    m_dwRequestType = (value & mask) | (m_dwRequestType & ~mask);
  }
  void _SetRequestType(unsigned int value, unsigned int mask) { SetRequestType(value, mask); }
  void SetRequestOptions(unsigned int value, unsigned int mask) { SetRequestType(value, mask); }

  // The key's text read as a decimal integer; 0 when missing or not a number.
  unsigned int GetKeyValue(const char* key) const { return KeyNumber(*this, key); }
  static unsigned int KeyNumber(const pendrel::CTLKey2Value& map, const char* key);

  const char* GetSmartBufData() const;
  int GetSmartBufLength() const;
  void SetSmartBuf(const pendrel::CTLSmartBuffer& buffer) { m_smartBuf = buffer; }
  pendrel::CTLSmartBuffer& GetSmartBuf() { return m_smartBuf; }
  const pendrel::CTLSmartBuffer& GetSmartBuf() const { return m_smartBuf; }

  // A new request that copies this one (derived requests copy their own fields too).
  virtual CQLBaseRequest* CloneObject() const;
  // 1 when other was merged into this request (the request bus then hands this request's
  // replies to other's requester as well); the base never merges.
  virtual int MergerRequest(CQLBaseRequest* other);

 private:
  unsigned int m_dwRequestType = 0;
  pendrel::CTLSmartBuffer m_smartBuf;
};
