#pragma once

#include <set>

class ChartAxis;

// Gives an axis its labels. The kit makes no labels of its own: an axis shows exactly
// the labels its delegate sets.
class ChartAxisDelegate
{
public:
    virtual ~ChartAxisDelegate() = default;

    // Called before the axis is next drawn after it was marked for relabelling, with all
    // its minor tick locations; the delegate sets the axis's labels (or leaves them).
    virtual void axisWillRelabelMinorTicks(ChartAxis& axis, const std::set<double>& minorTickLocations) = 0;
};
