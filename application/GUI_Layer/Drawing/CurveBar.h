#pragma once

// A candlestick bar of a trading-range series.
struct CurveBar
{
    double time = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;

    bool operator==(const CurveBar&) const = default;
};
