#pragma once
// The row-id index of a CTLTable2: 64-bit ids to rows in one open-addressed array (linear
// probing, at most three quarters full), so that indexing a row costs no allocation of its own
// and a lookup touches one place of memory. Erasing shifts the entries behind back into place.
// Thread safety: none; it belongs to its table.

#include <cstddef>
#include <vector>

#include "mem/TLAllocator.h"

namespace pendrel {

class CTLRow2;

class TLRowIdMap {
 public:
  // The row under id, or null.
  CTLRow2* Find(unsigned long long id) const;
  // Stores row (not null) under id, replacing the row there.
  void Set(unsigned long long id, CTLRow2* row);
  void Erase(unsigned long long id);
  void Clear();
  // Room for count ids without growing.
  void Reserve(std::size_t count);

 private:
  struct Slot {
    unsigned long long id;
    CTLRow2* row;  // null: free
  };

  std::size_t Home(unsigned long long id) const;
  std::size_t Next(std::size_t place) const { return place + 1 == m_slots.size() ? 0 : place + 1; }
  // The slot holding id, or the free slot where it would go.
  std::size_t Place(unsigned long long id) const;
  void Rehash(std::size_t slots);

  std::vector<Slot, tlallocator<Slot>> m_slots;
  std::size_t m_count = 0;
};

}  // namespace pendrel
