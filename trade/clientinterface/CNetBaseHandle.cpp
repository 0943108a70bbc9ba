#include "clientinterface/CNetBaseHandle.h"

#include "clientinterface/CClientSession.h"
#include "clientinterface/qv_balance.h"

int CNetBaseHandle::SendReceiveDataEvent(const char* data, int length, int flag) {
  CClientSession* session = EnterSession();
  if (session == nullptr) return 0;
  const int result = session->OnReceiveData(this, data, length, flag);
  LeaveSession();
  return result;
}

int CNetBaseHandle::SendSessionEvent(unsigned int event, unsigned int value, void* data) {
  CClientSession* session = EnterSession();
  if (session == nullptr) return 0;
  const int result = session->OnSessionEventNotify(this, event, value, &m_addrInfo, data);
  LeaveSession();
  return result;
}

void CNetBaseHandle::SetSession(CClientSession* session) {
  std::lock_guard<std::mutex> lock(m_gate);
  m_pSession = session;
}

void CNetBaseHandle::DetachSession() {
  std::unique_lock<std::mutex> lock(m_gate);
  m_pSession = nullptr;
  m_gateIdle.wait(lock, [this] { return m_nCallsInside == 0; });
}

CClientSession* CNetBaseHandle::EnterSession() {
  std::lock_guard<std::mutex> lock(m_gate);
  if (m_pSession != nullptr) ++m_nCallsInside;
  return m_pSession;
}

void CNetBaseHandle::LeaveSession() {
  std::lock_guard<std::mutex> lock(m_gate);
  if (--m_nCallsInside == 0) m_gateIdle.notify_all();
}

int CNetBaseHandle::BeginConnect(const CAddressInfo& address, const char* proxy, pendrel::CTLPackFilter* filter) {
  m_addrInfo = address;
  ApplyBalance(m_addrInfo);
  return Connect(m_addrInfo.m_szAddress, m_addrInfo.m_nPort, proxy, filter);
}

void CNetBaseHandle::ApplyBalance(CAddressInfo& address) {
  unsigned short port = address.m_nPort;
  const std::optional<CAddressInfo> alternative = GetClientBalance(address.m_szAddress, port);
  if (!alternative) return;
  address.SetAddress(alternative->m_szAddress);
  address.m_nPort = port;
}
