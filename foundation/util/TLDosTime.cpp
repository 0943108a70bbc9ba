/*
 * Packs local broken-down time into the DOS date-time word and back. unix2dostime breaks a time_t
 * down with localtime_r and packs it through dostime, while dostime2time unpacks the fields into a
 * tm for mktime.
 */
#include "util/TLDosTime.h"

namespace pendrel {

namespace {

constexpr unsigned int kDosEpoch = 0x210000;  // 1980-01-01 00:00:00

// The two-second field would drop an odd second, so it is rounded up first: 5 becomes 6, and 6
// stays 6.
time_t EvenSecond(time_t t) { return (t + 1) & ~static_cast<time_t>(1); }

}  // namespace

unsigned int dostime(int year, int month, int day, int hour, int minute, int second) {
  // A negative year field would shift garbage into the word, so the fixed 1980-01-01 word is
  // returned instead.
  if (year < 1980) return kDosEpoch;
  return static_cast<unsigned int>(year - 1980) << 25 | static_cast<unsigned int>(month) << 21 |
         static_cast<unsigned int>(day) << 16 | static_cast<unsigned int>(hour) << 11 |
         static_cast<unsigned int>(minute) << 5 | static_cast<unsigned int>(second) / 2;
}

unsigned int unix2dostime(time_t* t) {
  time_t even = EvenSecond(t != nullptr ? *t : time(nullptr));
  tm local{};
  if (localtime_r(&even, &local) == nullptr) {
    even = EvenSecond(time(nullptr));
    if (localtime_r(&even, &local) == nullptr) return kDosEpoch;
  }
  return dostime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                 local.tm_min, local.tm_sec);
}

time_t dos2unixtime(unsigned int packed) {
  return dostime2time(static_cast<unsigned short>(packed >> 16),
                      static_cast<unsigned short>(packed & 0xFFFF));
}

time_t dostime2time(unsigned short date, unsigned short time) {
  tm local{};
  local.tm_year = ((date >> 9) & 0x7F) + 80;
  local.tm_mon = ((date >> 5) & 0x0F) - 1;
  local.tm_mday = date & 0x1F;
  local.tm_hour = (time >> 11) & 0x1F;
  local.tm_min = (time >> 5) & 0x3F;
  local.tm_sec = (time & 0x1F) * 2;
  // -1 leaves it to mktime to decide whether daylight saving applies to that date.
  local.tm_isdst = -1;
  return mktime(&local);
}

}  // namespace pendrel
