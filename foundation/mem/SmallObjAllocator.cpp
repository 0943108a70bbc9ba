/*
 * Serves the byte pool: each size class of objectAlignSize steps up to the largest small object
 * has a FixedAllocator of chunk blocks, and larger requests get framed system-heap memory rounded
 * to their large class. Allocate and Deallocate frame and unframe single blocks, while
 * TakeClassBlocks and ReturnClassBlocks move runs of unframed class blocks for the thread caches.
 * When a class runs out, excess memory of all classes is trimmed once and the request retried.
 */
#include "mem/SmallObjAllocator.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "debug/TLDebug.h"
#include "mem/BlockFormat.h"
#include "mem/LargeBlockClass.h"

namespace pendrel {
namespace {

// Large blocks sit kBlockLead bytes into their system-heap memory, so their caller bytes are
// aligned as the pooled ones are; their memory is that of their class.
unsigned char* AllocateLarge(std::size_t blockBytes, bool doThrow) {
  // The lead keeps the caller bytes aligned like pooled blocks; ReleaseLarge subtracts the same
  // lead to reach the memory's start.
  void* memory = DefaultAllocator(kBlockLead + LargeBlockBytes(blockBytes), doThrow);
  return memory != nullptr ? static_cast<unsigned char*>(memory) + kBlockLead : nullptr;
}

void ReleaseLarge(unsigned char* block) { DefaultDeallocator(block - kBlockLead); }

// One instance per parameter set, built in static storage and never destroyed, so it outlives any
// thread cache still releasing blocks.
template <std::size_t PageSize, std::size_t MaxObjectSize, std::size_t AlignSize>
SmallObjAllocator& StaticInstance() {
  alignas(SmallObjAllocator) static unsigned char storage[sizeof(SmallObjAllocator)];
  static SmallObjAllocator* const instance =
      new (storage) SmallObjAllocator(PageSize, MaxObjectSize, AlignSize);
  return *instance;
}

}  // namespace

void* DefaultAllocator(std::size_t size, bool doThrow) {
  const std::align_val_t alignment{kBlockAlignment};
  return doThrow ? ::operator new(size, alignment) : ::operator new(size, alignment, std::nothrow);
}

void DefaultDeallocator(void* p) { ::operator delete(p, std::align_val_t{kBlockAlignment}); }

SmallObjAllocator::SmallObjAllocator(std::size_t pageSize, std::size_t maxObjectSize,
                                     std::size_t objectAlignSize)
    : maxSmallObjectSize_(maxObjectSize),
      objectAlignSize_(objectAlignSize),
      chunkAllocCount_((maxObjectSize + objectAlignSize - 1) / objectAlignSize) {
  // chunkAllocCount_ rounds up: 1016 bytes in steps of 4 give 254 classes, 36 in steps of 36 give
  // one.
  pool_.reset(new FixedAllocator[chunkAllocCount_]);
  // A lookup of the class of every byte count up to the largest small object; zero bytes map to
  // class 0.
  classOfBlockBytes_.reset(new unsigned char[maxSmallObjectSize_ + 1]);
  for (std::size_t bytes = 0; bytes <= maxSmallObjectSize_; ++bytes)
    classOfBlockBytes_[bytes] = static_cast<unsigned char>(bytes == 0 ? 0 : ClassOf(bytes));
  for (std::size_t i = 0; i < chunkAllocCount_; ++i)
    pool_[i].Initialize(RoundUpToBlockAlignment((i + 1) * objectAlignSize_), pageSize);
}

// Only the two parameter sets below are known; any other stops the process.
SmallObjAllocator& SmallObjAllocator::Instance(std::size_t pageSize, std::size_t maxObjectSize,
                                               std::size_t objectAlignSize) {
  if (pageSize == 8192 && maxObjectSize == 1016 && objectAlignSize == 4)
    return StaticInstance<8192, 1016, 4>();
  if (pageSize == 4096 && maxObjectSize == 36 && objectAlignSize == 36)
    return StaticInstance<4096, 36, 36>();
  TLAssertStop("known small-object parameters", __FILE__, __LINE__, "Instance");
}

std::size_t SmallObjAllocator::ClassOf(std::size_t blockBytes) const {
  // Rounds up to whole steps, counted from 0: 9 bytes with steps of 4 give (9 + 3) / 4 - 1 = 2.
  return (blockBytes + objectAlignSize_ - 1) / objectAlignSize_ - 1;
}

void SmallObjAllocator::StopOnWrongSize() {
  TLAssertStop("s == numBytes", __FILE__, __LINE__, "Deallocate");
}

void* SmallObjAllocator::Allocate(std::size_t numBytes, bool doThrow) {
  const std::size_t index = PooledClass(numBytes);
  void* p = nullptr;
  if (index != kNotPooled) {
    unsigned char* block = nullptr;
    if (TakeClassBlocks(index, &block, 1) == 1) p = FrameClassBlock(block, index, numBytes);
  } else if (numBytes <= kLargestBlockSize) {
    if (unsigned char* block = AllocateLarge(numBytes + kBlockFrameBytes, doThrow))
      p = FrameBlock(block, numBytes, LargeSizeWord(numBytes));
  }
  if (p == nullptr && doThrow) throw std::bad_alloc();
  return p;
}

std::size_t SmallObjAllocator::TakeClassBlocks(std::size_t index, unsigned char** blocks,
                                               std::size_t count) {
  std::size_t taken = 0;
  bool trimmed = false;
  // A failed Allocate trims every class once and retries; a second failure ends the run, so fewer
  // than count blocks may be returned.
  while (taken < count) {
    blocks[taken] = pool_[index].Allocate();
    if (blocks[taken] != nullptr) {
      ++taken;
    } else if (trimmed || !TrimExcessMemory()) {
      break;
    } else {
      trimmed = true;
    }
  }
  return taken;
}

void SmallObjAllocator::ReturnClassBlocks(std::size_t index, unsigned char* const* blocks,
                                          std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) ReleaseInClass(blocks[i], index);
}

