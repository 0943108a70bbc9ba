#pragma once
// Output that signal handlers may use: plain write(2) calls, no allocation, no lock.

namespace pendrel {

void TL_SafeWrite(int fd, const char* text);
// The decimal form of value.
void TL_SafeWriteNumber(int fd, long value);

}  // namespace pendrel
