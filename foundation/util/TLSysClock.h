#pragma once
// The clocks of the libraries. TL_GetTickTime is a monotonic millisecond count from an arbitrary
// start, wrapping modulo 2^32: intervals are differences taken as unsigned 32-bit values, and a
// step of the wall clock does not change them. TL_GetHighPerformanceCounter is the wall clock in
// microseconds since 1970 (time stamps of records).
//
// Test seam: TL_SetMillisecondSource installs a source of milliseconds that both clocks read
// instead (the tick as its low 32 bits, the counter as its value times 1000), so timing code is
// tested without waiting. Null restores the real clocks. Thread safety: any thread.

namespace pendrel {

using TLMillisecondSource = unsigned long long (*)();

unsigned int TL_GetTickTime();
double TL_GetHighPerformanceCounter();

// Returns the source installed before (null for the real clocks).
TLMillisecondSource TL_SetMillisecondSource(TLMillisecondSource source);

// Changes nothing (the libraries never set the machine's clock); returns 1.
int TL_SetSysTime(long time);

}  // namespace pendrel
