/*
 * Exported entry points behind SmallObjectBase's operators: each fetches libpendrel's allocator
 * instance for the parameter set and calls it while holding that instance's mutex.
 */
#include "mem/SmallObjectBase.h"

#include "mem/SmallObjAllocator.h"

namespace pendrel {

void* SmallObjectNew(std::size_t pageSize, std::size_t maxObjectSize, std::size_t alignSize,
                     std::size_t size) {
  SmallObjAllocator& allocator = SmallObjAllocator::Instance(pageSize, maxObjectSize, alignSize);
  std::lock_guard<std::mutex> lock(allocator.GetMutex());
  return allocator.Allocate(size, true);
}

void SmallObjectDelete(std::size_t pageSize, std::size_t maxObjectSize, std::size_t alignSize,
                       void* p, std::size_t size) {
  SmallObjAllocator& allocator = SmallObjAllocator::Instance(pageSize, maxObjectSize, alignSize);
  std::lock_guard<std::mutex> lock(allocator.GetMutex());
  // A size that differs from the block's recorded size stops the process; a pointer that is not a
  // live block is refused.
  allocator.Deallocate(p, size);
}

}  // namespace pendrel
