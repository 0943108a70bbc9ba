#pragma once
// Placement of the pool's blocks in system-heap memory (internal to the allocator).
//
// A block starts with its 8-byte head (guard, size word), so the caller's bytes lie 8 bytes
// behind the block's start. Blocks therefore start kBlockLead bytes past a kBlockAlignment
// boundary and the strides of the size classes are multiples of kBlockAlignment: every
// caller's address is then aligned for any fundamental type (pointers in container nodes,
// 64-bit counts, doubles).

#include <cstddef>

namespace pendrel {

constexpr std::size_t kBlockHeadBytes = 8;
constexpr std::size_t kBlockAlignment = alignof(std::max_align_t);
constexpr std::size_t kBlockLead = kBlockAlignment - kBlockHeadBytes;

static_assert(kBlockAlignment > kBlockHeadBytes && kBlockAlignment % kBlockHeadBytes == 0,
              "the head must fit in front of an aligned caller address");

constexpr std::size_t RoundUpToBlockAlignment(std::size_t bytes) {
  return (bytes + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
}

}  // namespace pendrel
