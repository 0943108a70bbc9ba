#pragma once
// Growable array over a standard vector that allocates from the pool; elements are made from
// the argument type (CArray<CString, const char*>::Add copies the text).
// Thread safety: none; an array belongs to one thread or its owner's lock.

#include <vector>

#include "mem/TLAllocator.h"

namespace pendrel {

template <class TYPE, class ARG_TYPE>
class CArray {
 public:
  // Appends an element made from the argument; returns its index.
  int Add(ARG_TYPE element) {
    m_data.emplace_back(element);
    return static_cast<int>(m_data.size()) - 1;
  }

  int GetSize() const { return static_cast<int>(m_data.size()); }
  // index within 0 .. GetSize() - 1.
  TYPE& operator[](int index) { return m_data[static_cast<std::size_t>(index)]; }
  const TYPE& operator[](int index) const { return m_data[static_cast<std::size_t>(index)]; }
  const TYPE& GetAt(int index) const { return m_data[static_cast<std::size_t>(index)]; }
  void RemoveAll() { m_data.clear(); }

 private:
  std::vector<TYPE, tlallocator<TYPE>> m_data;
};

}  // namespace pendrel
