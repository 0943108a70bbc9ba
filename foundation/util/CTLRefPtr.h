#pragma once
// Intrusive counted reference to an object derived from EnableRefPtr.
//
// While a CTLRefPtr holds an object, the object's count includes it; the holder that drops the
// last reference deletes the object through its virtual destructor (so pooled objects go back
// to the pool, whichever deliverable drops them). Assignment takes the new reference before it
// drops the old one, so assigning the object already held is harmless.
// Thread safety: copies of one object may be made and dropped on any threads; a single
// CTLRefPtr belongs to one thread at a time.

#include "thread/TLInterlocked.h"
#include "util/EnableRefPtr.h"

namespace pendrel {

template <class T>
class CTLRefPtr {
 public:
  CTLRefPtr() noexcept = default;
  CTLRefPtr(T* object) noexcept : m_pObject(object) { Retain(object); }
  CTLRefPtr(const CTLRefPtr& other) noexcept : CTLRefPtr(other.m_pObject) {}
  ~CTLRefPtr() { Release(m_pObject); }

  CTLRefPtr& operator=(const CTLRefPtr& other) noexcept { return *this = other.m_pObject; }
  CTLRefPtr& operator=(T* object) noexcept {
    if (object == m_pObject) return *this;
    Retain(object);
    T* const previous = m_pObject;
    m_pObject = object;
    Release(previous);
    return *this;
  }

  T* operator->() const noexcept { return m_pObject; }
  T& operator*() const noexcept { return *m_pObject; }
  operator T*() const noexcept { return m_pObject; }

  // One reference more on a non-null object.
  static void Retain(T* object) noexcept {
    if (object != nullptr) TL_InterlockedIncrement(&CountBase(object)->m_nRefCount);
  }
  // A reference to the object, or null when its last reference is gone already (it is being
  // destroyed, or was never held). For code that may run while the object goes.
  static CTLRefPtr TryRetain(T* object) noexcept {
    CTLRefPtr reference;
    if (object == nullptr) return reference;
    long volatile* count = &CountBase(object)->m_nRefCount;
    for (long seen = TL_InterlockedRead(count); seen > 0;) {
      const long before = TL_InterlockedCompareExchange(count, seen + 1, seen);
      if (before == seen) {
        reference.m_pObject = object;
        break;
      }
      seen = before;
    }
    return reference;
  }
  // One reference less on a non-null object; the last one deletes it.
  static void Release(T* object) noexcept {
    if (object == nullptr) return;
    auto* base = CountBase(object);
    if (TL_InterlockedDecrement(&base->m_nRefCount) == 0) delete base;
  }

 private:
  // The EnableRefPtr base of the object, wherever it lies among T's bases.
  template <class U>
  static EnableRefPtr<U>* CountBase(EnableRefPtr<U>* base) noexcept {
    return base;
  }

  T* m_pObject = nullptr;
};

}  // namespace pendrel
