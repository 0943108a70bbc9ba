#include "clientinterface/CTLHttpRequest.h"

#include <strings.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "clientinterface/CAsyncRequest.h"
#include "clientinterface/CHttpEventInterface.h"
#include "clientinterface/CLHttpRequest.h"
#include "clientinterface/HttpUrlText.h"
#include "thread/CSingleLock.h"
#include "thread/TLEvent.h"
#include "util/CTime.h"
#include "util/TLStrToTime.h"

namespace {

constexpr unsigned int kLowestOption = 1;
constexpr unsigned int kHighestOption = 30030;
constexpr int kOptionProxyUserPassword = 10006;
constexpr int kOptionProxyType = 101;
// libcurl's proxy types.
constexpr unsigned int kProxyHttp = 0;
constexpr unsigned int kProxySocks4 = 4;
constexpr unsigned int kProxySocks5 = 5;

// One rotation over the fast-URL candidates for the whole process.
std::atomic<unsigned int> g_speedUrlIndex{0};

std::vector<std::string> SplitKeepingEmpty(const char* text, char separator) {
  std::vector<std::string> fields(1);
  for (const char* at = text; *at != 0; ++at) {
    if (*at == separator)
      fields.emplace_back();
    else
      fields.back() += *at;
  }
  return fields;
}

}  // namespace

CTLHttpRequest::CTLHttpRequest() : m_pCurrent(InitImpl()) {}

CTLHttpRequest::~CTLHttpRequest() {
  delete m_pPool;
  delete m_pCurrent;
}

CHttpRequestImpl* CTLHttpRequest::CreateRequest() { return new CLHttpRequest; }

CHttpRequestImpl* CTLHttpRequest::InitImpl() {
  CHttpRequestImpl* request = CreateRequest();
  request->SetData(&m_dataBuffer, &m_strRequestHeaders, &m_options);
  request->SetTLHttpHandler(this);
  return request;
}

void CTLHttpRequest::InitParam(unsigned int flags) {
  m_nReturnValue = -1;
  m_hWaitEvent = nullptr;
  m_nFinished = 0;
  if ((flags & FLAG_REUSE) == 0) m_bHostKnown = 0;
  m_dwUserValue = 0;
}

int CTLHttpRequest::Request(const char* urls, const char* body, unsigned long length, unsigned int flags,
                            unsigned int userValue) {
  if (m_pPool != nullptr && m_pPool->RunningCount() > 0) {
    if ((flags & FLAG_REUSE) != 0) return -3;
    m_pPool->Stop(0);
  }
  InitParam(flags);
  m_bHasWinner = false;
  m_bWinnerEnded = false;
  m_dwUserValue = userValue;
  SplitUrls(urls);
  if ((flags & FLAG_REUSE) != 0 && m_bHostKnown != 0) {
    FilterByHost();
    m_bHostKnown = 0;
  }
  if (m_urls.empty()) return -9;
  if ((flags & MODE_MASK) == MODE_FAST_URL && (flags & FLAG_REFUSED_WITH_FAST) != 0) return -11;
  StoreBody(body, length);
  m_dwFlags = flags;
  m_dataBuffer.SetDataLength(0);
  if (!IsFastUrl() && (flags & FLAG_ASYNC) == 0) return RequestByAll();
  if (m_pPool == nullptr) m_pPool = new CAsyncRequest("", this);
  const int count = IsFastUrl() ? static_cast<int>(m_urls.size()) : 1;
  if ((flags & FLAG_ASYNC) != 0) return StartThreads(count) > 0 ? 0 : -1;
  m_hWaitEvent = pendrel::TL_CreateEvent(1, 0, nullptr);
  if (m_hWaitEvent == nullptr) return -1;
  // Threads that never started would never release the caller.
  if (StartThreads(count) > 0) pendrel::TL_WaitForSingleObject(m_hWaitEvent, pendrel::TL_INFINITE);
  {
    pendrel::CSingleLock lock(&m_lock, 1);
    pendrel::TL_DestoryEvent(m_hWaitEvent);
    m_hWaitEvent = nullptr;
  }
  // The losers have nothing more to give: they end here, before the caller moves on.
  m_pPool->Stop(0);
  return m_nReturnValue;
}

