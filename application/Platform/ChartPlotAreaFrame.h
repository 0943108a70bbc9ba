#pragma once

#include "Platform/ChartLineStyle.h"

#include <QColor>
#include <QMarginsF>

#include <optional>

class ChartGraph;

// The frame around a graph's plot area: it fills the graph inside the graph's paddings,
// and the plot area fills the frame inside the frame's own paddings (where axis labels
// usually stand). Paddings are in points.
class ChartPlotAreaFrame
{
public:
    explicit ChartPlotAreaFrame(ChartGraph* graph);

    QMarginsF paddings() const { return m_paddings; }
    void setPaddings(const QMarginsF& paddings);
    std::optional<QColor> fill() const { return m_fill; }
    void setFill(const std::optional<QColor>& fill);
    std::optional<ChartLineStyle> borderLineStyle() const { return m_borderLineStyle; }
    void setBorderLineStyle(const std::optional<ChartLineStyle>& style);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    std::optional<QColor> plotAreaFill() const { return m_plotAreaFill; }
    void setPlotAreaFill(const std::optional<QColor>& fill);

private:
    template <typename T>
    void change(T& field, const T& value);

    ChartGraph* m_graph;
    QMarginsF m_paddings;
    std::optional<QColor> m_fill;
    std::optional<ChartLineStyle> m_borderLineStyle;
    double m_cornerRadius = 0;
    std::optional<QColor> m_plotAreaFill;
};
