#include "clientinterface/CClientHandle.h"

#include <climits>
#include <cstring>
#include <vector>

#include "clientinterface/CH_COMM_EVENT.h"
#include "clientinterface/CH_ConnectParam.h"
#include "clientinterface/CH_HttpRequestParam.h"
#include "clientinterface/CH_SendParam.h"
#include "clientinterface/CClientSession.h"
#include "clientinterface/CTLHttpRequest.h"
#include "file/TLPathUtil.h"
#include "thread/CSingleLock.h"
#include "thread/TLInterlocked.h"
#include "util/TLCityHash.h"

long volatile CClientHandle::m_dwCommID = 16;
long volatile CClientHandle::m_dwSessionID = 16;

namespace {

constexpr unsigned int kProxyRead = CClientHandle::FLAG_PROXY_READ;
constexpr unsigned int kProxyUse = CClientHandle::FLAG_PROXY_USE;

// The low 16 bits of the counter's next value, never 0.
unsigned int NextLow16(long volatile& counter) {
  for (;;) {
    const auto value = static_cast<unsigned int>(pendrel::TL_InterlockedIncrement(&counter)) & 0xFFFFu;
    if (value != 0) return value;
  }
}

}  // namespace

CClientHandle::CClientHandle() = default;

CClientHandle::~CClientHandle() { ClearHttpRequest(); }

unsigned int CClientHandle::NewCommID() { return NextLow16(m_dwCommID) << 16; }

unsigned int CClientHandle::CreateSessionID(unsigned int& commId, unsigned int& sessionId) {
  if (commId != 0) {
    const unsigned int number = NextLow16(m_dwSessionID);
    commId = GetCommID(commId);
    sessionId = commId | number;
    return number;
  }
  commId = NewCommID();
  sessionId = commId + 1;
  return 1;
}

int CClientHandle::InitHandle(const char* path, unsigned int options) {
  if (options != 0) m_dwOptions = options;
  if (path != nullptr && *path != 0) {
    pendrel::CString folder(path);
    pendrel::TL_RegulatePathString(folder);
    char full[PATH_MAX + 1] = {};
    m_strBasePath = pendrel::TL_GetFileFullPath(full, folder.c_str()) == 0 ? pendrel::CString(full) : folder;
  }
  InitHttpRequest();
  return _InitHandle();
}

void CClientHandle::InitHttpRequest() { m_httpEvent.Attach(this); }

void CClientHandle::CloseHandle() { _CloseHandle(); }

void CClientHandle::_CloseHandle() {
  m_fnEvent.clear();
  m_fnReceive.clear();
  m_fnOperate.clear();
  ClearHttpRequest();
}

int CClientHandle::RunHandle() {
  m_dwFlags |= FLAG_RUNNING;
  return 0;
}

int CClientHandle::PreConnect(unsigned int, const char*, const char* address, unsigned int& commId,
                              CH_ConnectParam* params, int capacity) {
  if (address == nullptr || *address == 0 || params == nullptr || capacity <= 0) return -1;
  commId = NewCommID();
  params[0].m_dwSessionID = commId + 1;
  params[0].m_dwGroup = 0;
  params[0].m_strAddress = address;
  return 1;
}

int CClientHandle::PreSendData(unsigned int id, const char* data, int length, CH_SendParam* params, int capacity) {
  if (id == 0 || data == nullptr || length <= 0 || params == nullptr || capacity <= 0) return -1;
  params[0].m_dwSessionID = id + 1;
  params[0].m_buffer.SetDataLength(0);
  params[0].m_buffer.AppendData(data, length, 0);
  return 1;
}

int CClientHandle::PreClose(unsigned int id, unsigned int* sessionIds, int capacity) {
  if (sessionIds == nullptr || capacity < 2) return -1;
  sessionIds[0] = id + 1;
  return 1;
}

void CClientHandle::SetRecordAddress(CH_COMM_EVENT& record, const CAddressInfo& address) {
  record.m_wServerPort = address.m_nPort;
  const std::size_t length = strnlen(address.m_szAddress, sizeof(record.m_szServerAddr));
  std::memset(record.m_szServerAddr, 0, sizeof(record.m_szServerAddr));
  std::memcpy(record.m_szServerAddr, address.m_szAddress, length);
}

