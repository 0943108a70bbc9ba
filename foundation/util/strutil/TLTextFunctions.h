#pragma once
// Free text functions: URL encoding, cutting a text to a width with "...", the backslash escape
// of CString text, and the C-string case and reverse functions. Thread safety: re-entrant; the
// caller owns the texts.

#include "util/mfcport/TLBasicString.h"

namespace pendrel {

class CString;

// ASCII letters, digits, '-' and '_' stay, a blank becomes '+', every other byte becomes '%' and
// two upper-case hexadecimal digits. Null gives an empty result.
tlstring TL_URLEncode(const char* text);

// Cuts a text longer than limit bytes so that it ends in "..." within limit bytes, without
// splitting a double-byte character (a character starts where an even run of high-bit bytes
// ends); returns the new length, or the unchanged length when the text fits. With a limit below
// 4 the text becomes limit dots.
unsigned long TL_RoundString(char* text, unsigned long limit);

// In place: TAB, LF, CR and backslash before the first NUL become backslash and 't', 'n', 'r',
// backslash; returns the number of characters escaped.
int TL_EscapeString(CString& text);
// In place, the reverse over the whole length: backslash and one of backslash, 'n', 'r', 't'
// become one byte; any other backslash stays with its follower. Returns the pairs replaced.
int TL_UnEscapeString(CString& text);

}  // namespace pendrel

// In place over a C text: 'A'..'Z' to lower case, 'a'..'z' to upper case, bytes reversed. Each
// returns its argument.
char* _strlwr(char* text);
char* _strupr(char* text);
char* _strrev(char* text);
