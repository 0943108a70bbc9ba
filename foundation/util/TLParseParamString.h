#pragma once
// The key-value scanner: pairs "key<A>value" joined by <P>, handed to a handler as (key, value)
// texts inside a private copy. Mode flags: 1 lower-case keys, 2 lower-case values, 4 trim white
// space (0x09-0x0D, 0x20) around keys and values. A key without <A> and an empty key are dropped;
// <A> inside a value is an ordinary byte; the first NUL ends the text. Nothing is decoded. A
// handler ends the parse early by throwing break_exception; the pairs handed on stay handed on.

#include <cstddef>
#include <vector>

#include "mem/TLAllocator.h"
#include "util/break_exception.h"

namespace pendrel {

namespace __private {

template <int Mode>
struct Parse_Trait {
  static constexpr bool kLowerKey = (Mode & 1) != 0;
  static constexpr bool kLowerValue = (Mode & 2) != 0;
  static constexpr bool kTrim = (Mode & 4) != 0;
};

template <class CharT>
bool IsParseBlank(CharT c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D);
}

template <class CharT>
CharT LowerAscii(CharT c) {
  return c >= 'A' && c <= 'Z' ? static_cast<CharT>(c + ('a' - 'A')) : c;
}

}  // namespace __private

// Scans text[0, n) (text[n] is 0), writing terminators into it.
template <class Trait, class Handler, class CharT>
void __ParseParamString_Aux(CharT* text, std::size_t n, CharT a, CharT p, Handler& handler) {
  using namespace __private;
  auto skipBlanks = [&](std::size_t i) {
    if (Trait::kTrim)
      while (i < n && IsParseBlank(text[i]) && text[i] != a && text[i] != p) ++i;
    return i;
  };
  auto cutBlanks = [&](std::size_t begin, std::size_t end) {
    if (Trait::kTrim)
      while (end > begin && IsParseBlank(text[end - 1])) --end;
    return end;
  };
  std::size_t i = 0;
  while (i < n) {
    const std::size_t keyBegin = i = skipBlanks(i);
    for (; i < n && text[i] != a && text[i] != p; ++i)
      if (Trait::kLowerKey) text[i] = LowerAscii(text[i]);
    if (i >= n || text[i] == p) {
      ++i;  // a key without a value is dropped
      continue;
    }
    const std::size_t keyEnd = cutBlanks(keyBegin, i);
    text[keyEnd] = 0;
    const std::size_t valueBegin = i = skipBlanks(i + 1);
    for (; i < n && text[i] != p; ++i)
      if (Trait::kLowerValue) text[i] = LowerAscii(text[i]);
    text[cutBlanks(valueBegin, i)] = 0;
    ++i;
    if (keyEnd > keyBegin) handler(text + keyBegin, static_cast<const CharT*>(text + valueBegin));
  }
}

// separators: the key-value separator, then the pair separator.
template <class Handler, class CharT>
void TL_ParseParamString(const CharT* text, std::size_t len, const CharT* separators,
                         Handler handler, int mode) {
  if (text == nullptr || separators == nullptr || mode < 0 || mode > 7) return;
  std::size_t n = 0;
  while (n < len && text[n] != 0) ++n;
  std::vector<CharT, tlallocator<CharT>> copy(text, text + n);
  copy.push_back(0);
  const CharT a = separators[0];
  const CharT p = separators[1];
  try {
    switch (mode) {
#define PENDREL_PARSE_MODE(m)                                                                 \
  case m:                                                                                     \
    __ParseParamString_Aux<__private::Parse_Trait<m>>(copy.data(), n, a, p, handler);         \
    break;
      PENDREL_PARSE_MODE(0)
      PENDREL_PARSE_MODE(1)
      PENDREL_PARSE_MODE(2)
      PENDREL_PARSE_MODE(3)
      PENDREL_PARSE_MODE(4)
      PENDREL_PARSE_MODE(5)
      PENDREL_PARSE_MODE(6)
      PENDREL_PARSE_MODE(7)
#undef PENDREL_PARSE_MODE
    }
  } catch (const break_exception&) {
  }
}

}  // namespace pendrel