int CClientHandle::HandleEvent(unsigned int sessionId, unsigned int eventCode, unsigned int parameter,
                               CAddressInfo* address, void* extra) {
  const CH_EventCallback callback = m_fnEvent;
  if (!callback) return 0;
  CH_COMM_EVENT record(eventCode, sessionId, 0);
  if (address != nullptr) SetRecordAddress(record, *address);
  record.m_dwLinkSerial = CClientSession::ToldLinkSerial();
  return callback(&record, parameter, extra);
}

int CClientHandle::HandleReceiveData(unsigned int sessionId, const char* data, int length, int parameter) {
  const CH_ReceiveCallback callback = m_fnReceive;
  if (!callback) return 0;
  CH_COMM_EVENT record(0, sessionId, 0);
  record.SetSizeWords(length, parameter);
  return callback(&record, data, length);
}

int CClientHandle::OnConnect(unsigned int, unsigned int, pendrel::CTLSmartBuffer&) { return 0; }

int CClientHandle::OnServerReply(unsigned int, const char*, int, pendrel::CString&) { return 0; }

pendrel::CTLPackFilter* CClientHandle::CreatePackFilter(unsigned int) { return nullptr; }

int CClientHandle::OnHttpEvent(CH_COMM_EVENT* record, unsigned int code) {
  const CH_EventCallback callback = m_fnEvent;
  const int result = callback ? callback(record, code, nullptr) : 0;
  if (code == 100 && record->m_dwEventCode == 0x80000000u) {
    CTLHttpRequest* request = FindHttpRequest(record->m_dwSessionID);
    if (request == nullptr) return 0;
    if (request->IsReuse()) return 1;
    CloseHttpRequest(request);
    return 0;
  }
  return result;
}

int CClientHandle::OnHttpReceiveData(CH_COMM_EVENT* record, const char* data, int length) {
  return OnReceiveData(record, data, length);
}

int CClientHandle::SetProxyInfo(const char* text, unsigned int flags) {
  if ((flags & 0xF0) == 0 || (flags & 0x10) != 0) {
    m_strProxy.Empty();
    if (text != nullptr) m_strProxy = text;
  }
  if ((flags & 0x20) != 0) m_dwFlags = (flags & 0x100) != 0 ? (m_dwFlags | kProxyUse) : (m_dwFlags & ~kProxyUse);
  if ((flags & 0x01) == 0) _WriteProxyInfo();
  return 0;
}

int CClientHandle::GetProxyInfo(pendrel::CString& proxy) {
  if (m_strProxy.IsEmpty() && (m_dwFlags & kProxyRead) == 0) {
    _ReadProxyInfo();
    m_dwFlags |= kProxyRead;
  }
  proxy = m_strProxy;
  return (m_dwFlags & kProxyUse) != 0 ? 0 : -1;
}

int CClientHandle::OnTimer(int tick) {
  CheckHttpRequest();
  _CheckSomething(tick);
  return 0;
}

int CClientHandle::OperateSession(unsigned int id, unsigned int operation, void* data, int length) {
  const CH_OperateCallback callback = m_fnOperate;
  return callback ? callback(id, operation, data, length) : -1;
}

int CClientHandle::OnReceiveData(CH_COMM_EVENT* record, const char* data, int length) {
  const CH_ReceiveCallback callback = m_fnReceive;
  return callback ? callback(record, data, length) : 0;
}

int CClientHandle::OnEvent(CH_COMM_EVENT* record, unsigned int parameter, CAddressInfo* address, void* extra) {
  const CH_EventCallback callback = m_fnEvent;
  if (!callback) return 0;
  if (address != nullptr) SetRecordAddress(*record, *address);
  return callback(record, parameter, extra);
}

unsigned int CClientHandle::HttpRequestID(const CTLHttpRequest* request) {
  return pendrel::TL_CityHash32(reinterpret_cast<const char*>(&request), sizeof(request));
}

unsigned int CClientHandle::RequestFlags(unsigned int flags) {
  unsigned int requestFlags = (flags >> 28) & 0x7;
  if ((flags & 0xF) == 1) requestFlags |= CTLHttpRequest::MODE_FAST_URL;
  if ((flags & 0xF) == 2) requestFlags |= CTLHttpRequest::MODE_RANDOM;
  return requestFlags;
}

