#include "util/xml/CTLIniIndex.h"

#include <cstring>

namespace pendrel {

static_assert(sizeof(void*) == sizeof(std::uint64_t), "packed positions ride in the pointer slot");

namespace {

void* AsValue(std::uint64_t packed) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(packed)); }

std::uint64_t AsPacked(void* value) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(value)); }

}  // namespace

CTLIniIndex::CTLIniIndex() : CTLMapStringToPtr(64) {}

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
  for (int i = GetCount() - 1; i >= 0; --i) {
    const char* name = nullptr;
    GetAt(i, name);
    if (std::strncmp(name, prefix, n) == 0) DeleteAt(i);
  }
}

}  // namespace pendrel
