#include "ChartPixelProbe.h"

#include "Platform/ChartGraph.h"
#include "Platform/ChartPlotSpace.h"

#include <QPixmap>

#include <cmath>

ChartPixelProbe::ChartPixelProbe(const ChartGraph& graph)
    : m_graph(graph)
    , m_image(graph.toPixmap().toImage())
{
}

QColor ChartPixelProbe::colorAtPlotPoint(const ChartPlotSpace& space, const QPointF& plotPoint) const
{
    return colorAtGraphPoint(space.graphPointForPlotPoint(plotPoint));
}

QColor ChartPixelProbe::colorAtGraphPoint(const QPointF& graphPoint) const
{
    const QPointF widgetPoint = m_graph.widgetPointFromGraphPoint(graphPoint);
    // The pixel whose square holds the point.
    const QPoint pixel(static_cast<int>(std::floor(widgetPoint.x())), static_cast<int>(std::floor(widgetPoint.y())));
    return m_image.valid(pixel) ? m_image.pixelColor(pixel) : QColor();
}

QRect ChartPixelProbe::widgetBoundsOfPixels(const std::function<bool(const QColor&)>& passes) const
{
    QRect bounds;
    for (int y = 0; y < m_image.height(); ++y)
        for (int x = 0; x < m_image.width(); ++x)
            if (passes(m_image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}
