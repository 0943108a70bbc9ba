#include "Platform/ChartRange.h"

#include <algorithm>

double ChartRange::minimum() const
{
    return std::min(location, location + length);
}

double ChartRange::maximum() const
{
    return std::max(location, location + length);
}

bool ChartRange::contains(double value) const
{
    return value >= minimum() && value <= maximum();
}

double ChartRange::clamp(double value) const
{
    return std::clamp(value, minimum(), maximum());
}
