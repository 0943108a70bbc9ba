/*
 * Checks where a ChartAxis draws its title: a red 16-point title is painted on an axis with no
 * line or ticks, and the bounds of the red pixels are measured in widget coordinates. The expected
 * positions follow paddedTestGraph's layout, and an empty title must draw nothing red.
 */
#include "Platform/ChartAxis.h"

#include "ChartPixelProbe.h"
#include "PaddedTestGraph.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartPlotSpace.h"

#include <gtest/gtest.h>

namespace {

bool isRed(const QColor& colour)
{
    // Thresholds rather than one exact colour, so antialiased glyph edges still count as title
    // pixels.
    return colour.red() > 150 && colour.green() < 110 && colour.blue() < 110;
}

// The padded test graph with one title-only axis of the coordinate at 0.
std::unique_ptr<ChartGraph> titledGraph(ChartCoordinate coordinate, const QString& title, double offset)
{
    auto graph = paddedTestGraph();
    graph->defaultPlotSpace()->setXRange({0, 10});
    graph->defaultPlotSpace()->setYRange({0, 10});
    auto axis = std::make_shared<ChartAxis>(coordinate, graph->defaultPlotSpace());
    // Line and ticks are turned off so that the only red pixels come from the title.
    axis->setAxisLineStyle(std::nullopt);
    axis->setMajorTickLineStyle(std::nullopt);
    axis->setMinorTickLineStyle(std::nullopt);
    axis->setTitle(title);
    ChartTextStyle style;
    style.fontSize = 16;
    style.color = QColor(255, 0, 0);
    axis->setTitleTextStyle(style);
    axis->setTitleOffset(offset);
    graph->setAxes({axis});
    return graph;
}

} // namespace

TEST(ChartAxis, HorizontalTitleStandsCentredBelowTheLineAtItsOffset)
{
    const auto graph = titledGraph(ChartCoordinate::X, "MMMMMM", 8);
    const QRect title = ChartPixelProbe(*graph).widgetBoundsOfPixels(isRed);

    ASSERT_FALSE(title.isEmpty());
    EXPECT_NEAR(title.center().x(), 140, 3);
    // The title must start at least the offset below the line at widget y 155 and stay inside the
    // widget. Being wider than high shows it runs horizontally.
    EXPECT_GE(title.top(), 155 + 8);
    EXPECT_LT(title.bottom(), 200);
    EXPECT_GT(title.width(), title.height());
}

TEST(ChartAxis, VerticalTitleReadsUpwardsLeftOfTheLine)
{
    const auto graph = titledGraph(ChartCoordinate::Y, "MMMM", 4);
    const QRect title = ChartPixelProbe(*graph).widgetBoundsOfPixels(isRed);

    ASSERT_FALSE(title.isEmpty());
    EXPECT_NEAR(title.center().y(), 90, 3);
    // The right edge must be at most the offset left of the line at x 15. Being taller than wide
    // shows the text is turned upright.
    EXPECT_LE(title.right(), 15 - 4);
    EXPECT_GE(title.left(), 0);
    EXPECT_GT(title.height(), title.width());
}

TEST(ChartAxis, DrawsNoTitleByDefault)
{
    const auto graph = titledGraph(ChartCoordinate::X, "", 8);
    EXPECT_TRUE(ChartPixelProbe(*graph).widgetBoundsOfPixels(isRed).isEmpty());
}
