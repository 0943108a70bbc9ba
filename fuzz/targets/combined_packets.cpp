#include "FuzzTarget.h"

#include "clientinterface/CFMProtocalParse.h"
#include "util/CTLSmartBuffer.h"

#include <algorithm>

// Combined packets found in received bytes and expanded, as the reader does: the first byte sets
// the size of each append (0: one append), the rest is the stream.
QOVAN_FUZZ_TARGET(combined_packets)
{
    if (size < 1)
        return;
    CFMProtocalParse parse;
    const std::size_t stream = size - 1;
    const std::size_t chunk = data[0] == 0 ? stream : data[0];
    for (std::size_t offset = 0; offset < stream; offset += chunk) {
        parse.AppendDataEx(reinterpret_cast<const char*>(data + 1 + offset), int(std::min(chunk, stream - offset)));
        int length = 0;
        while (const char* packet = parse.ParseData(length)) {
            pendrel::CTLSmartBuffer expanded;
            CFMProtocalParse::UnZipCombinPacket(packet, length, expanded);
            parse.ResetHeader();
        }
    }
}
