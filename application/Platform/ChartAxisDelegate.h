#pragma once

#include <set>

class ChartAxis;

// Gives an axis its labels. The kit makes no labels of its own: an axis shows exactly
// the labels its delegate sets.
class ChartAxisDelegate
{
public:
    virtual ~ChartAxisDelegate() = default;

    // Called before the axis is next drawn after it was marked for relabelling: first with
    // all its major tick locations, then with all its minor ones. The delegate sets the
    // axis's labels (or leaves them) in either.
    virtual void axisWillRelabelMajorTicks(ChartAxis&, const std::set<double>&) {}
    virtual void axisWillRelabelMinorTicks(ChartAxis& axis, const std::set<double>& minorTickLocations) = 0;
};
