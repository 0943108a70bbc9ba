#pragma once
// The caret escape of the trade texts: each of the 12 characters "^=,\r\n-~()[];" is written as
// '^' followed by its letter of "^ecrnstpPbBa" (util/strutil/TLCharTables.h), so escaped text
// never holds a separator. Templates for char and unsigned short text.
// Thread safety: re-entrant.

#include "util/mfcport/TLBasicString.h"
#include "util/strutil/TLCharTables.h"

namespace pendrel {

namespace __private {

// Position of c in the NUL-terminated set, or -1.
template <class CharT>
int __index_in(const CharT* set, CharT c) {
  for (int i = 0; set[i] != 0; ++i) {
    if (set[i] == c) return i;
  }
  return -1;
}

}  // namespace __private

// The text with every key character escaped; null gives an empty result. The result is at most
// twice as long as the text.
template <class CharT>
TLBasicString<CharT> TL_EnescString(const CharT* text) {
  TLBasicString<CharT> result;
  if (text == nullptr) return result;
  const CharT* keys = __private::__get_key_string(__private::Type2Type<CharT>());
  const CharT* letters = __private::__get_esc_string(__private::Type2Type<CharT>());
  for (; *text != 0; ++text) {
    const int key = __private::__index_in(keys, *text);
    if (key < 0) {
      result.push_back(*text);
    } else {
      result.push_back(letters[0]);
      result.push_back(letters[key]);
    }
  }
  return result;
}

// The reverse: '^' and a letter give its key character; '^' before any other character is
// dropped and that character is read as ordinary text; a '^' ending the text gives one 0
// character, which ends the result. Null gives an empty result.
template <class CharT>
TLBasicString<CharT> TL_DeescString(const CharT* text) {
  TLBasicString<CharT> result;
  if (text == nullptr) return result;
  const CharT* keys = __private::__get_key_string(__private::Type2Type<CharT>());
  const CharT* letters = __private::__get_esc_string(__private::Type2Type<CharT>());
  for (; *text != 0; ++text) {
    if (*text != letters[0]) {
      result.push_back(*text);
    } else if (text[1] == 0) {
      result.push_back(CharT());
      break;
    } else {
      const int letter = __private::__index_in(letters, text[1]);
      if (letter >= 0) {
        result.push_back(keys[letter]);
        ++text;
      }
    }
  }
  return result;
}

}  // namespace pendrel
