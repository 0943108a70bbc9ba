#pragma once
// Combined packets: a 19-byte head (FMHeader) and sub-packets, each a 10-byte head
// (FMBodyHeader) and its data; the sub-packets may be zlib-compressed as one block. Numbers are
// little-endian on the wire; the structs mirror the wire layout on a little-endian host, so a
// head is read and written with memcpy. Built by CFMProtocalCombin, found in a stream by
// CFMProtocalParse. Re-entrant.

#include <cstdint>

namespace pendrel {
class CTLSmartBuffer;
}

#pragma pack(push, 1)
struct FMHeader {
  uint8_t cStart;        // 0x02
  uint16_t wHeadLength;  // 19
  uint32_t dwTotalLength;  // head plus sub-packets as sent
  uint16_t wCount;
  uint32_t dwBodyLength;  // all sub-packets, uncompressed
  uint8_t bZip;           // 1: the sub-packets are compressed
  uint32_t dwPacketID;
  uint8_t cEnd;  // 0x03
};

struct FMBodyHeader {
  uint8_t abyUser[6];  // the caller's, copied unchanged
  uint32_t dwDataLength;
};
#pragma pack(pop)

static_assert(sizeof(FMHeader) == 19 && sizeof(FMBodyHeader) == 10, "wire layout");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "heads are little-endian on the wire");

inline constexpr uint8_t FM_HEAD_START = 0x02;
inline constexpr uint8_t FM_HEAD_END = 0x03;
inline constexpr int FM_HEAD_LENGTH = static_cast<int>(sizeof(FMHeader));
// Sub-packets never expand beyond this many bytes.
inline constexpr uint32_t FM_MAX_BODY = 0x63FFFFF;

FMHeader FMReadHeader(const char* bytes);
void FMWriteHeader(const FMHeader& head, char* bytes);

// Writes the packet of length bytes at head into out with its sub-packets compressed, or
// unchanged when compressing does not make them shorter: 1 when compressed, else 0. A head
// that does not fit the length leaves out empty and answers 0.
int _ZipCombinPacket(const char* head, int length, pendrel::CTLSmartBuffer& out);
// Writes the packet of length bytes at head into out expanded: 1 when it was compressed and
// expanded to exactly its announced sub-packet length; 0 when it was copied unchanged (not
// compressed) or did not expand (out left empty, logged). An announced length beyond
// FM_MAX_BODY or beyond what the packed bytes can give (TL_INFLATE_MAX_RATIO,
// AnnouncedInflate.h) is refused before any room is made; room grows with the bytes produced.
int _UnZipCombinPacket(const char* head, int length, pendrel::CTLSmartBuffer& out);
