#pragma once
// Random (version 4) unique identifiers and their 36-character text form. Thread safety: any
// thread.

#include <string>

namespace pendrel {

// A new identifier from the system's random source; with text, also its text form. 0, or -1
// when no random bytes could be had (uuid untouched).
int TL_GetUuid(unsigned char (&uuid)[16], std::string* text);
// text = 8-4-4-4-12 lower-case hexadecimal groups; 36.
int TL_Uuid2String(const unsigned char (&uuid)[16], std::string& text);

}  // namespace pendrel
