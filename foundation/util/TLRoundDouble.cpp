#include "util/TLRoundDouble.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pendrel {

namespace {

constexpr double kNudge = 1e-9;

}  // namespace

double RoundDouble(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  const double nudged = value >= 0 ? value + kNudge : value - kNudge;
  const int length = std::snprintf(nullptr, 0, "%0.*f", decimals, nudged);
  if (length < 0) return value;
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  std::snprintf(text.data(), text.size(), "%0.*f", decimals, nudged);
  return std::atof(text.data());
}

}  // namespace pendrel
