#pragma once
// What the trade module hands the session with a request to pack.

struct CTradeRequestParam {
  unsigned int m_dwContextID = 0;  // given by the engine
  unsigned int m_dwSessionID = 0;
  unsigned int m_dwOptions = 0;    // CTradeRequest's options
  unsigned int m_dwSequence = 0;   // filled by the session
  unsigned int m_dwLinkSerial = 0;  // filled by the session: the link it goes out on (0: none yet)
};
