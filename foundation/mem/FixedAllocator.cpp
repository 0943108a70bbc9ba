#include "mem/FixedAllocator.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

#include "mem/BlockFormat.h"

namespace pendrel {
namespace {

// Bytes of released chunk memory kept aside by all classes together: a batch of ten thousand
// blocks of the largest class fits, so freeing and making it again faults no pages in.
constexpr std::size_t kSpareMemoryLimit = 16u << 20;
std::atomic<std::size_t> g_spareBytes{0};

Chunk* Follow(Chunk* pointer, const Chunk* from, Chunk* to) { return pointer == from ? to : pointer; }

}  // namespace

FixedAllocator::~FixedAllocator() {
  for (Chunk& chunk : chunks_) chunk.Release();
  ReleaseSpareMemory();
}

void FixedAllocator::Initialize(std::size_t blockSize, std::size_t pageSize) {
  blockSize_ = blockSize;
  const std::size_t blocks = std::clamp(pageSize / blockSize, MinObjectsPerChunk_,
                                        MaxObjectsPerChunk_);
  numBlocks_ = static_cast<unsigned char>(blocks);
  span_ = Chunk::ChunkSpan(blockSize_, numBlocks_);
}

unsigned char* FixedAllocator::Allocate() {
  if (allocChunk_ == nullptr || allocChunk_->IsFilled()) {
    if (emptyChunk_ != nullptr) {
      allocChunk_ = emptyChunk_;
      emptyChunk_ = nullptr;
    } else {
      auto open = std::find_if(chunks_.begin() + static_cast<std::ptrdiff_t>(openFrom_),
                               chunks_.end(), [](const Chunk& chunk) { return !chunk.IsFilled(); });
      openFrom_ = static_cast<std::size_t>(open - chunks_.begin());
      allocChunk_ = open != chunks_.end() ? &*open : nullptr;
      if (allocChunk_ == nullptr && !MakeNewChunk()) return nullptr;
    }
  } else if (allocChunk_ == emptyChunk_) {
    emptyChunk_ = nullptr;
  }
  return allocChunk_->Allocate();
}

bool FixedAllocator::MakeNewChunk() {
  if (chunks_.size() == chunks_.capacity()) {
    // Growing moves the array: the chunk pointers follow by index.
    const Chunk* old = chunks_.data();
    const std::ptrdiff_t dealloc = deallocChunk_ != nullptr ? deallocChunk_ - old : -1;
    try {
      chunks_.reserve(chunks_.empty() ? 8 : chunks_.capacity() * 2);
    } catch (...) {
      return false;
    }
    deallocChunk_ = dealloc >= 0 ? chunks_.data() + dealloc : nullptr;
  }
  unsigned char* spare = nullptr;
  if (!spareMemory_.empty()) {
    spare = spareMemory_.back();
    spareMemory_.pop_back();
    g_spareBytes.fetch_sub(SpareBytes());
  }
  Chunk chunk;
  if (!chunk.Init(blockSize_, numBlocks_, spare)) return false;
  chunk.SetPosition(static_cast<std::uint32_t>(chunks_.size()));
  chunks_.push_back(chunk);
  allocChunk_ = &chunks_.back();
  deallocChunk_ = &chunks_.front();
  return true;
}

bool FixedAllocator::Deallocate(unsigned char* p, Chunk* hint) {
  Chunk* found = hint != nullptr ? hint : VicinityFind(p);
  if (found == nullptr) return false;
  deallocChunk_ = found;
  MayBeOpen(found);
  DoDeallocate(p);
  return true;
}

inline Chunk* FixedAllocator::VicinityFind(const unsigned char* p) {
  if (deallocChunk_ != nullptr && deallocChunk_->HasBlock(p)) return deallocChunk_;
  return FindByPosition(p);
}

inline Chunk* FixedAllocator::FindByPosition(const unsigned char* p) {
  const std::uint32_t position = Chunk::PositionOf(p, span_);
  if (position >= chunks_.size()) return nullptr;
  Chunk& chunk = chunks_[position];
  return chunk.HasBlock(p) ? &chunk : nullptr;
}

inline void FixedAllocator::MayBeOpen(const Chunk* chunk) {
  openFrom_ = std::min(openFrom_, static_cast<std::size_t>(chunk - chunks_.data()));
}

void FixedAllocator::SwapChunks(Chunk& a, Chunk& b) {
  MayBeOpen(&a);
  MayBeOpen(&b);
  std::swap(a, b);
  a.SetPosition(static_cast<std::uint32_t>(&a - chunks_.data()));
  b.SetPosition(static_cast<std::uint32_t>(&b - chunks_.data()));
}

inline void FixedAllocator::DoDeallocate(unsigned char* p) {
  deallocChunk_->Deallocate(p);
  if (!deallocChunk_->IsWhollyFree()) return;
  if (emptyChunk_ != nullptr) {
    // Two wholly free chunks: release one, always from the end of the list.
    Chunk* last = &chunks_.back();
    if (last == deallocChunk_)
      deallocChunk_ = emptyChunk_;
    else if (last != emptyChunk_)
      SwapChunks(*emptyChunk_, *last);
    DropLastChunk();
    if (allocChunk_ == nullptr || allocChunk_ == last || allocChunk_->IsFilled())
      allocChunk_ = deallocChunk_;
  }
  emptyChunk_ = deallocChunk_;
}

std::size_t FixedAllocator::SpareBytes() const { return kBlockLead + blockSize_ * numBlocks_; }

void FixedAllocator::DropLastChunk() {
  unsigned char* memory = chunks_.back().TakeMemory();
  chunks_.pop_back();
  openFrom_ = std::min(openFrom_, chunks_.size());
  bool kept = false;
  if (g_spareBytes.fetch_add(SpareBytes()) + SpareBytes() <= kSpareMemoryLimit) {
    try {
      spareMemory_.push_back(memory);
      kept = true;
    } catch (...) {
    }
  }
  if (kept) return;
  g_spareBytes.fetch_sub(SpareBytes());
  Chunk::FreeMemory(memory, blockSize_, numBlocks_);
}

bool FixedAllocator::ReleaseSpareMemory() {
  if (spareMemory_.empty()) return false;
  for (unsigned char* memory : spareMemory_) Chunk::FreeMemory(memory, blockSize_, numBlocks_);
  g_spareBytes.fetch_sub(SpareBytes() * spareMemory_.size());
  spareMemory_.clear();
  spareMemory_.shrink_to_fit();
  return true;
}

// p may be any address, so no position word is read.
Chunk* FixedAllocator::HasBlock(const unsigned char* p) {
  auto found = std::find_if(chunks_.begin(), chunks_.end(),
                            [p](const Chunk& chunk) { return chunk.HasBlock(p); });
  return found != chunks_.end() ? &*found : nullptr;
}

bool FixedAllocator::TrimEmptyChunk() {
  if (emptyChunk_ == nullptr) return false;
  Chunk* const slot = emptyChunk_;
  Chunk* const last = &chunks_.back();
  if (slot != last) SwapChunks(*slot, *last);
  DropLastChunk();
  emptyChunk_ = nullptr;
  if (chunks_.empty()) {
    allocChunk_ = deallocChunk_ = nullptr;
    return true;
  }
  // A pointer at the empty chunk moves on; one at the old last chunk follows its data to slot.
  allocChunk_ = allocChunk_ == slot ? &chunks_.back() : Follow(allocChunk_, last, slot);
  deallocChunk_ = deallocChunk_ == slot ? &chunks_.front() : Follow(deallocChunk_, last, slot);
  return true;
}

bool FixedAllocator::TrimChunkList() {
  if (chunks_.size() == chunks_.capacity()) return false;
  const Chunk* old = chunks_.data();
  auto indexOf = [old](const Chunk* chunk) { return chunk != nullptr ? chunk - old : -1; };
  const std::ptrdiff_t alloc = indexOf(allocChunk_);
  const std::ptrdiff_t dealloc = indexOf(deallocChunk_);
  const std::ptrdiff_t empty = indexOf(emptyChunk_);
  try {
    std::vector<Chunk>(chunks_).swap(chunks_);
  } catch (...) {
    return false;
  }
  auto at = [this](std::ptrdiff_t index) { return index >= 0 ? chunks_.data() + index : nullptr; };
  allocChunk_ = at(alloc);
  deallocChunk_ = at(dealloc);
  emptyChunk_ = at(empty);
  return true;
}

std::size_t FixedAllocator::TotalBytes() const {
  std::size_t total = 0;
  for (const Chunk& chunk : chunks_) total += chunk.TotalBytes();
  return total;
}

std::size_t FixedAllocator::FreeBytes() const {
  std::size_t total = 0;
  for (const Chunk& chunk : chunks_) total += chunk.FreeBytes();
  return total;
}

bool FixedAllocator::Owns(const Chunk* chunk) const {
  return chunk == nullptr || (chunks_.data() <= chunk && chunk < chunks_.data() + chunks_.size());
}

const char* FixedAllocator::FindCorruption() const {
  for (const Chunk& chunk : chunks_)
    if (const char* failed = chunk.FindCorruption()) return failed;
  for (std::size_t i = 0; i < chunks_.size(); ++i)
    if (chunks_[i].Position() != i) return "chunk's position word names its place in the list";
  if (!Owns(allocChunk_)) return "allocChunk_ within the chunk list";
  if (!Owns(deallocChunk_)) return "deallocChunk_ within the chunk list";
  if (!Owns(emptyChunk_)) return "emptyChunk_ within the chunk list";
  if (emptyChunk_ != nullptr && !emptyChunk_->IsWhollyFree()) return "emptyChunk_ wholly free";
  return nullptr;
}

}  // namespace pendrel
