/*
 * Writes trace text to standard output and stops the process through the platform's assertion
 * failure.
 */
#include "debug/TLDebug.h"

// The platform's assertion failure is wanted in every build type.
#undef NDEBUG
#include <assert.h>
#include <cstdio>

namespace pendrel {

int TLTrace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int count = TLTraceV(format, args);
  va_end(args);
  return count;
}

int TLTraceV(const char* format, va_list args) {
  const int count = std::vfprintf(stdout, format, args);
  // Each call is flushed, so the text is out before a crash or stop that follows.
  std::fflush(stdout);
  return count;
}

int TLAssertFailedLine(const char* file, int line) {
  TLTrace("ASSERT @%s:%d\n", file, line);
  return 1;
}

void TLDebugBreak() { __assert_fail("FALSE", "../../pendrel/debug/debug", 20, "TLDebugBreak"); }

void TLAssertStop(const char* expression, const char* file, unsigned int line,
                  const char* function) {
  // Trace text still waiting in the buffer is written before the assertion failure ends the
  // process.
  std::fflush(stdout);
  __assert_fail(expression, file, line, function);
}

}  // namespace pendrel
