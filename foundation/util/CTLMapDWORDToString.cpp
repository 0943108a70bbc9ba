/*
 * Implements the word-to-text map on CTLMap, with CompLong ordering and DwordSearchKey as the
 * search key. Each value is a pooled copy made by CopyText. Every path that replaces a value or
 * drops a record frees the old copy with TL_Deallocate.
 */
#include "util/CTLMapDWORDToString.h"

#include <cstring>

#include "mem/TLAllocator.h"
#include "util/TLMapCompare.h"

namespace pendrel {
CTLMapDWORDToString::CTLMapDWORDToString(short growStep) : CTLMap(12, growStep) {
  m_pfnCompare = &CompLong;
}

CTLMapDWORDToString::~CTLMapDWORDToString() { RemoveAll(); }

char* CTLMapDWORDToString::CopyNewString(const char* text) { return CopyText(text); }

int CTLMapDWORDToString::Lookup(unsigned int key, CString& value) const {
  void* text = nullptr;
  if (!LookupValue(DwordSearchKey(key), sizeof(key), text)) return 0;
  value = static_cast<const char*>(text);
  return 1;
}

void CTLMapDWORDToString::SetAt(unsigned int key, const char* value) {
  char* copy = CopyNewString(value);
  // No block for the copy: the map is left unchanged.
  if (copy == nullptr) return;
  int index = -1;
  if (char* record = FindRecord(DwordSearchKey(key), sizeof(key), &index)) {
    TL_Deallocate(GetValue(record), 0);
    SetValue(record, copy);
    return;
  }
  const int before = m_nCount;
  // InsertAt returns the unchanged count when it could not grow or got no key, so the copy has no
  // owner and is freed here.
  if (InsertAt(index, &key, sizeof(key), copy) == before) TL_Deallocate(copy, 0);
}

const char* CTLMapDWORDToString::GetAt(int index, unsigned int& key) const {
  const char* record = RecordAt(index);
  std::memcpy(&key, record, sizeof(key));
  return static_cast<const char*>(GetValue(record));
}

CString CTLMapDWORDToString::RemoveKey(unsigned int key) {
  int index = -1;
  const char* record = FindRecord(DwordSearchKey(key), sizeof(key), &index);
  if (record == nullptr) return CString();
  // The text is copied into the CString before DeleteAt, because its BeforeDeleteAt frees the
  // pooled value.
  CString value(static_cast<const char*>(GetValue(record)));
  DeleteAt(index);
  return value;
}

void CTLMapDWORDToString::BeforeRemoveAll() { BeforeDeleteEach(); }

void CTLMapDWORDToString::BeforeDeleteAt(char* record) { TL_Deallocate(GetValue(record), 0); }

}  // namespace pendrel
