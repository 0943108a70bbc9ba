#include "clientinterface/CIPCPacketHelper.h"

#include <cstring>

#include "clientinterface/CIPCCommuDataHeader.h"
#include "util/TLLocalLCE.h"

using Header = CIPCCommuDataHeader;

const char* CIPCPacketHelper::PacketIPCSendData(int& length) {
  length = 0;
  int textLength = m_nTextLength;
  if (textLength == -1) textLength = m_pText != nullptr ? static_cast<int>(std::strlen(m_pText)) : 0;
  if (textLength < 0 || m_pText == nullptr) textLength = 0;
  const int payloadLength = m_nPayloadLength > 0 && m_pPayload != nullptr ? m_nPayloadLength : 0;
  const int section = textLength > 0 ? Header::LANGUAGE_BYTES + textLength + 1 : 0;
  const long long total = static_cast<long long>(Header::HEAD_BYTES) + section + payloadLength;
  if (total > 0x7FFFFFFF) return nullptr;
  m_buffer.SetDataLength(0);
  char* packet = m_buffer.AppendData(nullptr, static_cast<int>(total), 0);
  if (packet == nullptr) return nullptr;
  std::memset(packet, 0, static_cast<std::size_t>(total));
  const unsigned int words[] = {Header::MARKER, static_cast<unsigned int>(total), Header::HEAD_BYTES,
                                m_dwReceiverID, m_dwContextID, static_cast<unsigned int>(section),
                                static_cast<unsigned int>(payloadLength)};
  for (int word = 0; word < 7; ++word) Header::Write(packet, static_cast<Header::Word>(word), words[word]);
  char* next = packet + Header::HEAD_BYTES;
  if (section > 0) {
    const char* language = pendrel::TL_GetLocalLCEString();
    std::memcpy(next, language, strnlen(language, Header::LANGUAGE_BYTES));
    std::memcpy(next + Header::LANGUAGE_BYTES, m_pText, static_cast<std::size_t>(textLength));
    next += section;
  }
  if (payloadLength > 0) std::memcpy(next, m_pPayload, static_cast<std::size_t>(payloadLength));
  m_buffer.SetDataLength(static_cast<int>(total));
  length = static_cast<int>(total);
  return packet;
}

int CIPCPacketHelper::Check(const char* data, int length) {
  if (data == nullptr || length <= 0) return NO_DATA;
  if (length < Header::HEAD_BYTES) return SHORTER_THAN_HEAD;
  const Header& head = *Header::At(data);
  if (head.Get(Header::kMarker) != Header::MARKER) return WRONG_MARKER;
  const unsigned long long total = head.Get(Header::kTotal);
  if (static_cast<unsigned long long>(length) < total) return SHORTER_THAN_TOTAL;
  const unsigned long long text = head.Get(Header::kTextLength);
  const unsigned long long payload = head.Get(Header::kPayloadLength);
  // A text section holds at least the language string and the NUL after the text.
  if ((text > 0 && text <= static_cast<unsigned long long>(Header::LANGUAGE_BYTES)) ||
      Header::HEAD_BYTES + text + payload > total)
    return SECTION_PAST_TOTAL;
  return 0;
}

int CIPCPacketHelper::UnpacketIPCReceiveData(const char* data, int length) {
  const int checked = Check(data, length);
  if (checked != 0) return checked;
  const Header& head = *Header::At(data);
  m_dwReceiverID = head.Get(Header::kReceiverId);
  m_dwContextID = head.Get(Header::kContextId);
  head.GetTextData(m_strReceivedText);
  m_pText = m_strReceivedText.c_str();
  m_nTextLength = m_strReceivedText.GetLength();
  m_nPayloadLength = static_cast<int>(head.Get(Header::kPayloadLength));
  m_pPayload = m_nPayloadLength > 0 ? head.Payload() : nullptr;
  return 0;
}
