/*
 * Implements the text-to-pointer map. Each record holds a pointer to a pooled key copy made by
 * InsertTextCopy, and lookups pass the caller's text with its TextLength to CompString.
 * BeforeDeleteAt frees only the key copy and never the value.
 */
#include "util/CTLMapStringToPtr.h"

#include "mem/TLAllocator.h"
#include "util/TLMapCompare.h"

namespace pendrel {
CTLMapStringToPtr::CTLMapStringToPtr(short growStep) : CTLMap(16, growStep) {
  m_pfnCompare = &CompString;
}

CTLMapStringToPtr::~CTLMapStringToPtr() { RemoveAll(); }

int CTLMapStringToPtr::Lookup(const char* key, void*& value) const {
  return key != nullptr ? LookupValue(const_cast<char*>(key), TextLength(key), value) : 0;
}

void CTLMapStringToPtr::SetAt(const char* key, void* value) {
  if (key == nullptr) return;
  int index = -1;
  // A present key keeps its existing copy and only the value changes. A failed InsertTextCopy
  // leaves the map unchanged.
  if (char* record = FindRecord(const_cast<char*>(key), TextLength(key), &index))
    SetValue(record, value);
  else
    InsertTextCopy(index, key, value);
}

void* CTLMapStringToPtr::GetAt(int index, const char*& key) const {
  const char* record = RecordAt(index);
  key = KeyPointer(record);
  return GetValue(record);
}

void* CTLMapStringToPtr::RemoveKey(const char* key) {
  return key != nullptr ? RemoveValue(const_cast<char*>(key), TextLength(key)) : nullptr;
}

int CTLMapStringToPtr::GetDataAllocMemory() {
  int bytes = 0;
  // The +1 counts each key copy's zero byte.
  for (int i = 0; i < m_nCount; ++i) bytes += TextLength(KeyPointer(RecordAt(i))) + 1;
  return bytes;
}

void CTLMapStringToPtr::BeforeRemoveAll() { BeforeDeleteEach(); }

void CTLMapStringToPtr::BeforeDeleteAt(char* record) { TL_Deallocate(KeyPointer(record), 0); }

}  // namespace pendrel
