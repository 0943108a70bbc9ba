#pragma once
// What a Qovan handle remembers of one session: its id, flag bit 0 for the first session a
// connect by server type made, the server list it was started from, and the server and address
// it is connected to ("%s:%u"). Shared through CTLRefPtr; a derived handle derives its own.
// Thread safety: the handle's server-list lock guards changes.

#include "clientinterface/CServerListInfo.h"
#include "util/CTLRefPtr.h"
#include "util/EnableRefPtr.h"
#include "util/mfcport/CString.h"

class CSessionData : public pendrel::EnableRefPtr<CSessionData*> {
 public:
  static constexpr unsigned int FLAG_FIRST = 0x1;

  CSessionData() = default;
  ~CSessionData() override = default;
  CSessionData(const CSessionData&) = delete;
  CSessionData& operator=(const CSessionData&) = delete;

  virtual pendrel::CString GetServerReturnName() { return pendrel::CString(); }
  // The name the server list gives host:port (empty when none) and the address text.
  void SetCurrentSessionServerName(const char* host, unsigned short port);

  unsigned int m_dwSessionID = 0;
  unsigned int m_dwFlags = 0;
  pendrel::CTLRefPtr<CServerListInfo> m_pServerList;
  pendrel::CString m_strCurServerName;
  pendrel::CString m_strCurAddress;
};
