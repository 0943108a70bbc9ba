#pragma once

// Built-in looks a graph can be given: default fills of the graph, its plot-area
// frame and the lines of its axes. NullMarker stands for "no theme" inside lists:
// applying it leaves the graph's look alone.
enum class ChartTheme { PlainBlack, Slate, Stocks, NullMarker };
