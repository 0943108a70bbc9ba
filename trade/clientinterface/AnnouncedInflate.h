#pragma once
// Expands a zlib stream whose unpacked size the peer announces (the trade link's 'z' frames, the
// bracketed frames, combined packets). The announcement is believed only as far as deflate can
// reach, and room grows with the bytes that actually come out, so a short hostile stream
// announcing a large size costs little. Re-entrant.

#include <cstdint>

#include "file/TLGzip.h"

namespace pendrel {
class CTLSmartBuffer;
}

// A stream announcing more than its length times deflate's reach is refused before any room is made.
inline constexpr uint32_t TL_INFLATE_MAX_RATIO = pendrel::TL_DEFLATE_MAX_RATIO;
// Room made before the first bytes come out; each further step doubles what came out so far.
inline constexpr uint32_t TL_INFLATE_FIRST_STEP = 64 * 1024;

// Appends to out the announced bytes of the zlib stream of packedLength bytes at packed. False,
// out as before, when announced is 0, beyond the ratio, or not exactly what the stream gives.
bool InflateAnnounced(const char* packed, uint32_t packedLength, uint32_t announced,
                      pendrel::CTLSmartBuffer& out);
