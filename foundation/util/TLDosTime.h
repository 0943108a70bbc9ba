#pragma once
// The packed date and time of the DOS file systems (zip entries): the date in the high 16 bits
// (day 0-4, month 5-8, years since 1980 9-15), the time in the low 16 bits (seconds / 2 0-4,
// minute 5-10, hour 11-15). Local time, two-second steps, 1980 to 2107. Thread safety: any thread.

#include <ctime>

namespace pendrel {

// Packs the fields without range checks; a year before 1980 gives 0x210000 (1980-01-01).
unsigned int dostime(int year, int month, int day, int hour, int minute, int second);
// The time moved up to an even second, in local time; the current time when *t cannot be
// broken down.
unsigned int unix2dostime(time_t* t);
// The packed word read as local time (daylight saving left to the C library).
time_t dos2unixtime(unsigned int packed);
time_t dostime2time(unsigned short date, unsigned short time);

}  // namespace pendrel
