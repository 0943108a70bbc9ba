#include "FuzzTarget.h"

#include "file/TLGzip.h"
#include "util/CTLStaticBuffer.h"

#include <vector>

using namespace pendrel;

// A gzip stream: its recorded size asked, inflated into a fixed block and into a buffer sized
// from the stream.
QOVAN_FUZZ_TARGET(gzip)
{
    const auto length = static_cast<unsigned int>(size);
    unsigned int recorded = 0;
    TL_guncompress(nullptr, &recorded, data, length);
    std::vector<unsigned char> block(4096);
    unsigned int capacity = static_cast<unsigned int>(block.size());
    TL_guncompress(block.data(), &capacity, data, length);
    CTLStaticBuffer buffer;
    TL_guncompress(&buffer, data, length);
}
