#pragma once
// Number parsing and comparison in char and unsigned short (UTF-16) forms, and readers of
// fixed-width numeric fields. Thread safety: re-entrant.

namespace pendrel {

// strtol.
long __tcstol(const char* text, char** end, int base);
// strtol over 16-bit text: leading white space, optional sign, digits of base (0: "0x" selects
// 16 and a leading "0" 8, else 10); *end (when end is given) behind the last digit used, or text
// when there was none. Out of range gives LONG_MAX or LONG_MIN with errno ERANGE; a base other
// than 0 or 2..36 gives 0 with errno EINVAL.
long __tcstol(const unsigned short* text, unsigned short** end, int base);
// strcmp.
int __tcscmp(const char* a, const char* b);
// Compares units as unsigned numbers up to the first difference or a common 0; -1, 0 or 1.
int __tcscmp(const unsigned short* a, const unsigned short* b);
// strncmp.
int __tcsncmp(const char* a, const char* b, unsigned long n);
// The same over at most n units; negative, 0 or positive.
int __tcsncmp(const unsigned short* a, const unsigned short* b, unsigned long n);

// The double value of the first min(length, 31) bytes of text (up to a NUL); a negative length
// reads up to the NUL.
double __atof(const char* text, int length);
// The same window read as a decimal long.
long __atol(const char* text, int length);
// The first byte of the run of ASCII digits that ends the first n bytes: text + n when byte
// n - 1 is no digit, text when all are digits (or n <= 0); null for a null text.
const char* __bedigit(const char* text, int n);

}  // namespace pendrel
