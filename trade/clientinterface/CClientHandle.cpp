#include "clientinterface/CClientHandle.h"

#include <climits>
#include <cstring>

#include "clientinterface/CH_COMM_EVENT.h"
#include "clientinterface/CH_ConnectParam.h"
#include "clientinterface/CH_HttpRequestParam.h"
#include "clientinterface/CH_SendParam.h"
#include "file/TLPathUtil.h"
#include "thread/TLInterlocked.h"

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

void CClientHandle::InitHttpRequest() { m_pHttpSinkOwner = this; }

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
    if (FindHttpRequest(record->m_dwSessionID) == nullptr) return 0;
    CloseHttpRequest(record->m_dwSessionID);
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

// Stand-in until the HTTP client lands: no request can be made.
int CClientHandle::HttpRequestData(unsigned int&, CH_HttpRequestParam&, unsigned int) { return -1; }

// Stand-in until the HTTP client lands: no request can be made.
void* CClientHandle::CreateHttpRequest(unsigned int&, CH_HttpRequestParam&, unsigned int) { return nullptr; }

// Stand-in until the HTTP client lands: no request can be sent.
int CClientHandle::SendHttpRequest(void*, const char*, const char*, int, unsigned int, unsigned int) { return -1; }

// Stand-in until the HTTP client lands: the table is always empty.
void* CClientHandle::FindHttpRequest(unsigned int) { return nullptr; }

// Stand-in until the HTTP client lands: there is nothing to close.
void CClientHandle::CloseHttpRequest(unsigned int) {}

// Stand-in until the HTTP client lands: there is nothing to delete.
void CClientHandle::CheckHttpRequest() {}

// Stand-in until the HTTP client lands: detaches the sink; the table is always empty.
void CClientHandle::ClearHttpRequest() { m_pHttpSinkOwner = nullptr; }
