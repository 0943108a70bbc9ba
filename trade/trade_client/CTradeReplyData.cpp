/*
 * Fills and clears one decoded trade reply. ParseReplyData sorts a received text into key=value
 * pairs or a kept text. The setters record the request the reply answers, its options and its raw
 * bytes, and Empty resets everything except the pairs.
 */
#include "trade_client/CTradeReplyData.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

CTradeReplyData::~CTradeReplyData() = default;

void CTradeReplyData::ParseReplyData(const char* text, int length) {
  if (text == nullptr) return;
  // A negative length is taken from strlen, so in that case the text must be NUL-terminated.
  if (length < 0) length = static_cast<int>(std::strlen(text));
  if (length >= 6 && strncasecmp(text, "<?xml", 5) == 0) {
    m_strText = pendrel::CString(text, length);
    return;
  }
  pendrel::CTLKey2Value pairs;
  pairs.ParseTextLine(text, length);
  // A text that yields no pair, such as a bare message, is kept whole rather than dropped.
  if (pairs.GetCount() == 0) {
    m_strText = pendrel::CString(text, length);
    return;
  }
  pairs.ForEach([this](const char* key, const char* value) { SetRawValue(key, value); });
}

long CTradeReplyData::GetReplyLong(const char* key) const {
  const char* value = GetValueRef(key);
  return value != nullptr ? std::strtol(value, nullptr, 10) : 0;
}

void CTradeReplyData::SetContextData(unsigned int contextId, unsigned int sequence,
                                     unsigned short requestType) {
  m_dwContextID = contextId;
  m_dwSequence = sequence;
  m_wRequestType = requestType;
}

void CTradeReplyData::SetReplyOption(unsigned int value, unsigned int mask) {
  // Only the bits in mask change: options 0x1002 with SetReplyOption(1, 0xF) gives (1 & 0xF) |
  // 0x1000 = 0x1001.
  m_dwReplyOptions = (value & mask) | (m_dwReplyOptions & ~mask);
}

void CTradeReplyData::SetReceiveRawData(const char* data, int length) {
  // Appends, so repeated calls collect the bytes of several pieces; null data and non-positive
  // lengths are ignored.
  if (data != nullptr && length > 0) m_rawData.AppendData(data, length, 0);
}

void CTradeReplyData::Empty() {
  SetContextData(0, 0, 0);
  m_wReplyType = 0;
  m_dwReplyOptions = 0;
  m_table.Release();
  m_rawData.Free();
  m_strText.clear();
}
