/*
 * Wraps one libcurl easy handle reached through CurlLibrary: Request prepares or reuses the
 * handle, sets the URL and body, performs the transfer and returns the HTTP status. The caller's
 * options go on first, then fixed protocol, certificate and callback settings. The static
 * callbacks forward to the instance, which stores the body, collects headers and feeds uploads
 * from the event handler. It stops the transfer when the owner or m_bDeath asks. The handler and
 * owner hear of the end of the headers, of the data and of the finish.
 */
#include "clientinterface/CLHttpRequest.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "clientinterface/CHttpEventInterface.h"
#include "clientinterface/CTLHttpRequest.h"
#include "clientinterface/CurlLibrary.h"
#include "util/CTLSmartBuffer.h"

namespace {

constexpr long kDefaultTimeoutSeconds = 15;
constexpr const char* kAllowedProtocols = "http,https";

CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }

// Hands a value to libcurl only in the form the option takes: a wrongly typed value (a number
// where libcurl expects a pointer) would make it read or call through a stray address.
CURLcode SetTypedOption(const CurlLibrary& library, CURL* curl, const HttpOptionSet& entry) {
  // Unknown option ids are refused before any value reaches libcurl.
  const curl_easyoption* known = library.easy_option_by_id(static_cast<CURLoption>(entry.m_nOption));
  if (known == nullptr) return CURLE_UNKNOWN_OPTION;
  const auto option = static_cast<CURLoption>(entry.m_nOption);
  // A value of -1 marks a text option, which must be a string option with non-empty text.
  if (entry.m_nValue == -1) {
    if (known->type != CURLOT_STRING || entry.m_strText.IsEmpty()) return CURLE_BAD_FUNCTION_ARGUMENT;
    return library.easy_setopt(curl, option, entry.m_strText.c_str());
  }
  switch (known->type) {
    case CURLOT_LONG:
    case CURLOT_VALUES:
      return library.easy_setopt(curl, option, static_cast<long>(entry.m_nValue));
    case CURLOT_OFF_T:
      return library.easy_setopt(curl, option, static_cast<curl_off_t>(entry.m_nValue));
    default:
      return CURLE_BAD_FUNCTION_ARGUMENT;
  }
}

}  // namespace

CLHttpRequest::CLHttpRequest() : m_pLibrary(CurlLibrary::Get()) {}

CLHttpRequest::~CLHttpRequest() { CloseRequest(); }

void CLHttpRequest::SetData(pendrel::CTLSmartBuffer* dataBuffer, pendrel::CString* requestHeaders,
                            std::vector<HttpOptionSet>* options) {
  m_pDataBuffer = dataBuffer;
  m_pRequestHeaders = requestHeaders;
  m_pOptions = options;
}

void CLHttpRequest::CloseRequest() {
  if (m_pHeaderList != nullptr) m_pLibrary->slist_free_all(m_pHeaderList);
  m_pHeaderList = nullptr;
  if (m_pCurl != nullptr) m_pLibrary->easy_cleanup(Easy(m_pCurl));
  m_pCurl = nullptr;
}

// Values of a second or more round down to whole seconds: 2500 gives 2000, while 999 stays 999.
long CLHttpRequest::TimeoutMs(int value) { return value >= 1000 ? value / 1000 * 1000L : value; }

int CLHttpRequest::Request(const char* url, const char* body, unsigned long length, unsigned int flags) {
  m_bAborted = false;
  m_dwUploadOffset = 0;
  // With FLAG_REUSE and an existing handle, PrepareHandle is skipped, so the earlier options,
  // headers and defaults stay as they were.
  if (((flags & FLAG_REUSE) == 0 || m_pCurl == nullptr) && !PrepareHandle()) return -5;
  if (url == nullptr || m_pLibrary->easy_setopt(Easy(m_pCurl), CURLOPT_URL, url) != CURLE_OK) return -4;
  m_strUrl = url;
  SetBody(body, length);
  m_dwFlags = flags;
  const int result = SendRequest();
  // A transfer stopped by the header callback still reports its status; other failures, including
  // a stop through the progress callback, give -1.
  if (result != CURLE_OK && !m_bAborted) return -1;
  const unsigned short status = GetStatus();
  return status != 0 ? status : -1;
}

bool CLHttpRequest::PrepareHandle() {
  CloseRequest();
  // Reset before SetOptions, where OPTION_STORE_BODY may turn it off.
  m_nStoreBody = 1;
  if (m_pLibrary == nullptr) {
    m_strSendError = CurlLibrary::LoadError().c_str();
    return false;
  }
  m_pCurl = m_pLibrary->easy_init();
  if (m_pCurl == nullptr) return false;
  SetDefaults();
  SetOptions();
  CURL* curl = Easy(m_pCurl);
  // After the options, so none of them can lift these.
  m_pLibrary->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  m_pLibrary->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  m_pLibrary->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  m_pLibrary->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  m_pLibrary->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  m_pLibrary->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CLHttpRequest::OnWrite);
  m_pLibrary->easy_setopt(curl, CURLOPT_WRITEDATA, this);
  m_pLibrary->easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CLHttpRequest::OnHeader);
  m_pLibrary->easy_setopt(curl, CURLOPT_HEADERDATA, this);
  m_pLibrary->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CLHttpRequest::OnProgress);
  m_pLibrary->easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  // Turns the progress callback on; it is the path through which ShouldStop ends a transfer.
  m_pLibrary->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  SetRequestHeaders();
  return true;
}

