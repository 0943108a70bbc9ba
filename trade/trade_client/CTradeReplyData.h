#pragma once
// One decoded trade reply: its key-value texts, the request it answers, its reply type and
// options, its result table, raw bytes and a text that is not key=value lines. Shared through
// CTLRefPtr; the last reference destroys it.
// Thread safety: filled by the thread that decoded it and not changed after delivery; only its
// reference count is shared between threads.

#include "trade_client/CTradeDataTable.h"
#include "util/CTLKey2Value.h"
#include "util/CTLSmartBuffer.h"
#include "util/EnableRefPtr.h"

class CTradeReplyData : public pendrel::CTLKey2Value, public pendrel::EnableRefPtr<CTradeReplyData*> {
 public:
  // Reply options: the low 4 bits the outcome, 0x1000 when the table holds data.
  static constexpr unsigned int OPTION_RESULT_MASK = 0xF;
  static constexpr unsigned int RESULT_SUCCESS = 0;
  static constexpr unsigned int RESULT_DECODE_ERROR = 1;
  static constexpr unsigned int RESULT_SERVER_ERROR = 2;
  static constexpr unsigned int OPTION_HAS_TABLE = 0x1000;

  CTradeReplyData() = default;
  ~CTradeReplyData() override;

  // XML (a text of 6 bytes or more beginning "<?xml", any case) or text yielding no key=value
  // pair is kept as the text; otherwise the pairs are added. A negative length runs to the NUL.
  void ParseReplyData(const char* text, int length);
  // The key's value read as a decimal integer; 0 when missing.
  long GetReplyLong(const char* key) const;

  void SetContextData(unsigned int contextId, unsigned int sequence, unsigned short requestType);
  unsigned int GetContextId() const { return m_dwContextID; }
  unsigned int GetSequence() const { return m_dwSequence; }
  unsigned short GetRequestType() const { return m_wRequestType; }
  unsigned short GetReplyType() const { return m_wReplyType; }
  void SetReplyType(unsigned short type) { m_wReplyType = type; }
  // options := (value AND mask) OR (options AND NOT mask).
  void SetReplyOption(unsigned int value, unsigned int mask);
  unsigned int GetReplyOption(unsigned int mask) const { return m_dwReplyOptions & mask; }

  void SetReceiveRawData(const char* data, int length);
  const char* GetReceiveRawData(int& length) const { return m_rawData.GetDataBuffer(length); }
  const pendrel::CString& GetText() const { return m_strText; }

  CTradeDataTable& GetTable() { return m_table; }
  const CTradeDataTable& GetTable() const { return m_table; }

  // Clear context, types, options, table, raw data and text; the pairs stay.
  void Empty();
  void EmptyBuffer() { Empty(); }

 private:
  unsigned int m_dwContextID = 0;
  unsigned int m_dwSequence = 0;
  unsigned short m_wRequestType = 0;
  unsigned short m_wReplyType = 0;
  unsigned int m_dwReplyOptions = 0;
  CTradeDataTable m_table;
  pendrel::CTLSmartBuffer m_rawData;
  pendrel::CString m_strText;
};
