#pragma once

#include <QPointF>
#include <QString>

class ChartGraph;
class ChartPlotDataSource;
class ChartPlottable;
class QPainter;
class QRectF;
class QTransform;

// A plot of a graph, drawn in the graph's default plot space from the records its data
// source serves. Records are read only by reloadData(); drawing uses what was read.
// Made by the graph (ChartGraph::addLinePlot, addBarPlot), which owns it.
class ChartPlot
{
public:
    // Fields of a record: the x and y of a line point, the location and tip of a bar.
    enum Field { FieldX = 0, FieldY = 1 };

    virtual ~ChartPlot();
    ChartPlot(const ChartPlot&) = delete;
    ChartPlot& operator=(const ChartPlot&) = delete;

    QString identifier() const { return m_identifier; }
    // The name a legend shows; none by default.
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    ChartGraph* graph() const { return m_graph; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    ChartPlotDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(ChartPlotDataSource* dataSource) { m_dataSource = dataSource; }

    virtual void reloadData() = 0;
    // Draws the records read last; the painter is in the graph widget's coordinates.
    virtual void draw(QPainter* painter) const = 0;
    // The plot's mark in a legend row, within rect (widget coordinates); none by default.
    virtual void drawLegendSwatch(QPainter* painter, const QRectF& rect) const;

protected:
    ChartPlot(ChartGraph* graph, const QString& identifier);

    // A point of the default plot space in the graph widget's coordinates.
    QPointF widgetPointForPlotPoint(const QPointF& plotPoint) const;
    // The same mapping for many points: worked out once per draw, not once per point.
    QTransform widgetTransform() const;
    void setNeedsDisplay() const;

private:
    ChartGraph* m_graph;
    QString m_identifier;
    QString m_title;
    bool m_hidden = false;
    ChartPlotDataSource* m_dataSource = nullptr;
    ChartPlottable* m_plottable;
};