void CLHttpRequest::SetDefaults() {
  CURL* curl = Easy(m_pCurl);
  m_pLibrary->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  m_pLibrary->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kDefaultTimeoutSeconds);
  m_pLibrary->easy_setopt(curl, CURLOPT_TIMEOUT, kDefaultTimeoutSeconds);
}

void CLHttpRequest::SetOptions() {
  if (m_pOptions == nullptr) return;
  for (HttpOptionSet& option : *m_pOptions) SetOption(option);
}

void CLHttpRequest::SetOption(HttpOptionSet& option) {
  CURL* curl = Easy(m_pCurl);
  switch (option.m_nOption) {
    case OPTION_STORE_BODY:
      m_nStoreBody = option.m_nValue;
      return;
    // These are accepted but change nothing on the handle.
    case OPTION_RESERVED:
    case OPTION_COMPOSITE_PROXY:
      return;
    case OPTION_TIMEOUT_MS: {
      if (option.m_nValue < 0) return;
      const long ms = TimeoutMs(option.m_nValue);
      if (m_pLibrary->easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms) == CURLE_OK &&
          m_pLibrary->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms) == CURLE_OK)
        option.m_bApplied = 1;
      return;
    }
    case OPTION_PROXY: {
      const int equals = option.m_strText.Find('=');
      if (equals < 0) return;
      // Only the text after the first '=' is used as the proxy address: "proxy=host:8080" sets
      // host:8080.
      const pendrel::CString address = option.m_strText.Mid(equals + 1);
      if (m_pLibrary->easy_setopt(curl, CURLOPT_PROXY, address.c_str()) == CURLE_OK) option.m_bApplied = 1;
      return;
    }
    default:
      if (SetTypedOption(*m_pLibrary, curl, option) == CURLE_OK) option.m_bApplied = 1;
  }
}

void CLHttpRequest::SetRequestHeaders() {
  if (m_pRequestHeaders == nullptr || m_pRequestHeaders->IsEmpty()) return;
  const pendrel::CString& text = *m_pRequestHeaders;
  int start = 0;
  // Splits on CRLF and skips empty pieces: "A: 1\r\n\r\nB: 2" yields two headers. A failed append
  // keeps the list built so far.
  while (start < text.GetLength()) {
    int end = text.Find("\r\n", start);
    if (end < 0) end = text.GetLength();
    if (end > start) {
      curl_slist* grown = m_pLibrary->slist_append(m_pHeaderList, text.Mid(start, end - start).c_str());
      if (grown != nullptr) m_pHeaderList = grown;
    }
    start = end + 2;
  }
  if (m_pHeaderList != nullptr) m_pLibrary->easy_setopt(Easy(m_pCurl), CURLOPT_HTTPHEADER, m_pHeaderList);
}

void CLHttpRequest::SetBody(const char* body, unsigned long length) {
  // A zero length leaves the handle's body settings untouched.
  if (length == 0) return;
  CURL* curl = Easy(m_pCurl);
  m_pLibrary->easy_setopt(curl, CURLOPT_POST, 1L);
  if (body != nullptr) {
    m_pLibrary->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(length));
    m_pLibrary->easy_setopt(curl, CURLOPT_POSTFIELDS, body);
  } else if (m_pHandler != nullptr) {
    m_pLibrary->easy_setopt(curl, CURLOPT_READFUNCTION, &CLHttpRequest::OnRead);
    m_pLibrary->easy_setopt(curl, CURLOPT_READDATA, this);
    m_pLibrary->easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  } else {
    // An empty body: without one libcurl would read the POST body from standard input.
    m_pLibrary->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    m_pLibrary->easy_setopt(curl, CURLOPT_POSTFIELDS, "");
  }
}

int CLHttpRequest::SendRequest() {
  const CURLcode result = m_pLibrary != nullptr ? m_pLibrary->easy_perform(Easy(m_pCurl)) : CURLE_FAILED_INIT;
  if (result != CURLE_OK)
    m_strSendError = m_pLibrary != nullptr ? m_pLibrary->easy_strerror(result) : CurlLibrary::LoadError().c_str();
  // Read now: a handler may close the handle on the finish event.
  GetStatus();
  if (m_pHandler != nullptr) {
    // On success, an empty OnReceiveData call marks the end of the data; EVENT_FINISHED follows
    // whether or not the transfer succeeded.
    if (result == CURLE_OK) m_pHandler->OnReceiveData(m_pOwner, nullptr, 0);
    m_pHandler->OnHttpEvent(m_pOwner, CHttpEventInterface::EVENT_FINISHED, nullptr, 0);
  }
  return result;
}

