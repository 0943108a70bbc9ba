#include "FuzzTarget.h"

#include "clientinterface/CIPCPacket.h"
#include "clientinterface/CIPCPartialMessages.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Datagrams reaching an inter-process receiver, reassembled into messages as its receive thread
// does. The input is a run of datagrams, each a step of time (one byte, in tenths of a second), a
// length (two bytes, little-endian) and that many bytes.
QOVAN_FUZZ_TARGET(ipc_reassembly)
{
    CIPCPartialMessages partial;
    std::uint32_t now = 0;
    std::size_t offset = 0;
    while (size - offset >= 3) {
        now += std::uint32_t(data[offset]) * 100;
        const std::size_t length = std::min<std::size_t>(data[offset + 1] | (data[offset + 2] << 8), size - offset - 3);
        offset += 3;
        // The packet is read in place, as from the receive buffer: aligned as an allocation is.
        std::vector<std::uint64_t> datagram((length + 7) / 8 + 1);
        std::memcpy(datagram.data(), data + offset, length);
        offset += length;
        const auto& packet = *reinterpret_cast<const CIPCPacket*>(datagram.data());
        if (int(length) < CIPCPacket::HEAD_BYTES || packet.nTotalLength != int(length) || packet.IsAck())
            continue;
        std::unique_ptr<CIPCRecvBuffer> complete;
        if (partial.OnRecvData(packet, now, complete) == CIPCRecvBuffer::COMPLETE) {
            if (!complete || complete->GetData() == nullptr || complete->GetBlockSize() < complete->GetMessageLength())
                __builtin_trap();
            volatile char last = complete->GetData()[complete->GetBlockSize() - 1];
            (void)last;
        }
        if (partial.GetCount() > CIPCPartialMessages::MAX_MESSAGES)
            __builtin_trap();
    }
}
