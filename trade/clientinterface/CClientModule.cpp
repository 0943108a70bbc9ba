#include "clientinterface/CClientModule.h"

#include <algorithm>

#include "clientinterface/CClientHandle.h"
#include "clientinterface/CClientReceiveThread.h"
#include "clientinterface/CH_ConnectParam.h"
#include "clientinterface/CH_HttpRequestParam.h"
#include "clientinterface/CH_SendParam.h"
#include "thread/CSingleLock.h"
#include "thread/TLInterlocked.h"
#include "thread/TLThread.h"
#include "util/TLMachineInfo.h"

using pendrel::CSingleLock;
using pendrel::CTLRefPtr;

namespace {

constexpr unsigned int kSessionRemoved = 0x40000000;
constexpr unsigned int kTimerPassMs = 1000;

}  // namespace

CClientModule::CClientModule() = default;

CClientModule::~CClientModule() {
  _CloseModule();
  CSingleLock lock(&m_csSession, 1);
  m_mapSession.RemoveAll();
}

int CClientModule::InitModule(const char* path, unsigned int flags, unsigned int options, CClientHandle* handle) {
  CClientHandle* current = m_pHandle.load();
  if (current != nullptr) {
    if ((flags & INIT_REINIT) == 0) return -2;
  } else {
    if (path == nullptr || *path == 0) return -1;
    if (handle != nullptr) {
      current = handle;
      m_byFlags |= 1;
    } else {
      current = CreateClientHandle();
      if (current == nullptr) return -3;
    }
    m_pHandle = current;
  }
  CloseSessionsOf(0);
  const int initialised = current->InitHandle(path, options);
  current->m_fnOperate.bind(this, &CClientModule::OperateSession);
  if ((flags & INIT_NO_TIMER_THREAD) == 0 && m_hTimerThread == nullptr) StartTimerThread();
  if ((flags & INIT_RECEIVE_POOL) != 0) _CreateReceiveThread(pendrel::TL_GetNumberOfCpu() * 5);
  return initialised != 0 ? -4 : 0;
}

int CClientModule::CloseSessionsOf(unsigned int id) {
  CClientHandle* handle = m_pHandle.load();
  if (handle == nullptr) return -1;
  unsigned int ids[MAX_SESSIONS] = {};
  const int count = handle->PreClose(id, ids, MAX_SESSIONS);
  int closed = 0;
  int last = 0;
  for (int index = 0; index < count; ++index) {
    last = _CloseSession(ids[index], 2);
    if (last >= 0) ++closed;
  }
  return count < 1 ? -1 : (closed > 0 ? closed : -1);
}

int CClientModule::_CloseModule() {
  _ClearReceiveThread();
  if (m_pHandle.load() == nullptr) return 0;
  StopTimerThread();
  DetachSessions();
  const int result = CloseSessionsOf(0);
  if ((m_byFlags & 1) == 0) delete m_pHandle.load();
  m_pHandle = nullptr;
  return result;
}

void CClientModule::DetachSessions() {
  std::vector<CTLRefPtr<CClientSession>> sessions;
  {
    CSingleLock lock(&m_csSession, 1);
    for (int index = 0; index < m_mapSession.GetCount(); ++index) {
      unsigned int id = 0;
      sessions.push_back(m_mapSession.GetAt(index, id));
    }
  }
  // A fast-connect decision makes links and reports to the handle: it ends first.
  for (const CTLRefPtr<CClientSession>& session : sessions) {
    session->EndFastConnect();
    session->DetachLinks();
  }
}

void CClientModule::DeleteClientHandle() {
  if ((m_byFlags & 1) == 0) delete m_pHandle.load();
  m_pHandle = nullptr;
}

