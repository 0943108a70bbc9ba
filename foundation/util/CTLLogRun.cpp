#include "util/CTLLogRun.h"

#include <cstdarg>

#include "util/TLLogEvent.h"
#include "util/mfcport/CString.h"

namespace pendrel {

CTLLogRun::CTLLogRun(const char* what, int channel, time_t interval)
    : m_what(what), m_channel(channel), m_interval(interval) {}

CTLLogRun::~CTLLogRun() { End(); }

void CTLLogRun::Add(const char* text, long long count) {
  if (Opens(count)) TL_LogEvent(m_channel, text);
}

void CTLLogRun::AddV(const char* format, ...) {
  if (!Opens(1)) return;
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  TL_LogEvent(m_channel, text);
}

bool CTLLogRun::Opens(long long count) {
  if (count <= 0) return false;
  const time_t now = TL_GetLogTime();
  if (!m_bRunning) {
    m_bRunning = true;
    m_lastLine = now;
    m_nCounted = count - 1;
    return true;
  }
  m_nCounted += count;
  // A clock set back counts as an interval passed, so the count is never held for long.
  if (now - m_lastLine >= m_interval || now < m_lastLine) WriteCount();
  return false;
}

void CTLLogRun::End() {
  WriteCount();
  m_bRunning = false;
}

void CTLLogRun::WriteCount() {
  m_lastLine = TL_GetLogTime();
  if (m_nCounted == 0) return;
  TL_LogEventV(m_channel, "%lld more %s.", m_nCounted, m_what);
  m_nCounted = 0;
}

}  // namespace pendrel
