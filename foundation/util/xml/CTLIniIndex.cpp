#include "util/xml/CTLIniIndex.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "mem/TLAllocator.h"

namespace pendrel {

static_assert(sizeof(void*) == sizeof(std::uint64_t), "packed positions ride in the pointer slot");

namespace {

void* AsValue(std::uint64_t packed) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(packed)); }

std::uint64_t AsPacked(void* value) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(value)); }

// No position packs to it: texts stay below 2 GiB.
constexpr std::uint64_t kRemoved = ~std::uint64_t{0};

}  // namespace

CTLIniIndex::CTLIniIndex() : CTLMapStringToPtr(64) {}

CTLIniIndex::~CTLIniIndex() { DropDeferred(); }

std::uint64_t CTLIniIndex::PackSection(int start, int length) {
  return static_cast<std::uint32_t>(start) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(length)) << 32;
}

std::uint64_t CTLIniIndex::PackKey(int lineStart, int keyLength, int valueLength) {
  return static_cast<std::uint32_t>(lineStart) |
         static_cast<std::uint64_t>(keyLength & INI_MAX_KEY_LENGTH) << 32 |
         static_cast<std::uint64_t>(valueLength & INI_MAX_VALUE_LENGTH) << 42;
}

bool CTLIniIndex::IsKeyName(const char* name) { return std::strstr(name, "@@") != nullptr; }

bool CTLIniIndex::Find(const char* name, std::uint64_t& packed) const {
  void* value = nullptr;
  if (Lookup(name, value) == 0) return false;
  packed = AsPacked(value);
  return true;
}

void CTLIniIndex::Store(const char* name, std::uint64_t packed) { SetAt(name, AsValue(packed)); }

std::uint64_t CTLIniIndex::EntryAt(int index, const char*& name) const { return AsPacked(GetAt(index, name)); }

void CTLIniIndex::StoreAt(int index, std::uint64_t packed) { SetValue(RecordAt(index), AsValue(packed)); }

bool CTLIniIndex::Remove(const char* name) {
  void* value = nullptr;
  if (Lookup(name, value) == 0) return false;
  RemoveKey(name);
  return true;
}

void CTLIniIndex::RemovePrefixed(const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  int kept = 0;
  for (int i = 0; i < m_nCount; ++i) {
    char* record = RecordAt(i);
    if (std::strncmp(KeyPointer(record), prefix, n) == 0) {
      BeforeDeleteAt(record);
      continue;
    }
    if (kept != i) std::memcpy(RecordAt(kept), record, static_cast<std::size_t>(m_nRecordSize));
    ++kept;
  }
  m_nCount = kept;
}

void CTLIniIndex::ReserveDeferred(int count) {
  try {
    m_deferred.reserve(m_deferred.size() + static_cast<std::size_t>(count > 0 ? count : 0));
  } catch (const std::bad_alloc&) {
    m_bDeferFailed = true;
  }
}

void CTLIniIndex::StoreDeferred(const char* name, std::uint64_t packed) { Defer(name, packed); }

void CTLIniIndex::RemoveDeferred(const char* name) { Defer(name, kRemoved); }

void CTLIniIndex::Defer(const char* name, std::uint64_t packed) {
  char* copy = CopyText(name);
  if (copy == nullptr) {
    m_bDeferFailed = true;
    return;
  }
  try {
    m_deferred.push_back({copy, TextLength(copy), static_cast<int>(m_deferred.size()), packed});
  } catch (const std::bad_alloc&) {
    TL_Deallocate(copy, 0);
    m_bDeferFailed = true;
  }
}

bool CTLIniIndex::ApplyDeferred() {
  bool applied = !m_bDeferFailed;
  if (applied && !m_deferred.empty()) {
    KeepLastOfEachName();
    applied = MergeDeferred();
  }
  DropDeferred();
  return applied;
}

// Sorted in the index's order (length, then bytes), equal names in the order they came; each
// run of one name leaves its last.
void CTLIniIndex::KeepLastOfEachName() {
  const auto nameOrder = [](const Deferred& a, const Deferred& b) {
    if (a.length != b.length) return a.length < b.length ? -1 : 1;
    return std::memcmp(a.name, b.name, static_cast<std::size_t>(a.length));
  };
  std::sort(m_deferred.begin(), m_deferred.end(), [&](const Deferred& a, const Deferred& b) {
    const int order = nameOrder(a, b);
    return order != 0 ? order < 0 : a.order < b.order;
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_deferred.size(); ++i) {
    const bool overridden = i + 1 < m_deferred.size() && nameOrder(m_deferred[i], m_deferred[i + 1]) == 0;
    if (overridden)
      TL_Deallocate(m_deferred[i].name, 0);
    else
      m_deferred[kept++] = m_deferred[i];
  }
  m_deferred.resize(kept);
}

// Both sides are sorted: one walk makes the new array. A new record takes over its name's copy.
bool CTLIniIndex::MergeDeferred() {
  long long room = m_nCount;
  for (const Deferred& deferred : m_deferred) room += deferred.packed != kRemoved ? 1 : 0;
  char* merged = NewRecordArray(room);
  if (room > 0 && merged == nullptr) return false;
  int kept = 0;
  int next = 0;
  const auto keep = [&](const char* record) {
    char* into = merged + static_cast<std::size_t>(kept++) * m_nRecordSize;
    std::memcpy(into, record, static_cast<std::size_t>(m_nRecordSize));
    return into;
  };
  for (Deferred& deferred : m_deferred) {
    while (next < m_nCount && Compare(RecordAt(next), deferred) < 0) keep(RecordAt(next++));
    const bool present = next < m_nCount && Compare(RecordAt(next), deferred) == 0;
    if (deferred.packed == kRemoved) {
      if (present) BeforeDeleteAt(RecordAt(next++));
    } else if (present) {
      SetValue(keep(RecordAt(next++)), AsValue(deferred.packed));
    } else {
      FillRecord(merged + static_cast<std::size_t>(kept++) * m_nRecordSize, &deferred.name, sizeof deferred.name,
                 AsValue(deferred.packed));
      deferred.name = nullptr;
    }
  }
  while (next < m_nCount) keep(RecordAt(next++));
  AdoptRecords(merged, kept, static_cast<int>(room));
  return true;
}

void CTLIniIndex::DropDeferred() {
  for (const Deferred& deferred : m_deferred) {
    if (deferred.name != nullptr) TL_Deallocate(deferred.name, 0);
  }
  decltype(m_deferred)().swap(m_deferred);
  m_bDeferFailed = false;
}

int CTLIniIndex::Compare(const char* record, const Deferred& deferred) const {
  return m_pfnCompare(const_cast<char*>(record), deferred.name, deferred.length);
}

}  // namespace pendrel
