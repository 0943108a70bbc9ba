#include "Platform/ChartLinePlot.h"

#include "Platform/ChartPlotDataSource.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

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
    QList<QList<QPointF>> segments(1);
    for (const std::optional<QPointF>& point : m_points) {
        if (point)
            segments.back().append(widgetPointForPlotPoint(*point));
        else if (!segments.back().isEmpty())
            segments.append(QList<QPointF>());
    }
    return segments;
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
    QPainterPath path;
    path.addPolygon(area);
    painter->fillPath(path, m_areaFill->brushOver(path.boundingRect()));
}

void ChartLinePlot::drawLegendSwatch(QPainter* painter, const QRectF& rect) const
{
    painter->setPen(m_lineStyle.pen());
    painter->drawLine(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()));
}