int CTLHttpRequest::StartThreads(int count) { return m_pPool->Start(count); }

void CTLHttpRequest::SplitUrls(const char* urls) {
  m_urls.clear();
  if (urls == nullptr) return;
  std::string piece;
  for (const char* at = urls;; ++at) {
    if (*at == ' ' || *at == 0) {
      if (!piece.empty()) m_urls.push_back(piece);
      piece.clear();
      if (*at == 0) return;
    } else {
      piece += *at;
    }
  }
}

void CTLHttpRequest::StoreBody(const char* body, unsigned long length) {
  m_nBodyLength = length;
  if (body == nullptr || length == 0) return;
  m_body.SetDataLength(0);
  m_body.AppendData(body, static_cast<int>(length), 0);
}

// The stored body only when it holds the whole length: an older, shorter body must not be read
// past its end.
const char* CTLHttpRequest::BodyToSend() const {
  int stored = 0;
  const char* data = m_body.GetDataBuffer(stored);
  return stored > 0 && static_cast<unsigned long>(stored) >= m_nBodyLength ? data : nullptr;
}

void CTLHttpRequest::ConsumeSettings() {
  m_strRequestHeaders.Empty();
  m_options.clear();
}

int CTLHttpRequest::RequestByAll() {
  switch (m_dwFlags & MODE_MASK) {
    case MODE_RANDOM:
      m_nReturnValue = RequestByRanmdom();
      break;
    case MODE_FAST_URL:
      return RequestByFastUrl();  // keeps the return value itself, under the lock
    default:
      m_nReturnValue = RequestByNormal();
  }
  ConsumeSettings();
  return m_nReturnValue;
}

int CTLHttpRequest::RequestByNormal() {
  int result = -1;
  for (const std::string& url : m_urls) {
    m_strCurrentUrl = url.c_str();
    // A failed attempt's body must not stay in front of the next one's.
    m_dataBuffer.SetDataLength(0);
    result = m_pCurrent->Request(url.c_str(), BodyToSend(), m_nBodyLength, m_dwFlags);
    if (IsValidStatus(result)) {
      m_bHostKnown = 1;
      break;
    }
  }
  return result;
}

int CTLHttpRequest::RequestByRanmdom() {
  std::srand(static_cast<unsigned int>(std::time(nullptr)));
  std::vector<std::string> left = m_urls;
  std::vector<std::string> order;
  while (!left.empty()) {
    const std::size_t pick = static_cast<std::size_t>(std::rand()) % left.size();
    order.push_back(left[pick]);
    left.erase(left.begin() + static_cast<long>(pick));
  }
  m_urls = order;
  return RequestByNormal();
}

int CTLHttpRequest::RequestByFastUrl() {
  CHttpRequestImpl* request = InitImpl();
  const std::string url = GetTestSpeedUrl();
  const int result = request->Request(url.c_str(), BodyToSend(), m_nBodyLength, m_dwFlags);
  bool reportFailure = false;
  {
    pendrel::CSingleLock lock(&m_lock, 1);
    if (request == m_pCurrent) {
      m_bWinnerEnded = true;
      // The winner's own end decides: a body cut off after its headers is a failure.
      m_nReturnValue = result;
    } else {
      delete request;
    }
    const bool everyoneEnded = ++m_nFinished == static_cast<int>(m_urls.size());
    if (everyoneEnded) {
      m_strRequestHeaders.Empty();
      m_options.clear();
      if (!m_bHasWinner) {
        m_strCurrentUrl = url.c_str();
        m_nReturnValue = result;
        reportFailure = (m_dwFlags & FLAG_ASYNC) != 0;
      }
    }
    if (m_hWaitEvent != nullptr && (m_bWinnerEnded || everyoneEnded)) pendrel::TL_SetEvent(m_hWaitEvent);
  }
  // Without a winner no transfer told the handler that the request ended.
  if (reportFailure && m_pHandler != nullptr)
    m_pHandler->OnHttpEvent(this, CHttpEventInterface::EVENT_FINISHED, nullptr, 0);
  return m_nReturnValue;
}

