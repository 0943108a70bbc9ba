#pragma once
// The process-wide pooled allocator of all three deliverables, and tlallocator, the
// standard-container allocator over it.
//
// There is one pool per process, inside libpendrel, so a block made in one deliverable may be
// released in another. Blocks of up to 1004 bytes come from size classes of 4-byte steps, larger
// ones from the system heap; every block carries guards and its size, so a release needs no
// size and a pointer that is not a live block is refused (counted, never freed). Sizes of 2^31
// bytes or more are refused. Blocks are not cleared. Every block is aligned to
// alignof(std::max_align_t).
// Thread safety: every function may be called from any thread.

#include <cstddef>
#include <new>

namespace pendrel {

// A block of at least size bytes, or null when memory is exhausted (or size >= 2^31). Never
// throws. Creates the pool on first use.
void* TL_Allocate(unsigned int size);
// size 0: releases p and returns null. Otherwise a new block with min(size, size of p) bytes of p
// copied (none when p is null or not a block), after which p is released; when no block can be
// had, null and p untouched.
void* TL_Reallocate(void* p, unsigned int size);
// Releases a live block; anything else is refused. size is 0 or exactly the size allocated.
void TL_Deallocate(void* p, unsigned int size);
// Size of a live block; 0 for anything else and before the pool exists.
unsigned int TL_GetMemorySize(void* p);
// The pool's counters: calls of allocate and reallocate, calls of release, bytes asked for,
// bytes actually released. Outputs untouched before the pool exists.
void TL_GetOperationInfo(unsigned long& allocations, unsigned long& releases,
                         unsigned long& bytesRequested, unsigned long& bytesReleased);
// Bytes of all chunks of the size classes and the free part of them (large blocks excluded).
// Outputs untouched before the pool exists.
void TL_GetAllocatorInfo(unsigned long& chunkBytes, unsigned long& freeBytes);

// Stateless standard allocator over TL_Allocate: every instance compares equal. allocate throws
// std::bad_alloc when n elements overflow the block format or no block can be had.
template <class T>
class tlallocator {
 public:
  using value_type = T;
  using pointer = T*;
  using const_pointer = const T*;
  using reference = T&;
  using const_reference = const T&;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  template <class U>
  struct rebind {
    using other = tlallocator<U>;
  };

  tlallocator() noexcept = default;
  template <class U>
  tlallocator(const tlallocator<U>&) noexcept {}

  T* allocate(size_type n) {
    if (n > max_size()) throw std::bad_alloc();
    void* block = TL_Allocate(static_cast<unsigned int>(n * sizeof(T)));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, size_type) noexcept { TL_Deallocate(p, 0); }

  // The largest n whose bytes fit the block format (below 2^31).
  size_type max_size() const noexcept { return 0x7FFFFFFFu / sizeof(T); }

  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
  }
  template <class U>
  void destroy(U* p) {
    p->~U();
  }
  T* address(T& x) const noexcept { return &x; }
  const T* address(const T& x) const noexcept { return &x; }

  template <class U>
  bool operator==(const tlallocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace pendrel
