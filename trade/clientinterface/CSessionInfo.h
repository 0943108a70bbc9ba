#pragma once
// The answer of a Qovan handle's GetSessionInfo.

#include "util/mfcport/CString.h"

struct CSessionInfo {
  unsigned int m_dwServerTypeID = 0;
  pendrel::CString m_strServerTypeName;
  pendrel::CString m_strSessionName;
  pendrel::CString m_strSessionAddress;
  pendrel::CString m_strReturnName;
};