bool CTLHttpRequest::OnRequestNotify(unsigned int status, const char* url, CHttpRequestImpl* request) {
  pendrel::CSingleLock lock(&m_lock, 1);
  if (!IsValidStatus(static_cast<int>(status)) || m_bHasWinner) return false;
  m_bHasWinner = true;
  if (m_pCurrent != request) delete m_pCurrent;
  m_pCurrent = request;
  m_pCurrent->SetEventHandler(m_pHandler);
  m_bHostKnown = 1;
  m_strCurrentUrl = url != nullptr ? url : "";
  m_nReturnValue = static_cast<int>(status);
  return true;
}

std::string CTLHttpRequest::GetTestSpeedUrl() {
  pendrel::CSingleLock lock(&m_lock, 1);
  if (m_urls.empty()) return {};
  return m_urls[g_speedUrlIndex.fetch_add(1) % m_urls.size()];
}

bool CTLHttpRequest::IsStopping() const { return m_pPool != nullptr && m_pPool->IsStopping(); }

pendrel::CString CTLHttpRequest::GetHost() const {
  const int separator = m_strCurrentUrl.Find("://");
  if (m_strCurrentUrl.IsEmpty() || separator < 0) return {};
  const int slash = m_strCurrentUrl.Find('/', separator + 3);
  return slash < 0 ? m_strCurrentUrl : m_strCurrentUrl.Left(slash);
}

bool CTLHttpRequest::IsHost(const char* urls) {
  const pendrel::CString host = GetHost();
  if (urls == nullptr || *urls == 0 || host.IsEmpty()) return false;
  const std::vector<std::string> kept = m_urls;
  SplitUrls(urls);
  bool found = false;
  for (const std::string& url : m_urls) found = found || url.compare(0, host.GetLength(), host.c_str()) == 0;
  m_urls = kept;
  return found;
}

void CTLHttpRequest::FilterByHost() {
  if (m_bHostKnown == 0) return;
  const pendrel::CString host = GetHost();
  std::vector<std::string> kept;
  for (const std::string& url : m_urls)
    if (url.compare(0, host.GetLength(), host.c_str()) == 0) kept.push_back(url);
  m_urls = kept;
}

int CTLHttpRequest::SetOption(unsigned int option, const char* text) {
  if (option < kLowestOption || option > kHighestOption || text == nullptr) return 0;
  if (option == CLHttpRequest::OPTION_COMPOSITE_PROXY) RecordCompositeProxy(text);
  if (option == CLHttpRequest::OPTION_PROXY) {
    unsigned int proxyType = kProxyHttp;
    if (!IsCorrectProxy(text, proxyType)) return 0;
    return RecordProxy(text, proxyType);
  }
  Record(static_cast<int>(option), -1, text);
  return 1;
}

int CTLHttpRequest::SetOption(unsigned int option, unsigned int value) {
  if (option < kLowestOption || option > kHighestOption) return 0;
  Record(static_cast<int>(option), static_cast<int>(value), "");
  return 1;
}

void CTLHttpRequest::Record(int option, int value, const char* text) {
  OptionSet entry;
  entry.m_nOption = option;
  entry.m_nValue = value;
  entry.m_strText = text;
  m_options.push_back(entry);
}

int CTLHttpRequest::RecordProxy(const char* text, unsigned int proxyType) {
  Record(kOptionProxyType, static_cast<int>(proxyType), "");
  Record(CLHttpRequest::OPTION_PROXY, -1, text);
  return 1;
}

