#include "file/TLRowIdMap.h"

#include <utility>

namespace pendrel {

namespace {

constexpr std::size_t kFirstSlots = 16;

// Ids may be small consecutive numbers: spread them over the whole array.
unsigned long long Spread(unsigned long long id) {
  id ^= id >> 33;
  id *= 0xFF51AFD7ED558CCDULL;
  id ^= id >> 33;
  id *= 0xC4CEB9FE1A85EC53ULL;
  return id ^ (id >> 33);
}

}  // namespace

// The spread id scaled onto the slots: any number of slots will do.
std::size_t TLRowIdMap::Home(unsigned long long id) const {
  return static_cast<std::size_t>((static_cast<unsigned __int128>(Spread(id)) * m_slots.size()) >> 64);
}

std::size_t TLRowIdMap::Place(unsigned long long id) const {
  std::size_t place = Home(id);
  while (m_slots[place].row != nullptr && m_slots[place].id != id) place = Next(place);
  return place;
}

CTLRow2* TLRowIdMap::Find(unsigned long long id) const {
  if (m_count == 0) return nullptr;
  return m_slots[Place(id)].row;
}

void TLRowIdMap::Set(unsigned long long id, CTLRow2* row) {
  if (4 * (m_count + 1) > 3 * m_slots.size()) Rehash(m_slots.empty() ? kFirstSlots : 2 * m_slots.size());
  Slot& slot = m_slots[Place(id)];
  if (slot.row == nullptr) ++m_count;
  slot = Slot{id, row};
}

void TLRowIdMap::Erase(unsigned long long id) {
  if (m_count == 0) return;
  std::size_t hole = Place(id);
  if (m_slots[hole].row == nullptr) return;
  --m_count;
  // Entries after the hole whose home lies at or before it move into it, so none is cut off
  // from its home by a free slot.
  for (std::size_t place = Next(hole);; place = Next(place)) {
    Slot& slot = m_slots[place];
    if (slot.row == nullptr) break;
    const std::size_t home = Home(slot.id);
    const bool reachable = hole < place ? (home > hole && home <= place) : (home > hole || home <= place);
    if (reachable) continue;
    m_slots[hole] = slot;
    hole = place;
  }
  m_slots[hole].row = nullptr;
}

void TLRowIdMap::Clear() {
  m_slots.clear();
  m_slots.shrink_to_fit();
  m_count = 0;
}

void TLRowIdMap::Reserve(std::size_t count) {
  const std::size_t slots = count + count / 3 + 1;
  if (slots > m_slots.size()) Rehash(slots);
}

void TLRowIdMap::Rehash(std::size_t slots) {
  std::vector<Slot, tlallocator<Slot>> old(slots, Slot{0, nullptr});
  old.swap(m_slots);
  for (const Slot& slot : old)
    if (slot.row != nullptr) m_slots[Place(slot.id)] = slot;
}

}  // namespace pendrel
