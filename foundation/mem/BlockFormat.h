#pragma once
// Placement of the pool's blocks in system-heap memory (internal to the allocator).
//
// A block starts with its 8-byte head (guard, size word), so the caller's bytes lie 8 bytes
// behind the block's start. Blocks therefore start kBlockLead bytes past a kBlockAlignment
// boundary and the strides of the size classes are multiples of kBlockAlignment: every
// caller's address is then aligned for any fundamental type (pointers in container nodes,
// 64-bit counts, doubles).

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pendrel {

constexpr std::size_t kBlockHeadBytes = 8;
constexpr std::size_t kBlockAlignment = alignof(std::max_align_t);
constexpr std::size_t kBlockLead = kBlockAlignment - kBlockHeadBytes;

static_assert(kBlockAlignment > kBlockHeadBytes && kBlockAlignment % kBlockHeadBytes == 0,
              "the head must fit in front of an aligned caller address");

constexpr std::size_t RoundUpToBlockAlignment(std::size_t bytes) {
  return (bytes + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
}

// Built with PENDREL_POOL_USES_MALLOC (the AddressSanitizer and fuzzing builds), the pool
// keeps no chunks, stocks and size classes: every block is its own system-heap block of exactly
// the size asked for plus its head, and goes back to the heap when released, so the sanitizer
// sees every overrun and every use after release. The tail guard is left out there, as it would
// hide the first bytes past the end.
#ifdef PENDREL_POOL_USES_MALLOC
constexpr bool kPoolUsesMalloc = true;
#else
constexpr bool kPoolUsesMalloc = false;
#endif

// Guard and size words around the caller's bytes (inline: the thread caches frame blocks too).
constexpr std::uint32_t kBlockGuard = 0xFBFBFBFBu;
constexpr std::size_t kBlockTailBytes = kPoolUsesMalloc ? 0 : 4;
constexpr std::size_t kBlockFrameBytes = kBlockHeadBytes + kBlockTailBytes;
constexpr std::uint32_t kPooledBit = 0x80000000u;
constexpr std::size_t kLargestBlockSize = 0x7FFFFFFFu;

inline std::uint32_t ReadBlockWord(const unsigned char* at) {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof(word));
  return word;
}

inline void WriteBlockWord(unsigned char* at, std::uint32_t word) {
  std::memcpy(at, &word, sizeof(word));
}

inline std::uint32_t RecordedSize(std::uint32_t sizeWord) {
  return (sizeWord & kPooledBit) != 0 ? (sizeWord & 0xFFFFFu) : sizeWord;
}

// The size word of a system-heap block. A size word of 0 marks a released block, so an empty
// one (only when every block comes from the heap) carries the pooled bit alone.
inline std::uint32_t LargeSizeWord(std::size_t numBytes) {
  return numBytes == 0 ? kPooledBit : static_cast<std::uint32_t>(numBytes);
}

inline unsigned char* BlockOf(const void* p) {
  return static_cast<unsigned char*>(const_cast<void*>(p)) - kBlockHeadBytes;
}

inline void* FrameBlock(unsigned char* block, std::size_t numBytes, std::uint32_t sizeWord) {
  unsigned char* p = block + kBlockHeadBytes;
  WriteBlockWord(block, kBlockGuard);
  WriteBlockWord(block + 4, sizeWord);
  if constexpr (!kPoolUsesMalloc) WriteBlockWord(p + numBytes, kBlockGuard);
  return p;
}

}  // namespace pendrel
