#include "file/TLRuntimeClass.h"

#include <cstring>

#include "file/CTLObject.h"

namespace pendrel {

TLRuntimeClass* g_RuntimeHead = nullptr;

void PendrelClassInit(TLRuntimeClass* record) {
  for (const TLRuntimeClass* walk = g_RuntimeHead; walk != nullptr; walk = walk->m_pNextClass)
    if (walk == record) return;
  record->m_pNextClass = g_RuntimeHead;
  g_RuntimeHead = record;
}

void Serialize_Object(void* object, CTLArchive& archive) {
  static_cast<CTLObject*>(object)->Serialize(archive);
}

const TLRuntimeClass* TLRuntimeClass::FromName(const char* name) {
  if (name == nullptr) return nullptr;
  for (const TLRuntimeClass* walk = g_RuntimeHead; walk != nullptr; walk = walk->m_pNextClass)
    if (std::strcmp(walk->m_lpszClassName, name) == 0) return walk;
  return nullptr;
}

CTLObject* TLRuntimeClass::CreateObject(const char* name) {
  const TLRuntimeClass* record = FromName(name);
  return record != nullptr ? record->CreateObject() : nullptr;
}

CTLObject* TLRuntimeClass::CreateObject() const {
  return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

void TLRuntimeClass::Serialize(void* object, CTLArchive& archive) const {
  if (m_pfnSerialize != nullptr) m_pfnSerialize(object, archive);
}

bool TLRuntimeClass::IsDerivedFrom(const TLRuntimeClass* base) const {
  for (const TLRuntimeClass* walk = this; walk != nullptr;
       walk = walk->m_pfnGetBaseClass != nullptr ? walk->m_pfnGetBaseClass() : nullptr)
    if (walk == base) return true;
  return false;
}

}  // namespace pendrel
