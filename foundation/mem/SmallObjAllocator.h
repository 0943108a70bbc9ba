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
// pool do). The block-level functions (PooledClass, FrameClassBlock, Unframe, ReleaseUnframed of
// a large block, Allocate of a request that is not pooled) touch no shared state and need no
// lock: the pool's thread caches call them without it.

#include <cstddef>
#include <memory>
#include <mutex>

#include "mem/BlockFormat.h"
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

  static constexpr std::size_t kNotPooled = static_cast<std::size_t>(-1);
  // The class serving numBytes caller bytes, or kNotPooled (system heap or outside the format).
  std::size_t PooledClass(std::size_t numBytes) const;
  std::size_t ClassCount() const { return chunkAllocCount_; }
  std::size_t ClassBlockSize(std::size_t index) const { return pool_[index].BlockSize(); }
  // Up to count free blocks of a class, in the order the class hands them out (trimming once
  // when memory runs out); the number taken. The blocks are not framed.
  std::size_t TakeClassBlocks(std::size_t index, unsigned char** blocks, std::size_t count);
  // Gives unframed blocks of a class back to it.
  void ReturnClassBlocks(std::size_t index, unsigned char* const* blocks, std::size_t count);
  // Frames a block of class index for numBytes caller bytes; the caller's address.
  static void* FrameClassBlock(unsigned char* block, std::size_t index, std::size_t numBytes);

  // A live block taken out of service: its start, its recorded size and its class (kNotPooled for
  // a large block). block is null when p was not live.
  struct Unframed {
    unsigned char* block;
    std::size_t size;
    std::size_t index;
  };
  // Checks numBytes (0 or the recorded size; else the process stops) and clears the size word.
  Unframed Unframe(void* p, std::size_t numBytes) const;
  // Releases what Unframe took out of service.
  void ReleaseUnframed(const Unframed& unframed);
  // Copies min(numBytes, recorded size of from) bytes of a live block into fresh.
  void CopyBlock(void* fresh, const void* from, std::size_t numBytes) const;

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
  [[noreturn]] static void StopOnWrongSize();
  void ReleaseInClass(unsigned char* block, std::size_t index);

  std::unique_ptr<FixedAllocator[]> pool_;
  std::size_t maxSmallObjectSize_;
  std::size_t objectAlignSize_;
  std::size_t chunkAllocCount_;
  // ClassOf for every block size up to the largest pooled block (no division on the way).
  std::unique_ptr<unsigned char[]> classOfBlockBytes_;
  std::mutex mutex_;
};

inline std::size_t SmallObjAllocator::PooledClass(std::size_t numBytes) const {
  if (kPoolUsesMalloc || numBytes > kLargestBlockSize || numBytes + kBlockFrameBytes > maxSmallObjectSize_)
    return kNotPooled;
  return classOfBlockBytes_[numBytes + kBlockFrameBytes];
}

inline void* SmallObjAllocator::FrameClassBlock(unsigned char* block, std::size_t index,
                                                std::size_t numBytes) {
  return FrameBlock(block, numBytes,
                    kPooledBit | static_cast<std::uint32_t>(index << 20) |
                        static_cast<std::uint32_t>(numBytes & 0xFFFFFu));
}

inline bool SmallObjAllocator::IsBlock(const void* p) const {
  if (p == nullptr) return false;
  const unsigned char* block = BlockOf(p);
  if (ReadBlockWord(block) != kBlockGuard) return false;
  const std::uint32_t sizeWord = ReadBlockWord(block + 4);
  if (sizeWord == 0) return false;
  const std::uint32_t size = RecordedSize(sizeWord);
  if ((sizeWord & kPooledBit) != 0 && size + kBlockFrameBytes > maxSmallObjectSize_) return false;
  return kPoolUsesMalloc || ReadBlockWord(block + kBlockHeadBytes + size) == kBlockGuard;
}

inline SmallObjAllocator::Unframed SmallObjAllocator::Unframe(void* p,
                                                              std::size_t numBytes) const {
  if (!IsBlock(p)) return {nullptr, 0, kNotPooled};
  unsigned char* block = BlockOf(p);
  const std::size_t s = RecordedSize(ReadBlockWord(block + 4));
  if (numBytes != 0 && s != numBytes) StopOnWrongSize();
  WriteBlockWord(block + 4, 0);
  const std::size_t needed = s + kBlockFrameBytes;
  return {block, s, kPoolUsesMalloc || needed > maxSmallObjectSize_ ? kNotPooled : classOfBlockBytes_[needed]};
}

}  // namespace pendrel