unsigned short CLHttpRequest::GetStatus() {
  if (m_pCurl != nullptr) m_pLibrary->easy_getinfo(Easy(m_pCurl), CURLINFO_RESPONSE_CODE, &m_nStatus);
  // The status is kept in m_nStatus, so later calls return it even after the handle is gone.
  return static_cast<unsigned short>(m_nStatus & 0xFFFF);
}

pendrel::CString CLHttpRequest::GetResponseHeader(const char* name) const {
  if (name == nullptr) return {};
  // Searched from the newest, so with redirects the last response's header of that name wins; the
  // match ignores case.
  for (auto it = m_headers.rbegin(); it != m_headers.rend(); ++it)
    if (strcasecmp(it->m_strName.c_str(), name) == 0) return it->m_strValue;
  return {};
}

bool CLHttpRequest::ShouldStop() const { return m_bDeath.load() || (m_pOwner != nullptr && m_pOwner->IsStopping()); }

size_t CLHttpRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
  return static_cast<CLHttpRequest*>(self)->Header(data, size * count);
}

size_t CLHttpRequest::OnWrite(char* data, size_t size, size_t count, void* self) {
  return static_cast<CLHttpRequest*>(self)->Write(data, size * count);
}

size_t CLHttpRequest::OnRead(char* buffer, size_t size, size_t count, void* self) {
  return static_cast<CLHttpRequest*>(self)->Read(buffer, size * count);
}

int CLHttpRequest::OnProgress(void* self, long long, long long, long long, long long) {
  // A nonzero return makes libcurl abort the transfer.
  return static_cast<CLHttpRequest*>(self)->ShouldStop() ? 1 : 0;
}

size_t CLHttpRequest::Header(const char* data, size_t size) {
  if (data == nullptr) return 0;
  // Any line but the blank one that ends the headers is kept raw and, when it has a colon, split
  // at the first colon into name and value.
  if (size != 2 || std::memcmp(data, "\r\n", 2) != 0) {
    const pendrel::CString line(data, static_cast<int>(size));
    m_strRawHeaders += line;
    const int colon = line.Find(':');
    if (colon >= 0) m_headers.push_back({line.Left(colon), line.Mid(colon + 1)});
    return size;
  }
  // At the end of the headers, the owner (with FLAG_FAST_URL) and then the handler may refuse the
  // response. Returning 0 makes libcurl stop, and m_bAborted lets Request still return the status.
  if (m_pOwner != nullptr && (m_dwFlags & FLAG_FAST_URL) != 0 &&
      !m_pOwner->OnRequestNotify(GetStatus(), m_strUrl.c_str(), this)) {
    m_bAborted = true;
    return 0;
  }
  if (m_pHandler != nullptr && m_pHandler->OnFinishSendRequest(m_pOwner) == 0) {
    m_bAborted = true;
    return 0;
  }
  return size;
}

size_t CLHttpRequest::Write(const char* data, size_t size) {
  // Returning less than size makes libcurl fail the transfer.
  if (data == nullptr || ShouldStop()) return 0;
  if (m_nStoreBody != 0 && m_pDataBuffer != nullptr && size > 0) {
    int stored = 0;
    // stored receives the length already held, which bounds the append: with 2147483600 held,
    // INT_MAX leaves room for 47 more bytes, so a 100-byte piece fails.
    m_pDataBuffer->GetDataBuffer(stored);
    // A body the buffer cannot hold whole fails the transfer rather than arriving cut short.
    if (size > static_cast<size_t>(INT_MAX - stored) ||
        m_pDataBuffer->AppendData(data, static_cast<int>(size), 0) == nullptr)
      return 0;
  }
  // The handler sees each piece whether or not it was stored.
  if (m_pHandler != nullptr) m_pHandler->OnReceiveData(m_pOwner, data, size);
  return size;
}

size_t CLHttpRequest::Read(char* buffer, size_t room) {
  if (m_pHandler == nullptr) return 0;
  const char* supplied = nullptr;
  // The handler takes an unsigned int, so room is clamped; its answer is clamped again before the
  // copy.
  const auto clampedRoom = static_cast<unsigned int>(std::min<size_t>(room, UINT_MAX));
  unsigned int count = m_pHandler->ReadData(supplied, m_dwUploadOffset, clampedRoom);
  // When the handler gives no data this returns 0, which libcurl takes as the end of the upload.
  if (supplied == nullptr) return 0;
  count = std::min(count, clampedRoom);
  std::memcpy(buffer, supplied, count);
  // The offset tells the handler where the next piece starts.
  m_dwUploadOffset += count;
  return count;
}
