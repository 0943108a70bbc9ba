#pragma once
// Base class template that allocates objects of the derived class from libpendrel's
// SmallObjAllocator with the given parameters, under that instance's lock.
//
// Only the two parameter sets libpendrel keeps are accepted: (8192, 1016, 4), the pool's, and
// (4096, 36, 36), the typed value's shared holders. The allocator instances live in libpendrel;
// this template, compiled into any deliverable, only calls the exported functions below, so it
// never makes an allocator of its own. operator new throws std::bad_alloc on exhaustion.
// A derived class deleted through a base pointer needs a virtual destructor (the size given to
// operator delete must match the block).

#include <cstddef>

namespace pendrel {

// Allocate (throwing) and Deallocate(p, size) on the instance, under its lock.
void* SmallObjectNew(std::size_t pageSize, std::size_t maxObjectSize, std::size_t alignSize,
                     std::size_t size);
void SmallObjectDelete(std::size_t pageSize, std::size_t maxObjectSize, std::size_t alignSize,
                       void* p, std::size_t size);

template <std::size_t chunkSize, std::size_t maxSmallObjectSize, std::size_t objectAlignSize>
class SmallObjectBase {
  static_assert((chunkSize == 8192 && maxSmallObjectSize == 1016 && objectAlignSize == 4) ||
                    (chunkSize == 4096 && maxSmallObjectSize == 36 && objectAlignSize == 36),
                "libpendrel keeps small-object allocators for (8192, 1016, 4) and (4096, 36, 36)");

 public:
  static void* operator new(std::size_t size) {
    return SmallObjectNew(chunkSize, maxSmallObjectSize, objectAlignSize, size);
  }
  static void operator delete(void* p, std::size_t size) {
    SmallObjectDelete(chunkSize, maxSmallObjectSize, objectAlignSize, p, size);
  }

 protected:
  SmallObjectBase() = default;
  ~SmallObjectBase() = default;
};

}  // namespace pendrel
