#include "FuzzReads.h"
#include "FuzzTarget.h"

#include "clientinterface/CFMProtocalParse.h"
#include "util/CTLSmartBuffer.h"

// Combined packets found in received bytes and expanded, as the reader does, read by
// read (FuzzReads.h).
QOVAN_FUZZ_TARGET(combined_packets)
{
    CFMProtocalParse parse;
    forEachFuzzRead(data, size, [&](const char* bytes, int length) {
        parse.AppendDataEx(bytes, length);
        int packetLength = 0;
        while (const char* packet = parse.ParseData(packetLength)) {
            pendrel::CTLSmartBuffer expanded;
            CFMProtocalParse::UnZipCombinPacket(packet, packetLength, expanded);
            parse.ResetHeader();
        }
    });
}
