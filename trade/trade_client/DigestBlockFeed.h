#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

// Gathers input into whole blocks for a block digest and hands each full block to compress;
// what is left waits in pending for the next call or the final padding.
template <std::size_t BlockLength, typename Compress>
void feedDigestBlocks(unsigned char (&pending)[BlockLength], std::size_t& pendingLength,
                      const unsigned char* data, std::size_t length, Compress compress) {
  while (length > 0) {
    const std::size_t take = std::min(length, BlockLength - pendingLength);
    std::memcpy(pending + pendingLength, data, take);
    pendingLength += take;
    data += take;
    length -= take;
    if (pendingLength == BlockLength) {
      compress(pending);
      pendingLength = 0;
    }
  }
}
