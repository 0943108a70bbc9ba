/*
 * Holds a crosshair line's orientation, its position, its line style and a QPointer to its plot
 * space, which becomes null once that space is destroyed. Each setter calls setNeedsDisplay so the
 * change is drawn.
 */
#include "Platform/ChartCrosshairLine.h"

#include "Platform/ChartPlotSpace.h"

ChartCrosshairLine::ChartCrosshairLine(Qt::Orientation orientation, ChartPlotSpace* plotSpace)
    : m_orientation(orientation)
    , m_plotSpace(plotSpace)
{
}

ChartPlotSpace* ChartCrosshairLine::plotSpace() const
{
    return m_plotSpace;
}

void ChartCrosshairLine::setPosition(double position)
{
    m_position = position;
    setNeedsDisplay();
}

void ChartCrosshairLine::setLineStyle(const ChartLineStyle& style)
{
    m_lineStyle = style;
    setNeedsDisplay();
}
