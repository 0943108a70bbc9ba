#include "FuzzTarget.h"

#include "clientinterface/CFlashFilter.h"
#include "util/CTLSmartBuffer.h"
#include "util/xml/CTLPackFilter.h"

#include <algorithm>
#include <cstdlib>

// The bracketed frames as a link reads them: the first byte sets the size of each read (0: one
// read), the rest is the stream. Every packet handed out is written back in the version read.
QOVAN_FUZZ_TARGET(flash_filter)
{
    if (size < 1)
        return;
    CFlashFilter filter;
    const std::size_t stream = size - 1;
    const std::size_t chunk = data[0] == 0 ? stream : data[0];
    for (std::size_t offset = 0; offset < stream; offset += chunk) {
        const int length = int(std::min(chunk, stream - offset));
        pendrel::CTLSmartBuffer packet;
        int answer = filter.OnReadData(reinterpret_cast<const char*>(data + 1 + offset), length, packet);
        while (answer == pendrel::TL_FILTER_PACKET || answer == pendrel::TL_FILTER_LAST_PACKET) {
            int packetLength = 0;
            const char* bytes = packet.GetDataBuffer(packetLength);
            pendrel::CTLSmartBuffer frame;
            if (packetLength > 0)
                filter.OnWriteData(bytes, packetLength, 0, frame);
            if (answer == pendrel::TL_FILTER_LAST_PACKET)
                break;
            packet.Free();
            answer = filter.OnReadData(nullptr, 0, packet);
        }
    }
}
