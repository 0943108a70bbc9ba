/*
 * Tests ChartGraph and the parts drawn with it: conversions between plot area, graph and widget
 * points, plot spaces, bar and line plots, axes and their delegate-driven labels, crosshair lines,
 * selective redraws, frame fills, themes, point mapping, pixel rounding and line thinning. Most
 * tests build the padded graph, set ranges and plots, render through ChartPixelProbe and compare
 * colours at chosen points. LabelEveryTick records the order of the delegate calls and hands the
 * axis one label backed by a CountingLayer. The draw count of that layer shows whether a render
 * repainted the labels.
 */
#include "Platform/ChartGraph.h"

#include "ChartPixelProbe.h"
#include "FakePlotDataSource.h"
#include "Platform/ChartAnnotation.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartAxisDelegate.h"
#include "Platform/ChartAxisLabel.h"
#include "Platform/ChartBarPlot.h"
#include "Platform/ChartCrosshairLine.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartLayer.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartPixelColumns.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartPointMapping.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <limits>

namespace {

// The fill colours the probes look for.
const QColor rise(233, 51, 51);
const QColor fall(68, 169, 80);
const QColor white(255, 255, 255);

// A 300 x 200 graph, white, with paddings 10 / 20 / 30 / 40 (left, top, right, bottom)
// and frame paddings 5 on each side: the plot area is (15, 45) to (265, 175), y up.
std::unique_ptr<ChartGraph> paddedGraph()
{
    auto graph = std::make_unique<ChartGraph>(QSizeF(300, 200));
    graph->setFill(white);
    graph->setPaddings(QMarginsF(10, 20, 30, 40));
    graph->plotAreaFrame().setPaddings(QMarginsF(5, 5, 5, 5));
    // Leaves the graph with no axes, so only what a test adds is drawn.
    graph->setAxes({});
    return graph;
}

// Records how often its content is drawn.
class CountingLayer final : public ChartLayer
{
public:
    explicit CountingLayer(const QRectF& frame)
        : ChartLayer(frame)
    {
        setBackgroundColor(QColor(30, 50, 65));
    }
    // Mutable because drawContent is const.
    mutable int draws = 0;

protected:
    void drawContent(QPainter*) const override { ++draws; }
};

// On a major relabel it only checks the locations it is given. On a minor relabel it records them
// and gives the axis one label at the smallest location.
class LabelEveryTick final : public ChartAxisDelegate
{
public:
    std::vector<std::set<double>> asked;
    // "major" and "minor", in the order asked.
    std::vector<QString> calls;
    std::shared_ptr<CountingLayer> layer = std::make_shared<CountingLayer>(QRectF(0, 0, 20, 10));

    void axisWillRelabelMajorTicks(ChartAxis& axis, const std::set<double>& locations) override
    {
        calls.push_back("major");
        EXPECT_EQ(locations, axis.majorTickLocations());
    }

    void axisWillRelabelMinorTicks(ChartAxis& axis, const std::set<double>& locations) override
    {
        calls.push_back("minor");
        asked.push_back(locations);
        auto label = std::make_shared<ChartAxisLabel>(layer);
        // std::set is ordered, so begin() is the smallest location; the set must not be empty.
        label->setTickLocation(*locations.begin());
        axis.setAxisLabels({label});
    }
};

} // namespace

TEST(ChartGraph, PlotAreaLiesInsideBothPaddings)
{
    const auto graph = paddedGraph();

    // Graph coordinates grow upward. The bottom padding of 40 puts the frame's lower edge at y 40,
    // and 200 minus the top padding of 20 puts its upper edge at 180. The plot area lies a further
    // 5 inside on each side.
    EXPECT_EQ(graph->plotAreaFrameRect(), QRectF(10, 40, 260, 140));
    EXPECT_EQ(graph->plotAreaRect(), QRectF(15, 45, 250, 130));
}

