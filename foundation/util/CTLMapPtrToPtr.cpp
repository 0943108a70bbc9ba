/*
 * Implements the pointer-to-pointer map in 16-byte records: the key pointer's bytes, then the
 * value slot, ordered by CompPtr.
 */
#include "util/CTLMapPtrToPtr.h"

#include <cstring>

#include "util/TLMapCompare.h"

namespace pendrel {

CTLMapPtrToPtr::CTLMapPtrToPtr(short growStep) : CTLMap(16, growStep) { m_pfnCompare = &CompPtr; }

int CTLMapPtrToPtr::Lookup(void* key, void*& value) const {
  return LookupValue(key, sizeof(key), value);
}

void CTLMapPtrToPtr::SetAt(void* key, void* value) {
  // The search key is the pointer itself, while the new record stores the pointer's bytes, taken
  // from &key.
  StoreValue(key, sizeof(key), &key, sizeof(key), value);
}

void* CTLMapPtrToPtr::GetAt(int index, void*& key) const {
  const char* record = RecordAt(index);
  std::memcpy(&key, record, sizeof(key));
  return GetValue(record);
}

void* CTLMapPtrToPtr::RemoveKey(void* key) { return RemoveValue(key, sizeof(key)); }

}  // namespace pendrel
