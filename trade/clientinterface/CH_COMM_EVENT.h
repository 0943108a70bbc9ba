#pragma once
// The record of one communication event that a client handle reports: event code (class in bits
// 24-31; for data the kind in bits 0-3, 0x10 final reply of a request context, 0x20 data as
// text), comm id, session id, request context id, and either the server address (host cut to 32
// characters, NUL-terminated only when shorter), port and link serial of a session event, or, in
// a data record, the data length and receive parameter as the first two words of the address area.
// Passed by pointer; the callee must not keep it.

#include <cstring>

struct CH_COMM_EVENT {
  static constexpr unsigned int EVENT_CLASS_MASK = 0xFF000000u;
  static constexpr unsigned int EVENT_FINAL_REPLY = 0x10;
  static constexpr unsigned int EVENT_TEXT = 0x20;

  unsigned int m_dwEventCode;
  unsigned int m_dwCommID;
  unsigned int m_dwSessionID;
  unsigned int m_dwContextID;
  char m_szServerAddr[32];
  unsigned short m_wServerPort;
  // Of a session event: the serial of the link it is about (CClientSession::ToldLinkSerial).
  unsigned int m_dwLinkSerial;

  explicit CH_COMM_EVENT(unsigned int sessionId) {
    std::memset(this, 0, sizeof(*this));
    m_dwCommID = GetCommID(sessionId);
    m_dwSessionID = sessionId;
  }
  CH_COMM_EVENT(unsigned int eventCode, unsigned int sessionId, unsigned int contextId)
      : CH_COMM_EVENT(sessionId) {
    m_dwEventCode = eventCode;
    m_dwContextID = contextId;
  }

  static unsigned int GetCommID(unsigned int id) { return id & 0xFFFF0000u; }

  // The two size words of a data record.
  int DataLength() const { return Word(0); }
  int ReceiveParam() const { return Word(1); }
  void SetSizeWords(int length, int param) {
    std::memcpy(m_szServerAddr, &length, sizeof(length));
    std::memcpy(m_szServerAddr + sizeof(length), &param, sizeof(param));
  }
  bool IsDataEvent() const { return (m_dwEventCode & EVENT_CLASS_MASK) == 0; }

 private:
  int Word(int index) const {
    int value = 0;
    std::memcpy(&value, m_szServerAddr + index * sizeof(value), sizeof(value));
    return value;
  }
};
