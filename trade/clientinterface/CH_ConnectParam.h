#pragma once
// One session a connect starts, named by the client handle's PreConnect: its id, the group word
// handed to the session's StartConnect, and its candidate addresses as an address-list text.

#include "util/mfcport/CString.h"

struct CH_ConnectParam {
  unsigned int m_dwSessionID = 0;
  unsigned int m_dwGroup = 0;
  pendrel::CString m_strAddress;
};
