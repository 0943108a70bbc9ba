/*
 * Times a scope from construction to destruction and reports it only when it reaches the
 * threshold.
 */
#include "debug/CTLTraceCost.h"

#include "debug/TLDebug.h"
#include "util/TLLogEvent.h"
#include "util/TLSysClock.h"

namespace pendrel {

CTLTraceCost::CTLTraceCost(const char* label, unsigned int threshold, long toLog)
    : m_dwStart(TL_GetTickTime()), m_dwThreshold(threshold), m_bToLog(toLog), m_pLabel(label) {}

CTLTraceCost::~CTLTraceCost() {
  // Unsigned subtraction gives the right span across a tick wrap. Example: start 4294967290 and
  // now 5 give 11.
  const unsigned int elapsed = TL_GetTickTime() - m_dwStart;
  if (elapsed < m_dwThreshold) return;
  const char* label = m_pLabel != nullptr ? m_pLabel : "";
  if (m_bToLog != 0) {
    TL_LogEventV("%s %u", label, elapsed);
  } else {
    TLTrace("%s %u\r\n", label, elapsed);
  }
}

}  // namespace pendrel
