#pragma once
// Decimal rounding of a double through its printed form. Pure function.

namespace pendrel {

// value printed with decimals decimals (a negative count counts as 0) after a nudge of 1e-9
// away from zero, so halves the double holds slightly below .5 round away from zero
// (2.675 -> 2.68), then read back.
double RoundDouble(double value, int decimals);

}  // namespace pendrel
