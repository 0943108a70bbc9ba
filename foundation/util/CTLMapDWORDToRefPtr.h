#pragma once
// Sorted map from unsigned 32-bit keys to reference-counted objects (EnableRefPtr), in 12-byte
// packed records; each record holds one reference on its object. Walk it by index (GetAt) in
// ascending key order. Thread safety: none; a map belongs to one thread or its owner's lock.

#include <cstring>

#include "util/CTLMap.h"
#include "util/CTLRefPtr.h"
#include "util/TLMapCompare.h"

namespace pendrel {

template <class T>
class CTLMapDWORDToRefPtr : public CTLMap {
 public:
  CTLMapDWORDToRefPtr() : CTLMap(12, 5) { m_pfnCompare = &CompDword; }
  ~CTLMapDWORDToRefPtr() override { RemoveAll(); }

  // object not null: it gains the map's reference; an object stored before under the key loses
  // it. Nothing is stored (and no reference kept) when the record cannot be made.
  void SetAt(unsigned int key, T* object) {
    CTLRefPtr<T>::Retain(object);
    int index = -1;
    if (char* record = FindRecord(DwordSearchKey(key), sizeof(key), &index)) {
      T* const previous = ObjectOf(record);
      SetValue(record, object);
      CTLRefPtr<T>::Release(previous);
      return;
    }
    const int before = m_nCount;
    if (InsertAt(index, &key, sizeof(key), object) == before) CTLRefPtr<T>::Release(object);
  }

  // 1 with object set to the key's object; 0 and object unchanged when absent.
  int Lookup(unsigned int key, CTLRefPtr<T>& object) const {
    const char* record = FindRecord(DwordSearchKey(key), sizeof(key), nullptr);
    if (record == nullptr) return 0;
    object = ObjectOf(record);
    return 1;
  }

  // The record at index (ascending key order): key receives its key.
  CTLRefPtr<T> GetAt(int index, unsigned int& key) const {
    const char* record = RecordAt(index);
    std::memcpy(&key, record, sizeof(key));
    return CTLRefPtr<T>(ObjectOf(record));
  }

  // Removes the key's record and returns its object (empty when absent); the map's reference
  // is dropped, so the result may hold the last one.
  CTLRefPtr<T> RemoveKey(unsigned int key) {
    int index = -1;
    const char* record = FindRecord(DwordSearchKey(key), sizeof(key), &index);
    if (record == nullptr) return CTLRefPtr<T>();
    CTLRefPtr<T> object(ObjectOf(record));
    DeleteAt(index);
    return object;
  }

 protected:
  void BeforeDeleteAt(char* record) override { CTLRefPtr<T>::Release(ObjectOf(record)); }
  void BeforeRemoveAll() override { BeforeDeleteEach(); }

 private:
  T* ObjectOf(const char* record) const { return static_cast<T*>(GetValue(record)); }
};

}  // namespace pendrel
