#pragma once
// The holder shared by the copies of a pointer or object typed value: the held pointer, the
// number of values that share it and the function that releases the pointer when the last one
// lets go. Holders come from the small-object allocator kept for them (4096, 36, 36).
// Thread safety: the count changes atomically, so copies may be released on different threads;
// everything else belongs to the value's thread.

#include "mem/SmallObjectBase.h"

namespace pendrel {

class TLSharedHolder final : public SmallObjectBase<4096, 36, 36> {
 public:
  using ReleaseFunction = void (*)(void*);

  // A holder with count 1; release may be null.
  static TLSharedHolder* Create(void* pointer, ReleaseFunction release);

  void AddRef();
  // Lowers the count; at zero runs the release function with the pointer, then frees the holder.
  void Release();

  void* m_pointer;
  long volatile m_nRefCount;
  ReleaseFunction m_pfnRelease;

 private:
  TLSharedHolder(void* pointer, ReleaseFunction release);
  ~TLSharedHolder() = default;
};

}  // namespace pendrel
