#include "file/TLLong.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "file/TLNullMarkers.h"
#include "util/TLDoubleCompare.h"

namespace pendrel {

namespace {

constexpr int kMaxExponent = 7;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool FitsMantissa(unsigned int m, int digit) {
  return m * 10ull + static_cast<unsigned int>(digit) <= TLLong::kMaxMantissa;
}

unsigned int Pack(bool negative, unsigned int m, int e, bool divide) {
  return (negative ? TLLong::kSignBit : 0u) | m |
         (static_cast<unsigned int>(e) << TLLong::kExponentShift) |
         (divide ? TLLong::kDirectionBit : 0u);
}

}  // namespace

TLLong::TLLong(const char* text, unsigned long length) { SetData(text, length); }

void TLLong::SetData(const char* text, unsigned long) {
  m_nValue = 0;
  if (text == nullptr || *text == 0 || (text[0] == '-' && text[1] == 0)) {
    m_nValue = kNullWord;
    return;
  }
  const bool negative = *text == '-';
  const char* p = negative ? text + 1 : text;
  unsigned int m = 0;
  int e = 0;
  for (; IsDigit(*p); ++p) {
    const int digit = *p - '0';
    if (e == 0 && FitsMantissa(m, digit)) {
      m = m * 10 + static_cast<unsigned int>(digit);
    } else if (e == kMaxExponent) {
      m_nValue = kOverflowWord;
      return;
    } else {
      ++e;
    }
  }
  // A fraction after a scaled integer part is ignored.
  if (e != 0 || *p != '.') {
    m_nValue = Pack(negative, m, e, false);
    return;
  }
  // The first digit that does not fit ends the fraction: a later one would land a place too high.
  for (++p; IsDigit(*p) && e < kMaxExponent && FitsMantissa(m, *p - '0'); ++p) {
    m = m * 10 + static_cast<unsigned int>(*p - '0');
    ++e;
  }
  m_nValue = Pack(negative, m, e, e != 0);
}

void TLLong::SetData(double value, int decimals) {
  if (TL_IsNegativeZero(value) || !std::isfinite(value)) {
    m_nValue = kNullWord;
    return;
  }
  m_nValue = 0;
  if (value == 0 || decimals < 0) return;
  const bool negative = value < 0;
  int i = decimals < kMaxExponent ? decimals : kMaxExponent;
  double y = TL_PowerOfTen(i) * std::fabs(value);
  while (y > kMaxMantissa && i >= -kMaxExponent) {
    y /= 10;
    --i;
  }
  if (i < -kMaxExponent) {
    // Too large for the word: say so instead of a false 0.
    m_nValue = kOverflowWord;
    return;
  }
  const auto m = static_cast<unsigned int>(y + TL_DOUBLE_TOLERANCE);
  m_nValue = Pack(negative, m, i < 0 ? -i : i, i > 0);
}

void TLLong::SetData(int value) {
  if (value == INT_MIN) {
    m_nValue = kNullWord;
    return;
  }
  const bool negative = value < 0;
  auto r = static_cast<unsigned int>(negative ? -static_cast<long long>(value) : value);
  int e = 0;
  while (r > kMaxMantissa) {
    r /= 10;
    ++e;
  }
  m_nValue = value == 0 ? 0u : Pack(negative, r, e, false);
}

TLLong& TLLong::operator=(int value) {
  SetData(value);
  return *this;
}

double TLLong::toDouble() const {
  if (IsNoValue()) return TL_NegativeZero();
  const double m = m_nValue & kMantissaMask;
  const double scale = TL_PowerOfTen(Exponent());
  const double magnitude = (m_nValue & kDirectionBit) != 0 ? m / scale : m * scale;
  return (m_nValue & kSignBit) != 0 ? -magnitude : magnitude;
}

TLLong::operator void*() const {
  const auto word = static_cast<std::intptr_t>(static_cast<std::int32_t>(m_nValue));
  return reinterpret_cast<void*>(word);
}

int TLLong::Compare(const TLLong& other) const {
  return TL_CompareDifference(toDouble() - other.toDouble());
}

TLLong TLLong::FromDouble(double value, int decimals) {
  TLLong result;
  result.SetData(value, decimals);
  return result;
}

int TLLong::LargerExponent(const TLLong& other) const {
  return Exponent() > other.Exponent() ? Exponent() : other.Exponent();
}

TLLong& TLLong::operator+=(int value) {
  if (value != INT_MIN) *this = FromDouble(toDouble() + value, Exponent());
  return *this;
}

TLLong& TLLong::operator+=(const TLLong& other) {
  *this = *this + other;
  return *this;
}

TLLong TLLong::operator+(const TLLong& other) const {
  return FromDouble(toDouble() + other.toDouble(), LargerExponent(other));
}

TLLong TLLong::operator-(const TLLong& other) const {
  return FromDouble(toDouble() - other.toDouble(), LargerExponent(other));
}

TLLong TLLong::operator*(const TLLong& other) const {
  return FromDouble(toDouble() * other.toDouble(), LargerExponent(other));
}

TLLong TLLong::operator/(const TLLong& other) const {
  const double divisor = other.toDouble();
  // A zero or absent divisor has no quotient.
  if (divisor == 0) return FromDouble(TL_NegativeZero(), 0);
  return FromDouble(toDouble() / divisor, LargerExponent(other));
}

}  // namespace pendrel
