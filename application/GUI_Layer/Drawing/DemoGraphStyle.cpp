/*
 * Applies the shared demo look to a graph and colours an axis's lines. apply sets the theme, the
 * black and grey fills, and the paddings; setAxisLines strokes the axis, major and minor grid in
 * one colour.
 */
#include "GUI_Layer/Drawing/DemoGraphStyle.h"

#include "GUI_Layer/Drawing/PlotItem.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartPlotAreaFrame.h"

void DemoGraphStyle::apply(ChartGraph& graph, std::optional<ChartTheme> theme)
{
    graph.applyTheme(theme.value_or(ChartTheme::Slate));
    graph.setFill(Qt::black);
    ChartPlotAreaFrame& frame = graph.plotAreaFrame();
    frame.setFill(QColor(128, 128, 128));
    frame.setPlotAreaFill(QColor(Qt::transparent));
    frame.setCornerRadius(10);
    const double title = PlotItem::titleSize();
    // Margins are left, top, right, bottom, so a title size of 12 gives paddings of 24, 12, 24 and
    // 24.
    graph.setPaddings(QMarginsF(2 * title, title, 2 * title, 2 * title));
}

void DemoGraphStyle::setAxisLines(ChartAxis& axis, const QColor& colour, double axisWidth, double majorGridWidth,
                                  double minorGridWidth)
{
    axis.setAxisLineStyle(ChartLineStyle::solid(axisWidth, colour));
    axis.setMajorGridLineStyle(ChartLineStyle::solid(majorGridWidth, colour));
    axis.setMinorGridLineStyle(ChartLineStyle::solid(minorGridWidth, colour));
}
