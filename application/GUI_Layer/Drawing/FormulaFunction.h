#pragma once

#include <cstdint>
#include <span>

// One step of the chart indicators. The recursive ones take the current input and the
// previous step's value; loops, windows and seeding belong to the callers. The order of the
// operations is fixed: the charts' values depend on it. No state, no allocation; any thread.
// A period that would divide by zero gives back the previous value.

// (2x + (n - 1) prev) / (n + 1)
double EMA(std::int64_t n, double x, double prev);
// EMA of DIFF values.
double DEA(std::int64_t n, double x, double prev);
double DIFF(double fast, double slow);
// The MACD bar: (diff - dea) * 2.
double MACD(double diff, double dea);
// Where the close stands in the window's range, in percent; 0 when the range is empty.
double RSV(double close, double low, double high);
// (m x + (n - m) prev) / n
double SMA(std::int32_t n, std::int32_t m, double x, double prev);
double KDJ_J(double k, double d);
// The root of the squared deviations from the caller's mean over count + 1; 0 for no values.
double STD(std::span<const double> values, double mean);

class FormulaFunction
{
public:
    // The day's amplitude in percent: (high - low) / previous close * 100; 0 when low is above
    // high, the previous close is 0, or an argument is the no-value mark 4294967295.
    static double getZhenFuValueWithZuiGao(double high, double low, double previousClose);
};
