#pragma once
// One test link of a session's fast or test connect: when it started, its score and result once
// it answered, the address it reached, and the link until then (null once answered).
// Results up to 0x6FFF are successes (the value is the server reply check's cost); 0x7000 connect
// error, 0x7001 link failed, 0x7002 reply refused, 0x7003 link closed.

#include "clientinterface/CAddressInfo.h"
#include "file/CTLObject.h"

class CNetBaseHandle;

class CTestLinkData : public pendrel::CTLObject {
 public:
  static constexpr int LAST_SUCCESS = 0x6FFF;

  CTestLinkData(unsigned int startTick, CNetBaseHandle* link) : m_dwStartTick(startTick), m_pNotify(link) {}

  // Scores the answer at time now: elapsed milliseconds plus the result, plus the address's
  // weight for a success; forgets the link. Returns result << 16 | the low 16 bits of elapsed.
  int SetLinkPerf(int result, const CAddressInfo& address, unsigned int now);
  // Negative when this entry goes before other: answered ones first in ascending score, then
  // the waiting ones.
  int Compare(const CTestLinkData& other) const;
  // False for a failed answer; else the address it reached.
  bool CopyAddressInfo(CAddressInfo& address) const;
  bool IsAnswered() const { return m_pNotify == nullptr; }

  unsigned int m_dwStartTick;
  int m_nScore = 0;
  short m_nResult = 0;
  CAddressInfo m_addrInfo;
  CNetBaseHandle* m_pNotify;
};