TEST(ChartGraph, ConvertsBetweenPlotAreaGraphAndWidgetPoints)
{
    const auto graph = paddedGraph();
    struct Case
    {
        QPointF plotArea;
        QPointF graphPoint;
        QPointF widget;
    };
    // The graph point is the plot area point plus (15, 45). The widget y is 200 minus the graph y,
    // for example 45 becomes 155 and 110 becomes 90.
    const Case cases[] = {
        {{0, 0}, {15, 45}, {15, 155}},
        {{250, 130}, {265, 175}, {265, 25}},
        {{100, 65}, {115, 110}, {115, 90}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(graph->graphPointFromPlotAreaPoint(c.plotArea), c.graphPoint);
        EXPECT_EQ(graph->plotAreaPointFromGraphPoint(c.graphPoint), c.plotArea);
        EXPECT_EQ(graph->widgetPointFromGraphPoint(c.graphPoint), c.widget);
        EXPECT_EQ(graph->graphPointFromWidgetPoint(c.widget), c.graphPoint);
    }
}

TEST(ChartGraph, PlotSpacesConvertDataPointsWithTheirOwnRanges)
{
    const auto graph = paddedGraph();
    ChartPlotSpace* cross = graph->addPlotSpace("plot_cross_space");
    // Ranges read as a start and a length. x 120.5 of 0 + 241 is half of the 250-wide plot area,
    // 125. y 10 of 9.6 + 0.8 is half of 130, 65.
    graph->defaultPlotSpace()->setXRange({0, 241});
    graph->defaultPlotSpace()->setYRange({9.6, 0.8});
    cross->setXRange({0, 10});
    cross->setYRange({-1, 2});

    EXPECT_EQ(graph->plotSpaceWithIdentifier("plot_cross_space"), cross);
    EXPECT_EQ(graph->plotSpaceWithIdentifier("none"), nullptr);
    const QPointF middle = graph->defaultPlotSpace()->plotAreaPointForPlotPoint({120.5, 10.0});
    EXPECT_DOUBLE_EQ(middle.x(), 125);
    EXPECT_DOUBLE_EQ(middle.y(), 65);
    // x 5 of 0 + 10 gives 125, plus 15 is 140. y 0 of −1 + 2 gives 65, plus 45 is 110.
    EXPECT_EQ(cross->graphPointForPlotPoint({5, 0}), QPointF(140, 110));
    const QPointF back = cross->plotPointForGraphPoint({140, 110});
    EXPECT_DOUBLE_EQ(back.x(), 5);
    EXPECT_DOUBLE_EQ(back.y(), 0);
}

TEST(ChartGraph, ZeroLengthRangesMapOntoTheirStart)
{
    const auto graph = paddedGraph();
    // A range of length 0 maps every x to the start of the plot area, and every plot area point
    // back to the range's start, 3.
    graph->defaultPlotSpace()->setXRange({3, 0});

    EXPECT_EQ(graph->defaultPlotSpace()->plotAreaPointForPlotPoint({7, 0}).x(), 0);
    EXPECT_EQ(graph->defaultPlotSpace()->plotPointForPlotAreaPoint({50, 0}).x(), 3 + 50.0 / 130 * 0);
}

TEST(ChartBarPlot, EachBarShowsItsOwnFill)
{
    const auto graph = paddedGraph();
    graph->defaultPlotSpace()->setXRange({-0.5, 2});
    graph->defaultPlotSpace()->setYRange({0, 100});
    FakePlotDataSource source;
    // Records are (x, y) pairs, with one fill per record.
    source.setRecords("volume_data_plot", {{0, 80}, {1, 40}}, {rise, fall});
    ChartBarPlot* bars = graph->addBarPlot("volume_data_plot");
    bars->setDataSource(&source);
    // Bars half a unit wide leave x 0.5 between them white.
    bars->setBarWidth(0.5);
    graph->reloadData();

    const ChartPixelProbe probe(*graph);
    const ChartPlotSpace& space = *graph->defaultPlotSpace();

    EXPECT_EQ(probe.colorAtPlotPoint(space, {0, 40}), rise);
    EXPECT_EQ(probe.colorAtPlotPoint(space, {1, 20}), fall);
    // 60 lies above the bar of height 40.
    EXPECT_EQ(probe.colorAtPlotPoint(space, {1, 60}), white);
    EXPECT_EQ(probe.colorAtPlotPoint(space, {0.5, 20}), white);
}

TEST(ChartBarPlot, BarsAreClippedExactlyToThePlotArea)
{
    const auto graph = paddedGraph();
    graph->defaultPlotSpace()->setXRange({-0.5, 1});
    graph->defaultPlotSpace()->setYRange({0, 100});
    FakePlotDataSource source;
    // A bar of height 150 and width 1 over the range −0.5 + 1 overflows the plot area on all four
    // sides.
    source.setRecords("volume_data_plot", {{0, 150}}, {rise});
    ChartBarPlot* bars = graph->addBarPlot("volume_data_plot");
    bars->setDataSource(&source);
    bars->setBarWidth(1);
    graph->reloadData();

    const ChartPixelProbe probe(*graph);

    // Plot area (15, 45) to (265, 175): the bar fills it and nothing beyond.
    EXPECT_EQ(probe.colorAtGraphPoint({140, 45.5}), rise);
    EXPECT_EQ(probe.colorAtGraphPoint({140, 174.5}), rise);
    EXPECT_EQ(probe.colorAtGraphPoint({15.5, 100}), rise);
    EXPECT_EQ(probe.colorAtGraphPoint({264.5, 100}), rise);
    EXPECT_EQ(probe.colorAtGraphPoint({140, 44.5}), white);
    EXPECT_EQ(probe.colorAtGraphPoint({140, 175.5}), white);
    EXPECT_EQ(probe.colorAtGraphPoint({14.5, 100}), white);
    EXPECT_EQ(probe.colorAtGraphPoint({265.5, 100}), white);
}

TEST(ChartBarPlot, HiddenPlotDrawsNothing)
{
    const auto graph = paddedGraph();
    graph->defaultPlotSpace()->setXRange({-0.5, 1});
    graph->defaultPlotSpace()->setYRange({0, 100});
    FakePlotDataSource source;
    source.setRecords("MACD_MACD_data_plot", {{0, 80}}, {rise});
    ChartBarPlot* bars = graph->addBarPlot("MACD_MACD_data_plot");
    bars->setDataSource(&source);
    graph->reloadData();

    // Hidden after the data is loaded, and still drawn as nothing.
    bars->setHidden(true);

    EXPECT_EQ(ChartPixelProbe(*graph).colorAtPlotPoint(*graph->defaultPlotSpace(), {0, 40}), white);
}

TEST(ChartLinePlot, AreaFillReachesDownToTheBaseValue)
{
    const auto graph = paddedGraph();
    graph->defaultPlotSpace()->setXRange({0, 2});
    graph->defaultPlotSpace()->setYRange({0, 10});
    FakePlotDataSource source;
    source.setRecords("fenshi_data_plot", {{0, 6}, {1, 6}, {2, 6}});
    ChartLinePlot* line = graph->addLinePlot("fenshi_data_plot");
    line->setDataSource(&source);
    line->setLineStyle(ChartLineStyle::solid(2, QColor(0, 0, 255)));
    // Both gradient ends are the same colour, so the whole fill is one colour whatever its angle.
    line->setAreaFill(ChartGradient{rise, rise, -90});
    // The fill spans from the base value 2 up to the line at 6. At 1, below the base, and at 8,
    // above the line, the pixels stay white.
    line->setAreaBaseValue(2);
    graph->reloadData();

    const ChartPixelProbe probe(*graph);
    const ChartPlotSpace& space = *graph->defaultPlotSpace();

    EXPECT_EQ(probe.colorAtPlotPoint(space, {1, 6}), QColor(0, 0, 255));
    EXPECT_EQ(probe.colorAtPlotPoint(space, {1, 4}), rise);
    EXPECT_EQ(probe.colorAtPlotPoint(space, {1, 1}), white);
    EXPECT_EQ(probe.colorAtPlotPoint(space, {1, 8}), white);
}

TEST(ChartAxis, LineStandsAtItsCrossingValueWithGridLinesAtTheTicks)
{
    const auto graph = paddedGraph();
    graph->defaultPlotSpace()->setXRange({0, 10});
    graph->defaultPlotSpace()->setYRange({0, 10});
    auto axis = std::make_shared<ChartAxis>(ChartCoordinate::X, graph->defaultPlotSpace());
    // The x axis line runs across at y 5, with minor grid lines at x 2.5 and 7.5.
    axis->setOrthogonalPosition(5);
    axis->setAxisLineStyle(ChartLineStyle::solid(2, rise));
    axis->setMinorGridLineStyle(ChartLineStyle::solid(2, fall));
    axis->setMinorTickLocations({2.5, 7.5});
    // With tick marks off, only the axis line and the grid lines colour the probed pixels.
    axis->setMajorTickLineStyle(std::nullopt);
    axis->setMinorTickLineStyle(std::nullopt);
    graph->setAxes({axis});

    const ChartPixelProbe probe(*graph);
    const ChartPlotSpace& space = *graph->defaultPlotSpace();

    EXPECT_EQ(probe.colorAtPlotPoint(space, {5, 5}), rise);
    EXPECT_EQ(probe.colorAtPlotPoint(space, {2.5, 1}), fall);
    EXPECT_EQ(probe.colorAtPlotPoint(space, {7.5, 9}), fall);
    EXPECT_EQ(probe.colorAtPlotPoint(space, {5, 1}), white);

    axis->setHidden(true);
    EXPECT_EQ(ChartPixelProbe(*graph).colorAtPlotPoint(space, {5, 5}), white);
}

TEST(ChartAxis, AsksItsDelegateForLabelsOnceAfterEachRelabelRequest)
{
    const auto graph = paddedGraph();
    auto axis = std::make_shared<ChartAxis>(ChartCoordinate::Y, graph->defaultPlotSpace());
    LabelEveryTick delegate;
    axis->setDelegate(&delegate);
    axis->setMajorTickLocations({0.5});
    axis->setMinorTickLocations({0.25, 0.75});
    graph->setAxes({axis});

    // Two renders in a row ask the delegate only once, with major before minor.
    graph->toPixmap();
    graph->toPixmap();
    ASSERT_EQ(delegate.asked.size(), 1u);
    EXPECT_EQ(delegate.calls, (std::vector<QString>{"major", "minor"}));
    EXPECT_EQ(delegate.asked.front(), (std::set<double>{0.25, 0.75}));
    // The label stands left of the line at its tick, vertically centred on it.
    const QRectF labelFrame = delegate.layer->frame();
    // The label's right edge meets the plot area's left edge at 15. With the default plot space,
    // tick 0.25 lies a quarter of the 130-high plot area above its lower edge at 45.
    EXPECT_EQ(labelFrame.right(), 15);
    EXPECT_EQ(labelFrame.center().y(), 45 + 0.25 * 130);

    // Only an explicit relabel request makes the next render ask the delegate again.
    axis->setNeedsRelabel();
    graph->toPixmap();
    EXPECT_EQ(delegate.asked.size(), 2u);
    EXPECT_EQ(delegate.calls, (std::vector<QString>{"major", "minor", "major", "minor"}));
}

TEST(ChartCrosshairLine, CrossesThePlotAreaAtItsValue)
{
    const auto graph = paddedGraph();
    // The crosshair lines map their positions through their own plot space.
    ChartPlotSpace* cross = graph->addPlotSpace("quota_cross_space");
    cross->setXRange({0, 10});
    cross->setYRange({0, 10});
    auto vertical = std::make_shared<ChartCrosshairLine>(Qt::Vertical, cross);
    vertical->setLineStyle(ChartLineStyle::solid(3, rise));
    vertical->setPosition(4);
    auto horizontal = std::make_shared<ChartCrosshairLine>(Qt::Horizontal, cross);
    horizontal->setLineStyle(ChartLineStyle::solid(3, fall));
    horizontal->setPosition(8);
    graph->addCrosshairLine(vertical);
    graph->addCrosshairLine(horizontal);

    ChartPixelProbe probe(*graph);
    EXPECT_EQ(probe.colorAtPlotPoint(*cross, {4, 1}), rise);
    EXPECT_EQ(probe.colorAtPlotPoint(*cross, {1, 8}), fall);
    EXPECT_EQ(probe.colorAtPlotPoint(*cross, {6, 5}), white);

    graph->removeCrosshairLine(vertical);
    EXPECT_EQ(ChartPixelProbe(*graph).colorAtPlotPoint(*cross, {4, 1}), white);
    // Removal also clears the line's pointer back to the graph.
    EXPECT_EQ(vertical->graph(), nullptr);
}

TEST(ChartGraph, OverlayChangesRedrawOnlyTheOverlay)
{
    QWidget view;
    view.resize(300, 200);
    view.show();
    // Parented to view, so Qt deletes it with view.
    auto* hostingView = new ChartHostView(&view);
    hostingView->setFractionalFrame(QRectF(0, 0, 1, 1));
    ChartGraph graph;
    hostingView->setHostedGraph(&graph);
    auto axis = std::make_shared<ChartAxis>(ChartCoordinate::Y, graph.defaultPlotSpace());
    LabelEveryTick delegate;
    axis->setDelegate(&delegate);
    axis->setMinorTickLocations({0.5});
    graph.setAxes({axis});
    auto annotationLayer = std::make_shared<CountingLayer>(QRectF(0, 0, 30, 12));
    auto annotation = std::make_shared<ChartAnnotation>(graph.defaultPlotSpace(), QPointF(0.5, 0.5));
    annotation->setContentLayer(annotationLayer);
    graph.addAnnotation(annotation);

    // Each grab renders the widget, so the draw counts show which layers were repainted.
    graph.widget()->grab();
    ASSERT_EQ(annotationLayer->draws, 1);
    ASSERT_EQ(delegate.layer->draws, 1);

    // Moving or restyling the annotation repaints its layer, while the axis label keeps its cached
    // drawing.
    annotation->setDisplacement(QPointF(10, 0));
    graph.widget()->grab();
    EXPECT_EQ(annotationLayer->draws, 2);
    EXPECT_EQ(delegate.layer->draws, 1);

    annotationLayer->setBackgroundColor(rise);
    graph.widget()->grab();
    EXPECT_EQ(annotationLayer->draws, 3);
    EXPECT_EQ(delegate.layer->draws, 1);

    // A range change repaints the axis labels as well as the annotation.
    graph.defaultPlotSpace()->setYRange({0, 2});
    graph.widget()->grab();
    EXPECT_EQ(annotationLayer->draws, 4);
    EXPECT_EQ(delegate.layer->draws, 2);
}

TEST(ChartGraph, FillsGraphFrameAndPlotAreaAndBordersTheFrame)
{
    const auto graph = paddedGraph();
    graph->plotAreaFrame().setFill(fall);
    graph->plotAreaFrame().setPlotAreaFill(QColor(248, 249, 251));
    graph->plotAreaFrame().setBorderLineStyle(ChartLineStyle::solid(2, rise));

    const ChartPixelProbe probe(*graph);

    // (5, 20) lies in the graph padding, (12.5, 100) between the frame edge at 10 and the plot
    // area at 15, and (100, 100) inside the plot area. The 2-wide border lies inside the frame's
    // edges at x 10 and y 180.
    EXPECT_EQ(probe.colorAtGraphPoint({5, 20}), white);
    EXPECT_EQ(probe.colorAtGraphPoint({12.5, 100}), fall);
    EXPECT_EQ(probe.colorAtGraphPoint({100, 100}), QColor(248, 249, 251));
    EXPECT_EQ(probe.colorAtGraphPoint({10.5, 100}), rise);
    EXPECT_EQ(probe.colorAtGraphPoint({100, 179.5}), rise);
}

TEST(ChartGraph, ThemesSetFillsAndAxisLinesAndTheNullMarkerNothing)
{
    ChartGraph graph;
    graph.setFill(QColor(1, 2, 3));

    // The null marker theme leaves the fill as it was.
    graph.applyTheme(ChartTheme::NullMarker);
    EXPECT_EQ(graph.fill(), QColor(1, 2, 3));

    graph.applyTheme(ChartTheme::PlainBlack);
    EXPECT_EQ(graph.fill(), QColor(0, 0, 0));
    EXPECT_EQ(graph.plotAreaFrame().fill(), QColor(0, 0, 0));
    // The PlainBlack theme gives each axis a white line.
    for (const std::shared_ptr<ChartAxis>& axis : graph.axes())
        EXPECT_EQ(axis->axisLineStyle()->color, QColor(255, 255, 255));
}

TEST(ChartPointMapping, MapsPointsAsTheTransformDoes)
{
    const QTransform transforms[] = {
        QTransform(),
        QTransform::fromTranslate(10.25, -3.5),
        QTransform(0.2731, 0, 0, -3.7, 55.5, 391.125),
        // A shear too small for QTransform to count is ignored by both.
        QTransform(0.2731, 1e-14, 0, -3.7, 55.5, 391.125),
        QTransform().rotate(30).scale(2, 3),
    };
    const QPointF points[] = {{0, 0}, {-0.0, 1}, {3999, 12.15}, {-1e9, 1e-9}, {0.1, -0.7}};
    // EXPECT_EQ rather than a near check: the mapping must give the same doubles as
    // QTransform::map, including for −0.0 and for magnitudes of 1e9.
    for (const QTransform& transform : transforms) {
        const ChartPointMapping mapping(transform);
        for (const QPointF& point : points) {
            const QPointF expected = transform.map(point);
            EXPECT_EQ(mapping(point).x(), expected.x());
            EXPECT_EQ(mapping(point).y(), expected.y());
        }
    }
}

TEST(ChartPixelColumns, RoundsHalvesAwayFromZeroAsStdRound)
{
    const double huge = std::numeric_limits<double>::max();
    // The test values include 0.49999999999999994, the largest double below 0.5, where floor(v +
    // 0.5) gives 1. They also include halves near 2^52, values beyond 2^53 that have no fraction,
    // the largest doubles and infinity.
    const double values[] = {0.0,  0.5,  -0.5,  1.5,   -1.5,  2.5,     0.49999999999999994, -0.49999999999999994,
                             7.3,  -7.3, 255.5, 0x1p52 - 0.5, -0x1p52 + 0.5, 0x1p53 + 2, huge, -huge,
                             std::numeric_limits<double>::infinity()};
    for (const double value : values)
        EXPECT_EQ(ChartPixelColumns::roundedHalfAway(value), std::round(value)) << value;
    // NaN must come back as NaN.
    EXPECT_TRUE(std::isnan(ChartPixelColumns::roundedHalfAway(std::nan(""))));
}

TEST(ChartLinePlot, ThinningToPixelColumnsKeepsThePicture)
{
    // 25 points a pixel column, with one-point spikes up and down.
    QList<QPointF> points;
    for (int i = 0; i < 6000; ++i) {
        const double spike = i % 13 == 0 ? -50 : i % 17 == 0 ? 45 : 0;
        // x advances 0.04 a point, from 10 to about 250. Every 13th point dips by 50 and every
        // 17th rises by 45, unless it is a multiple of 13.
        points.append(QPointF(10 + i * 0.04, 100 + 30 * std::sin(i * 0.05) + spike));
    }
    const QList<QPointF> thinned = ChartLinePlot::thinnedToPixelColumns(points);
    // The bound allows four points per column over 241 columns.
    EXPECT_LE(thinned.size(), 4 * 241);

    const auto drawn = [](const QList<QPointF>& line) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Aliased drawing, so the two images compare pixel for pixel.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPolyline(QPolygonF(line));
        return image;
    };
    // Qt's aliased stroker draws each segment after the one before it: where the direction
    // turns it drops or adds a pixel, and a segment going on the same way is shifted by half a
    // step, at times into the next column. Replacing a column's zigzag by its extremes changes
    // those neighbours, so a few pixels at the joins differ (here 8 of about 7,000); keeping
    // more points per column does not bring it to none.
    const QImage thinnedImage = drawn(thinned);
    const QImage wholeImage = drawn(points);
    int inked = 0;
    int differing = 0;
    for (int y = 0; y < wholeImage.height(); ++y) {
        for (int x = 0; x < wholeImage.width(); ++x) {
            inked += wholeImage.pixel(x, y) != qRgb(255, 255, 255);
            differing += thinnedImage.pixel(x, y) != wholeImage.pixel(x, y);
        }
    }
    EXPECT_GT(inked, 5000);
    // With about 7,000 inked pixels, this allows about 14 differing pixels.
    EXPECT_LE(differing, inked / 500);
}

