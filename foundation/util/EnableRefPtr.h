#pragma once
// Base of intrusively reference-counted objects, instantiated with a pointer to the deriving
// class: class Reply : public CTLObject, public EnableRefPtr<Reply*>.
//
// A class derives from it once, for itself; it may be any of several bases. The count starts at
// 0, is changed only by CTLRefPtr (and the maps that hold CTLRefPtr-style references) with the
// interlocked operations, and the holder that drops the last reference deletes the object
// through this base's virtual destructor. A copy of an object is a new object with its own count.
// Thread safety: references to one object may be taken and dropped on any threads.

namespace pendrel {

template <class T>
class CTLRefPtr;

template <class TPointer>
class EnableRefPtr {
 public:
  EnableRefPtr() noexcept = default;
  EnableRefPtr(const EnableRefPtr&) noexcept {}
  EnableRefPtr& operator=(const EnableRefPtr&) noexcept { return *this; }
  virtual ~EnableRefPtr() = default;

 protected:
  // The number of references held; for diagnostics, a snapshot only.
  long RefCount() const noexcept { return __atomic_load_n(&m_nRefCount, __ATOMIC_RELAXED); }

 private:
  template <class T>
  friend class CTLRefPtr;

  long volatile m_nRefCount = 0;
};

}  // namespace pendrel
