#pragma once
// A span of seconds with its own text format: %D whole days, %H hours of the day, %M minutes of
// the hour, %S seconds of the minute; '%' before any other character gives that character.
// Formatting uses the low 32 bits as a signed number; spans are expected to be non-negative.

#include <ctime>

#include "util/mfcport/CString.h"

namespace pendrel {

class CTimeSpan {
 public:
  CTimeSpan() = default;
  explicit CTimeSpan(time_t seconds) : m_span(seconds) {}
  CTimeSpan(long days, int hours, int minutes, int seconds);

  time_t GetTotalSeconds() const { return m_span; }

  // "" when the result passes 127 characters or a '%' ends the format.
  CString Format(const char* format) const;

 private:
  time_t m_span = 0;
};

}  // namespace pendrel
