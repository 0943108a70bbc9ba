/*
 * Checks where ChartAnnotation places its content layer on a ChartGraph, comparing
 * contentFrameInGraph with expected rectangles and reading pixels through ChartPixelProbe.
 * graphWithUnitSpace maps data 0..10 at 26 graph units per x step and 14 per y step, so plot
 * points can be worked by hand, and box makes a filled content layer. Annotations are anchored
 * either to a plot point plus a displacement, or to a corner of the plot-area frame with a content
 * anchor point.
 */
#include "Platform/ChartAnnotation.h"

#include "ChartPixelProbe.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartLayer.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"

#include <gtest/gtest.h>

namespace {

// 300 x 200, paddings 10 / 20 / 30 / 40 (left, top, right, bottom), frame paddings 0 /
// 0 / 0 / 0: frame and plot area (10, 40) to (270, 180), y up; data 0..10 both ways.
std::unique_ptr<ChartGraph> graphWithUnitSpace()
{
    auto graph = std::make_unique<ChartGraph>(QSizeF(300, 200));
    graph->setFill(QColor(255, 255, 255));
    graph->setPaddings(QMarginsF(10, 20, 30, 40));
    graph->setAxes({});
    // With the plot area 260 wide and 140 high, data point (5, 5) lands at graph point (10 + 130,
    // 40 + 70) = (140, 110).
    graph->defaultPlotSpace()->setXRange({0, 10});
    graph->defaultPlotSpace()->setYRange({0, 10});
    return graph;
}

std::shared_ptr<ChartLayer> box(double width, double height, const QColor& color = QColor(233, 51, 51))
{
    auto layer = std::make_shared<ChartLayer>(QRectF(0, 0, width, height));
    layer->setBackgroundColor(color);
    return layer;
}

} // namespace

TEST(ChartAnnotation, ContentIsCentredOnItsAnchorPlusTheDisplacement)
{
    const auto graph = graphWithUnitSpace();
    auto annotation = std::make_shared<ChartAnnotation>(graph->defaultPlotSpace(), QPointF(5, 5));
    annotation->setContentLayer(box(40, 20));
    annotation->setDisplacement(QPointF(0, -9));
    graph->addAnnotation(annotation);

    const QPointF anchor = graph->defaultPlotSpace()->graphPointForPlotPoint({5, 5});
    // The 40 by 20 box centred 9 below (140, 110) spans (120, 91) to (160, 111).
    EXPECT_EQ(annotation->contentFrameInGraph(), QRectF(anchor.x() - 20, anchor.y() - 9 - 10, 40, 20));

    annotation->setAnchorPlotPoint(QPointF(2, 8));
    const QPointF moved = graph->defaultPlotSpace()->graphPointForPlotPoint({2, 8});
    // Moving the anchor to (2, 8), which is graph point (62, 152), moves the box with it, now
    // centred at (62, 143).
    EXPECT_EQ(annotation->contentFrameInGraph().center(), moved + QPointF(0, -9));

    const ChartPixelProbe probe(*graph);
    EXPECT_EQ(probe.colorAtGraphPoint(moved + QPointF(0, -9)), QColor(233, 51, 51));
    // (62, 162) lies above the box's top edge at 153, so the white fill shows there.
    EXPECT_EQ(probe.colorAtGraphPoint(moved + QPointF(0, 10)), QColor(255, 255, 255));
}

TEST(ChartAnnotation, FrameAnchorPutsTheContentAnchorOnTheFramesCorner)
{
    const auto graph = graphWithUnitSpace();
    auto annotation = std::make_shared<ChartAnnotation>(ChartRectAnchor::TopLeft);
    annotation->setContentLayer(box(800, 22));
    annotation->setContentAnchorPoint(QPointF(0, 0));
    graph->addAnnotation(annotation);

    // The TopLeft corner is (10, 180) with y up. Content anchor (0, 0) puts the box's own origin
    // there, and the 800-wide frame is kept even though it runs past the graph.
    EXPECT_EQ(annotation->contentFrameInGraph(), QRectF(10, 180, 800, 22));
}

TEST(ChartAnnotation, WithoutAnAnchorPointTheContentKeepsItsFrameInThePlotArea)
{
    const auto graph = graphWithUnitSpace();
    auto annotation = std::make_shared<ChartAnnotation>(graph->defaultPlotSpace());
    auto bar = box(60, 12.5);
    bar->setFrame(QRectF(5, 32.5, 60, 12.5));
    annotation->setContentLayer(bar);
    annotation->setDisplacement(QPointF(9, 9));

    // Before the annotation joins a graph, its frame is the layer's own. Once added, it is offset
    // by the plot area's origin (10, 40), and the (9, 9) displacement is not applied.
    EXPECT_EQ(annotation->contentFrameInGraph(), QRectF(5, 32.5, 60, 12.5));
    graph->addAnnotation(annotation);
    EXPECT_EQ(annotation->contentFrameInGraph(), QRectF(15, 72.5, 60, 12.5));
}

TEST(ChartAnnotation, StandsOnceOnOneGraphAndLeavesWhenRemoved)
{
    const auto price = graphWithUnitSpace();
    const auto volume = graphWithUnitSpace();
    auto annotation = std::make_shared<ChartAnnotation>(price->defaultPlotSpace(), QPointF(5, 5));
    annotation->setContentLayer(box(40, 20));

    price->addAnnotation(annotation);
    // Adding the same annotation twice keeps one entry; adding it to another graph takes it off
    // the first.
    price->addAnnotation(annotation);
    EXPECT_EQ(price->annotations().size(), 1u);

    volume->addAnnotation(annotation);
    EXPECT_FALSE(price->containsAnnotation(annotation));
    EXPECT_TRUE(volume->containsAnnotation(annotation));
    EXPECT_EQ(annotation->graph(), volume.get());

    volume->removeAnnotation(annotation);
    EXPECT_TRUE(volume->annotations().empty());
    EXPECT_EQ(annotation->graph(), nullptr);
    // (140, 110) is where the box stood, and after removal the white fill shows there.
    EXPECT_EQ(ChartPixelProbe(*volume).colorAtGraphPoint(QPointF(140, 110)), QColor(255, 255, 255));
}

TEST(ChartAnnotation, ContentMayStandOutsideThePlotAreaToTheGraphsEdges)
{
    const auto graph = graphWithUnitSpace();
    auto annotation = std::make_shared<ChartAnnotation>(ChartRectAnchor::BottomLeft);
    annotation->setContentLayer(box(50, 40));
    annotation->setContentAnchorPoint(QPointF(0, 1));
    graph->addAnnotation(annotation);

    const ChartPixelProbe probe(*graph);

    // Frame's bottom-left corner is (10, 40): the box hangs from it to the bottom edge.
    EXPECT_EQ(annotation->contentFrameInGraph(), QRectF(10, 0, 50, 40));
    // Pixels just inside the box at y 0.5 and 39.5 are red; at 40.5, just past its top edge, the
    // fill shows.
    EXPECT_EQ(probe.colorAtGraphPoint({30, 0.5}), QColor(233, 51, 51));
    EXPECT_EQ(probe.colorAtGraphPoint({30, 39.5}), QColor(233, 51, 51));
    EXPECT_EQ(probe.colorAtGraphPoint({30, 40.5}), QColor(255, 255, 255));
}
