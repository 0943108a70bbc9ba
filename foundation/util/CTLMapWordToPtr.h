#pragma once
// Sorted map from unsigned 16-bit words to pointers, in 10-byte packed records. The map owns
// nothing.

#include "util/CTLMap.h"

namespace pendrel {

class CTLMapWordToPtr : public CTLMap {
 public:
  explicit CTLMapWordToPtr(short growStep);

  // 1 and the value when present, else 0 and value unchanged.
  int Lookup(unsigned short key, void*& value) const;
  void SetAt(unsigned short key, void* value);
  // The value of the record at index (ascending key order); key receives its key.
  void* GetAt(int index, unsigned short& key) const;
  // The removed value, null when absent.
  void* RemoveKey(unsigned short key);
};

}  // namespace pendrel
