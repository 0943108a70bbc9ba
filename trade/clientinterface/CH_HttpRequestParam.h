#pragma once
// One HTTP request handed to a client handle: URL, body, raw header lines, time-out in
// milliseconds (0: not given), the reply buffer filled on success, and the request context id.

#include "util/CTLSmartBuffer.h"
#include "util/mfcport/CString.h"

struct CH_HttpRequestParam {
  pendrel::CString m_strUrl;
  const char* m_pBody = nullptr;
  int m_nBodyLength = 0;
  pendrel::CString m_strHeader;
  unsigned int m_dwTimeout = 0;
  pendrel::CTLSmartBuffer m_bufReply;
  unsigned int m_dwContextID = 0;
};
