#pragma once
// One size class of a SmallObjAllocator: a list of chunks of equal blocks.
//
// At most one wholly free chunk is retained per class (emptyChunk_); the second chunk to become
// wholly free is released at once. The chunk list and the chunks' memory come from the system
// heap; the memory of released chunks is kept aside for the class's next chunks, up to a
// process-wide limit, so a batch freed and made again does not fault its pages in anew (kept
// memory is no chunk and counts in no statistics). Thread safety: none; its SmallObjAllocator's
// lock guards it.

#include <cstddef>
#include <vector>

#include "mem/Chunk.h"

namespace pendrel {

class FixedAllocator {
 public:
  static constexpr std::size_t MinObjectsPerChunk_ = 8;
  static constexpr std::size_t MaxObjectsPerChunk_ = 255;

  FixedAllocator() = default;
  ~FixedAllocator();
  FixedAllocator(const FixedAllocator&) = delete;
  FixedAllocator& operator=(const FixedAllocator&) = delete;

  void Initialize(std::size_t blockSize, std::size_t pageSize);

  // A free block (its first byte), or null when no chunk can be had.
  unsigned char* Allocate();
  // Releases the block starting at p, in hint or the chunk found near the last release.
  bool Deallocate(unsigned char* p, Chunk* hint);

  Chunk* HasBlock(const unsigned char* p);
  std::size_t CountEmptyChunks() const { return emptyChunk_ != nullptr ? 1 : 0; }
  bool TrimEmptyChunk();
  bool TrimChunkList();
  // Frees the memory kept aside; true when there was any.
  bool ReleaseSpareMemory();

  std::size_t BlockSize() const { return blockSize_; }
  std::size_t ChunkCount() const { return chunks_.size(); }
  std::size_t TotalBytes() const;
  std::size_t FreeBytes() const;

  // Null when the class is consistent, else the name of the failed test.
  const char* FindCorruption() const;

 private:
  bool MakeNewChunk();
  // The chunk of the last release when it holds p, else the one its memory's position word names.
  Chunk* VicinityFind(const unsigned char* p);
  // p must lie in some chunk's span: the position word is read from memory below p.
  Chunk* FindByPosition(const unsigned char* p);
  // The chunk may have a free block now: the search starts no later than it.
  void MayBeOpen(const Chunk* chunk);
  // Swaps two chunks of the list, keeping their position words right.
  void SwapChunks(Chunk& a, Chunk& b);
  void DoDeallocate(unsigned char* p);
  // Releases the last chunk, keeping its memory aside while the process-wide limit allows.
  void DropLastChunk();
  std::size_t SpareBytes() const;
  bool Owns(const Chunk* chunk) const;

  std::size_t blockSize_ = 0;
  unsigned char numBlocks_ = 0;
  std::size_t span_ = 0;
  std::vector<Chunk> chunks_;
  Chunk* allocChunk_ = nullptr;
  Chunk* deallocChunk_ = nullptr;
  Chunk* emptyChunk_ = nullptr;
  // Every chunk before this position is filled, so the search for one with a free block starts
  // here.
  std::size_t openFrom_ = 0;
  std::vector<unsigned char*> spareMemory_;
};

}  // namespace pendrel
