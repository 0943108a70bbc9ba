#pragma once
// One message being reassembled from its packets (CIPCPacket.h), in any order.
//
// Any packet may open the buffer: every head carries the message length, and the slice size
// follows from any fragment (a non-last one carries a whole slice; the last one gives
// (padded length - its data length) / its index). Fragments are placed at index × slice size;
// a fragment that is no longer missing is a repeat. Sizes from the packet are checked before the
// block is allocated. Thread safety: one receive thread.

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "file/CTLObject.h"

struct CIPCPacket;

class CIPCRecvBuffer : public pendrel::CTLObject {
 public:
  static constexpr int REFUSED = -1;
  static constexpr int COMPLETE = 0;
  static constexpr int INCOMPLETE = 1;

  CIPCRecvBuffer() = default;
  ~CIPCRecvBuffer() override = default;
  CIPCRecvBuffer(const CIPCRecvBuffer&) = delete;
  CIPCRecvBuffer& operator=(const CIPCRecvBuffer&) = delete;

  // REFUSED, INCOMPLETE (also for a repeat of a fragment already placed) or COMPLETE.
  int OnRecvData(const CIPCPacket& packet);

  uint32_t GetSenderKey() const { return m_dwSenderKey; }
  // The block: the message length raised to a multiple of 8.
  char* GetData() const { return m_pData.get(); }
  int GetMessageLength() const { return m_nMessageLength; }
  int GetBlockSize() const { return m_nBlockSize; }

 private:
  int Open(const CIPCPacket& packet);
  static int SliceSizeOf(const CIPCPacket& packet, int blockSize);

  uint32_t m_dwSenderKey = 0;
  std::unique_ptr<char[]> m_pData;
  int m_nMessageLength = 0;
  int m_nBlockSize = 0;
  int16_t m_nSliceSize = 0;
  bool m_bSingle = false;
  std::unordered_set<uint16_t> m_missing;
};
