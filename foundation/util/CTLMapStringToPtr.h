#pragma once
// Sorted map from texts to pointers. The map owns pooled copies of its keys (freed when a
// record goes); it does not own the values. Keys order by length first, then bytes
// (case-sensitive). A null key is never stored or found.

#include "util/CTLMap.h"

namespace pendrel {

class CTLMapStringToPtr : public CTLMap {
 public:
  explicit CTLMapStringToPtr(short growStep);
  ~CTLMapStringToPtr() override;

  // 1 and the value when present, else 0 and value unchanged.
  int Lookup(const char* key, void*& value) const;
  // Replaces a present key's value, else inserts a copy of the key.
  void SetAt(const char* key, void* value);
  // The value of the record at index (ascending key order); key receives the map's copy.
  void* GetAt(int index, const char*& key) const;
  // The removed value, null when absent.
  void* RemoveKey(const char* key);
  // Sum of key length + 1 over the keys.
  int GetDataAllocMemory() override;

 protected:
  void BeforeRemoveAll() override;
  void BeforeDeleteAt(char* record) override;
};

}  // namespace pendrel
