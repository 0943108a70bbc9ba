#pragma once

#include "Platform/ChartGradient.h"
#include "Platform/ChartLineStyle.h"
#include "Platform/ChartPlot.h"

#include <QList>
#include <QRectF>

#include <optional>

// Straight segments through the records' (x, y) points, optionally over an area fill
// that reaches from the line to a base value. A record without x or y breaks the line.
// Points are thinned to the pixel columns they cover before drawing (the picture stays the
// same), so a long series costs no more than the plot is wide; an area fill denser than the
// pixels is drawn as one span a column.
class ChartLinePlot final : public ChartPlot
{
public:
    ChartLinePlot(ChartGraph* graph, const QString& identifier);

    ChartLineStyle lineStyle() const { return m_lineStyle; }
    void setLineStyle(const ChartLineStyle& style);
    std::optional<ChartGradient> areaFill() const { return m_areaFill; }
    void setAreaFill(const std::optional<ChartGradient>& fill);
    // The fill is drawn only while a base value is set.
    std::optional<double> areaBaseValue() const { return m_areaBaseValue; }
    void setAreaBaseValue(const std::optional<double>& value);

    // The points read by the last reload, in record order.
    const QList<std::optional<QPointF>>& points() const { return m_points; }

    void reloadData() override;
    void draw(QPainter* painter) const override;
    // A short stretch of the line across the middle.
    void drawLegendSwatch(QPainter* painter, const QRectF& rect) const override;

    // Where more than four consecutive points fall into one pixel column, only the first,
    // the lowest, the highest and the last of them stay, in their order: a line through them
    // covers the same pixels as one through all, but for a few where the rasterizer joins
    // segments differently.
    static QList<QPointF> thinnedToPixelColumns(const QList<QPointF>& widgetPoints);

private:
    QList<QList<QPointF>> segmentsInWidget() const;
    void drawAreaFill(QPainter* painter, const QList<QPointF>& segment) const;

    ChartLineStyle m_lineStyle;
    std::optional<ChartGradient> m_areaFill;
    std::optional<double> m_areaBaseValue;
    QList<std::optional<QPointF>> m_points;
};
