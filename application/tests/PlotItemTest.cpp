/*
 * Tests the rendering life cycle of PlotItem through FakePlotItem, which records the hook calls it
 * receives and lets each test supply a render hook that adds graphs. Rendering runs generate,
 * render and format in that order. It puts one hosting view into the target view as a direct child
 * filling it, and a second render replaces that view rather than adding another. killGraph and
 * destruction both remove the hosting view. Theme and padding rules, data reload counts against
 * FakePlotDataSource, title ordering and the cached 400 by 300 image are covered too.
 */
#include "GUI_Layer/Drawing/PlotItem.h"

#include "FakePlotDataSource.h"
#include "FakePlotItem.h"
#include "Platform/ChartBarPlot.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartTextStyle.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

QList<ChartHostView*> hostingViewsIn(const QWidget& view)
{
    // Only direct children are counted, which is where a render puts its hosting view.
    return view.findChildren<ChartHostView*>(Qt::FindDirectChildrenOnly);
}

// An item whose render hook puts one graph of the given identifier into the new hosting view.
void renderGraphNamed(FakePlotItem& item, QWidget* view, const QString& identifier)
{
    // The identifier is captured by value because the hook stays stored on the item and may run
    // again after this function returns.
    item.onRender = [identifier](FakePlotItem& self, ChartHostView* hostingView) {
        auto graph = std::make_unique<ChartGraph>();
        graph->setIdentifier(identifier);
        self.addGraph(std::move(graph), hostingView);
    };
    item.renderInView(view, std::nullopt, true);
}

} // namespace

TEST(PlotItem, RenderRunsGenerateThenHookThenFormatAndKeepsTheHostingViewLast)
{
    QWidget view;
    view.resize(300, 200);
    FakePlotItem item;

    item.renderInView(&view, std::nullopt, true);

    EXPECT_EQ(item.calls(), QStringList({"generateData", "render", "format"}));
    // The default-layer hosting view is set only after the render hook has run, so the hook cannot
    // see it through the item.
    EXPECT_FALSE(item.hostingViewSetDuringRender());
    ASSERT_NE(item.defaultLayerHostingView(), nullptr);
    EXPECT_EQ(item.defaultLayerHostingView(), item.renderedInto());
    EXPECT_EQ(item.renderedInto()->parentWidget(), &view);
    // The hosting view fills the whole 300 by 200 view from its origin.
    EXPECT_EQ(item.renderedInto()->geometry(), QRect(0, 0, 300, 200));
}

TEST(PlotItem, RenderingTwiceLeavesOneHostingViewWithTheSecondRendersGraphs)
{
    QWidget view;
    view.resize(300, 200);
    FakePlotItem item;

    renderGraphNamed(item, &view, "first");
    renderGraphNamed(item, &view, "second");

    // The second render removes the first one's hosting view and graph, leaving one hosting view
    // that hosts the graph named second.
    const QList<ChartHostView*> hostingViews = hostingViewsIn(view);
    ASSERT_EQ(hostingViews.size(), 1);
    EXPECT_EQ(hostingViews.front(), item.defaultLayerHostingView());
    ASSERT_EQ(item.graphs().size(), 1u);
    EXPECT_EQ(item.graphs().front()->identifier(), "second");
    EXPECT_EQ(hostingViews.front()->hostedGraph(), item.graphs().front().get());
}

TEST(PlotItem, KillGraphLeavesNothingAndASecondKillDoesNothing)
{
    QWidget view;
    view.resize(300, 200);
    FakePlotItem item;
    renderGraphNamed(item, &view, "graph_plot");
    // A cached image is set so that killGraph can be shown to clear it as well.
    item.setCachedImage(QImage(4, 4, QImage::Format_ARGB32));

    item.killGraph();

    EXPECT_TRUE(item.graphs().empty());
    EXPECT_EQ(item.defaultLayerHostingView(), nullptr);
    EXPECT_TRUE(hostingViewsIn(view).isEmpty());
    EXPECT_TRUE(item.cachedImage().isNull());

    // With nothing left, a second killGraph changes nothing.
    item.killGraph();

    EXPECT_TRUE(item.graphs().empty());
    EXPECT_EQ(item.defaultLayerHostingView(), nullptr);
    EXPECT_TRUE(hostingViewsIn(view).isEmpty());
}

