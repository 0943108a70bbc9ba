#pragma once
// Null markers of the libraries and the 64-bit scaled integer.
//
// An absent value is marked in the value itself: -2147483648 in a 32-bit integer, negative zero
// in a double, a field of 0xFF bytes in a fixed record, and the smallest 64-bit value in a
// scaled integer (value x 10^decimals). Plain functions, any thread.

#include <climits>
#include <cmath>

namespace pendrel {

inline constexpr int TL_NULL_LONG = INT_MIN;
inline constexpr long TL_NULL_INT64 = LONG_MIN;

// True for a double holding negative zero (the bit pattern 0x8000000000000000).
inline bool TL_IsNegativeZero(double value) { return value == 0.0 && std::signbit(value); }
double TL_NegativeZero();

// True when the first min(width, 16) bytes of field are all 0xFF; false for a null field or a
// width of 0 or less.
bool IsFieldNull(const void* field, int width);
// Fills width bytes of field with 0xFF; nothing for a null field or a width of 0 or less.
void SetFieldNull(void* field, int width);

// result := value x 10^decimals rounded half away from zero; negative zero gives TL_NULL_INT64.
// Returns 0, or -1 with result untouched for negative decimals, NaN, an infinity or a result
// outside the 64-bit range (the null marker included).
int Double_Int64(double value, long& result, int decimals);
// result := scaled / 10^decimals; TL_NULL_INT64 gives negative zero. Returns 0, or -1 with
// result untouched for negative decimals.
int Int64_Double(long scaled, double& result, int decimals);

// 10^exponent: from the table of eight 32-bit powers for 0 to 7, computed beyond.
double TL_PowerOfTen(int exponent);

}  // namespace pendrel
