#include "FuzzTarget.h"

#include "clientinterface/CFDProtoFilter.h"
#include "util/xml/CTLClientNotify.h"
#include "util/xml/TLNetCodes.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Every packet handed out is whole and written back in the version the stream settled.
int takePacket(pendrel::CTLNetNotify* notify, unsigned int flags, int length, const char* packet)
{
    if ((flags & pendrel::TL_NET_FLAG_PACKET) == 0)
        return 0;
    if (length <= 0)
        std::abort();  // no empty packet is ever handed out
    pendrel::CTLSmartBuffer frame;
    notify->GetFilter()->OnWriteData(packet, length, 0, frame);
    return 0;
}

void takeError(pendrel::CTLNetNotify*, unsigned int, int) {}
void takeProgress(pendrel::CTLNetNotify*, unsigned int, int, int) {}

}

// The trade link's frame cutting, as the link's filter loop runs it: the first byte picks the
// default version (V1, 3.x or open) and the size of each read (0: one read), the rest is the
// stream.
QOVAN_FUZZ_TARGET(trade_frames)
{
    if (size < 1)
        return;
    static const int versions[] = {CFDProtoFilter::FD_PROTO_V1, CFDProtoFilter::FD_PROTO_3X,
                                   CFDProtoFilter::FD_PROTO_DETECT};
    pendrel::CTLClientNotify notify;
    notify.m_dgReceive.bind(&takePacket);
    notify.m_dgError.bind(&takeError);
    notify.m_dgReceiving.bind(&takeProgress);
    CFDProtoFilter filter;
    filter.SetDefaultProto(versions[data[0] % 3]);
    notify.RegisteFilter(&filter, 0);
    const std::size_t stream = size - 1;
    const std::size_t chunk = data[0] / 3 == 0 ? stream : data[0] / 3;
    for (std::size_t offset = 0; offset < stream; offset += chunk) {
        const std::size_t length = std::min(chunk, stream - offset);
        notify._on_receive(pendrel::TL_NET_FLAG_SUCCESS, reinterpret_cast<const char*>(data + 1 + offset), int(length));
    }
}
