#pragma once
// The root class of the libraries.
//
// Objects come from the one pool (TL_Allocate), so an object made in one deliverable may be
// deleted in another; operator new throws std::bad_alloc when the pool has no block. A class with
// run-time information uses the pattern of file/TLRuntimeClass.h; one without answers its nearest
// base's record. Thread safety: none of its own; an object belongs to one thread or its owner's
// lock.

#include <cstddef>

#include "file/TLRuntimeClass.h"

namespace pendrel {

class CTLObject {
 public:
  static TLRuntimeClass classCTLObject;
  static const TLRuntimeClass* GetThisClass();
  static const TLRuntimeClass* _GetBaseClass();

  static void* operator new(std::size_t size);
  static void operator delete(void* object);

  CTLObject() = default;
  virtual ~CTLObject();

  virtual const TLRuntimeClass* GetRuntimeClass() const;
  // Reads or writes the object's fields through the archive; nothing here.
  virtual void Serialize(CTLArchive& archive);

  bool IsKindOf(const TLRuntimeClass* cls) const;
};

}  // namespace pendrel
