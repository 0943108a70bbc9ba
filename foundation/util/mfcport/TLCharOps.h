#pragma once
// Character primitives of the pooled strings for char and unsigned short (UTF-16 units): lengths,
// comparisons and searches over counted ranges. Units compare as unsigned numbers, so a byte
// 0x80 sorts after 'z' whatever the signedness of char. Thread safety: pure functions.

#include <cstddef>
#include <cstring>

namespace pendrel {

template <class CharT>
struct TLCharOps {
  // Units before the first 0 unit.
  static std::size_t Length(const CharT* text) {
    if constexpr (sizeof(CharT) == 1) {
      return std::strlen(reinterpret_cast<const char*>(text));
    } else {
      std::size_t n = 0;
      while (text[n] != 0) ++n;
      return n;
    }
  }

  // Negative, 0 or positive as the first n units of a sort before, with or after those of b.
  static int Compare(const CharT* a, const CharT* b, std::size_t n) {
    if constexpr (sizeof(CharT) == 1) {
      return n == 0 ? 0 : std::memcmp(a, b, n);
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
      }
      return 0;
    }
  }

  // The first c among n units, or null.
  static const CharT* Find(const CharT* text, std::size_t n, CharT c) {
    if constexpr (sizeof(CharT) == 1) {
      return n == 0 ? nullptr : static_cast<const CharT*>(std::memchr(text, c, n));
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        if (text[i] == c) return text + i;
      }
      return nullptr;
    }
  }

  // The first occurrence of the m units of needle among the n units of text, or null; an empty
  // needle is found at text.
  static const CharT* Search(const CharT* text, std::size_t n, const CharT* needle, std::size_t m) {
    if (m == 0) return text;
    if (m > n) return nullptr;
    const CharT* last = text + (n - m);
    for (const CharT* at = text; at <= last; ++at) {
      at = Find(at, static_cast<std::size_t>(last - at) + 1, needle[0]);
      if (at == nullptr) return nullptr;
      if (Compare(at + 1, needle + 1, m - 1) == 0) return at;
    }
    return nullptr;
  }

  // Ranges must not overlap.
  static void Copy(CharT* to, const CharT* from, std::size_t n) {
    if (n != 0) std::memcpy(to, from, n * sizeof(CharT));
  }

  static void Move(CharT* to, const CharT* from, std::size_t n) {
    if (n != 0) std::memmove(to, from, n * sizeof(CharT));
  }

  static void Fill(CharT* to, std::size_t n, CharT c) {
    if constexpr (sizeof(CharT) == 1) {
      if (n != 0) std::memset(to, c, n);
    } else {
      for (std::size_t i = 0; i < n; ++i) to[i] = c;
    }
  }
};

}  // namespace pendrel
