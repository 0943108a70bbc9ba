#pragma once
// Size classes of the pool's system-heap blocks up to 16 KiB, four to each doubling: their
// memory is rounded up to their class, so a released block can serve any later block of its
// class (the thread caches keep a few of the classes beyond the chunks' blocks). Larger blocks
// get exactly what they need.

#include <bit>
#include <cstddef>

#include "mem/BlockFormat.h"

namespace pendrel {

constexpr std::size_t kLargestClassedBlock = 16384;
constexpr std::size_t kSmallestLargeClassBytes = 64;
constexpr std::size_t kLargeClassCount = 33;
constexpr std::size_t kNoLargeClass = static_cast<std::size_t>(-1);

// The class of a block of blockBytes (frame included), or kNoLargeClass beyond the classes.
constexpr std::size_t LargeBlockClass(std::size_t blockBytes) {
  if (blockBytes > kLargestClassedBlock) return kNoLargeClass;
  if (blockBytes <= kSmallestLargeClassBytes) return 0;
  // 2^(width - 1) < blockBytes <= 2^width, in steps of an eighth of 2^width: five to eight.
  const std::size_t width = static_cast<std::size_t>(std::bit_width(blockBytes - 1));
  const std::size_t steps = ((blockBytes - 1) >> (width - 3)) + 1;
  return 1 + (width - 7) * 4 + (steps - 5);
}

constexpr std::size_t LargeClassBytes(std::size_t index) {
  if (index == 0) return kSmallestLargeClassBytes;
  return (5 + (index - 1) % 4) << (7 + (index - 1) / 4 - 3);
}

// The bytes to obtain for a block of blockBytes.
constexpr std::size_t LargeBlockBytes(std::size_t blockBytes) {
  if (kPoolUsesMalloc) return blockBytes;
  const std::size_t index = LargeBlockClass(blockBytes);
  return index == kNoLargeClass ? blockBytes : LargeClassBytes(index);
}

static_assert(LargeBlockClass(kLargestClassedBlock) == kLargeClassCount - 1);
static_assert(LargeClassBytes(kLargeClassCount - 1) == kLargestClassedBlock);

}  // namespace pendrel