CTLHttpRequest* CClientHandle::CreateHttpRequest(unsigned int& requestId, CH_HttpRequestParam& param,
                                                 unsigned int flags) {
  pendrel::CSingleLock lock(&m_httpLock, 1);
  if (requestId != 0) {
    auto found = m_httpRequests.find(requestId);
    if (found != m_httpRequests.end() && found->second->IsReuse()) return found->second;
  }
  if ((flags & 0x40000000u) != 0) {
    for (auto& [id, request] : m_httpRequests) {
      if (!request->IsReuse() || !request->IsHost(param.m_strUrl.c_str())) continue;
      requestId = id;
      return request;
    }
  }
  auto* request = new CTLHttpRequest;
  if ((flags & 0x10000000u) != 0) request->SetEventHandler(&m_httpEvent);
  pendrel::CString proxy;
  if (GetProxyInfo(proxy) == 0 && !proxy.IsEmpty()) request->SetOption(198u, proxy.c_str());
  if (param.m_dwTimeout != 0) request->SetOption(78u, param.m_dwTimeout);
  requestId = HttpRequestID(request);
  m_httpRequests[requestId] = request;
  return request;
}

int CClientHandle::HttpRequestData(unsigned int& requestId, CH_HttpRequestParam& param, unsigned int flags) {
  CTLHttpRequest* request = CreateHttpRequest(requestId, param, flags);
  if (request == nullptr) return -1;
  if (!param.m_strHeader.IsEmpty()) request->SetRequestHeaderRaw(param.m_strHeader.c_str());
  const int result = request->Request(param.m_strUrl.c_str(), param.m_pBody, param.m_nBodyLength < 0 ? 0 : param.m_nBodyLength,
                                      RequestFlags(flags), param.m_dwContextID);
  const bool failed = IsHttpFailure(result);
  if ((flags & 0x10000000u) != 0) {
    // A request that never started sends no finish event: closed here, so the timer deletes it.
    if (failed) CloseHttpRequest(request);
    return failed ? -1 : 0;
  }
  if (!failed) request->GetDataBuffer(&param.m_bufReply);
  CloseHttpRequest(request);
  return failed ? -1 : 0;
}

int CClientHandle::SendHttpRequest(CTLHttpRequest* request, const char* url, const char* body, int length,
                                   unsigned int flags, unsigned int contextId) {
  if (request == nullptr) return -1;
  const int result = request->Request(url, body, length < 0 ? 0 : length, RequestFlags(flags), contextId);
  return IsHttpFailure(result) ? -1 : 0;
}

CTLHttpRequest* CClientHandle::FindHttpRequest(unsigned int requestId) {
  if (requestId == 0) return nullptr;
  pendrel::CSingleLock lock(&m_httpLock, 1);
  auto found = m_httpRequests.find(requestId);
  return found != m_httpRequests.end() ? found->second : nullptr;
}

void CClientHandle::CloseHttpRequest(unsigned int requestId) { CloseHttpRequest(FindHttpRequest(requestId)); }

void CClientHandle::CloseHttpRequest(CTLHttpRequest* request) {
  if (request == nullptr || request->IsReuse()) return;
  request->CloseRequest();
  request->SetToDeath();
}

void CClientHandle::CheckHttpRequest() {
  std::vector<CTLHttpRequest*> done;
  {
    pendrel::CSingleLock lock(&m_httpLock, 1);
    for (auto it = m_httpRequests.begin(); it != m_httpRequests.end();) {
      if (!it->second->IsCanDelete()) {
        ++it;
        continue;
      }
      done.push_back(it->second);
      it = m_httpRequests.erase(it);
    }
  }
  for (CTLHttpRequest* request : done) delete request;
}

// Deleted outside the lock: a request's threads may be reporting to this handle, which looks
// the request up under that lock.
void CClientHandle::ClearHttpRequest() {
  m_httpEvent.Detach();
  std::map<unsigned int, CTLHttpRequest*> all;
  {
    pendrel::CSingleLock lock(&m_httpLock, 1);
    all.swap(m_httpRequests);
  }
  for (auto& entry : all) delete entry.second;
}