// host:port:kind[:user:password]. Each kind selects its own proxy type, so a SOCKS4 proxy is
// spoken to as SOCKS4.
int CTLHttpRequest::RecordCompositeProxy(const char* text) {
  std::vector<std::string> fields = SplitKeepingEmpty(text, ':');
  if (fields.size() > 5) fields.resize(5);
  if (fields.size() == 5)
    Record(kOptionProxyUserPassword, -1, (fields[3] + ":" + fields[4]).c_str());
  if (fields.size() < 3) return 0;
  const char* kind = fields[2].c_str();
  unsigned int proxyType = 0;
  if (strcasecmp(kind, "socks5") == 0)
    proxyType = kProxySocks5;
  else if (strcasecmp(kind, "socks4") == 0)
    proxyType = kProxySocks4;
  else if (strcasecmp(kind, "http") == 0)
    proxyType = kProxyHttp;
  else
    return 0;
  const std::string address = fields[0] + ":" + fields[1];
  if (!IsCorrectIPPort(address.c_str())) return 0;
  return RecordProxy((fields[2] + "=" + address).c_str(), proxyType);
}

void CTLHttpRequest::SetRequestHeader(const char* name, const char* value) {
  if (name == nullptr || value == nullptr || *value == 0) return;
  pendrel::CString line;
  line.Format("%s: %s\r\n", name, value);
  m_strRequestHeaders += line;
}

void CTLHttpRequest::SetRequestHeader(const char* name, long time) {
  const pendrel::CString date = pendrel::CTime(static_cast<time_t>(time)).FormatGmt("%a, %d %b %Y %H:%M:%S GMT");
  SetRequestHeader(name, date.c_str());
}

void CTLHttpRequest::SetRequestHeaderRaw(const char* text) {
  if (text != nullptr) m_strRequestHeaders = text;
}

void CTLHttpRequest::SetEventHandler(CHttpEventInterface* handler) {
  if (m_pCurrent == nullptr) return;
  m_pHandler = handler;
  m_pCurrent->SetEventHandler(handler);
}

int CTLHttpRequest::GetDataBuffer(pendrel::CTLSmartBuffer* out) {
  if (out == nullptr) return 0;
  int length = 0;
  const char* data = m_dataBuffer.GetDataBuffer(length);
  if (length > 0) out->AppendData(data, length, 0);
  return length;
}

const char* CTLHttpRequest::GetDataBufferEvil() {
  int length = 0;
  return m_dataBuffer.GetDataBuffer(length);
}

const char* CTLHttpRequest::GetDataBufferEvil(unsigned long& length) {
  int stored = 0;
  const char* data = m_dataBuffer.GetDataBuffer(stored);
  length = static_cast<unsigned long>(stored);
  return data;
}

unsigned long CTLHttpRequest::GetDataBufferLength() {
  unsigned long length = 0;
  GetDataBufferEvil(length);
  return length;
}

pendrel::CString CTLHttpRequest::GetResponseHeader(const char* name) {
  return name != nullptr ? m_pCurrent->GetResponseHeader(name) : pendrel::CString();
}

bool CTLHttpRequest::GetResponseHeader(const char* name, std::string& out) {
  out = GetResponseHeader(name).c_str();
  return !out.empty();
}

bool CTLHttpRequest::GetResponseHeader(const char* name, pendrel::CTime& out) {
  const pendrel::CString value = GetResponseHeader(name);
  if (value.IsEmpty()) return false;
  out = pendrel::CTime(pendrel::strtotime(value.c_str(), static_cast<unsigned int>(value.GetLength())));
  return true;
}

pendrel::CString CTLHttpRequest::GetResponseHeaderRaw() { return m_pCurrent->GetResponseHeaderRaw(); }
pendrel::CString CTLHttpRequest::GetSendError() { return m_pCurrent->GetSendError(); }
unsigned short CTLHttpRequest::GetStatus() { return m_pCurrent->GetStatus(); }
void CTLHttpRequest::CloseRequest() { m_pCurrent->CloseRequest(); }
void CTLHttpRequest::SetToDeath() { m_pCurrent->SetToDeath(); }

// The pool first: while its threads run, a fast-URL winner may replace the current request.
bool CTLHttpRequest::IsCanDelete() {
  return (m_pPool == nullptr || m_pPool->RunningCount() == 0) && m_pCurrent != nullptr && m_pCurrent->IsCanDelete();
}

pendrel::CString CTLHttpRequest::GetCurrentUrl() {
  pendrel::CSingleLock lock(&m_lock, 1);
  return m_strCurrentUrl;
}
