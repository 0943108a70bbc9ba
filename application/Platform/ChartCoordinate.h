#pragma once

// The coordinate of a plot space that an axis runs along.
enum class ChartCoordinate { X, Y };

// A side of an axis line: where ticks point and labels stand. For a horizontal axis
// positive is above, for a vertical one to the right; None centres ticks on the line.
enum class ChartSign { Negative = -1, None = 0, Positive = 1 };
