#include "FuzzReads.h"
#include "FuzzTarget.h"

#include "clientinterface/CFlashFilter.h"
#include "util/CTLSmartBuffer.h"
#include "util/xml/CTLPackFilter.h"

// The bracketed frames as a link reads them, read by read (FuzzReads.h). Every packet handed
// out is written back in the version read.
QOVAN_FUZZ_TARGET(flash_filter)
{
    CFlashFilter filter;
    forEachFuzzRead(data, size, [&](const char* bytes, int length) {
        pendrel::CTLSmartBuffer packet;
        int answer = filter.OnReadData(bytes, length, packet);
        while (answer == pendrel::TL_FILTER_PACKET || answer == pendrel::TL_FILTER_LAST_PACKET) {
            int packetLength = 0;
            const char* out = packet.GetDataBuffer(packetLength);
            pendrel::CTLSmartBuffer frame;
            if (packetLength > 0)
                filter.OnWriteData(out, packetLength, 0, frame);
            if (answer == pendrel::TL_FILTER_LAST_PACKET)
                break;
            packet.Free();
            answer = filter.OnReadData(nullptr, 0, packet);
        }
    });
}