int CClientModule::ConnectSession(unsigned int& commId, unsigned int linkMode, unsigned int connectMode,
                                  const char* serverName, const char* address, const char* proxy) {
  CClientHandle* handle = m_pHandle.load();
  if (handle == nullptr) return -1;
  if (commId != 0) {
    CloseSessionsOf(commId);
    commId = 0;
  }
  std::vector<CH_ConnectParam> params(MAX_SESSIONS);
  const int count = handle->PreConnect(connectMode, serverName, address, commId, params.data(), MAX_SESSIONS);
  if (count < 1) return -1;
  pendrel::CString proxyText(proxy != nullptr ? proxy : "");
  if (proxyText.IsEmpty()) {
    pendrel::CString stored;
    if (handle->GetProxyInfo(stored) == 0) proxyText = stored;
  }
  int started = 0;
  for (int index = 0; index < std::min(count, MAX_SESSIONS); ++index) {
    const CH_ConnectParam& param = params[index];
    if (_ConnectSession(param.m_dwSessionID, linkMode, param.m_dwGroup, param.m_strAddress.c_str(),
                        proxyText.c_str()) >= 0)
      ++started;
  }
  return started > 0 ? started : -1;
}

int CClientModule::_ConnectSession(unsigned int sessionId, unsigned int linkMode, unsigned int group,
                                   const char* addressList, const char* proxy) {
  CTLRefPtr<CClientSession> session = CreateSession(sessionId);
  if (session == nullptr) return -1;
  const int result = session->StartConnect(linkMode, group, addressList, proxy);
  if (result < 0) {
    session->SetToDeath();
    return -1;
  }
  return result;
}

CTLRefPtr<CClientSession> CClientModule::CreateSession(unsigned int sessionId) {
  CTLRefPtr<CClientSession> session(_CreateNewSession());
  if (session == nullptr) return session;
  session->m_nSessionID = sessionId;
  if (CClientHandle* handle = m_pHandle.load()) {
    if (pendrel::CTLPackFilter* filter = handle->CreatePackFilter(sessionId)) session->SetPackFilter(filter, 1);
  }
  session->m_fnEventNotify.bind(this, &CClientModule::EventFunc);
  session->m_fnReceiveData.bind(this, &CClientModule::ReceiveDataFunc);
  session->m_fnConnect.bind(this, &CClientModule::OnConnectFunc);
  session->m_fnServerReply.bind(this, &CClientModule::ServerReplyFunc);
  CSingleLock lock(&m_csSession, 1);
  m_mapSession.SetAt(sessionId, session);
  return session;
}

CTLRefPtr<CClientSession> CClientModule::FindSession(unsigned int sessionId) {
  CTLRefPtr<CClientSession> session;
  CSingleLock lock(&m_csSession, 1);
  m_mapSession.Lookup(sessionId, session);
  return session;
}

int CClientModule::GetSessionCount() {
  CSingleLock lock(&m_csSession, 1);
  return m_mapSession.GetCount();
}

int CClientModule::SendData(unsigned int id, const char* data, int length, unsigned int flags) {
  CClientHandle* handle = m_pHandle.load();
  if (handle == nullptr) return -1;
  std::vector<CH_SendParam> params(MAX_SESSIONS);
  const int count = handle->PreSendData(id, data, length, params.data(), MAX_SESSIONS);
  int accepted = 0;
  for (int index = 0; index < std::min(count, MAX_SESSIONS); ++index) {
    int size = 0;
    const char* bytes = params[index].m_buffer.GetDataBuffer(size);
    if (_SendData(params[index].m_dwSessionID, bytes, size, flags) >= 0) ++accepted;
  }
  return accepted > 0 ? accepted : -1;
}

int CClientModule::_SendData(unsigned int sessionId, const char* data, int length, unsigned int flags) {
  CTLRefPtr<CClientSession> session = FindSession(sessionId);
  return session != nullptr ? session->Send(data, length, flags) : -1;
}

int CClientModule::CloseSession(unsigned int id, unsigned int mode) {
  CClientHandle* handle = m_pHandle.load();
  if (handle == nullptr) return -1;
  unsigned int ids[MAX_SESSIONS] = {};
  const int count = handle->PreClose(id, ids, MAX_SESSIONS);
  int closed = 0;
  for (int index = 0; index < std::min(count, MAX_SESSIONS); ++index)
    if (_CloseSession(ids[index], mode) >= 0) ++closed;
  return closed > 0 ? closed : -1;
}

int CClientModule::_CloseSession(unsigned int sessionId, unsigned int mode) {
  CTLRefPtr<CClientSession> session = FindSession(sessionId);
  if (session == nullptr) return -1;
  session->Close(mode);
  session->SetToDeath();
  return 0;
}

