#include "clientinterface/CIPCRecvBuffer.h"

#include <climits>
#include <cstring>
#include <new>

#include "clientinterface/CIPCPacket.h"

namespace {

// Fragment indexes are 16-bit.
constexpr long long kMaxFragments = 0x10000;

}  // namespace

int CIPCRecvBuffer::SliceSizeOf(const CIPCPacket& packet, int blockSize) {
  const int data = packet.DataLength();
  if ((packet.wFlags & CIPCPacket::LAST) == 0) return data;
  const int before = blockSize - data;
  if (packet.wIndex == 0 || data < 1 || before < 1 || before % packet.wIndex != 0) return 0;
  const int slice = before / packet.wIndex;
  return data <= slice ? slice : 0;
}

int CIPCRecvBuffer::Open(const CIPCPacket& packet) {
  if (packet.dwMessageLength < 1 || packet.dwMessageLength > INT_MAX - 7) return REFUSED;
  const int blockSize = static_cast<int>((packet.dwMessageLength + 7) / 8 * 8);
  m_bSingle = (packet.wFlags & CIPCPacket::SINGLE) != 0;
  const int slice = m_bSingle ? packet.DataLength() : SliceSizeOf(packet, blockSize);
  if (slice < 1 || slice > CIPCPacket::MAX_PACKET_BYTES) return REFUSED;
  const long long fragments = (static_cast<long long>(blockSize) + slice - 1) / slice;
  if (fragments > kMaxFragments) return REFUSED;
  m_pData.reset(new (std::nothrow) char[static_cast<std::size_t>(blockSize)]());
  if (m_pData == nullptr) return REFUSED;
  m_dwSenderKey = packet.dwSenderKey;
  m_nMessageLength = static_cast<int>(packet.dwMessageLength);
  m_nBlockSize = blockSize;
  m_nSliceSize = static_cast<int16_t>(slice);
  if (!m_bSingle)
    for (long long index = 0; index < fragments; ++index) m_missing.insert(static_cast<uint16_t>(index));
  return INCOMPLETE;
}

int CIPCRecvBuffer::OnRecvData(const CIPCPacket& packet) {
  if (m_pData == nullptr && Open(packet) == REFUSED) return REFUSED;
  if (packet.dwMessageLength != static_cast<uint32_t>(m_nMessageLength)) return REFUSED;
  const int data = packet.DataLength();
  const long long offset = m_bSingle ? 0 : static_cast<long long>(packet.wIndex) * m_nSliceSize;
  if (data < 0 || offset + data > m_nBlockSize) return REFUSED;
  if (!m_bSingle) {
    const auto missing = m_missing.find(packet.wIndex);
    if (missing == m_missing.end()) return INCOMPLETE;  // a repeat
    m_missing.erase(missing);
  }
  if (data > 0) std::memcpy(m_pData.get() + offset, packet.Data(), static_cast<std::size_t>(data));
  return m_missing.empty() ? COMPLETE : INCOMPLETE;
}
