#pragma once

#include <QString>

#include <cstdint>

// A point of a line or bar series: x is the minute slot or bar index.
struct CurvePoint
{
    std::int64_t x = 0;
    double y = 0;
    // The minute's "HH:mm" on intraday price and amount series; empty elsewhere.
    QString time;

    bool operator==(const CurvePoint&) const = default;
};
