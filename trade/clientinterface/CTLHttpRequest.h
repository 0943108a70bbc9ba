#pragma once
// One HTTP request tried on several candidate URLs (one text, blank-separated) until one answers
// 200-299: in the given order, in a random order, in parallel with the first success winning
// (fast-URL mode, one pool thread per URL, every other response stopped at its headers), or
// asynchronously on a pool thread. It keeps the options, request headers and body for the
// transfers and the response body of the last request; options and headers serve one request.
// Request flags: 0x1 asynchronous, 0x2 refused with fast-URL mode, 0x4 reuse (keep the transfer
// handle, keep only URLs on the last successful host); mode in 0xF0000000: 0x10000000 fast-URL,
// 0x20000000 random, else normal.
// Thread safety: one caller at a time; the pool threads share the winner choice, the finished
// count and the URL rotation under the lock.

#include <atomic>
#include <ctime>
#include <string>
#include <vector>

#include "clientinterface/HttpOptionSet.h"
#include "file/CTLObject.h"
#include "thread/CCriticalSection.h"
#include "util/CTLSmartBuffer.h"
#include "util/mfcport/CString.h"

namespace pendrel {
class CTime;
}
class CAsyncRequest;
class CHttpEventInterface;
class CHttpRequestImpl;

class CTLHttpRequest : public pendrel::CTLObject {
 public:
  using OptionSet = HttpOptionSet;

  static constexpr unsigned int FLAG_ASYNC = 0x1;
  static constexpr unsigned int FLAG_REFUSED_WITH_FAST = 0x2;
  static constexpr unsigned int FLAG_REUSE = 0x4;
  static constexpr unsigned int MODE_MASK = 0xF0000000u;
  static constexpr unsigned int MODE_FAST_URL = 0x10000000u;
  static constexpr unsigned int MODE_RANDOM = 0x20000000u;

  CTLHttpRequest();
  // Stops and joins the pool before anything it reaches goes.
  ~CTLHttpRequest() override;
  CTLHttpRequest(const CTLHttpRequest&) = delete;
  CTLHttpRequest& operator=(const CTLHttpRequest&) = delete;

  // 0 asynchronous request started, -3 reuse while an asynchronous request runs, -9 no URL, -11
  // fast-URL mode with flag 0x2, else the result of the mode (200-299 on success, -1 when no
  // pool thread could be started).
  int Request(const char* urls, const char* body, unsigned long length, unsigned int flags, unsigned int userValue);

  // 1 when recorded, 0 when refused.
  int SetOption(unsigned int option, const char* text);
  int SetOption(unsigned int option, unsigned int value);
  void SetRequestHeader(const char* name, const char* value);
  void SetRequestHeader(const char* name, long time);
  void SetRequestHeaderRaw(const char* text);
  void SetEventHandler(CHttpEventInterface* handler);

  int GetDataBuffer(pendrel::CTLSmartBuffer* out);
  const char* GetDataBufferEvil();
  const char* GetDataBufferEvil(unsigned long& length);
  unsigned long GetDataBufferLength();

  pendrel::CString GetResponseHeader(const char* name);
  bool GetResponseHeader(const char* name, std::string& out);
  bool GetResponseHeader(const char* name, pendrel::CTime& out);
  pendrel::CString GetResponseHeaderRaw();
  pendrel::CString GetSendError();
  unsigned short GetStatus();
  void CloseRequest();
  void SetToDeath();

  bool IsReuse() const { return (m_dwFlags & FLAG_REUSE) != 0; }
  bool IsCanDelete();
  int GetReturnValue() const { return m_nReturnValue.load(); }
  unsigned int GetUserValue() const { return m_dwUserValue; }
  // Under the lock: fast-URL threads set it.
  pendrel::CString GetCurrentUrl();
  const std::vector<OptionSet>& GetOptions() const { return m_options; }
  const std::vector<std::string>& GetUrls() const { return m_urls; }
  static bool IsValidStatus(int status) { return status >= 200 && status < 300; }
  bool IsHost(const char* urls);
  // Scheme, host and port of the current URL ("" without "://").
  pendrel::CString GetHost() const;
  // The fast-URL winner choice, at the end of a response's headers: true for the first 2xx.
  bool OnRequestNotify(unsigned int status, const char* url, CHttpRequestImpl* request);
  // True while the pool is being stopped: transfers in flight end early.
  bool IsStopping() const;

  void InitParam(unsigned int flags);
  CHttpRequestImpl* InitImpl();
  static CHttpRequestImpl* CreateRequest();

  // The body of a request on the pool's threads.
  int RequestByAll();

 private:
  int StartThreads(int count);
  int RequestByNormal();
  int RequestByRanmdom();
  int RequestByFastUrl();
  std::string GetTestSpeedUrl();
  void FilterByHost();
  void SplitUrls(const char* urls);
  void StoreBody(const char* body, unsigned long length);
  const char* BodyToSend() const;
  void ConsumeSettings();
  bool IsFastUrl() const { return (m_dwFlags & MODE_MASK) == MODE_FAST_URL; }
  // Records the proxy setting "kind=address" with its libcurl proxy type.
  int RecordProxy(const char* text, unsigned int proxyType);
  int RecordCompositeProxy(const char* text);
  void Record(int option, int value, const char* text);

  std::vector<OptionSet> m_options;
  CHttpRequestImpl* m_pCurrent = nullptr;
  pendrel::CTLSmartBuffer m_dataBuffer;
  pendrel::CString m_strRequestHeaders;
  long long m_bHostKnown = 0;
  pendrel::CString m_strCurrentUrl;
  std::vector<std::string> m_urls;
  pendrel::CTLSmartBuffer m_body;
  unsigned long m_nBodyLength = 0;
  unsigned int m_dwFlags = 0;
  CAsyncRequest* m_pPool = nullptr;
  std::atomic<int> m_nReturnValue{-1};
  unsigned int m_dwUserValue = 0;
  int m_nFinished = 0;
  void* m_hWaitEvent = nullptr;
  bool m_bHasWinner = false;
  bool m_bWinnerEnded = false;
  pendrel::CCriticalSection m_lock;
  CHttpEventInterface* m_pHandler = nullptr;
};
