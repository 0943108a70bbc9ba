#include "GUI_Layer/Drawing/FormulaFunction.h"

#include "Deep_Layer/QuoteDataTypeIds.h"

#include <cmath>

double EMA(std::int64_t n, double x, double prev)
{
    const std::int64_t divisor = n + 1;
    if (divisor == 0)
        return prev;
    const std::int64_t weight = n - 1;
    return (x + x + static_cast<double>(weight) * prev) / static_cast<double>(divisor);
}

double DEA(std::int64_t n, double x, double prev)
{
    return EMA(n, x, prev);
}

double DIFF(double fast, double slow)
{
    return fast - slow;
}

double MACD(double diff, double dea)
{
    return (diff - dea) * 2;
}

double RSV(double close, double low, double high)
{
    if (high == low)
        return 0;
    return (close - low) / (high - low) * 100;
}

double SMA(std::int32_t n, std::int32_t m, double x, double prev)
{
    if (n == 0)
        return prev;
    // 64 bits: the difference of two extreme 32-bit periods must not overflow.
    const std::int64_t rest = std::int64_t(n) - m;
    return (x * m + static_cast<double>(rest) * prev) / n;
}

double KDJ_J(double k, double d)
{
    return 3 * k - 2 * d;
}

double STD(std::span<const double> values, double mean)
{
    if (values.empty())
        return 0;
    double sum = 0;
    for (double value : values)
        sum += (value - mean) * (value - mean);
    return std::sqrt(sum / static_cast<double>(values.size() + 1));
}

double FormulaFunction::getZhenFuValueWithZuiGao(double high, double low, double previousClose)
{
    using QuoteDataTypeIds::NoValue;
    if (low > high || previousClose == 0)
        return 0;
    if (high == NoValue || low == NoValue || previousClose == NoValue)
        return 0;
    return (high - low) / previousClose * 100;
}
