#include "file/TLNullMarkers.h"

#include <cmath>
#include <cstring>

namespace pendrel {

namespace {

constexpr int kFieldMarkerBytes = 16;
constexpr int kPowers[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

}  // namespace

double TL_NegativeZero() { return -0.0; }

bool IsFieldNull(const void* field, int width) {
  if (field == nullptr || width <= 0) return false;
  const auto* bytes = static_cast<const unsigned char*>(field);
  const int count = width < kFieldMarkerBytes ? width : kFieldMarkerBytes;
  for (int i = 0; i < count; ++i)
    if (bytes[i] != 0xFF) return false;
  return true;
}

void SetFieldNull(void* field, int width) {
  if (field == nullptr || width <= 0) return;
  std::memset(field, 0xFF, static_cast<std::size_t>(width));
}

double TL_PowerOfTen(int exponent) {
  if (exponent >= 0 && exponent < 8) return kPowers[exponent];
  return std::pow(10.0, exponent);
}

int Double_Int64(double value, long& result, int decimals) {
  if (decimals < 0) return -1;
  if (TL_IsNegativeZero(value)) {
    result = TL_NULL_INT64;
    return 0;
  }
  const double scaled = value * TL_PowerOfTen(decimals);
  // Half away from zero, so negative numbers mirror positive ones.
  const double rounded = std::trunc(scaled + (scaled < 0 ? -0.5 : 0.5));
  // 2^63 is exactly representable; -2^63 itself is the null marker, so it is refused too.
  constexpr double kLimit = 9223372036854775808.0;
  if (!std::isfinite(rounded) || rounded >= kLimit || rounded <= -kLimit) return -1;
  result = static_cast<long>(rounded);
  return 0;
}

int Int64_Double(long scaled, double& result, int decimals) {
  if (decimals < 0) return -1;
  if (scaled == TL_NULL_INT64) {
    result = TL_NegativeZero();
    return 0;
  }
  result = static_cast<double>(scaled) / TL_PowerOfTen(decimals);
  return 0;
}

}  // namespace pendrel
