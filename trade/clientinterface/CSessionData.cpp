#include "clientinterface/CSessionData.h"

#include <cstdio>

void CSessionData::SetCurrentSessionServerName(const char* host, unsigned short port) {
  m_strCurServerName = m_pServerList != nullptr ? m_pServerList->FindServerName(host, port) : pendrel::CString();
  char address[96];
  std::snprintf(address, sizeof(address), "%s:%u", host != nullptr ? host : "", static_cast<unsigned int>(port));
  m_strCurAddress = address;
}
