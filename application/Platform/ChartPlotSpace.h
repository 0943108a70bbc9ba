#pragma once

#include "Platform/ChartRange.h"

#include <QObject>
#include <QPointF>
#include <QString>

class ChartGraph;

// A named pair of data ranges of a graph that maps data points onto its plot area.
// The graph's default space holds its plots; further spaces keep ranges of their own
// for axes, crosshair lines and annotations.
//
// Points: a plot point is in data units; a plot-area point in points from the plot
// area's bottom-left corner, y up; a graph point likewise from the graph's. A range
// of zero length maps every value onto its start.
class ChartPlotSpace : public QObject
{
public:
    ChartPlotSpace(ChartGraph* graph, const QString& identifier);

    ChartGraph* graph() const { return m_graph; }
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }

    ChartRange xRange() const { return m_xRange; }
    void setXRange(const ChartRange& range);
    ChartRange yRange() const { return m_yRange; }
    void setYRange(const ChartRange& range);

    QPointF plotAreaPointForPlotPoint(const QPointF& plotPoint) const;
    QPointF plotPointForPlotAreaPoint(const QPointF& plotAreaPoint) const;
    QPointF graphPointForPlotPoint(const QPointF& plotPoint) const;
    QPointF plotPointForGraphPoint(const QPointF& graphPoint) const;

private:
    ChartGraph* m_graph;
    QString m_identifier;
    ChartRange m_xRange{0, 1};
    ChartRange m_yRange{0, 1};
};
