#pragma once
// One chunk of a size class: numBlocks blocks of blockSize bytes from the system heap.
// blockSize is a multiple of kBlockAlignment (mem/BlockFormat.h) and the blocks are placed so
// that the caller's bytes of each (block + 8) are aligned.
//
// The free blocks form a list through their first byte, which holds the index of the next free
// block. A plain record: FixedAllocator copies, swaps and releases chunks explicitly (no
// destructor frees the memory). Thread safety: none; its allocator's lock guards it.

#include <cstddef>

namespace pendrel {

class Chunk {
 public:
  // Lays out memory taken back from an earlier chunk of the same sizes (TakeMemory), or
  // obtains it when there is none; false when the system heap has none.
  bool Init(std::size_t blockSize, unsigned char blocks, unsigned char* memory = nullptr);
  void Release();
  // Gives up the chunk's memory without freeing it, for a later Init of the same sizes.
  unsigned char* TakeMemory();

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
  template <class Visitor>
  const char* WalkFreeList(Visitor visit) const;

  unsigned char* pData_ = nullptr;
  unsigned char firstAvailableBlock_ = 0;
  unsigned char blocksAvailable_ = 0;
  std::size_t blockSize_ = 0;
  unsigned char numBlocks_ = 0;
};

}  // namespace pendrel
