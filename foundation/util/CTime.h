#pragma once
// Calendar time (POSIX seconds) with text formatting in local time or UTC. Local means the
// process's time zone as the C library sees it. A plain value; thread safety of a value.

#include <ctime>

#include "util/mfcport/CString.h"

namespace pendrel {

class CTime {
 public:
  CTime() = default;
  explicit CTime(time_t value) : m_time(value) {}
  // Local time through mktime (month 1-12; dst as tm_isdst); an impossible time gives -1.
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  // The same from DOS date and time fields.
  CTime(unsigned short dosDate, unsigned short dosTime, int dst = -1);

  // Sets the value to now and returns the object.
  CTime& GetCurrentTime();
  time_t GetTime() const { return m_time; }

  // The broken-down local time / UTC into out; null when out is null or the value cannot be
  // converted.
  tm* GetLocalTm(tm* out) const;
  tm* GetGmtTm(tm* out) const;

  // strftime into 128 bytes; "" when the result is empty or does not fit.
  CString Format(const char* format) const;
  CString FormatGmt(const char* format) const;

 private:
  time_t m_time = 0;
};

}  // namespace pendrel
