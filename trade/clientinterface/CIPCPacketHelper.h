#pragma once
// Builds and reads inter-process module packets (CIPCCommuDataHeader.h): receiver id, the
// sender's context id, a text and a payload.
// Thread safety: none; one helper per packet.

#include "util/CTLSmartBuffer.h"
#include "util/mfcport/CString.h"

class CIPCPacketHelper {
 public:
  static constexpr int NO_DATA = -1;
  static constexpr int SHORTER_THAN_HEAD = -100;
  static constexpr int WRONG_MARKER = -101;
  static constexpr int SHORTER_THAN_TOTAL = -102;
  static constexpr int SECTION_PAST_TOTAL = -103;

  // The packet of the fields, valid until the helper is reused or destroyed; null (length 0)
  // when memory runs out. Negative lengths count as 0; a text length of -1 is measured.
  const char* PacketIPCSendData(int& length);
  // 0, taking receiver id, context id, text and payload (which points into data); or NO_DATA,
  // SHORTER_THAN_HEAD, WRONG_MARKER, SHORTER_THAN_TOTAL, SECTION_PAST_TOTAL.
  int UnpacketIPCReceiveData(const char* data, int length);

  unsigned int m_dwReceiverID = 0;
  unsigned int m_dwContextID = 0;
  const char* m_pText = nullptr;
  int m_nTextLength = 0;
  const char* m_pPayload = nullptr;
  int m_nPayloadLength = 0;
  pendrel::CString m_strReceivedText;

 private:
  static int Check(const char* data, int length);

  pendrel::CTLSmartBuffer m_buffer;
};
