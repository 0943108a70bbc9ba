/*
 * Draws a graph's own parts, not its plots: fills, grid and axis lines with ticks, the frame
 * border, axis labels and titles, the legend, and the overlay. Each public draw method is one
 * stage, called by a layerable on its canvas layer. Positions are worked out in graph points (y
 * up) from the plot area and each axis's plot space. They are converted to widget coordinates only
 * when drawing, through the graph. AxisGeometry puts an axis's values on its line, and spanOf
 * stretches a point into a line across the whole plot area. Clips and transforms are wrapped in
 * save and restore.
 */
#include "Platform/ChartGraphPainter.h"

#include "Platform/ChartAnnotation.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartAxisLabel.h"
#include "Platform/ChartCrosshairLine.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartLayer.h"
#include "Platform/ChartPlot.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Where an axis's values lie in graph points.
class AxisGeometry
{
public:
    // m_line is where the axis line sits across its direction: the graph y of orthogonalPosition
    // for a horizontal axis, the graph x for a vertical one.
    AxisGeometry(const ChartAxis& axis, const ChartPlotSpace& space)
        : m_horizontal(axis.coordinate() == ChartCoordinate::X)
        , m_space(space)
        , m_range(m_horizontal ? space.xRange() : space.yRange())
        , m_line(m_horizontal ? graphPoint(0, axis.orthogonalPosition()).y() : graphPoint(axis.orthogonalPosition(), 0).x())
    {
    }

    bool isHorizontal() const { return m_horizontal; }
    bool inRange(double location) const
    {
        // The tolerance follows the range length, so a tick rounded just past an end is still
        // drawn: for a range 0 to 10 it is 1e-8, and 10.000000001 passes.
        const double tolerance = std::abs(m_range.length) * 1e-9;
        return location >= m_range.minimum() - tolerance && location <= m_range.maximum() + tolerance;
    }
    double middle() const { return (m_range.minimum() + m_range.maximum()) / 2; }
    // The point on the axis line at a location along the axis.
    QPointF pointAt(double location) const
    {
        // The position along the axis goes through the plot space's mapping; the position across
        // it is the fixed line.
        return m_horizontal ? QPointF(graphPoint(location, 0).x(), m_line) : QPointF(m_line, graphPoint(0, location).y());
    }
    // A point moved across the axis line by an offset (positive: above or right).
    QPointF across(const QPointF& point, double offset) const
    {
        return m_horizontal ? point + QPointF(0, offset) : point + QPointF(offset, 0);
    }

private:
    QPointF graphPoint(double x, double y) const { return m_space.graphPointForPlotPoint(QPointF(x, y)); }

    bool m_horizontal;
    const ChartPlotSpace& m_space;
    ChartRange m_range;
    double m_line;
};

// A line across the whole plot area through a point, along or across an axis direction.
std::pair<QPointF, QPointF> spanOf(const QRectF& area, const QPointF& through, bool horizontal)
{
    // A horizontal span keeps the point's y and runs from the area's left edge to its right.
    if (horizontal)
        return {QPointF(area.left(), through.y()), QPointF(area.right(), through.y())};
    return {QPointF(through.x(), area.top()), QPointF(through.x(), area.bottom())};
}

} // namespace

ChartGraphPainter::ChartGraphPainter(const ChartGraph& graph, QPainter* painter)
    : m_graph(graph)
    , m_painter(painter)
    , m_plotArea(graph.plotAreaRect())
{
}

void ChartGraphPainter::drawBackground() const
{
    const ChartPlotAreaFrame& frame = m_graph.plotAreaFrame();
    // The frame fill follows the corner radius; the plot-area fill below it is a plain rectangle.
    if (const std::optional<QColor> fill = frame.fill()) {
        QPainterPath path;
        const double radius = frame.cornerRadius();
        path.addRoundedRect(m_graph.widgetRectFromGraphRect(m_graph.plotAreaFrameRect()), radius, radius);
        m_painter->fillPath(path, *fill);
    }
    if (const std::optional<QColor> fill = frame.plotAreaFill())
        m_painter->fillRect(m_graph.widgetRectFromGraphRect(m_plotArea), *fill);
}

void ChartGraphPainter::drawAxisLines() const
{
    m_painter->save();
    clipToPlotArea();
    // Axes are drawn in list order, so later axes stroke over earlier ones; hidden axes and axes
    // without a plot space are skipped.
    for (const std::shared_ptr<ChartAxis>& axis : m_graph.axes())
        if (!axis->isHidden() && axis->plotSpace())
            drawLinesOf(*axis);
    m_painter->restore();
}