TEST(PlotItem, DestroyingTheItemLeavesNoHostingView)
{
    QWidget view;
    view.resize(300, 200);
    {
        FakePlotItem item;
        renderGraphNamed(item, &view, "graph_plot");
        ASSERT_EQ(hostingViewsIn(view).size(), 1);
    }
    // Leaving the scope destroys the item, which takes its hosting view out of the view that still
    // lives.
    EXPECT_TRUE(hostingViewsIn(view).isEmpty());
}

TEST(PlotItem, DestroyingTheViewFirstLeavesTheItemSafeToKill)
{
    FakePlotItem item;
    {
        QWidget view;
        view.resize(300, 200);
        renderGraphNamed(item, &view, "graph_plot");
    }
    // Destroying the view deletes its child hosting view, and the item's pointer reads null
    // afterwards, so killGraph has nothing stale to touch.
    EXPECT_EQ(item.defaultLayerHostingView(), nullptr);
    item.killGraph();
    EXPECT_TRUE(item.graphs().empty());
}

TEST(PlotItem, NullViewGivesAZeroFrameHostingViewAttachedNowhere)
{
    FakePlotItem item;

    // With no view, a hosting view is still made, but it has no parent, an empty frame and stays
    // hidden.
    item.renderInView(nullptr, std::nullopt, false);

    EXPECT_EQ(item.calls(), QStringList({"generateData", "render", "format"}));
    ChartHostView* hostingView = item.defaultLayerHostingView();
    ASSERT_NE(hostingView, nullptr);
    EXPECT_EQ(hostingView->parentWidget(), nullptr);
    EXPECT_EQ(hostingView->frame(), QRectF());
    EXPECT_FALSE(hostingView->isVisible());
}

TEST(PlotItem, HostingViewFollowsTheViewsSize)
{
    QWidget view;
    view.resize(300, 200);
    view.show();
    FakePlotItem item;
    item.renderInView(&view, std::nullopt, true);

    view.resize(500, 420);

    EXPECT_EQ(item.defaultLayerHostingView()->geometry(), QRect(0, 0, 500, 420));
}

TEST(PlotItem, ThemeRule)
{
    const QColor untouched(1, 2, 3);
    const QColor plainBlack(0, 0, 0);
    const QColor slate(70, 80, 95);
    struct Case
    {
        std::optional<ChartTheme> theme;
        std::optional<ChartTheme> defaultTheme;
        QColor expectedFill;
    };
    // An explicit theme wins over the default, and NullMarker leaves the fill as it is even when a
    // default is given. With no theme the default applies, and with neither the fill stays
    // untouched.
    const Case cases[] = {
        {ChartTheme::Slate, std::nullopt, slate},
        {ChartTheme::Slate, ChartTheme::PlainBlack, slate},
        {ChartTheme::NullMarker, std::nullopt, untouched},
        {ChartTheme::NullMarker, ChartTheme::PlainBlack, untouched},
        {std::nullopt, ChartTheme::PlainBlack, plainBlack},
        {std::nullopt, std::nullopt, untouched},
    };
    FakePlotItem item;
    for (const Case& c : cases) {
        ChartGraph graph;
        graph.setFill(untouched);
        item.applyTheme(c.theme, &graph, c.defaultTheme);
        // The cases are not numbered, so the theme's integer value labels a failure, with
        // NullMarker standing in for no theme.
        EXPECT_EQ(graph.fill(), c.expectedFill) << static_cast<int>(c.theme.value_or(ChartTheme::NullMarker));
    }
}

TEST(PlotItem, PaddingDefaultsFollowTheTitle)
{
    FakePlotItem item;
    ChartGraph graph;
    ChartTextStyle titleStyle;
    titleStyle.fontSize = 16;
    graph.setTitleTextStyle(titleStyle);

    item.setPaddingDefaultsForGraph(&graph);
    EXPECT_EQ(graph.paddings(), QMarginsF(24, 24, 24, 24));

    // Moving the title down by 10 raises only the top padding, from 24 to 32.
    graph.setTitleDisplacement(QPointF(0, 10));
    item.setPaddingDefaultsForGraph(&graph);
    EXPECT_EQ(graph.paddings(), QMarginsF(24, 32, 24, 24));
    // titleSize is static and gives 24, the same as the default paddings for the 16-point title.
    EXPECT_EQ(PlotItem::titleSize(), 24.0);
}

