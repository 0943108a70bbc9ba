#include "mem/Chunk.h"

#include <bitset>

#include "mem/BlockFormat.h"
#include "mem/SmallObjAllocator.h"

namespace pendrel {

// The memory starts kBlockLead bytes before the first block, so that with strides that are
// multiples of kBlockAlignment every block's caller bytes are aligned.
bool Chunk::Init(std::size_t blockSize, unsigned char blocks, unsigned char* memory) {
  if (memory == nullptr)
    memory = static_cast<unsigned char*>(DefaultAllocator(kBlockLead + blockSize * blocks, false));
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
  if (unsigned char* memory = TakeMemory()) DefaultDeallocator(memory);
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
