/*
 * Reassembles one message: the first acceptable packet fixes length, slice size and fragment
 * count. Each later fragment is copied in as it arrives, and the last missing one triggers the
 * join into a single block.
 */
#include "clientinterface/CIPCRecvBuffer.h"

#include <cstring>
#include <new>

#include "clientinterface/CIPCPacket.h"

namespace {

// Fragment indexes are 16-bit.
constexpr long long kMaxFragments = 0x10000;
// What a kept fragment costs beyond its bytes: its node in the map and its block's head.
constexpr std::size_t kFragmentOverhead = 64;

}  // namespace

// Slice size from one packet: a non-last one carries exactly a slice, and for the last one the
// bytes before it split evenly over its index. Message 2500 pads to 2504; a last fragment at index
// 2 with 504 bytes gives 2000 / 2 = 1000. A last fragment at index 0 yields 0, so it cannot open
// the buffer.
int CIPCRecvBuffer::SliceSizeOf(const CIPCPacket& packet, int blockSize) {
  const int data = packet.DataLength();
  if ((packet.wFlags & CIPCPacket::LAST) == 0) return data;
  const int before = blockSize - data;
  if (packet.wIndex == 0 || data < 1 || before < 1 || before % packet.wIndex != 0) return 0;
  const int slice = before / packet.wIndex;
  return data <= slice ? slice : 0;
}

int CIPCRecvBuffer::Open(const CIPCPacket& packet) {
  if (packet.dwMessageLength < 1 || packet.dwMessageLength > MAX_MESSAGE_BYTES) return REFUSED;
  const int blockSize = static_cast<int>((packet.dwMessageLength + 7) / 8 * 8);
  m_bSingle = (packet.wFlags & CIPCPacket::SINGLE) != 0;
  const int slice = m_bSingle ? packet.DataLength() : SliceSizeOf(packet, blockSize);
  if (slice < 1 || slice > CIPCPacket::MAX_PACKET_BYTES) return REFUSED;
  // Rounds up: 2504 bytes at slice 1000 make 3 fragments.
  const long long fragments = m_bSingle ? 1 : (static_cast<long long>(blockSize) + slice - 1) / slice;
  if (fragments > kMaxFragments) return REFUSED;
  m_dwSenderKey = packet.dwSenderKey;
  m_nMessageLength = static_cast<int>(packet.dwMessageLength);
  m_nBlockSize = blockSize;
  m_nSliceSize = slice;
  m_nFragments = static_cast<int>(fragments);
  return INCOMPLETE;
}

int CIPCRecvBuffer::OnRecvData(const CIPCPacket& packet) {
  if (m_pData != nullptr) return COMPLETE;
  // m_nFragments stays 0 until Open succeeds, so a refused opener leaves the buffer free for a
  // later packet to open.
  if (m_nFragments == 0 && Open(packet) == REFUSED) return REFUSED;
  if (packet.dwMessageLength != static_cast<uint32_t>(m_nMessageLength)) return REFUSED;
  const int data = packet.DataLength();
  const uint16_t index = m_bSingle ? 0 : packet.wIndex;
  const long long offset = static_cast<long long>(index) * m_nSliceSize;
  if (data < 0 || index >= m_nFragments || offset + data > m_nBlockSize) return REFUSED;
  if (m_fragments.count(index) != 0) return INCOMPLETE;  // a repeat
  std::unique_ptr<char[]> bytes(new (std::nothrow) char[static_cast<std::size_t>(data) + 1]);
  if (bytes == nullptr) return REFUSED;
  std::memcpy(bytes.get(), packet.Data(), static_cast<std::size_t>(data));
  m_fragments.emplace(index, std::make_pair(std::move(bytes), data));
  m_nFragmentBytes += static_cast<std::size_t>(data) + kFragmentOverhead;
  // Indexes are distinct and below m_nFragments, so a full count means every fragment is present.
  if (static_cast<int>(m_fragments.size()) < m_nFragments) return INCOMPLETE;
  return Join() ? COMPLETE : REFUSED;
}

bool CIPCRecvBuffer::Join() {
  // Zero-filled, so the padding past the message length is 0.
  m_pData.reset(new (std::nothrow) char[static_cast<std::size_t>(m_nBlockSize)]());
  if (m_pData == nullptr) return false;
  for (const auto& [index, fragment] : m_fragments)
    std::memcpy(m_pData.get() + static_cast<std::size_t>(index) * static_cast<std::size_t>(m_nSliceSize),
                fragment.first.get(), static_cast<std::size_t>(fragment.second));
  m_fragments.clear();
  m_nFragmentBytes = 0;
  return true;
}

std::size_t CIPCRecvBuffer::GetHeldBytes() const {
  return m_pData != nullptr ? static_cast<std::size_t>(m_nBlockSize) : m_nFragmentBytes;
}
