#pragma once

#include "Platform/ChartLineStyle.h"
#include "Platform/ChartOverlayItem.h"

class ChartPlotSpace;

// A straight line across a graph's plot area at a data value of a plot space: a
// horizontal line at a y value or a vertical one at an x value. Drawn on the overlay;
// add it with ChartGraph::addCrosshairLine.
class ChartCrosshairLine : public ChartOverlayItem
{
public:
    ChartCrosshairLine(Qt::Orientation orientation, ChartPlotSpace* plotSpace);

    Qt::Orientation orientation() const { return m_orientation; }
    ChartPlotSpace* plotSpace() const;
    // y for a horizontal line, x for a vertical one.
    double position() const { return m_position; }
    void setPosition(double position);
    ChartLineStyle lineStyle() const { return m_lineStyle; }
    void setLineStyle(const ChartLineStyle& style);

private:
    Qt::Orientation m_orientation;
    QPointer<ChartPlotSpace> m_plotSpace;
    double m_position = 0;
    ChartLineStyle m_lineStyle;
};
