#include "clientinterface/CTestLinkData.h"

int CTestLinkData::SetLinkPerf(int result, const CAddressInfo& address, unsigned int now) {
  const unsigned int elapsed = now >= m_dwStartTick ? now - m_dwStartTick : now - m_dwStartTick - 1;
  m_nResult = static_cast<short>(result);
  m_nScore = static_cast<int>(elapsed) + result;
  m_addrInfo = address;
  if (result <= LAST_SUCCESS) m_nScore += address.m_nWeight;
  m_pNotify = nullptr;
  return static_cast<int>((static_cast<unsigned int>(result) << 16) | (elapsed & 0xFFFF));
}

int CTestLinkData::Compare(const CTestLinkData& other) const {
  if (IsAnswered() != other.IsAnswered()) return IsAnswered() ? -1 : 1;
  if (!IsAnswered()) return 0;
  return m_nScore < other.m_nScore ? -1 : (m_nScore > other.m_nScore ? 1 : 0);
}

bool CTestLinkData::CopyAddressInfo(CAddressInfo& address) const {
  if (m_nResult > LAST_SUCCESS) return false;
  address = m_addrInfo;
  return true;
}
