#pragma once
// The index of an INI text: a sorted map from upper-cased names ("SECTION", or "SECTION@@KEY")
// to packed 64-bit text positions. Packing:
// - a section: bits 0-31 the offset of its '[', bits 32-63 the length of its span (up to the
//   start of the next header's line, or the end of the text);
// - a key: bits 0-31 the offset of its line start, bits 32-41 the key length (line start to
//   '='), bits 42-63 the value length (after '=' to the line end).
// Thread safety: none; the owning CTLIniFile's user serialises access.

#include <cstdint>
#include <vector>

#include "mem/TLAllocator.h"
#include "util/CTLMapStringToPtr.h"

namespace pendrel {

inline constexpr int INI_MAX_KEY_LENGTH = 1023;       // 10 bits
inline constexpr int INI_MAX_VALUE_LENGTH = 4194303;  // 22 bits

class CTLIniIndex : public CTLMapStringToPtr {
 public:
  CTLIniIndex();
  ~CTLIniIndex() override;

  static std::uint64_t PackSection(int start, int length);
  static std::uint64_t PackKey(int lineStart, int keyLength, int valueLength);
  static int Start(std::uint64_t packed) { return static_cast<int>(packed & 0xFFFFFFFFu); }
  static int SpanLength(std::uint64_t packed) { return static_cast<int>(packed >> 32); }
  static int KeyLength(std::uint64_t packed) { return static_cast<int>((packed >> 32) & 0x3FF); }
  static int ValueLength(std::uint64_t packed) { return static_cast<int>(packed >> 42); }
  // Key entries carry "@@" in their names; a section name that holds "@@" is taken for a key.
  static bool IsKeyName(const char* name);

  bool Find(const char* name, std::uint64_t& packed) const;
  void Store(const char* name, std::uint64_t packed);
  std::uint64_t EntryAt(int index, const char*& name) const;
  void StoreAt(int index, std::uint64_t packed);
  bool Remove(const char* name);
  // Removes every name that begins with prefix, in one pass.
  void RemovePrefixed(const char* prefix);

  // A load's stores and removes are collected, then merged in one pass (n log n in all, where
  // one Store at a time moves every later record): each name takes its last operation, as
  // Store and Remove one after another would. ReserveDeferred makes room for count of them at
  // once, so collecting costs no spare room; ApplyDeferred answers false when memory ran out,
  // the index unchanged and the collected operations dropped.
  void ReserveDeferred(int count);
  void StoreDeferred(const char* name, std::uint64_t packed);
  void RemoveDeferred(const char* name);
  bool ApplyDeferred();

 private:
  struct Deferred {
    char* name;  // a pooled copy, taken over by the record it becomes
    int length;
    int order;  // of arrival: the later of one name wins
    std::uint64_t packed;
  };

  void Defer(const char* name, std::uint64_t packed);
  void KeepLastOfEachName();
  bool MergeDeferred();
  void DropDeferred();
  int Compare(const char* record, const Deferred& deferred) const;

  std::vector<Deferred, tlallocator<Deferred>> m_deferred;
  bool m_bDeferFailed = false;
};

}  // namespace pendrel
