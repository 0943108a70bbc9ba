#pragma once
// One option of an HTTP request (CTLHttpRequest::OptionSet): kept by the multi-host request and
// applied to every new transfer handle.

#include "util/mfcport/CString.h"

struct HttpOptionSet {
  int m_nOption = 0;      // a libcurl option number or a private one (2, 198, 200)
  int m_nValue = -1;      // -1: the text carries the value
  pendrel::CString m_strText;
  long long m_bApplied = 0;  // 1 once libcurl took it
};