TEST(ChartBarPlot, BarsNarrowerThanAPixelNeverVanish)
{
    const auto graph = paddedGraph();
    // 2,000 bars across 250 pixels put 8 bars in a pixel, each about 0.075 pixels wide.
    graph->defaultPlotSpace()->setXRange({-0.5, 2000});
    graph->defaultPlotSpace()->setYRange({0, 100});
    QList<QPointF> records;
    QList<QColor> fills;
    for (int i = 0; i < 2000; ++i) {
        // Every third bar, starting at 0, reaches 90 and the others 50.
        records.append(QPointF(i, i % 3 ? 50 : 90));
        fills.append(i % 2 ? rise : fall);
    }
    FakePlotDataSource source;
    source.setRecords("volume_data_plot", records, fills);
    ChartBarPlot* bars = graph->addBarPlot("volume_data_plot");
    bars->setDataSource(&source);
    bars->setBarWidth(0.6);
    graph->reloadData();

    const ChartPixelProbe probe(*graph);
    // Plot area (15, 45) to (265, 175): every column shows a bar, and the tallest reach 90.
    for (int x = 16; x < 265; ++x) {
        // Graph y 50 is value 5/130 × 100 ≈ 3.8, inside every bar. Graph y 170 is about 96, above
        // the tallest bar.
        const QColor base = probe.colorAtGraphPoint({x + 0.5, 50});
        EXPECT_TRUE(base == rise || base == fall) << x;
        EXPECT_EQ(probe.colorAtGraphPoint({x + 0.5, 170}), white) << x;
    }
    // Bar 999 is a multiple of 3, so it reaches 90 and covers 85.
    EXPECT_NE(probe.colorAtPlotPoint(*graph->defaultPlotSpace(), {999, 85}), white);
}
