#pragma once
// Sorted map from short texts, stored in the records themselves, to pointers. The map owns
// nothing. Keys order by length first, then bytes (case-sensitive).
//
// A key must be shorter than the key length: SetAt of a key of key length bytes or more
// inserts nothing, and Lookup / RemoveKey of such a key find nothing (a cut key could otherwise
// be found by another key equal to its prefix).

#include "util/CTLMap.h"

namespace pendrel {

class CTLMapFixStringToPtr : public CTLMap {
 public:
  // Key length (record size = key length + 8), grow step.
  CTLMapFixStringToPtr(short keyLength, short growStep);

  // 1 and the value when present, else 0 and value unchanged.
  int Lookup(const char* key, void*& value) const;
  void SetAt(const char* key, void* value);
  // The value of the record at index (ascending key order); key receives its text.
  void* GetAt(int index, const char*& key) const;
  // The removed value, null when absent.
  void* RemoveKey(const char* key);
  // Key length and grow step, only while no record array exists; the grow step changes only
  // when positive.
  void SetStringLen(short keyLength, short growStep);

 private:
  // The key's length when it fits the key room, else -1 (also for null).
  int FittingLength(const char* key) const;
};

}  // namespace pendrel
