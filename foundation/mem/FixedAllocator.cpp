#include "mem/FixedAllocator.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "mem/BlockFormat.h"
#include "mem/SmallObjAllocator.h"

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
      const std::size_t capacity = chunks_.empty() ? 8 : chunks_.capacity() * 2;
      byAddress_.reserve(capacity);
      chunks_.reserve(capacity);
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
  chunks_.push_back(chunk);
  byAddress_.insert(std::upper_bound(byAddress_.begin(), byAddress_.end(), chunk.Data(),
                                     [this](const unsigned char* data, std::size_t index) {
                                       return data < chunks_[index].Data();
                                     }),
                    chunks_.size() - 1);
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
  return FindByAddress(p);
}

inline Chunk* FixedAllocator::FindByAddress(const unsigned char* p) {
  auto after = std::upper_bound(byAddress_.begin(), byAddress_.end(), p,
                                [this](const unsigned char* at, std::size_t index) {
                                  return at < chunks_[index].Data();
                                });
  if (after == byAddress_.begin()) return nullptr;
  Chunk& chunk = chunks_[*(after - 1)];
  return chunk.HasBlock(p) ? &chunk : nullptr;
}

std::vector<std::size_t>::iterator FixedAllocator::IndexEntryOf(const Chunk& chunk) {
  return std::lower_bound(byAddress_.begin(), byAddress_.end(), chunk.Data(),
                          [this](std::size_t index, const unsigned char* data) {
                            return chunks_[index].Data() < data;
                          });
}

inline void FixedAllocator::MayBeOpen(const Chunk* chunk) {
  openFrom_ = std::min(openFrom_, static_cast<std::size_t>(chunk - chunks_.data()));
}

void FixedAllocator::SwapChunks(Chunk& a, Chunk& b) {
  MayBeOpen(&a);
  MayBeOpen(&b);
  std::swap(*IndexEntryOf(a), *IndexEntryOf(b));
  std::swap(a, b);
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
  byAddress_.erase(IndexEntryOf(chunks_.back()));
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
  DefaultDeallocator(memory);
}

bool FixedAllocator::ReleaseSpareMemory() {
  if (spareMemory_.empty()) return false;
  for (unsigned char* memory : spareMemory_) DefaultDeallocator(memory);
  g_spareBytes.fetch_sub(SpareBytes() * spareMemory_.size());
  spareMemory_.clear();
  spareMemory_.shrink_to_fit();
  return true;
}

Chunk* FixedAllocator::HasBlock(const unsigned char* p) { return FindByAddress(p); }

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
  if (byAddress_.size() != chunks_.size()) return "one address entry per chunk";
  for (std::size_t i = 0; i < byAddress_.size(); ++i) {
    if (byAddress_[i] >= chunks_.size()) return "address entry within the chunk list";
    if (i > 0 && chunks_[byAddress_[i - 1]].Data() >= chunks_[byAddress_[i]].Data())
      return "address entries in address order";
  }
  if (!Owns(allocChunk_)) return "allocChunk_ within the chunk list";
  if (!Owns(deallocChunk_)) return "deallocChunk_ within the chunk list";
  if (!Owns(emptyChunk_)) return "emptyChunk_ within the chunk list";
  if (emptyChunk_ != nullptr && !emptyChunk_->IsWhollyFree()) return "emptyChunk_ wholly free";
  return nullptr;
}

}  // namespace pendrel
