#include "mem/SmallObjAllocator.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "debug/TLDebug.h"
#include "mem/BlockFormat.h"

namespace pendrel {
namespace {

constexpr std::uint32_t kGuard = 0xFBFBFBFBu;
constexpr std::size_t kHeadBytes = kBlockHeadBytes;
constexpr std::size_t kFrameBytes = 12;
constexpr std::uint32_t kPooledBit = 0x80000000u;
constexpr std::size_t kLargestSize = 0x7FFFFFFFu;

std::uint32_t ReadWord(const unsigned char* at) {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof(word));
  return word;
}

void WriteWord(unsigned char* at, std::uint32_t word) { std::memcpy(at, &word, sizeof(word)); }

std::uint32_t RecordedSize(std::uint32_t sizeWord) {
  return (sizeWord & kPooledBit) != 0 ? (sizeWord & 0xFFFFFu) : sizeWord;
}

unsigned char* BlockOf(const void* p) {
  return static_cast<unsigned char*>(const_cast<void*>(p)) - kHeadBytes;
}

void* Frame(unsigned char* block, std::size_t numBytes, std::uint32_t sizeWord) {
  unsigned char* p = block + kHeadBytes;
  WriteWord(block, kGuard);
  WriteWord(block + 4, sizeWord);
  WriteWord(p + numBytes, kGuard);
  return p;
}

// Large blocks sit kBlockLead bytes into their system-heap memory, so their caller bytes are
// aligned as the pooled ones are.
unsigned char* AllocateLarge(std::size_t blockBytes, bool doThrow) {
  void* memory = DefaultAllocator(kBlockLead + blockBytes, doThrow);
  return memory != nullptr ? static_cast<unsigned char*>(memory) + kBlockLead : nullptr;
}

void ReleaseLarge(unsigned char* block) { DefaultDeallocator(block - kBlockLead); }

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
  pool_.reset(new FixedAllocator[chunkAllocCount_]);
  for (std::size_t i = 0; i < chunkAllocCount_; ++i)
    pool_[i].Initialize(RoundUpToBlockAlignment((i + 1) * objectAlignSize_), pageSize);
}

SmallObjAllocator& SmallObjAllocator::Instance(std::size_t pageSize, std::size_t maxObjectSize,
                                               std::size_t objectAlignSize) {
  if (pageSize == 8192 && maxObjectSize == 1016 && objectAlignSize == 4)
    return StaticInstance<8192, 1016, 4>();
  if (pageSize == 4096 && maxObjectSize == 36 && objectAlignSize == 36)
    return StaticInstance<4096, 36, 36>();
  TLAssertStop("known small-object parameters", __FILE__, __LINE__, "Instance");
}

std::size_t SmallObjAllocator::ClassOf(std::size_t blockBytes) const {
  return (blockBytes + objectAlignSize_ - 1) / objectAlignSize_ - 1;
}

void* SmallObjAllocator::Allocate(std::size_t numBytes, bool doThrow) {
  unsigned char* block = nullptr;
  std::uint32_t sizeWord = static_cast<std::uint32_t>(numBytes);
  const std::size_t needed = numBytes + kFrameBytes;
  if (numBytes > kLargestSize) {
    block = nullptr;
  } else if (needed > maxSmallObjectSize_) {
    block = AllocateLarge(needed, doThrow);
  } else {
    const std::size_t index = ClassOf(needed);
    block = pool_[index].Allocate();
    if (block == nullptr && TrimExcessMemory()) block = pool_[index].Allocate();
    sizeWord = kPooledBit | static_cast<std::uint32_t>(index << 20) |
               static_cast<std::uint32_t>(numBytes & 0xFFFFFu);
  }
  if (block == nullptr) {
    if (doThrow) throw std::bad_alloc();
    return nullptr;
  }
  return Frame(block, numBytes, sizeWord);
}

bool SmallObjAllocator::IsBlock(const void* p) const {
  if (p == nullptr) return false;
  const unsigned char* block = BlockOf(p);
  if (ReadWord(block) != kGuard) return false;
  const std::uint32_t sizeWord = ReadWord(block + 4);
  if (sizeWord == 0) return false;
  const std::uint32_t size = RecordedSize(sizeWord);
  if ((sizeWord & kPooledBit) != 0 && size + kFrameBytes > maxSmallObjectSize_) return false;
  return ReadWord(block + kHeadBytes + size) == kGuard;
}

std::size_t SmallObjAllocator::GetMemorySize(const void* p) const {
  return IsBlock(p) ? RecordedSize(ReadWord(BlockOf(p) + 4)) : 0;
}

void SmallObjAllocator::ReleaseInClass(unsigned char* block, std::size_t index) {
  if (!pool_[index].Deallocate(block, nullptr)) TLAssertStop("found", __FILE__, __LINE__, __func__);
}

std::size_t SmallObjAllocator::Deallocate(void* p, std::size_t numBytes) {
  if (!IsBlock(p)) return 0;
  unsigned char* block = BlockOf(p);
  const std::size_t s = RecordedSize(ReadWord(block + 4));
  if (numBytes != 0 && s != numBytes) TLAssertStop("s == numBytes", __FILE__, __LINE__, __func__);
  WriteWord(block + 4, 0);
  if (s + kFrameBytes > maxSmallObjectSize_)
    ReleaseLarge(block);
  else
    ReleaseInClass(block, ClassOf(s + kFrameBytes));
  return s;
}

std::size_t SmallObjAllocator::Deallocate(void* p) {
  if (!IsBlock(p)) return 0;
  unsigned char* block = BlockOf(p);
  const std::uint32_t sizeWord = ReadWord(block + 4);
  WriteWord(block + 4, 0);
  const std::size_t index = (sizeWord >> 20) & 0xFFu;
  if ((sizeWord & kPooledBit) == 0) {
    ReleaseLarge(block);
  } else if (index < chunkAllocCount_) {
    ReleaseInClass(block, index);
  } else {
    bool released = false;
    for (std::size_t i = 0; i < chunkAllocCount_ && !released; ++i)
      if (Chunk* chunk = pool_[i].HasBlock(block)) released = pool_[i].Deallocate(block, chunk);
    if (!released) ReleaseLarge(block);
  }
  return RecordedSize(sizeWord);
}

void* SmallObjAllocator::Reallocate(void* p, std::size_t numBytes) {
  if (numBytes == 0) return nullptr;
  void* fresh = Allocate(numBytes, false);
  if (fresh != nullptr) {
    const std::size_t old = GetMemorySize(p);
    if (old != 0) std::memcpy(fresh, p, old < numBytes ? old : numBytes);
  }
  return fresh;
}

bool SmallObjAllocator::TrimExcessMemory() {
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
  std::printf("MaxObjectSize=%d ALignment=%d\n", static_cast<int>(maxSmallObjectSize_),
              static_cast<int>(objectAlignSize_));
  for (std::size_t i = 0; i < chunkAllocCount_; ++i)
    std::printf("%d~%d size=%d\n", static_cast<int>(objectAlignSize_ * i),
                static_cast<int>(objectAlignSize_ * (i + 1)),
                static_cast<int>(pool_[i].ChunkCount()));
  std::fflush(stdout);
}

bool SmallObjAllocator::IsCorrupt() const {
  for (std::size_t i = 0; i < chunkAllocCount_; ++i)
    if (const char* failed = pool_[i].FindCorruption())
      TLAssertStop(failed, __FILE__, __LINE__, "IsCorrupt");
  return false;
}

}  // namespace pendrel
