#pragma once

#include <QPointF>
#include <QRectF>

#include <set>

class ChartAxis;
class ChartCrosshairLine;
class ChartGraph;
class ChartLayer;
struct ChartLineStyle;
class QPainter;

// Draws a graph's own parts (everything but its plots) into its canvas's painter, in
// widget coordinates. Each stage is drawn on its own layer of the canvas.
class ChartGraphPainter
{
public:
    ChartGraphPainter(const ChartGraph& graph, QPainter* painter);

    // Plot-area frame fill and plot area fill.
    void drawBackground() const;
    // Grid lines, axis lines and tick marks, clipped to the plot area.
    void drawAxisLines() const;
    // The plot-area frame's border, then every axis's labels (relabelled first when asked).
    void drawFrameBorderAndLabels() const;
    // The legend, when the graph has one.
    void drawLegend() const;
    // Crosshair lines, then annotations.
    void drawOverlay() const;

private:
    void drawLinesOf(const ChartAxis& axis) const;
    void drawGridLines(const ChartAxis& axis, const std::set<double>& locations, const ChartLineStyle& style) const;
    void drawTicks(const ChartAxis& axis, const std::set<double>& locations, const ChartLineStyle& style,
                   double length) const;
    void drawLabelsOf(ChartAxis& axis) const;
    void drawTitleOf(const ChartAxis& axis) const;
    void drawCrosshairLine(const ChartCrosshairLine& line) const;
    void drawLayer(const ChartLayer& layer, const QRectF& graphFrame) const;
    void strokeLine(const ChartLineStyle& style, const QPointF& from, const QPointF& to) const;
    void clipToPlotArea() const;

    const ChartGraph& m_graph;
    QPainter* m_painter;
    QRectF m_plotArea;
};
