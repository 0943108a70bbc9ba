#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Cuts a fuzz input into the reads a link would make: the first byte sets the size of each read
// (0: one read of everything), the rest is the stream. Calls read(bytes, length) for each.
template <typename Read>
void forEachFuzzRead(const std::uint8_t* data, std::size_t size, Read read)
{
    if (size < 1)
        return;
    const std::size_t stream = size - 1;
    const std::size_t chunk = data[0] == 0 ? stream : data[0];
    for (std::size_t offset = 0; offset < stream; offset += chunk)
        read(reinterpret_cast<const char*>(data + 1 + offset), int(std::min(chunk, stream - offset)));
}
