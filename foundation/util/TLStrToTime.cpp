#include "util/TLStrToTime.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include <string>

#include "util/TLCodePage.h"
#include "util/TLLocalLCE.h"

namespace pendrel {

namespace {

const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                               "jul", "aug", "sep", "oct", "nov", "dec"};
const char* const kDays[] = {"sunday", "monday", "tuesday", "wednesday",
                             "thursday", "friday", "saturday"};

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

int MonthNumber(const char* name) {
  for (int i = 0; i < 12; ++i) {
    if (strcasecmp(name, kMonths[i]) == 0) return i + 1;
  }
  return 0;
}

// The three-letter form or, when whole is set, also the full name.
bool IsDayName(const char* name, bool whole) {
  for (const char* day : kDays) {
    if (strlen(name) == 3 && strncasecmp(name, day, 3) == 0) return true;
    if (whole && strcasecmp(name, day) == 0) return true;
  }
  return false;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool InRange(const Fields& f) {
  static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (f.month < 1 || f.month > 12 || f.day < 1 || f.year < 1) return false;
  const int days = kMonthDays[f.month - 1] + (f.month == 2 && IsLeap(f.year) ? 1 : 0);
  return f.day <= days && f.hour >= 0 && f.hour < 24 && f.minute >= 0 && f.minute < 60 &&
         f.second >= 0 && f.second <= 60;
}

// "Sun, 06 Nov 1994 08:49:37 GMT"
bool ParseImfFixdate(const char* s, Fields& f) {
  char day[16] = {}, month[8] = {};
  int used = -1;
  sscanf(s, "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d GMT%n", day, &f.day, month, &f.year,
         &f.hour, &f.minute, &f.second, &used);
  f.month = MonthNumber(month);
  return used == static_cast<int>(strlen(s)) && IsDayName(day, false);
}

// "Sunday, 06-Nov-94 08:49:37 GMT"
bool ParseRfc850(const char* s, Fields& f) {
  char day[16] = {}, month[8] = {};
  int used = -1;
  sscanf(s, "%15[A-Za-z], %2d-%3[A-Za-z]-%2d %2d:%2d:%2d GMT%n", day, &f.day, month, &f.year,
         &f.hour, &f.minute, &f.second, &used);
  f.month = MonthNumber(month);
  f.year += f.year < 70 ? 2000 : 1900;
  return used == static_cast<int>(strlen(s)) && IsDayName(day, true);
}

// "Sun Nov  6 08:49:37 1994"
bool ParseAsctime(const char* s, Fields& f) {
  char day[8] = {}, month[8] = {};
  int used = -1;
  sscanf(s, "%3[A-Za-z] %3[A-Za-z] %2d %2d:%2d:%2d %4d%n", day, month, &f.day, &f.hour,
         &f.minute, &f.second, &f.year, &used);
  f.month = MonthNumber(month);
  return used == static_cast<int>(strlen(s)) && IsDayName(day, false);
}

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"
bool ParseIsoDate(const char* s, Fields& f) {
  int used = -1;
  sscanf(s, "%4d-%2d-%2d%n", &f.year, &f.month, &f.day, &used);
  if (used != 10) return false;
  if (s[used] == '\0') return true;
  const char* rest = s + used;
  used = -1;
  sscanf(rest, " %2d:%2d:%2d%n", &f.hour, &f.minute, &f.second, &used);
  return used == 9 && rest[used] == '\0';
}

std::string Trimmed(const char* text, unsigned int length) {
  std::string s(text, strnlen(text, length));
  const size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

time_t strtotime(const char* text, unsigned int length) {
  if (text == nullptr) return 0;
  const std::string s = Trimmed(text, length);
  bool (*const parsers[])(const char*, Fields&) = {ParseImfFixdate, ParseRfc850, ParseAsctime,
                                                  ParseIsoDate};
  for (auto parse : parsers) {
    Fields f;
    if (!parse(s.c_str(), f) || !InRange(f)) continue;
    tm broken{};
    broken.tm_year = f.year - 1900;
    broken.tm_mon = f.month - 1;
    broken.tm_mday = f.day;
    broken.tm_hour = f.hour;
    broken.tm_min = f.minute;
    broken.tm_sec = f.second;
    return timegm(&broken);
  }
  return 0;
}

time_t wcstotime(const unsigned short* text, unsigned int length) {
  if (text == nullptr) return 0;
  unsigned int units = 0;
  while (units < length && text[units] != 0) ++units;
  const tlstring local = TL_WideStringToMultiString(text, static_cast<int>(units),
                                                    static_cast<unsigned int>(GetLocalCodePage()));
  return strtotime(local.c_str(), static_cast<unsigned int>(local.size()));
}

}  // namespace pendrel
