/*
 * Tests the legend: a box inset from the plot area's corner, with one swatch per shown plot in the
 * order the plots were added, which shrinks when a plot is hidden, and rounded corners.
 * LegendGraph adds a blue line plot and a candle plot to the padded test graph and can switch on a
 * yellow legend. pixelsOf finds the widget bounds of every pixel of one exact colour.
 */
#include "Platform/ChartLegend.h"

#include "ChartPixelProbe.h"
#include "PaddedTestGraph.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartTradingRangePlot.h"

#include <gtest/gtest.h>

namespace {

const QColor yellow(255, 255, 0);
const QColor blue(0, 0, 255);
const QColor rise(233, 51, 51);

// The padded test graph with a blue line and candles out of sight.
struct LegendGraph
{
    LegendGraph()
    {
        line = graph->addLinePlot("close");
        line->setTitle("Close");
        line->setLineStyle(ChartLineStyle::solid(2, blue));
        candles = graph->addTradingRangePlot("ohlc");
        candles->setIncreaseFill(rise);
    }

    void showLegend()
    {
        ChartLegend legend;
        legend.fill = yellow;
        // No border, so the yellow box is found by its fill alone.
        legend.borderLineStyle = std::nullopt;
        // The inset of 5 gives the +5 in the box position checked below.
        legend.inset = 5;
        graph->setLegend(legend);
    }

    QRect pixelsOf(const QColor& colour) const
    {
        // An exact colour match leaves out blended edge pixels.
        return ChartPixelProbe(*graph).widgetBoundsOfPixels([&colour](const QColor& c) { return c == colour; });
    }

    std::unique_ptr<ChartGraph> graph = paddedTestGraph();
    ChartLinePlot* line;
    ChartTradingRangePlot* candles;
};

} // namespace

TEST(ChartLegend, BoxStandsInsideThePlotAreaCornerWithASwatchPerShownPlot)
{
    LegendGraph g;
    EXPECT_TRUE(g.pixelsOf(yellow).isEmpty()) << "no legend by default";

    g.showLegend();
    const QRect box = g.pixelsOf(yellow);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(box.topLeft(), QPoint(15 + 5, 25 + 5));
    const QRect lineSwatch = g.pixelsOf(blue);
    const QRect candleSwatch = g.pixelsOf(rise);
    EXPECT_TRUE(box.contains(lineSwatch));
    EXPECT_TRUE(box.contains(candleSwatch));
    EXPECT_LT(lineSwatch.bottom(), candleSwatch.top()) << "rows in the order the plots were added";

    // Hiding the candles removes their swatch and one row of the box.
    g.candles->setHidden(true);
    const QRect shorter = g.pixelsOf(yellow);
    EXPECT_TRUE(g.pixelsOf(rise).isEmpty());
    EXPECT_LT(shorter.height(), box.height());
}

TEST(ChartLegend, RoundsItsCorners)
{
    LegendGraph g;
    g.showLegend();
    const QRect square = g.pixelsOf(yellow);
    // Copies the current legend, so only the radius changes.
    ChartLegend rounded = *g.graph->legend();
    rounded.cornerRadius = 5;
    g.graph->setLegend(rounded);

    const ChartPixelProbe probe(*g.graph);
    // The square box's corner now falls outside the rounding and shows the white graph fill.
    EXPECT_EQ(probe.image().pixelColor(square.topLeft()), QColor(Qt::white));
    EXPECT_EQ(probe.image().pixelColor(square.center()), yellow);
}
