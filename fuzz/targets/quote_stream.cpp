#include "DiscardingReplySink.h"
#include "FuzzTarget.h"

#include "Deep_Layer/QVMacSocketProcessor.h"

#include <QByteArray>
#include <algorithm>

// The quote stream as the connection reads it: the first byte sets the size of each read, the
// rest is the stream (frames, the login reply, then replies of every body form).
QOVAN_FUZZ_TARGET(quote_stream)
{
    if (size < 1)
        return;
    const std::size_t chunk = std::size_t(data[0]) + 1;
    DiscardingReplySink sink;
    QVMacSocketProcessor processor(&sink);
    for (std::size_t offset = 1; offset < size; offset += chunk) {
        const std::size_t length = std::min(chunk, size - offset);
        processor.process(QByteArray(reinterpret_cast<const char*>(data + offset), qsizetype(length)), offset == 1);
    }
}
