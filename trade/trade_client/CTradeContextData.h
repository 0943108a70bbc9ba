#pragma once
// What the session remembers of a request whose reply it must route: when it left, its type,
// sequence number, the requester's context id and its options.

struct CTradeContextData {
  unsigned int m_dwTickTime = 0;  // TL_GetTickTime when sent
  unsigned short m_wRequestType = 0;
  unsigned int m_dwSequence = 0;  // 0: none
  unsigned int m_dwContextID = 0;
  unsigned int m_dwOptions = 0;
};
