#pragma once
// Sorted map from texts to texts. The map owns pooled copies of its keys and values (freed when
// a record goes or a value is replaced). Keys order by length first, then bytes
// (case-sensitive). A null key is never stored or found; a null value is stored as "".

#include "util/CTLMap.h"
#include "util/mfcport/CString.h"

namespace pendrel {

class CTLMapStringToString : public CTLMap {
 public:
  explicit CTLMapStringToString(short growStep);
  ~CTLMapStringToString() override;

  // 1 and a copy of the value when present, else 0 and value unchanged.
  int Lookup(const char* key, CString& value) const;
  // Replaces a present key's value (the old copy is freed), else inserts copies of both.
  void SetAt(const char* key, const char* value);
  // The value text of the record at index (ascending key order); key receives the key text.
  const char* GetAt(int index, const char*& key) const;
  // The removed value, empty when absent.
  CString RemoveKey(const char* key);
  // A new pooled zero-terminated copy of text ("" for null); null when the pool has no block.
  char* CopyNewString(const char* text);
  // Sum of key length + value length + 2 over the records.
  int GetDataAllocMemory() override;

 protected:
  void BeforeRemoveAll() override;
  void BeforeDeleteAt(char* record) override;
};

}  // namespace pendrel