void ChartGraphPainter::drawLinesOf(const ChartAxis& axis) const
{
    // The order is minor grid, major grid, axis line, minor ticks, major ticks, each drawn over
    // those before it.
    if (const std::optional<ChartLineStyle> style = axis.minorGridLineStyle())
        drawGridLines(axis, axis.minorTickLocations(), *style);
    if (const std::optional<ChartLineStyle> style = axis.majorGridLineStyle())
        drawGridLines(axis, axis.majorTickLocations(), *style);
    if (const std::optional<ChartLineStyle> style = axis.axisLineStyle()) {
        const AxisGeometry geometry(axis, *axis.plotSpace());
        // The line goes through location 0 but is stretched across the whole plot area, so its
        // length does not depend on the axis range.
        const auto [from, to] = spanOf(m_plotArea, geometry.pointAt(0), geometry.isHorizontal());
        strokeLine(*style, from, to);
    }
    if (const std::optional<ChartLineStyle> style = axis.minorTickLineStyle())
        drawTicks(axis, axis.minorTickLocations(), *style, axis.minorTickLength());
    if (const std::optional<ChartLineStyle> style = axis.majorTickLineStyle())
        drawTicks(axis, axis.majorTickLocations(), *style, axis.majorTickLength());
}

void ChartGraphPainter::drawGridLines(const ChartAxis& axis, const std::set<double>& locations,
                                      const ChartLineStyle& style) const
{
    const AxisGeometry geometry(axis, *axis.plotSpace());
    for (const double location : locations) {
        if (!geometry.inRange(location))
            continue;
        // Grid lines cross the axis, hence the inverted direction.
        const auto [from, to] = spanOf(m_plotArea, geometry.pointAt(location), !geometry.isHorizontal());
        strokeLine(style, from, to);
    }
}

void ChartGraphPainter::drawTicks(const ChartAxis& axis, const std::set<double>& locations, const ChartLineStyle& style,
                                  double length) const
{
    // A zero or negative length draws no ticks.
    if (length <= 0)
        return;
    const AxisGeometry geometry(axis, *axis.plotSpace());
    // The enum values are -1, 0 and 1, so the cast gives the side directly.
    const double sign = static_cast<int>(axis.tickDirection());
    // None centres the mark on the line; a side puts it wholly there.
    const double start = sign == 0 ? -length / 2 : std::min(0.0, sign * length);
    for (const double location : locations) {
        if (!geometry.inRange(location))
            continue;
        const QPointF onLine = geometry.pointAt(location);
        strokeLine(style, geometry.across(onLine, start), geometry.across(onLine, start + length));
    }
}

void ChartGraphPainter::drawFrameBorderAndLabels() const
{
    const ChartPlotAreaFrame& frame = m_graph.plotAreaFrame();
    if (const std::optional<ChartLineStyle> border = frame.borderLineStyle()) {
        // Half the pen width inward keeps the whole stroke inside the frame rect: a border of
        // width 2 is inset by 1.
        const double inset = border->width / 2;
        QPainterPath path;
        const QRectF rect = m_graph.widgetRectFromGraphRect(m_graph.plotAreaFrameRect());
        path.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), frame.cornerRadius(), frame.cornerRadius());
        // Not saved: this pen and brush stay set on the painter afterwards.
        m_painter->setBrush(Qt::NoBrush);
        m_painter->setPen(border->pen());
        m_painter->drawPath(path);
    }
    for (const std::shared_ptr<ChartAxis>& axis : m_graph.axes()) {
        if (!axis->isHidden() && axis->plotSpace()) {
            drawLabelsOf(*axis);
            drawTitleOf(*axis);
        }
    }
}

void ChartGraphPainter::drawLabelsOf(ChartAxis& axis) const
{
    // Labels are rebuilt before they are read, which is why the axis is taken as non-const.
    axis.relabelIfNeeded();
    const AxisGeometry geometry(axis, *axis.plotSpace());
    for (const std::shared_ptr<ChartAxisLabel>& label : axis.axisLabels()) {
        // Labels with no content layer, or whose tick lies outside the range, are skipped.
        if (!label->contentLayer() || !geometry.inRange(label->tickLocation()))
            continue;
        // Each label places its layer from the tick's point on the line, and that layer's frame is
        // then drawn.
        label->positionRelativeToViewPoint(geometry.pointAt(label->tickLocation()), axis.coordinate(),
                                           axis.tickLabelDirection());
        drawLayer(*label->contentLayer(), label->contentLayer()->frame());
    }
}

void ChartGraphPainter::drawTitleOf(const ChartAxis& axis) const
{
    if (axis.title().isEmpty())
        return;
    const ChartTextLayer title(axis.title(), axis.titleTextStyle());
    const QSizeF size = title.size();
    const AxisGeometry geometry(axis, *axis.plotSpace());
    // Anything but Positive, None included, puts the title on the negative side.
    const double side = axis.tickLabelDirection() == ChartSign::Positive ? 1 : -1;
    // Across the line a title takes its height, whether it lies along or reads upwards.
    const QPointF centre =
        geometry.across(geometry.pointAt(geometry.middle()), side * (axis.titleOffset() + size.height() / 2));
    m_painter->save();
    m_painter->translate(m_graph.widgetPointFromGraphPoint(centre));
    // A vertical axis's title is turned -90 degrees to read upwards; the translate after the
    // rotation centres it in the turned frame.
    if (!geometry.isHorizontal())
        m_painter->rotate(-90);
    m_painter->translate(-size.width() / 2, -size.height() / 2);
    title.paint(m_painter);
    m_painter->restore();
}

