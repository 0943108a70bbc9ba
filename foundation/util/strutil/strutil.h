#pragma once
// String algorithms that CString applies to itself, as templates over a string type with the
// CString interface (util/mfcport/CString.h) and char text. Edits go through the string's own
// representation: removals through erase, text replacement through a new text swapped in, byte
// rewrites through the writable begin(), taken only when a byte actually changes.
// Thread safety: the caller owns the string.

#include <cctype>

#include "util/mfcport/TLCharOps.h"
#include "util/strutil/Type2Type.h"

namespace pendrel::strutil {

// " \t\r\n": the blank set of the trims (not VT or FF).
const char* __get_blank_string(__private::Type2Type<char>);
const unsigned short* __get_blank_string(__private::Type2Type<unsigned short>);

namespace detail {

// Rewrites each byte through change, from the first byte that change alters.
template <class String>
void ChangeBytes(String& text, int (*change)(int)) {
  const String& source = text;
  const auto n = source.size();
  const char* read = source.data();
  auto at = static_cast<decltype(text.size())>(0);
  while (at < n && change(static_cast<unsigned char>(read[at])) == static_cast<unsigned char>(read[at]))
    ++at;
  if (at == n) return;
  char* write = text.begin();
  for (; at < n; ++at) write[at] = static_cast<char>(change(static_cast<unsigned char>(write[at])));
}

}  // namespace detail

// Every byte through the C library's toupper / tolower.
template <class String>
void makeupper(String& text) {
  detail::ChangeBytes(text, [](int c) { return std::toupper(c); });
}

template <class String>
void makelower(String& text) {
  detail::ChangeBytes(text, [](int c) { return std::tolower(c); });
}

// Erases the leading run of blank-set bytes.
template <class String>
void ltrim(String& text) {
  using CharT = typename String::value_type;
  text.erase(0, text.find_first_not_of(__get_blank_string(__private::Type2Type<CharT>())));
}

// Erases the trailing run of bytes contained in set.
template <class String>
void rtrim(String& text, const typename String::value_type* set) {
  text.erase(text.find_last_not_of(set) + 1);
}

// Replaces every oldCh by newCh; returns the count.
template <class String>
unsigned long replace(String& text, typename String::value_type oldCh,
                      typename String::value_type newCh) {
  auto at = text.find(oldCh);
  if (at == String::npos) return 0;
  const auto n = text.size();
  auto* write = text.begin();
  unsigned long count = 0;
  for (; at < n; ++at) {
    if (write[at] == oldCh) {
      write[at] = newCh;
      ++count;
    }
  }
  return count;
}

// Replaces every occurrence of the non-empty oldText, left to right, resuming behind each
// replacement, so inserted text is never searched; returns the count. oldText and newText may
// point into text.
template <class String>
unsigned long replace(String& text, const typename String::value_type* oldText,
                      const typename String::value_type* newText) {
  using CharT = typename String::value_type;
  const auto oldLength = TLCharOps<CharT>::Length(oldText);
  if (oldLength == 0) return 0;
  const auto newLength = TLCharOps<CharT>::Length(newText);
  unsigned long count = 0;
  for (auto at = text.find(oldText, 0, oldLength); at != String::npos;
       at = text.find(oldText, at + oldLength, oldLength))
    ++count;
  if (count == 0) return 0;
  const String& source = text;
  const auto newSize = source.size() - count * oldLength + count * newLength;
  String result;
  result.reserve(newSize);  // throws std::length_error beyond max_size()
  CharT* write = result.GetBufferSetLength(static_cast<int>(newSize));
  decltype(source.size()) from = 0;
  for (auto at = source.find(oldText, 0, oldLength); at != String::npos;
       at = source.find(oldText, from, oldLength)) {
    TLCharOps<CharT>::Copy(write, source.data() + from, at - from);
    TLCharOps<CharT>::Copy(write + (at - from), newText, newLength);
    write += at - from + newLength;
    from = at + oldLength;
  }
  TLCharOps<CharT>::Copy(write, source.data() + from, source.size() - from);
  result.ReleaseBuffer(static_cast<int>(newSize));
  text.swap(result);
  return count;
}

}  // namespace pendrel::strutil
