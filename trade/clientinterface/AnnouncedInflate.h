#pragma once
// Expands a zlib stream whose unpacked size the peer announces (the trade link's 'z' frames, the
// bracketed frames, combined packets). The announcement is believed only as far as deflate can
// reach, and room grows with the bytes that actually come out, so a short hostile stream
// announcing a large size costs little. Re-entrant.

#include <cstdint>

namespace pendrel {
class CTLSmartBuffer;
}

// Deflate's longest reach: one packed byte never gives more than this many bytes. A stream
// announcing more than its length times this is refused before any room is made.
inline constexpr uint32_t TL_INFLATE_MAX_RATIO = 1032;
// Room made before the first bytes come out; each further step doubles what came out so far.
inline constexpr uint32_t TL_INFLATE_FIRST_STEP = 64 * 1024;

// Appends to out the announced bytes of the zlib stream of packedLength bytes at packed. False,
// out as before, when announced is 0, beyond the ratio, or not exactly what the stream gives.
bool InflateAnnounced(const char* packed, uint32_t packedLength, uint32_t announced,
                      pendrel::CTLSmartBuffer& out);
