#pragma once
// One HTTP exchange at a time, as the multi-host request (CTLHttpRequest) drives it.
// CLHttpRequest is the implementation.

#include <vector>

#include "clientinterface/HttpOptionSet.h"
#include "file/CTLObject.h"
#include "util/mfcport/CString.h"

namespace pendrel {
class CTLSmartBuffer;
}
class CHttpEventInterface;
class CTLHttpRequest;

class CHttpRequestImpl : public pendrel::CTLObject {
 public:
  virtual int Request(const char* url, const char* body, unsigned long length, unsigned int flags) = 0;
  virtual void CloseRequest() = 0;
  virtual void SetEventHandler(CHttpEventInterface* handler) = 0;
  virtual unsigned short GetStatus() = 0;
  virtual pendrel::CString GetResponseHeader(const char* name) const = 0;
  virtual pendrel::CString GetResponseHeaderRaw() const = 0;
  virtual pendrel::CString GetSendError() const = 0;
  virtual void SetToDeath() = 0;
  virtual bool IsCanDelete() const = 0;
  virtual void SetTLHttpHandler(CTLHttpRequest* owner) = 0;
  virtual void SetData(pendrel::CTLSmartBuffer* dataBuffer, pendrel::CString* requestHeaders,
                       std::vector<HttpOptionSet>* options) = 0;
  virtual int SendRequest() = 0;
};
