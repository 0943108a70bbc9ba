#pragma once
// One message being reassembled from its packets (CIPCPacket.h), in any order.
//
// Any packet may open the buffer: every head carries the message length, and the slice size
// follows from any fragment (a non-last one carries a whole slice; the last one gives
// (padded length - its data length) / its index). Fragments are placed at index × slice size;
// a fragment already received is a repeat.
//
// Memory follows the data that arrived, not what the head declares: each fragment is kept as it
// came, and the fragments are joined into one block when the last one arrives. A message longer
// than MAX_MESSAGE_BYTES is refused. Thread safety: one receive thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "file/CTLObject.h"

struct CIPCPacket;

class CIPCRecvBuffer : public pendrel::CTLObject {
 public:
  static constexpr int REFUSED = -1;
  static constexpr int COMPLETE = 0;
  static constexpr int INCOMPLETE = 1;
  // The longest message accepted (before it is filled up to a multiple of 8): the messages of
  // the system are requests of a few kilobytes.
  static constexpr int MAX_MESSAGE_BYTES = 1 << 20;

  CIPCRecvBuffer() = default;
  ~CIPCRecvBuffer() override = default;
  CIPCRecvBuffer(const CIPCRecvBuffer&) = delete;
  CIPCRecvBuffer& operator=(const CIPCRecvBuffer&) = delete;

  // REFUSED, INCOMPLETE (also for a repeat of a fragment already placed) or COMPLETE.
  int OnRecvData(const CIPCPacket& packet);

  uint32_t GetSenderKey() const { return m_dwSenderKey; }
  // The whole block once COMPLETE (the message length raised to a multiple of 8), else null.
  char* GetData() const { return m_pData.get(); }
  int GetMessageLength() const { return m_nMessageLength; }
  int GetBlockSize() const { return m_nBlockSize; }
  // Bytes this message holds now: its fragments with their bookkeeping, or its block.
  std::size_t GetHeldBytes() const;

 private:
  int Open(const CIPCPacket& packet);
  static int SliceSizeOf(const CIPCPacket& packet, int blockSize);
  bool Join();

  uint32_t m_dwSenderKey = 0;
  std::unique_ptr<char[]> m_pData;
  int m_nMessageLength = 0;
  int m_nBlockSize = 0;
  int m_nSliceSize = 0;
  bool m_bSingle = false;
  int m_nFragments = 0;
  // By index: the fragment's bytes and their number.
  std::map<uint16_t, std::pair<std::unique_ptr<char[]>, int>> m_fragments;
  std::size_t m_nFragmentBytes = 0;
};
