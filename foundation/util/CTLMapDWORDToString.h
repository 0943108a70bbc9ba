#pragma once
// Sorted map from unsigned 32-bit words to texts, in 12-byte packed records. The map owns
// pooled copies of its values (freed when a record goes or a value is replaced); a null value
// is stored as "".

#include "util/CTLMap.h"
#include "util/mfcport/CString.h"

namespace pendrel {

class CTLMapDWORDToString : public CTLMap {
 public:
  explicit CTLMapDWORDToString(short growStep);
  ~CTLMapDWORDToString() override;

  // 1 and a copy of the value when present, else 0 and value unchanged.
  int Lookup(unsigned int key, CString& value) const;
  // Replaces a present key's value (the old copy is freed), else inserts a copy.
  void SetAt(unsigned int key, const char* value);
  // The value text of the record at index (ascending key order); key receives its key.
  const char* GetAt(int index, unsigned int& key) const;
  // The removed value, empty when absent.
  CString RemoveKey(unsigned int key);
  // A new pooled zero-terminated copy of text ("" for null); null when the pool has no block.
  char* CopyNewString(const char* text);

 protected:
  void BeforeRemoveAll() override;
  void BeforeDeleteAt(char* record) override;
};

}  // namespace pendrel
