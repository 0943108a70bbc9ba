#pragma once

// A range of data values on one coordinate of a plot space: from location over
// length (a negative length runs backwards).
struct ChartRange
{
    double location = 0.0;
    double length = 0.0;

    double minimum() const;
    double maximum() const;
    bool contains(double value) const;
    // The value moved into the range: below it becomes the minimum, above it the maximum.
    double clamp(double value) const;

    bool operator==(const ChartRange&) const = default;
};