TEST(PlotItem, ReloadAsksEachPlotForItsRecordsOnceAndEachFieldOncePerRecord)
{
    QWidget view;
    view.resize(300, 200);
    FakePlotDataSource source;
    source.setRecords("fenshi_data_plot", {{0, 10.0}, {1, 10.2}, {2, 10.1}});
    source.setRecords("volume_data_plot", {{0, 500}, {1, 800}});
    FakePlotItem item;
    // The price graph goes into the hosting view, while the volume graph is added without one;
    // both are still reloaded.
    item.onRender = [&source](FakePlotItem& self, ChartHostView* hostingView) {
        ChartGraph* price = self.addGraph(std::make_unique<ChartGraph>(), hostingView);
        price->addLinePlot("fenshi_data_plot")->setDataSource(&source);
        price->addLinePlot("average_data_plot")->setDataSource(&source);
        ChartGraph* volume = self.addGraph(std::make_unique<ChartGraph>());
        volume->addBarPlot("volume_data_plot")->setDataSource(&source);
    };
    item.renderInView(&view, std::nullopt, true);

    item.reloadData();

    // Each plot's record count is asked for exactly once, including average_data_plot, which has
    // no records set.
    for (const QString identifier : {"fenshi_data_plot", "average_data_plot", "volume_data_plot"})
        EXPECT_EQ(source.recordCountCalls(identifier), 1) << identifier.toStdString();
    for (int record = 0; record < 3; ++record)
        for (const int field : {ChartPlot::FieldX, ChartPlot::FieldY})
            EXPECT_EQ(source.fieldCalls("fenshi_data_plot", field, record), 1);
    // Three price records and two volume records, each asked for x and y, give 3*2 + 2*2 = 10
    // field calls. The empty average plot adds none.
    EXPECT_EQ(source.totalFieldCalls(), 3 * 2 + 2 * 2);
    const auto* average = static_cast<ChartLinePlot*>(item.graphs().front()->plotWithIdentifier("average_data_plot"));
    // A plot whose source has no records ends up with no points.
    EXPECT_TRUE(average->points().isEmpty());
    const auto* volume = static_cast<ChartBarPlot*>(item.graphs().back()->plotWithIdentifier("volume_data_plot"));
    ASSERT_EQ(volume->bars().size(), 2);
    // The last bar's tip carries the y value of record 1, which is 800.
    EXPECT_EQ(volume->bars().back().tip, 800);
}

TEST(PlotItem, TitleCompareOrdersBySectionThenTitleIgnoringCase)
{
    struct Case
    {
        QString section, title, otherSection, otherTitle;
        int expectedSign;
    };
    // Sections are compared first, ignoring case, and titles only when the sections are equal. So
    // B comes before A here because Line Plots sorts before Pie Charts, and equal pairs in
    // different case give 0.
    const Case cases[] = {
        {"Line Plots", "B", "Pie Charts", "A", -1},
        {"pie charts", "A", "Line Plots", "Z", 1},
        {"Line Plots", "alpha", "LINE PLOTS", "Beta", -1},
        {"Line Plots", "Gradient Scatter Plot", "line plots", "gradient scatter plot", 0},
        {"Demos", "Zeta", "demos", "axis", 1},
    };
    for (const Case& c : cases) {
        FakePlotItem item;
        FakePlotItem other;
        item.setSection(c.section);
        item.setTitle(c.title);
        other.setSection(c.otherSection);
        other.setTitle(c.otherTitle);
        const int result = item.titleCompare(other);
        // Only the sign of the result is compared, since its size is not fixed.
        EXPECT_EQ((result > 0) - (result < 0), c.expectedSign) << c.title.toStdString();
    }
}

TEST(PlotItem, ImageRendersOnce400By300AndIsCached)
{
    FakePlotItem item;
    item.setTitle("Simple Pie Chart");
    item.onRender = [](FakePlotItem& self, ChartHostView* hostingView) {
        ChartGraph* graph = self.addGraph(std::make_unique<ChartGraph>(), hostingView);
        graph->setFill(QColor(233, 51, 51));
    };

    // image() renders once at 400 by 300 without any view. The second call and imageRepresentation
    // return that same cached image, as their equal cache keys show.
    const QImage first = item.image();
    const QImage second = item.image();

    EXPECT_EQ(first.size(), QSize(400, 300));
    // The graph's fill covers the centre pixel at (200, 150).
    EXPECT_EQ(first.pixelColor(200, 150), QColor(233, 51, 51));
    EXPECT_EQ(item.calls().count("render"), 1);
    EXPECT_EQ(second.cacheKey(), first.cacheKey());
    EXPECT_EQ(item.imageRepresentation().cacheKey(), first.cacheKey());
    // Both the image UID and the image title come from the item's title.
    EXPECT_EQ(item.imageUID(), "Simple Pie Chart");
    EXPECT_EQ(item.imageTitle(), "Simple Pie Chart");
}
