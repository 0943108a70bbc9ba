#include "util/CTime.h"

namespace pendrel {

namespace {

CString FormatTm(const tm* broken, const char* format) {
  if (broken == nullptr || format == nullptr) return CString();
  char text[128];
  const size_t length = strftime(text, sizeof text, format, broken);
  return length == 0 ? CString() : CString(text, static_cast<int>(length));
}

}  // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = dst;
  m_time = mktime(&local);
}

CTime::CTime(unsigned short dosDate, unsigned short dosTime, int dst)
    : CTime(((dosDate >> 9) & 0x7F) + 1980, (dosDate >> 5) & 0x0F, dosDate & 0x1F,
            (dosTime >> 11) & 0x1F, (dosTime >> 5) & 0x3F, (dosTime & 0x1F) * 2, dst) {}

CTime& CTime::GetCurrentTime() {
  m_time = time(nullptr);
  return *this;
}

tm* CTime::GetLocalTm(tm* out) const {
  return out == nullptr ? nullptr : localtime_r(&m_time, out);
}

tm* CTime::GetGmtTm(tm* out) const { return out == nullptr ? nullptr : gmtime_r(&m_time, out); }

CString CTime::Format(const char* format) const {
  tm broken{};
  return FormatTm(GetLocalTm(&broken), format);
}

CString CTime::FormatGmt(const char* format) const {
  tm broken{};
  return FormatTm(GetGmtTm(&broken), format);
}

}  // namespace pendrel
