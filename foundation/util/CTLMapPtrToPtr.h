#pragma once
// Sorted map from pointers (by address, unsigned) to pointers. The map owns nothing.

#include "util/CTLMap.h"

namespace pendrel {

class CTLMapPtrToPtr : public CTLMap {
 public:
  explicit CTLMapPtrToPtr(short growStep);

  // 1 and the value when present, else 0 and value unchanged.
  int Lookup(void* key, void*& value) const;
  void SetAt(void* key, void* value);
  // The value of the record at index (ascending key order); key receives its key.
  void* GetAt(int index, void*& key) const;
  // The removed value, null when absent.
  void* RemoveKey(void* key);
};

}  // namespace pendrel
