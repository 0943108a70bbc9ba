#pragma once
// Doubles of the libraries compare equal when they differ by less than 1e-10.

#include <cmath>

namespace pendrel {

inline constexpr double TL_DOUBLE_TOLERANCE = 1e-10;

// The sign of a difference of two doubles: 0 within the tolerance, else 1 or -1 (-1 for NaN).
inline int TL_CompareDifference(double difference) {
  if (std::fabs(difference) < TL_DOUBLE_TOLERANCE) return 0;
  return difference > 0 ? 1 : -1;
}

}  // namespace pendrel
