/*
 * Implements the text-to-text map, where each record holds pointers to a pooled key copy and a
 * pooled value copy. SetAt copies the value first, then either swaps it into the present record,
 * freeing the old value, or inserts it with a new key copy. BeforeDeleteAt frees both copies.
 */
#include "util/CTLMapStringToString.h"

#include "mem/TLAllocator.h"
#include "util/TLMapCompare.h"

namespace pendrel {

CTLMapStringToString::CTLMapStringToString(short growStep) : CTLMap(16, growStep) {
  m_pfnCompare = &CompString;
}

CTLMapStringToString::~CTLMapStringToString() { RemoveAll(); }

char* CTLMapStringToString::CopyNewString(const char* text) { return CopyText(text); }

int CTLMapStringToString::Lookup(const char* key, CString& value) const {
  void* text = nullptr;
  if (key == nullptr || !LookupValue(const_cast<char*>(key), TextLength(key), text)) return 0;
  value = static_cast<const char*>(text);
  return 1;
}

void CTLMapStringToString::SetAt(const char* key, const char* value) {
  if (key == nullptr) return;
  char* copy = CopyNewString(value);
  // No block for the value copy: the map is left unchanged.
  if (copy == nullptr) return;
  int index = -1;
  if (char* record = FindRecord(const_cast<char*>(key), TextLength(key), &index)) {
    TL_Deallocate(GetValue(record), 0);
    SetValue(record, copy);
  } else if (!InsertTextCopy(index, key, copy)) {
    // Nothing was inserted, so the value copy has no owner and is freed here.
    TL_Deallocate(copy, 0);
  }
}

const char* CTLMapStringToString::GetAt(int index, const char*& key) const {
  const char* record = RecordAt(index);
  key = KeyPointer(record);
  return static_cast<const char*>(GetValue(record));
}

CString CTLMapStringToString::RemoveKey(const char* key) {
  int index = -1;
  const char* record =
      key != nullptr ? FindRecord(const_cast<char*>(key), TextLength(key), &index) : nullptr;
  if (record == nullptr) return CString();
  // Copied before DeleteAt, which frees the value text.
  CString value(static_cast<const char*>(GetValue(record)));
  DeleteAt(index);
  return value;
}

int CTLMapStringToString::GetDataAllocMemory() {
  int bytes = 0;
  for (int i = 0; i < m_nCount; ++i) {
    const char* record = RecordAt(i);
    // The +2 counts both zero bytes; for example, key "ab" and value "xyz" count 2 + 3 + 2 = 7.
    bytes += TextLength(KeyPointer(record)) + TextLength(static_cast<char*>(GetValue(record))) + 2;
  }
  return bytes;
}

void CTLMapStringToString::BeforeRemoveAll() { BeforeDeleteEach(); }

void CTLMapStringToString::BeforeDeleteAt(char* record) {
  TL_Deallocate(KeyPointer(record), 0);
  TL_Deallocate(GetValue(record), 0);
}

}  // namespace pendrel
