#pragma once
// Date texts to POSIX seconds, read as UTC: the HTTP forms "Sun, 06 Nov 1994 08:49:37 GMT",
// "Sunday, 06-Nov-94 08:49:37 GMT" (years 70-99 are 19xx, 00-69 20xx) and
// "Sun Nov  6 08:49:37 1994", and "YYYY-MM-DD" with an optional " HH:MM:SS". Blanks around the
// text are ignored; any other text, or a field out of its range, gives 0. Thread safety: any
// thread.

#include <ctime>

namespace pendrel {

// The first length bytes of text (up to a NUL).
time_t strtotime(const char* text, unsigned int length);
// UTF-16 text, converted to the local code page first.
time_t wcstotime(const unsigned short* text, unsigned int length);

}  // namespace pendrel
