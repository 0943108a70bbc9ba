/*
 * Resets the library's logging state for a test, with ResetLogs run both on entry and on exit: it
 * closes the log events, clears the default folder, sets the file counter to 0 and the performance
 * channel to -1. The clock is the static Now, which reads the atomic g_now, so SetNow can change
 * it while the writer thread reads it.
 */
#include "support/LogTestSetup.h"

#include <atomic>
#include <cstdio>

#include "debug/CTLPerformLog.h"
#include "util/CTLLogChannel.h"
#include "util/TLLogEvent.h"

namespace testsupport {

namespace {

std::atomic<time_t> g_now{0};

void ResetLogs() {
  pendrel::TL_CloseLogEvent(-1);
  pendrel::TL_SetDefaultLogFolder(nullptr);
  pendrel::CTLLogChannel::m_lLastFileNo = 0;
  pendrel::g_lPerformChannel = -1;
}

}  // namespace

// tree_ is declared before cwd_, so the folder exists before the directory moves into it, and the
// directory is restored before the folder goes.
LogTestSetup::LogTestSetup(time_t now) : cwd_(tree_.root()) {
  ResetLogs();
  g_now = now;
  pendrel::TL_SetLogClock(&LogTestSetup::Now);
}

LogTestSetup::~LogTestSetup() {
  ResetLogs();
  pendrel::TL_SetLogClock(nullptr);
}

void LogTestSetup::SetNow(time_t now) { g_now = now; }

time_t LogTestSetup::Now() { return g_now.load(); }

time_t LogTestSetup::NoonOf(int year, int month, int day) {
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = 12;
  // -1 lets mktime decide whether daylight saving applies on that date.
  local.tm_isdst = -1;
  return mktime(&local);
}

std::string LogTestSetup::DateDigits(time_t t) {
  tm local{};
  localtime_r(&t, &local);
  char text[32];
  // For NoonOf(2024, 3, 9) this gives 20240309.
  snprintf(text, sizeof text, "%d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

}  // namespace testsupport
