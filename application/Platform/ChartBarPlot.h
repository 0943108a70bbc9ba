#pragma once

#include "Platform/ChartLineStyle.h"
#include "Platform/ChartPlot.h"

#include <QColor>
#include <QList>
#include <QRectF>

#include <optional>

class ChartPointMapping;

class QTransform;

// Vertical bars from a base value to each record's tip, centred on its location, each
// with its own fill from the data source (or the plot's fill). Bars are drawn in one batch per
// fill; narrow bars are drawn without anti-aliasing, on whole pixel columns at least one wide
// (Platform/ChartPixelColumns.h), so that a dense page stays fast and no bar fades away.
class ChartBarPlot final : public ChartPlot
{
public:
    struct Bar
    {
        double location;
        double tip;
        QColor fill;
    };

    ChartBarPlot(ChartGraph* graph, const QString& identifier);

    // In data units of the x range.
    double barWidth() const { return m_barWidth; }
    void setBarWidth(double width);
    double baseValue() const { return m_baseValue; }
    void setBaseValue(double value);
    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);
    // No outline by default.
    std::optional<ChartLineStyle> lineStyle() const { return m_lineStyle; }
    void setLineStyle(const std::optional<ChartLineStyle>& style);

    // The bars read by the last reload, in record order (records without location or
    // tip are left out).
    const QList<Bar>& bars() const { return m_bars; }

    void reloadData() override;
    void draw(QPainter* painter) const override;

private:
    QRectF widgetRectOf(const Bar& bar, const ChartPointMapping& toWidget) const;
    // Wide or outlined bars, a batch of rectangles per fill.
    void drawRects(QPainter* painter, const ChartPointMapping& toWidget, bool narrow) const;
    // Narrow bars without outline fill whole pixel columns from the base.
    void drawNarrowFills(QPainter* painter, const ChartPointMapping& toWidget) const;

    double m_barWidth = 0.5;
    double m_baseValue = 0;
    QColor m_fill = QColor(0, 0, 0);
    std::optional<ChartLineStyle> m_lineStyle;
    QList<Bar> m_bars;
};
