#pragma once
// One chunk of a size class: numBlocks blocks of blockSize bytes from the system heap.
// blockSize is a multiple of kBlockAlignment (mem/BlockFormat.h) and the blocks are placed so
// that the caller's bytes of each (block + 8) are aligned.
//
// The memory is aligned to the power of two that holds the chunk's blocks (ChunkSpan), so every
// block start rounds down to the memory's start, whose lead bytes hold the chunk's position in its
// class's chunk list: a release finds its chunk without a search.
//
// The free blocks form a list through their first byte, which holds the index of the next free
// block. A plain record: FixedAllocator copies, swaps and releases chunks explicitly (no
// destructor frees the memory). Thread safety: none; its allocator's lock guards it.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pendrel {

class Chunk {
 public:
  // Lays out memory taken back from an earlier chunk of the same sizes (TakeMemory), or
  // obtains it when there is none; false when the system heap has none.
  bool Init(std::size_t blockSize, unsigned char blocks, unsigned char* memory = nullptr);
  void Release();
  // Gives up the chunk's memory without freeing it, for a later Init of the same sizes.
  unsigned char* TakeMemory();
  // Frees memory given up by a chunk of these sizes.
  static void FreeMemory(unsigned char* memory, std::size_t blockSize, unsigned char blocks);

  // The alignment of a chunk's memory: a power of two no smaller than its blocks' bytes.
  static std::size_t ChunkSpan(std::size_t blockSize, unsigned char blocks);
  // The position word of the chunk whose memory holds the block starting at p, given its span.
  static std::uint32_t PositionOf(const unsigned char* p, std::size_t span) {
    std::uint32_t position;
    std::memcpy(&position, MemoryOf(p, span), sizeof(position));
    return position;
  }
  void SetPosition(std::uint32_t position) {
    std::memcpy(MemoryOf(pData_, ChunkSpan(blockSize_, numBlocks_)), &position, sizeof(position));
  }
  std::uint32_t Position() const { return PositionOf(pData_, ChunkSpan(blockSize_, numBlocks_)); }

  // The first free block, or null when the chunk is filled.
  unsigned char* Allocate() {
    if (IsFilled()) return nullptr;
    unsigned char* block = pData_ + firstAvailableBlock_ * blockSize_;
    firstAvailableBlock_ = *block;
    --blocksAvailable_;
    return block;
  }
  // Puts the block starting at p back at the head of the free list.
  void Deallocate(unsigned char* p) {
    *p = firstAvailableBlock_;
    firstAvailableBlock_ = static_cast<unsigned char>((p - pData_) / blockSize_);
    ++blocksAvailable_;
  }

  bool HasBlock(const unsigned char* p) const { return pData_ <= p && p < pData_ + TotalBytes(); }
  const unsigned char* Data() const { return pData_; }
  bool IsFilled() const { return blocksAvailable_ == 0; }
  bool IsWhollyFree() const { return blocksAvailable_ == numBlocks_; }
  bool IsBlockAvailable(const unsigned char* p) const;

  std::size_t FreeBytes() const { return blocksAvailable_ * blockSize_; }
  std::size_t TotalBytes() const { return numBlocks_ * blockSize_; }

  // Null when the chunk is consistent, else the name of the failed test.
  const char* FindCorruption() const;

 private:
  void Reset();
  static unsigned char* MemoryOf(const unsigned char* p, std::size_t span) {
    return reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(p) & ~(span - 1));
  }
  template <class Visitor>
  const char* WalkFreeList(Visitor visit) const;

  unsigned char* pData_ = nullptr;
  unsigned char firstAvailableBlock_ = 0;
  unsigned char blocksAvailable_ = 0;
  std::size_t blockSize_ = 0;
  unsigned char numBlocks_ = 0;
};

}  // namespace pendrel