std::size_t SmallObjAllocator::GetMemorySize(const void* p) const {
  // Zero for anything that is not a live block, which CopyBlock takes as nothing to copy.
  return IsBlock(p) ? RecordedSize(ReadBlockWord(BlockOf(p) + 4)) : 0;
}

inline void SmallObjAllocator::ReleaseInClass(unsigned char* block, std::size_t index) {
  // The block must lie in a chunk of its class; otherwise the process stops.
  if (!pool_[index].Deallocate(block, nullptr)) TLAssertStop("found", __FILE__, __LINE__, __func__);
}

void SmallObjAllocator::ReleaseUnframed(const Unframed& unframed) {
  if (unframed.index == kNotPooled)
    ReleaseLarge(unframed.block);
  else
    ReleaseInClass(unframed.block, unframed.index);
}

std::size_t SmallObjAllocator::Deallocate(void* p, std::size_t numBytes) {
  const Unframed unframed = Unframe(p, numBytes);
  if (unframed.block == nullptr) return 0;
  ReleaseUnframed(unframed);
  return unframed.size;
}

// Without a size to check, the block's own size word decides its class and whether it is pooled.
std::size_t SmallObjAllocator::Deallocate(void* p) {
  if (!IsBlock(p)) return 0;
  unsigned char* block = BlockOf(p);
  const std::uint32_t sizeWord = ReadBlockWord(block + 4);
  // Clearing the size word frames the block as released, so a second release of it is refused.
  WriteBlockWord(block + 4, 0);
  const std::size_t index = (sizeWord >> 20) & 0xFFu;
  if (kPoolUsesMalloc || (sizeWord & kPooledBit) == 0) {
    ReleaseLarge(block);
  } else if (index < chunkAllocCount_) {
    ReleaseInClass(block, index);
  } else {
    // A class index beyond the classes is searched for in every class's chunks; a block found in
    // none is taken as system-heap memory.
    bool released = false;
    for (std::size_t i = 0; i < chunkAllocCount_ && !released; ++i)
      if (Chunk* chunk = pool_[i].HasBlock(block)) released = pool_[i].Deallocate(block, chunk);
    if (!released) ReleaseLarge(block);
  }
  return RecordedSize(sizeWord);
}

void* SmallObjAllocator::Reallocate(void* p, std::size_t numBytes) {
  // p is neither released nor changed; the new block gets min(old size, numBytes) of its bytes.
  if (numBytes == 0) return nullptr;
  void* fresh = Allocate(numBytes, false);
  if (fresh != nullptr) CopyBlock(fresh, p, numBytes);
  return fresh;
}

void SmallObjAllocator::CopyBlock(void* fresh, const void* from, std::size_t numBytes) const {
  const std::size_t old = GetMemorySize(from);
  if (old != 0) std::memcpy(fresh, from, old < numBytes ? old : numBytes);
}

bool SmallObjAllocator::TrimExcessMemory() {
  // Wholly free chunks go first and spare memory last, so memory a dropped chunk set aside is
  // freed in the same call.
  bool trimmed = false;
  for (std::size_t i = 0; i < chunkAllocCount_; ++i) trimmed |= pool_[i].TrimEmptyChunk();
  for (std::size_t i = 0; i < chunkAllocCount_; ++i) trimmed |= pool_[i].TrimChunkList();
  for (std::size_t i = 0; i < chunkAllocCount_; ++i) trimmed |= pool_[i].ReleaseSpareMemory();
  return trimmed;
}

std::size_t SmallObjAllocator::SumAllocateMemory() const {
  std::size_t total = 0;
  for (std::size_t i = 0; i < chunkAllocCount_; ++i) total += pool_[i].TotalBytes();
  return total;
}

std::size_t SmallObjAllocator::EmptyAllocateMemory() const {
  std::size_t total = 0;
  for (std::size_t i = 0; i < chunkAllocCount_; ++i) total += pool_[i].FreeBytes();
  return total;
}

void SmallObjAllocator::ShowFixAllocate() const {
  // Each line gives a class's byte range and its chunk count.
  std::printf("MaxObjectSize=%d ALignment=%d\n", static_cast<int>(maxSmallObjectSize_),
              static_cast<int>(objectAlignSize_));
  for (std::size_t i = 0; i < chunkAllocCount_; ++i)
    std::printf("%d~%d size=%d\n", static_cast<int>(objectAlignSize_ * i),
                static_cast<int>(objectAlignSize_ * (i + 1)),
                static_cast<int>(pool_[i].ChunkCount()));
  std::fflush(stdout);
}

bool SmallObjAllocator::IsCorrupt() const {
  // The first failed test stops the process, so a return always means every class passed.
  for (std::size_t i = 0; i < chunkAllocCount_; ++i)
    if (const char* failed = pool_[i].FindCorruption())
      TLAssertStop(failed, __FILE__, __LINE__, "IsCorrupt");
  return false;
}

}  // namespace pendrel