int CClientModule::GetSessionStatus(unsigned int sessionId) {
  CTLRefPtr<CClientSession> session = FindSession(sessionId);
  return session != nullptr ? static_cast<int>(session->GetStatus()) : -1;
}

pendrel::CString CClientModule::GetSessionLastErrorMsg(unsigned int sessionId) {
  CTLRefPtr<CClientSession> session = FindSession(sessionId);
  return session != nullptr ? session->GetLastError() : pendrel::CString();
}

int CClientModule::ReconnectSession(unsigned int sessionId, unsigned int* closedLink) {
  CTLRefPtr<CClientSession> session = FindSession(sessionId);
  return session != nullptr ? session->ReConnect(closedLink) : -1;
}

int CClientModule::SetProxyInfo(const char* text, unsigned int flags) {
  CClientHandle* handle = m_pHandle.load();
  return handle != nullptr ? handle->SetProxyInfo(text, flags) : -1;
}

int CClientModule::HttpRequestData(unsigned int& requestId, CH_HttpRequestParam& param, unsigned int flags) {
  CClientHandle* handle = m_pHandle.load();
  return handle != nullptr ? handle->HttpRequestData(requestId, param, flags) : -1;
}

int CClientModule::OperateSession(unsigned int id, unsigned int operation, void* data, int length) {
  const unsigned int code = operation & 0xFF;
  if (code == 3) {
    const auto* one = static_cast<const ConnectOne*>(data);
    return one != nullptr ? _ConnectSession(id, one->linkMode, one->group, one->addressList.c_str(), one->proxy.c_str())
                          : -1;
  }
  if (code < 1 || code > 7) return -1;
  CTLRefPtr<CClientSession> session = FindSession(id);
  if (session == nullptr) return -1;
  switch (code) {
    case 1:
      return session->Send(static_cast<const char*>(data), length, 1);
    case 2:
      session->Close(2);
      return 0;
    case 4: {
      const unsigned int merge = (operation >> 8) & 0xF;
      return session->SetAddressInfo(static_cast<const char*>(data), merge == 1 || merge == 2 ? merge : 0);
    }
    case 5:
      return data != nullptr ? session->SetGroup(*static_cast<const unsigned int*>(data)) : -1;
    case 6:
      return session->IsConnected() ? 1 : 0;
    default:
      return session->ReConnect();
  }
}

int CClientModule::_HandleTimer(int tick) {
  CClientHandle* handle = m_pHandle.load();
  if (handle == nullptr) return -1;
  handle->OnTimer(tick);
  CheckSession();
  return 0;
}

void CClientModule::CheckSession() {
  CSingleLock lock(&m_csSession, 1);
  for (int index = 0; index < m_mapSession.GetCount();) {
    unsigned int id = 0;
    CTLRefPtr<CClientSession> session = m_mapSession.GetAt(index, id);
    if (!session->IsCanDelete()) {
      session->OnTimer();
      ++index;
      continue;
    }
    if (CClientHandle* handle = m_pHandle.load()) handle->HandleEvent(id, kSessionRemoved, 0, nullptr, nullptr);
    m_mapSession.RemoveKey(id);
  }
}

int CClientModule::StartTimerThread() {
  if (m_hTimerThread != nullptr) return 0;
  m_bTimerStop = false;
  m_evTimer.ResetEvent();
  m_hTimerThread = pendrel::TL_CreateThread(&CClientModule::HandleTimerProc, this, nullptr);
  return m_hTimerThread != nullptr ? 0 : -1;
}

void CClientModule::StopTimerThread() {
  if (m_hTimerThread == nullptr) return;
  m_bTimerStop = true;
  m_evTimer.SetEvent();
  pendrel::TL_WaitThread(m_hTimerThread, 0xFFFFFFFFu);  // it leaves within its pass
  m_hTimerThread = nullptr;
}

void* CClientModule::HandleTimerProc(void* module) {
  auto* self = static_cast<CClientModule*>(module);
  for (int tick = 0; !self->m_bTimerStop && self->m_pHandle.load() != nullptr; ++tick) {
    if (CClientHandle* handle = self->m_pHandle.load()) handle->OnTimer(tick);
    self->CheckSession();
    self->m_evTimer.Lock(kTimerPassMs);
  }
  return nullptr;
}

