/*
 * Unpacks arbitrary bytes as an inter-process module packet and traps when an accepted packet
 * breaks its bounds.
 */
#include "FuzzTarget.h"

#include "clientinterface/CIPCPacketHelper.h"

#include <cstring>

// A module packet that another process sent through the inter-process channel.
QOVAN_FUZZ_TARGET(ipc_module_packet)
{
    CIPCPacketHelper helper;
    if (helper.UnpacketIPCReceiveData(reinterpret_cast<const char*>(data), int(size)) != 0)
        return;
    // Accepted text must hold a terminating zero within its length plus one.
    if (helper.m_nTextLength > 0 && std::memchr(helper.m_pText, 0, std::size_t(helper.m_nTextLength) + 1) == nullptr)
        __builtin_trap();
    const char* end = reinterpret_cast<const char*>(data) + size;
    // A payload must have a non-negative length and lie wholly inside the input.
    if (helper.m_nPayloadLength < 0 || (helper.m_nPayloadLength > 0 && (helper.m_pPayload < reinterpret_cast<const char*>(data) ||
                                                                        helper.m_pPayload + helper.m_nPayloadLength > end)))
        __builtin_trap();
}
