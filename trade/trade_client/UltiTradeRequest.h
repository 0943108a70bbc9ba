#pragma once
// The fixed 299-byte head of every trade request, little-endian and packed. The bytes 192-239
// carry the server ticket once the session holds one; before that they carry the overflow of a
// long account and the department id (see TradeRequestTransforms.cpp).

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct UltiTradeRequest {
  static constexpr std::uint16_t kMarker = 0xFFFD;

  std::uint16_t marker;
  std::uint32_t sessionWord;
  std::uint16_t requestType;
  unsigned char signature[128];
  std::uint32_t stamp;
  std::uint32_t sequence;
  unsigned char account[16];
  unsigned char password[16];
  unsigned char secondPassword[16];
  unsigned char ticket[48];
  unsigned char pageLocation[8];
  unsigned char extendFlag;
  unsigned char reserved1[5];
  unsigned char accountTypeCopy;
  unsigned char reserved2;
  unsigned char version[11];
  unsigned char market;
  unsigned char stockCode[7];
  unsigned char price[4];
  std::int32_t amount;
  unsigned char shareholder[16];
};
#pragma pack(pop)

static_assert(sizeof(UltiTradeRequest) == 299);
static_assert(offsetof(UltiTradeRequest, signature) == 8);
static_assert(offsetof(UltiTradeRequest, account) == 144);
static_assert(offsetof(UltiTradeRequest, ticket) == 192);
static_assert(offsetof(UltiTradeRequest, pageLocation) == 240);
static_assert(offsetof(UltiTradeRequest, version) == 256);
static_assert(offsetof(UltiTradeRequest, amount) == 279);
static_assert(offsetof(UltiTradeRequest, shareholder) == 283);

// Header offsets used by more than one field.
enum : int {
  kUltiStartDateOffset = 176,
  kUltiEndDateOffset = 180,
  kUltiAccountOverflowOffset = 208,
  kUltiDeptMarkerOffset = 219,
  kUltiDeptHeadOffset = 221,
  kUltiAccountOverflow2Offset = 224,
  kUltiDeptTailOffset = 235,
};
