#pragma once
// One HTTP or HTTPS transfer at a time over libcurl's easy interface (loaded on the first request
// object, clientinterface/CurlLibrary; without it no handle can be made): set up from the owner's
// option vector, an optional body (given or streamed through the handler's ReadData), response
// headers kept as received and the body appended to the owner's buffer. Every transfer ends with
// event 100 to the handler.
// Only http and https are fetched, redirects included; certificate checks stay on and signals
// off whatever the options say. A transfer stops early when the object is marked for death or
// the owner's pool is stopping.
// Thread safety: one transfer at a time on the calling thread; SetToDeath from any thread.

#include <atomic>
#include <vector>

#include "clientinterface/CHttpRequestImpl.h"

struct curl_slist;
struct CurlLibrary;

class CLHttpRequest : public CHttpRequestImpl {
 public:
  struct HeaderValue {
    pendrel::CString m_strName;   // before the first ':'
    pendrel::CString m_strValue;  // the rest of the line as received, blank and CR LF included
  };

  static constexpr unsigned int FLAG_REUSE = 0x4;
  static constexpr unsigned int FLAG_FAST_URL = 0x10000000;
  // Private options of the option vector.
  static constexpr int OPTION_STORE_BODY = 2;
  static constexpr int OPTION_COMPOSITE_PROXY = 198;
  static constexpr int OPTION_RESERVED = 200;
  static constexpr int OPTION_TIMEOUT_MS = 78;
  static constexpr int OPTION_PROXY = 10004;

  CLHttpRequest();
  ~CLHttpRequest() override;
  CLHttpRequest(const CLHttpRequest&) = delete;
  CLHttpRequest& operator=(const CLHttpRequest&) = delete;

  // The status (1-65535) of a completed transfer or of one this object stopped after its headers;
  // -1 for a failed transfer or status 0, -4 for a refused URL, -5 when no handle can be made.
  int Request(const char* url, const char* body, unsigned long length, unsigned int flags) override;
  void CloseRequest() override;
  void SetEventHandler(CHttpEventInterface* handler) override { m_pHandler = handler; }
  unsigned short GetStatus() override;
  // The value of the last header of that name (case ignored), as received.
  pendrel::CString GetResponseHeader(const char* name) const override;
  pendrel::CString GetResponseHeaderRaw() const override { return m_strRawHeaders; }
  pendrel::CString GetSendError() const override { return m_strSendError; }
  void SetToDeath() override { m_bDeath.store(true); }
  bool IsCanDelete() const override { return m_bDeath.load(); }
  void SetTLHttpHandler(CTLHttpRequest* owner) override { m_pOwner = owner; }
  void SetData(pendrel::CTLSmartBuffer* dataBuffer, pendrel::CString* requestHeaders,
               std::vector<HttpOptionSet>* options) override;
  // libcurl's result code of the transfer on the prepared handle.
  int SendRequest() override;
  void InitOption() { m_nStoreBody = 1; }

  // The milliseconds libcurl gets for a time-out option value: whole seconds for a second or
  // more, the milliseconds themselves below a second (0 would mean no time-out at all).
  static long TimeoutMs(int value);

 private:
  bool PrepareHandle();
  void SetDefaults();
  void SetOptions();
  void SetOption(HttpOptionSet& option);
  void SetRequestHeaders();
  void SetBody(const char* body, unsigned long length);
  bool ShouldStop() const;

  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnWrite(char* data, size_t size, size_t count, void* self);
  static size_t OnRead(char* buffer, size_t size, size_t count, void* self);
  static int OnProgress(void* self, long long, long long, long long, long long);
  size_t Header(const char* data, size_t size);
  size_t Write(const char* data, size_t size);
  size_t Read(char* buffer, size_t room);

  const CurlLibrary* m_pLibrary;
  CHttpEventInterface* m_pHandler = nullptr;
  CTLHttpRequest* m_pOwner = nullptr;
  void* m_pCurl = nullptr;
  curl_slist* m_pHeaderList = nullptr;
  long long m_nStoreBody = 1;
  pendrel::CString m_strSendError;
  long m_nStatus = 0;
  pendrel::CString m_strRawHeaders;
  pendrel::CTLSmartBuffer* m_pDataBuffer = nullptr;
  std::vector<HttpOptionSet>* m_pOptions = nullptr;
  std::vector<HeaderValue> m_headers;
  pendrel::CString* m_pRequestHeaders = nullptr;
  std::atomic<bool> m_bDeath{false};
  unsigned int m_dwFlags = 0;
  pendrel::CString m_strUrl;
  bool m_bAborted = false;
  unsigned int m_dwUploadOffset = 0;
};
