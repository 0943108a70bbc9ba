#pragma once
// Diagnostic output and assertion stops of the libraries.
//
// TLTrace writes to standard output (flushed at once, so a line survives a crash) and never
// allocates from the pool, so it may be called under the allocator lock. Thread safety: any
// thread; lines of different threads do not interleave within one call.

#include <cstdarg>

namespace pendrel {

int TLTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
int TLTraceV(const char* format, va_list args);

// Traces "ASSERT @file:line"; returns 1.
int TLAssertFailedLine(const char* file, int line);

// Stops the process through the platform's assertion failure.
[[noreturn]] void TLDebugBreak();

// Stops the process with an assertion report naming expression, source, line and function.
// Internal consistency failures use it whatever the build type.
[[noreturn]] void TLAssertStop(const char* expression, const char* file, unsigned int line,
                               const char* function);

}  // namespace pendrel

// Stops the process when expr is false, in every build type.
#define TL_VERIFY(expr) \
  ((expr) ? static_cast<void>(0) : ::pendrel::TLAssertStop(#expr, __FILE__, __LINE__, __func__))
