#include "util/CTimeSpan.h"

#include <cstdio>
#include <cstdint>

namespace pendrel {

namespace {

constexpr int kMaxLength = 127;

}  // namespace

CTimeSpan::CTimeSpan(long days, int hours, int minutes, int seconds)
    : m_span(((static_cast<time_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

CString CTimeSpan::Format(const char* format) const {
  if (format == nullptr) return CString();
  const long span = static_cast<int32_t>(m_span);
  CString result;
  char piece[32];
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      result += *p;
    } else {
      switch (*++p) {
        case '\0': return CString();
        case 'D': snprintf(piece, sizeof piece, "%ld", span / 86400); break;
        case 'H': snprintf(piece, sizeof piece, "%02d", static_cast<int>(span / 3600 % 24)); break;
        case 'M': snprintf(piece, sizeof piece, "%02d", static_cast<int>(span / 60 % 60)); break;
        case 'S': snprintf(piece, sizeof piece, "%02d", static_cast<int>(span % 60)); break;
        default: piece[0] = *p; piece[1] = '\0'; break;
      }
      result += piece;
    }
    if (result.GetLength() > kMaxLength) return CString();
  }
  return result;
}

}  // namespace pendrel