int CClientModule::EventFunc(CClientSession* session, unsigned int event, unsigned int value, CAddressInfo* address,
                             void* data) {
  CClientHandle* handle = m_pHandle.load();
  return handle != nullptr ? handle->HandleEvent(session->m_nSessionID, event, value, address, data) : 0;
}

int CClientModule::ReceiveDataFunc(CClientSession* session, const char* data, int length, int parameter) {
  CClientHandle* handle = m_pHandle.load();
  if (handle == nullptr) return 0;
  {
    CSingleLock lock(&m_csReceive, 1);
    if (!m_pool.empty()) {
      CClientReceiveThread* worker = _FindReceiveThread(session->m_nSessionID);
      if (worker != nullptr) {
        worker->m_queue.push_back({session->m_nSessionID, std::string(data, length > 0 ? length : 0), parameter});
        worker->Wake();
        return 0;
      }
    }
  }
  // A packet the handle could not use (garbage, say) has been dealt with there; a negative answer
  // would stop the transport's batch and leave the packets behind it in the same read unread.
  const int handled = handle->HandleReceiveData(session->m_nSessionID, data, length, parameter);
  return handled < 0 ? 0 : handled;
}

int CClientModule::OnConnectFunc(CClientSession* session, int testFlag, pendrel::CTLSmartBuffer& packet) {
  CClientHandle* handle = m_pHandle.load();
  return handle != nullptr ? handle->OnConnect(session->m_nSessionID, static_cast<unsigned int>(testFlag), packet) : 0;
}

int CClientModule::ServerReplyFunc(CClientSession* session, const char* data, int length, pendrel::CString& text) {
  CClientHandle* handle = m_pHandle.load();
  return handle != nullptr ? handle->OnServerReply(session->m_nSessionID, data, length, text) : 0;
}

void CClientModule::_CreateReceiveThread(int count) {
  CSingleLock lock(&m_csReceive, 1);
  if (count <= 0 || !m_pool.empty()) return;
  for (int index = 0; index < count; ++index) {
    auto* worker = new CClientReceiveThread(*this, m_pHandle.load(), 1);
    m_pool.push_back(worker);
    worker->Start();
  }
}

CClientReceiveThread* CClientModule::_FindReceiveThread(unsigned int sessionId) {
  for (std::vector<CClientReceiveThread*>* workers : {&m_pool, &m_oneShots})
    for (CClientReceiveThread* worker : *workers)
      if (worker->m_nBusy != 0 && worker->m_dwSessionID == sessionId) return worker;
  for (CClientReceiveThread* worker : m_pool) {
    if (pendrel::TL_InterlockedCompareExchange(&worker->m_nBusy, 1, 0) == 0) {
      worker->m_dwSessionID = sessionId;
      return worker;
    }
  }
  auto* oneShot = new CClientReceiveThread(*this, m_pHandle.load(), -1);
  oneShot->m_nBusy = 1;
  oneShot->m_dwSessionID = sessionId;
  if (!oneShot->StartOneShot()) {
    delete oneShot;
    return nullptr;  // handled on the calling thread instead
  }
  m_oneShots.push_back(oneShot);
  return oneShot;
}

void CClientModule::ForgetOneShot(CClientReceiveThread* worker) {
  CSingleLock lock(&m_csReceive, 1);
  m_oneShots.erase(std::remove(m_oneShots.begin(), m_oneShots.end(), worker), m_oneShots.end());
}

int CClientModule::GetOneShotCount() {
  CSingleLock lock(&m_csReceive, 1);
  return static_cast<int>(m_oneShots.size());
}

void CClientModule::_ClearReceiveThread() {
  std::vector<CClientReceiveThread*> pool;
  {
    CSingleLock lock(&m_csReceive, 1);
    pool.swap(m_pool);
  }
  for (CClientReceiveThread* worker : pool) {
    worker->Stop(0xFFFFFFFFu);
    delete worker;
  }
  // One-shot workers end on their own once their blocks are handled.
  while (GetOneShotCount() > 0) pendrel::TL_Sleep(1);
}
