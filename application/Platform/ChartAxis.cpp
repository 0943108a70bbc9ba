/*
 * Holds an axis's drawing settings. Most setters go through change(), which ignores a value equal
 * to the current one and otherwise asks the owning graph to redraw. setNeedsRelabel() raises a
 * flag and asks for a redraw. relabelIfNeeded() clears the flag and then calls the delegate, first
 * for the major ticks and then for the minor ones. While the delegate runs, m_relabelling stops
 * the redraw requests that its setAxisLabels calls would otherwise make.
 */
#include "Platform/ChartAxis.h"

#include "Platform/ChartAxisDelegate.h"
#include "Platform/ChartAxisLabel.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartPlotSpace.h"

ChartAxis::ChartAxis(ChartCoordinate coordinate, ChartPlotSpace* plotSpace)
    : m_coordinate(coordinate)
    , m_plotSpace(plotSpace)
{
}

ChartAxis::~ChartAxis() = default;

template <typename T>
void ChartAxis::change(T& field, const T& value)
{
    // Skipping equal values means that setting an unchanged value causes no redraw.
    if (field == value)
        return;
    field = value;
    setNeedsDisplay();
}

ChartPlotSpace* ChartAxis::plotSpace() const
{
    return m_plotSpace;
}

void ChartAxis::setNeedsDisplay()
{
    // A delegate setting labels while the axis is being drawn needs no second drawing.
    if (m_plotSpace && !m_relabelling)
        m_plotSpace->graph()->setNeedsDisplay();
}

void ChartAxis::setHidden(bool hidden)
{
    change(m_hidden, hidden);
}

void ChartAxis::setOrthogonalPosition(double position)
{
    change(m_orthogonalPosition, position);
}

void ChartAxis::setAxisLineStyle(const std::optional<ChartLineStyle>& style)
{
    change(m_axisLineStyle, style);
}

void ChartAxis::setMajorTickLineStyle(const std::optional<ChartLineStyle>& style)
{
    change(m_majorTickLineStyle, style);
}

void ChartAxis::setTitle(const QString& title)
{
    change(m_title, title);
}

void ChartAxis::setTitleTextStyle(const ChartTextStyle& style)
{
    change(m_titleTextStyle, style);
}

void ChartAxis::setTitleOffset(double offset)
{
    change(m_titleOffset, offset);
}

void ChartAxis::setMinorTickLineStyle(const std::optional<ChartLineStyle>& style)
{
    change(m_minorTickLineStyle, style);
}

void ChartAxis::setMajorGridLineStyle(const std::optional<ChartLineStyle>& style)
{
    change(m_majorGridLineStyle, style);
}

void ChartAxis::setMinorGridLineStyle(const std::optional<ChartLineStyle>& style)
{
    change(m_minorGridLineStyle, style);
}

void ChartAxis::setMajorTickLength(double length)
{
    change(m_majorTickLength, length);
}

void ChartAxis::setMinorTickLength(double length)
{
    change(m_minorTickLength, length);
}

void ChartAxis::setTickDirection(ChartSign direction)
{
    change(m_tickDirection, direction);
}

void ChartAxis::setMajorTickLocations(const std::set<double>& locations)
{
    change(m_majorTickLocations, locations);
}

void ChartAxis::setMinorTickLocations(const std::set<double>& locations)
{
    // Unlike the major tick locations, a change here also marks the axis for relabelling, not only
    // for redrawing.
    if (m_minorTickLocations == locations)
        return;
    m_minorTickLocations = locations;
    setNeedsRelabel();
}

void ChartAxis::setTickLabelDirection(ChartSign direction)
{
    change(m_tickLabelDirection, direction);
}

void ChartAxis::setDelegate(ChartAxisDelegate* delegate)
{
    // The axis is marked for relabelling even when the same delegate, or none, is set.
    m_delegate = delegate;
    setNeedsRelabel();
}

void ChartAxis::setAxisLabels(std::vector<std::shared_ptr<ChartAxisLabel>> labels)
{
    m_axisLabels = std::move(labels);
    setNeedsDisplay();
}

void ChartAxis::setNeedsRelabel()
{
    m_needsRelabel = true;
    setNeedsDisplay();
}

void ChartAxis::relabelIfNeeded()
{
    if (!m_needsRelabel)
        return;
    // The flag is cleared before the delegate runs. If the delegate calls setNeedsRelabel(), the
    // flag is set again and stays pending for the next pass.
    m_needsRelabel = false;
    // With no delegate, the pending relabel is dropped and the current labels stay as they are.
    if (!m_delegate)
        return;
    // The flag stays set across both delegate calls. Without it, each setAxisLabels call from the
    // delegate would ask the graph to redraw again.
    m_relabelling = true;
    m_delegate->axisWillRelabelMajorTicks(*this, m_majorTickLocations);
    m_delegate->axisWillRelabelMinorTicks(*this, m_minorTickLocations);
    m_relabelling = false;
}
