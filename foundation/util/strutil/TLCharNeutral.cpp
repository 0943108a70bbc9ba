/*
 * The char forms hand over to the C library, while the 16-bit forms walk units themselves and
 * compare them as unsigned numbers. The fixed-width readers copy at most kWindow bytes of a field
 * into a stack buffer ending in a NUL, so strtod and strtol stop inside the field.
 */
#include "util/strutil/TLCharNeutral.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace pendrel {
namespace {

constexpr int kWindow = 31;

bool IsSpace(unsigned short c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The value of c as a digit, or 36 when it is none.
int DigitValue(unsigned short c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // 36 is at least every accepted base, so it ends the digit loop of __tcstol.
  return 36;
}

// Copies the window of a fixed-width field into window (kWindow + 1 bytes).
const char* Window(const char* text, int length, char* window) {
  if (length < 0) return text;
  const std::size_t n = strnlen(text, static_cast<std::size_t>(length < kWindow ? length : kWindow));
  std::memcpy(window, text, n);
  window[n] = '\0';
  return window;
}

}  // namespace

long __tcstol(const char* text, char** end, int base) {
  return std::strtol(text, end, base);
}

long __tcstol(const unsigned short* text, unsigned short** end, int base) {
  const unsigned short* at = text;
  // Set before any check, so a bad base or a text without digits leaves *end at text.
  if (end != nullptr) *end = const_cast<unsigned short*>(text);
  if (base < 0 || base == 1 || base > 36) {
    errno = EINVAL;
    return 0;
  }
  while (IsSpace(*at)) ++at;
  const bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  // The prefix counts only when a hex digit follows it: with base 0, "0xg" takes base 8 and reads
  // just the "0".
  if ((base == 0 || base == 16) && at[0] == '0' && (at[1] == 'x' || at[1] == 'X') &&
      DigitValue(at[2]) < 16) {
    at += 2;
    base = 16;
  } else if (base == 0) {
    base = at[0] == '0' ? 8 : 10;
  }
  // Accumulate towards the negative side, which holds one more value.
  const long limit = negative ? LONG_MIN : -LONG_MAX;
  long value = 0;
  bool overflow = false;
  const unsigned short* first = at;
  for (int digit; (digit = DigitValue(*at)) < base; ++at) {
    // Rejects a step that would pass limit; C division truncates towards zero, which rounds this
    // negative bound up as the test needs. Later digits are still consumed, so *end lands behind
    // all of them.
    if (value < (limit + digit) / base) {
      overflow = true;
    } else {
      value = value * base - digit;
    }
  }
  if (at == first) return 0;
  if (end != nullptr) *end = const_cast<unsigned short*>(at);
  if (overflow) {
    errno = ERANGE;
    return negative ? LONG_MIN : LONG_MAX;
  }
  // Example: "-12" builds 0, -1, -12 and is returned as it is; "12" builds the same value and is
  // negated.
  return negative ? value : -value;
}

int __tcscmp(const char* a, const char* b) {
  return std::strcmp(a, b);
}

int __tcscmp(const unsigned short* a, const unsigned short* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b ? 0 : (*a < *b ? -1 : 1);
}

int __tcsncmp(const char* a, const char* b, unsigned long n) {
  return std::strncmp(a, b, n);
}

int __tcsncmp(const unsigned short* a, const unsigned short* b, unsigned long n) {
  for (unsigned long i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a[i] == 0) return 0;
  }
  return 0;
}

double __atof(const char* text, int length) {
  char window[kWindow + 1];
  return std::strtod(Window(text, length, window), nullptr);
}

long __atol(const char* text, int length) {
  char window[kWindow + 1];
  return std::strtol(Window(text, length, window), nullptr, 10);
}

const char* __bedigit(const char* text, int n) {
  if (text == nullptr) return nullptr;
  // Example: "AB123" with n 5 walks back to 'B' and returns text + 2.
  int first = n < 0 ? 0 : n;
  while (first > 0 && text[first - 1] >= '0' && text[first - 1] <= '9') --first;
  return text + first;
}

}  // namespace pendrel
