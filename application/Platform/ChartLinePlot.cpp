#include "Platform/ChartLinePlot.h"

#include "Platform/ChartColumnFill.h"
#include "Platform/ChartPixelColumns.h"
#include "Platform/ChartPlotDataSource.h"
#include "Platform/ChartPointMapping.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {
constexpr qsizetype KeptPerColumn = 4;

// The column the rasterizer puts a point in: it reads coordinates in 1/64 of a pixel.
double pixelColumnOf(const QPointF& point)
{
    const double sixtyFourths = ChartPixelColumns::roundedHalfAway(point.x() * 64);
    // A whole number of 64ths floors to its column by a shift; a division waits far longer.
    if (std::fabs(sixtyFourths) < 0x1p52)
        return double(std::int64_t(sixtyFourths) >> 6);
    return std::floor(sixtyFourths / 64);
}

// Appends the run of points [begin, end) of one column: all of them when few, else the
// first, lowest, highest and last in their order.
void appendColumn(QList<QPointF>& kept, const QList<QPointF>& points, qsizetype begin, qsizetype end)
{
    if (end - begin <= KeptPerColumn) {
        for (qsizetype i = begin; i < end; ++i)
            kept.append(points[i]);
        return;
    }
    qsizetype low = begin;
    qsizetype high = begin;
    for (qsizetype i = begin + 1; i < end; ++i) {
        if (points[i].y() < points[low].y())
            low = i;
        if (points[i].y() > points[high].y())
            high = i;
    }
    kept.append(points[begin]);
    kept.append(points[std::min(low, high)]);
    kept.append(points[std::max(low, high)]);
    kept.append(points[end - 1]);
}
} // namespace

ChartLinePlot::ChartLinePlot(ChartGraph* graph, const QString& identifier)
    : ChartPlot(graph, identifier)
{
}

void ChartLinePlot::setLineStyle(const ChartLineStyle& style)
{
    m_lineStyle = style;
    setNeedsDisplay();
}

void ChartLinePlot::setAreaFill(const std::optional<ChartGradient>& fill)
{
    m_areaFill = fill;
    setNeedsDisplay();
}

void ChartLinePlot::setAreaBaseValue(const std::optional<double>& value)
{
    m_areaBaseValue = value;
    setNeedsDisplay();
}

void ChartLinePlot::reloadData()
{
    m_points.clear();
    if (ChartPlotDataSource* source = dataSource()) {
        const qsizetype count = source->numberOfRecords(*this);
        for (qsizetype i = 0; i < count; ++i) {
            const std::optional<double> x = source->numberForPlot(*this, FieldX, i);
            const std::optional<double> y = source->numberForPlot(*this, FieldY, i);
            m_points.append(x && y ? std::optional<QPointF>(QPointF(*x, *y)) : std::nullopt);
        }
    }
    setNeedsDisplay();
}

QList<QList<QPointF>> ChartLinePlot::segmentsInWidget() const
{
    const ChartPointMapping map(widgetTransform());
    // Mapped through a pointer into one list, as an append per point costs more than the
    // mapping; the runs between missing points are the segments.
    QList<QPointF> mapped(m_points.size());
    QPointF* const first = mapped.data();
    QPointF* next = first;
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    qsizetype runStart = 0;
    for (const std::optional<QPointF>& point : m_points) {
        if (point) {
            *next++ = map(*point);
            continue;
        }
        if (next - first > runStart)
            runs.emplace_back(runStart, next - first);
        runStart = next - first;
    }
    if (next - first > runStart)
        runs.emplace_back(runStart, next - first);
    mapped.resize(next - first);
    QList<QList<QPointF>> segments;
    for (const auto& [begin, end] : runs)
        segments.append(thinnedToPixelColumns(mapped.mid(begin, end - begin)));
    return segments;
}

QList<QPointF> ChartLinePlot::thinnedToPixelColumns(const QList<QPointF>& widgetPoints)
{
    if (widgetPoints.size() <= KeptPerColumn)
        return widgetPoints;
    // Filled only from the first column that has more points than it keeps.
    QList<QPointF> kept;
    bool thinning = false;
    qsizetype begin = 0;
    double column = pixelColumnOf(widgetPoints.front());
    for (qsizetype i = 1; i <= widgetPoints.size(); ++i) {
        // Past the last point no column matches, NaN not even itself.
        const double next =
            i < widgetPoints.size() ? pixelColumnOf(widgetPoints[i]) : std::numeric_limits<double>::quiet_NaN();
        if (next == column)
            continue;
        if (!thinning && i - begin > KeptPerColumn) {
            thinning = true;
            kept.reserve(widgetPoints.size());
            for (qsizetype j = 0; j < begin; ++j)
                kept.append(widgetPoints[j]);
        }
        if (thinning)
            appendColumn(kept, widgetPoints, begin, i);
        begin = i;
        column = next;
    }
    return thinning ? kept : widgetPoints;
}

void ChartLinePlot::draw(QPainter* painter) const
{
    const QList<QList<QPointF>> segments = segmentsInWidget();
    for (const QList<QPointF>& segment : segments)
        drawAreaFill(painter, segment);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(m_lineStyle.pen());
    for (const QList<QPointF>& segment : segments)
        painter->drawPolyline(QPolygonF(segment));
}

void ChartLinePlot::drawAreaFill(QPainter* painter, const QList<QPointF>& segment) const
{
    if (!m_areaFill || !m_areaBaseValue || segment.size() < 2)
        return;
    const double baseY = widgetPointForPlotPoint(QPointF(0, *m_areaBaseValue)).y();
    QPolygonF area(segment);
    area.append(QPointF(segment.back().x(), baseY));
    area.append(QPointF(segment.front().x(), baseY));
    const QBrush brush = m_areaFill->brushOver(area.boundingRect());
    const double columns = std::ceil(segment.back().x()) - std::floor(segment.front().x());
    if (double(segment.size()) <= columns) {
        QPainterPath path;
        path.addPolygon(area);
        painter->fillPath(path, brush);
        return;
    }
    // Denser than the pixels: one span a column from the base to the farthest point. A polygon
    // crossing each scanline hundreds of times would cost the rasterizer far more.
    ChartColumnFill spans(baseY, ChartColumnFill::visibleRect(*painter));
    for (const QPointF& point : segment)
        spans.extend(std::floor(point.x()), std::floor(point.x()) + 1, point.y());
    spans.fill(painter, brush);
}

void ChartLinePlot::drawLegendSwatch(QPainter* painter, const QRectF& rect) const
{
    painter->setPen(m_lineStyle.pen());
    painter->drawLine(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()));
}
