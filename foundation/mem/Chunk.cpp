#include "mem/Chunk.h"

#include <bit>
#include <bitset>
#include <new>

#include "mem/BlockFormat.h"

namespace pendrel {

static_assert(kBlockLead >= sizeof(std::uint32_t), "the lead bytes hold the position word");

std::size_t Chunk::ChunkSpan(std::size_t blockSize, unsigned char blocks) {
  return std::bit_ceil(blockSize * blocks);
}

// The memory starts kBlockLead bytes before the first block, so that with strides that are
// multiples of kBlockAlignment every block's caller bytes are aligned. The last block starts
// less than one stride before the span's end, so every block start lies within the span.
bool Chunk::Init(std::size_t blockSize, unsigned char blocks, unsigned char* memory) {
  if (memory == nullptr)
    memory = static_cast<unsigned char*>(
        ::operator new(kBlockLead + blockSize * blocks,
                       std::align_val_t{ChunkSpan(blockSize, blocks)}, std::nothrow));
  if (memory == nullptr) return false;
  pData_ = memory + kBlockLead;
  blockSize_ = blockSize;
  numBlocks_ = blocks;
  Reset();
  return true;
}

void Chunk::Reset() {
  firstAvailableBlock_ = 0;
  blocksAvailable_ = numBlocks_;
  for (unsigned int i = 0; i < numBlocks_; ++i)
    pData_[i * blockSize_] = static_cast<unsigned char>(i + 1);
}

void Chunk::Release() {
  const std::size_t blockSize = blockSize_;
  if (unsigned char* memory = TakeMemory()) FreeMemory(memory, blockSize, numBlocks_);
}

void Chunk::FreeMemory(unsigned char* memory, std::size_t blockSize, unsigned char blocks) {
  ::operator delete(memory, std::align_val_t{ChunkSpan(blockSize, blocks)});
}

unsigned char* Chunk::TakeMemory() {
  unsigned char* memory = pData_ != nullptr ? pData_ - kBlockLead : nullptr;
  pData_ = nullptr;
  return memory;
}

template <class Visitor>
const char* Chunk::WalkFreeList(Visitor visit) const {
  std::bitset<256> seen;
  unsigned int index = firstAvailableBlock_;
  for (unsigned int step = 0; step < blocksAvailable_; ++step) {
    if (index >= numBlocks_) return "free-list index within the chunk";
    if (seen.test(index)) return "free-list index met twice";
    seen.set(index);
    if (visit(index)) return nullptr;
    index = pData_[index * blockSize_];
  }
  return nullptr;
}

bool Chunk::IsBlockAvailable(const unsigned char* p) const {
  if (!HasBlock(p)) return false;
  const std::size_t wanted = static_cast<std::size_t>(p - pData_) / blockSize_;
  bool found = false;
  WalkFreeList([&](unsigned int index) { return found = (index == wanted); });
  return found;
}

const char* Chunk::FindCorruption() const {
  if (blocksAvailable_ > numBlocks_) return "free count within the chunk";
  if (blocksAvailable_ > 0 && firstAvailableBlock_ >= numBlocks_)
    return "first free block within the chunk";
  return WalkFreeList([](unsigned int) { return false; });
}

}  // namespace pendrel