void ChartGraphPainter::drawLegend() const
{
    const std::optional<ChartLegend> legend = m_graph.legend();
    if (!legend)
        return;
    constexpr double Padding = 4;
    constexpr double SwatchWidth = 16;
    // All rows are built first, since the box needs the widest text and tallest row before
    // anything is drawn.
    std::vector<std::pair<const ChartPlot*, std::unique_ptr<ChartTextLayer>>> rows;
    double textWidth = 0;
    double rowHeight = 0;
    for (const ChartPlot* plot : m_graph.plots()) {
        if (plot->isHidden())
            continue;
        // A plot without a title is listed by its identifier.
        const QString text = plot->title().isEmpty() ? plot->identifier() : plot->title();
        auto layer = std::make_unique<ChartTextLayer>(text, legend->textStyle);
        textWidth = std::max(textWidth, layer->size().width());
        rowHeight = std::max(rowHeight, layer->size().height());
        rows.emplace_back(plot, std::move(layer));
    }
    if (rows.empty())
        return;
    const QRectF area = m_graph.widgetRectFromGraphRect(m_plotArea);
    // The box sits inset from the plot area's top-left corner. With text 50 wide and 3 rows of 12,
    // it is 4·2 + 16 + 4 + 50 = 78 wide and 8 + 36 = 44 high.
    const QRectF box(area.left() + legend->inset, area.top() + legend->inset,
                     2 * Padding + SwatchWidth + Padding + textWidth, 2 * Padding + rows.size() * rowHeight);
    QPainterPath outline;
    outline.addRoundedRect(box, legend->cornerRadius, legend->cornerRadius);
    if (legend->fill)
        m_painter->fillPath(outline, *legend->fill);
    double top = box.top() + Padding;
    for (const auto& [plot, text] : rows) {
        m_painter->save();
        // The swatch is half a row high and centred vertically in its row.
        plot->drawLegendSwatch(m_painter, QRectF(box.left() + Padding, top + rowHeight / 4, SwatchWidth, rowHeight / 2));
        m_painter->translate(box.left() + 2 * Padding + SwatchWidth, top);
        text->paint(m_painter);
        m_painter->restore();
        top += rowHeight;
    }
    // The border is drawn last, over the fill and the rows.
    if (legend->borderLineStyle) {
        m_painter->setBrush(Qt::NoBrush);
        m_painter->setPen(legend->borderLineStyle->pen());
        m_painter->drawPath(outline);
    }
}

void ChartGraphPainter::drawOverlay() const
{
    m_painter->save();
    // Only crosshair lines are clipped; the annotations drawn below, after the restore, may reach
    // outside the plot area.
    clipToPlotArea();
    for (const std::shared_ptr<ChartCrosshairLine>& line : m_graph.crosshairLines())
        drawCrosshairLine(*line);
    m_painter->restore();
    for (const std::shared_ptr<ChartAnnotation>& annotation : m_graph.annotations())
        if (annotation->contentLayer())
            drawLayer(*annotation->contentLayer(), annotation->contentFrameInGraph());
}

void ChartGraphPainter::drawCrosshairLine(const ChartCrosshairLine& line) const
{
    const ChartPlotSpace* space = line.plotSpace();
    if (!space)
        return;
    const bool horizontal = line.orientation() == Qt::Horizontal;
    // The other coordinate is 0 because spanOf uses only the coordinate that the line runs across.
    const QPointF through = space->graphPointForPlotPoint(horizontal ? QPointF(0, line.position())
                                                                     : QPointF(line.position(), 0));
    const auto [from, to] = spanOf(m_plotArea, through, horizontal);
    strokeLine(line.lineStyle(), from, to);
}

void ChartGraphPainter::drawLayer(const ChartLayer& layer, const QRectF& graphFrame) const
{
    m_painter->save();
    // The layer paints from its own top-left origin, so the painter is moved to the widget
    // top-left corner of its frame.
    m_painter->translate(m_graph.widgetRectFromGraphRect(graphFrame).topLeft());
    layer.paint(m_painter);
    m_painter->restore();
}

void ChartGraphPainter::strokeLine(const ChartLineStyle& style, const QPointF& from, const QPointF& to) const
{
    // The pen is left set after the line is drawn.
    m_painter->setPen(style.pen());
    m_painter->drawLine(m_graph.widgetPointFromGraphPoint(from), m_graph.widgetPointFromGraphPoint(to));
}

void ChartGraphPainter::clipToPlotArea() const
{
    // A little beyond the area, so that lines on its edges keep both halves.
    const QRectF area = m_graph.widgetRectFromGraphRect(m_plotArea);
    // IntersectClip combines this clip with the one the layer already has; the one-pixel margin on
    // each side keeps edge lines whole.
    m_painter->setClipRect(area.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
}
