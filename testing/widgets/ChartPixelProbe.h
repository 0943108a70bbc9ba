#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

#include <functional>

class ChartGraph;
class ChartPlotSpace;

// Samples a graph as drawn offscreen (its toPixmap), at data points of a plot space or
// at graph points (y up).
class ChartPixelProbe
{
public:
    explicit ChartPixelProbe(const ChartGraph& graph);

    QColor colorAtPlotPoint(const ChartPlotSpace& space, const QPointF& plotPoint) const;
    QColor colorAtGraphPoint(const QPointF& graphPoint) const;
    // The smallest rectangle of widget pixels (y down) holding every pixel whose colour
    // passes; empty when none does.
    QRect widgetBoundsOfPixels(const std::function<bool(const QColor&)>& passes) const;
    const QImage& image() const { return m_image; }

private:
    const ChartGraph& m_graph;
    QImage m_image;
};
