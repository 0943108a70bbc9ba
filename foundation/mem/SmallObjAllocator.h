#pragma once
// The small-object allocator: one size class per alignment step up to the largest pooled block;
// larger blocks come from the system heap. Every block carries a head guard, a size word and a
// tail guard around the caller's bytes, so a release needs no size and a pointer that is not a
// live block of this allocator is refused. Every block's caller bytes are aligned to
// alignof(std::max_align_t): class strides are rounded up to it (so a class's chunks hold fewer,
// padded blocks) and large blocks are placed the same way.
//
// libpendrel keeps the two instances it uses in static storage that is never torn down: every
// chunk stays valid until the process ends. Other instances (tests) release their chunks when
// destroyed. Thread safety: none of its own; callers hold GetMutex() (SmallObjectBase and the
// pool do).

#include <cstddef>
#include <memory>
#include <mutex>

#include "mem/FixedAllocator.h"

namespace pendrel {

// System-heap allocation of chunks and large blocks, aligned to alignof(std::max_align_t); the
// throwing form throws std::bad_alloc.
void* DefaultAllocator(std::size_t size, bool doThrow);
void DefaultDeallocator(void* p);

class SmallObjAllocator {
 public:
  SmallObjAllocator(std::size_t pageSize, std::size_t maxObjectSize, std::size_t objectAlignSize);
  SmallObjAllocator(const SmallObjAllocator&) = delete;
  SmallObjAllocator& operator=(const SmallObjAllocator&) = delete;

  // The instance of libpendrel for (8192, 1016, 4) or (4096, 36, 36); any other set stops.
  static SmallObjAllocator& Instance(std::size_t pageSize, std::size_t maxObjectSize,
                                     std::size_t objectAlignSize);

  // A block of numBytes caller bytes; on exhaustion std::bad_alloc when doThrow, else null.
  // Sizes of 2^31 bytes or more lie outside the block format and are refused the same way.
  void* Allocate(std::size_t numBytes, bool doThrow);
  // Releases a live block; numBytes is 0 or its recorded size. Returns the recorded size, 0 for
  // a pointer that is not a live block (then nothing changes).
  std::size_t Deallocate(void* p, std::size_t numBytes);
  std::size_t Deallocate(void* p);
  // A new block with min(numBytes, recorded size of p) bytes copied; p is not released.
  // Null for numBytes 0 or when no block can be had.
  void* Reallocate(void* p, std::size_t numBytes);

  // A live block: guards in place and a non-zero size word (released blocks have it cleared).
  bool IsBlock(const void* p) const;
  std::size_t GetMemorySize(const void* p) const;

  // Releases every class's retained empty chunk and kept-aside chunk memory and shrinks the chunk
  // lists; true when anything was released or shrunk.
  bool TrimExcessMemory();
  std::size_t SumAllocateMemory() const;
  std::size_t EmptyAllocateMemory() const;
  void ShowFixAllocate() const;
  // Stops the process naming the failed test when a class is inconsistent; else false.
  bool IsCorrupt() const;

  std::mutex& GetMutex() { return mutex_; }

 private:
  std::size_t ClassOf(std::size_t blockBytes) const;
  void ReleaseInClass(unsigned char* block, std::size_t index);

  std::unique_ptr<FixedAllocator[]> pool_;
  std::size_t maxSmallObjectSize_;
  std::size_t objectAlignSize_;
  std::size_t chunkAllocCount_;
  std::mutex mutex_;
};

}  // namespace pendrel
