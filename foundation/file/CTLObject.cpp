#include "file/CTLObject.h"

#include <new>

#include "mem/TLAllocator.h"

namespace pendrel {

TLRuntimeClass CTLObject::classCTLObject = {"CTLObject", static_cast<int>(sizeof(CTLObject)),
                                            nullptr, nullptr, nullptr, nullptr};

const TLRuntimeClass* CTLObject::GetThisClass() { return &classCTLObject; }

const TLRuntimeClass* CTLObject::_GetBaseClass() { return nullptr; }

void* CTLObject::operator new(std::size_t size) {
  void* object = size <= 0xFFFFFFFFu ? TL_Allocate(static_cast<unsigned int>(size)) : nullptr;
  if (object == nullptr) throw std::bad_alloc();
  return object;
}

void CTLObject::operator delete(void* object) { TL_Deallocate(object, 0); }

CTLObject::~CTLObject() = default;

const TLRuntimeClass* CTLObject::GetRuntimeClass() const { return &classCTLObject; }

void CTLObject::Serialize(CTLArchive&) {}

bool CTLObject::IsKindOf(const TLRuntimeClass* cls) const {
  return GetRuntimeClass()->IsDerivedFrom(cls);
}

}  // namespace pendrel
