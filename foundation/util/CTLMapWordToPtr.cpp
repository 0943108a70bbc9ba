/*
 * Implements the 16-bit-word-to-pointer map in 10-byte records: the 2 key bytes, then the 8-byte
 * value slot, ordered by CompWord. The shared LookupValue, StoreValue and RemoveValue helpers do
 * all the work.
 */
#include "util/CTLMapWordToPtr.h"

#include <cstring>

#include "util/TLMapCompare.h"

namespace pendrel {

CTLMapWordToPtr::CTLMapWordToPtr(short growStep) : CTLMap(10, growStep) {
  m_pfnCompare = &CompWord;
}

int CTLMapWordToPtr::Lookup(unsigned short key, void*& value) const {
  // The compare function receives the address of the local copy of the word, with length 2.
  return LookupValue(&key, sizeof(key), value);
}

void CTLMapWordToPtr::SetAt(unsigned short key, void* value) {
  StoreValue(&key, sizeof(key), &key, sizeof(key), value);
}

void* CTLMapWordToPtr::GetAt(int index, unsigned short& key) const {
  const char* record = RecordAt(index);
  std::memcpy(&key, record, sizeof(key));
  return GetValue(record);
}

void* CTLMapWordToPtr::RemoveKey(unsigned short key) { return RemoveValue(&key, sizeof(key)); }

}  // namespace pendrel
