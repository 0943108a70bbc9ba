#include "clientinterface/CNetBaseHandle.h"

#include "clientinterface/CClientSession.h"
#include "clientinterface/qv_balance.h"

int CNetBaseHandle::SendReceiveDataEvent(const char* data, int length, int flag) {
  return m_pSession != nullptr ? m_pSession->OnReceiveData(this, data, length, flag) : 0;
}

int CNetBaseHandle::SendSessionEvent(unsigned int event, unsigned int value, void* data) {
  return m_pSession != nullptr ? m_pSession->OnSessionEventNotify(this, event, value, &m_addrInfo, data) : 0;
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
