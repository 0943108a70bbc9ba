/*
 * Tests three chart items, CurveFenshi, Axis and CandlestickPlot, by rendering each into an
 * offscreen host widget and reading back the graphs, plot spaces, axes and labels they build. The
 * helpers turn an axis's labels into location, text and colour triples, pick the X or Y axis by
 * its position in the first graph's axis list, and give every CurveFenshi the same price range and
 * length. expectRendersAndLeavesNoHostingView checks that renderInView adds ChartHostView children
 * and that killGraph removes both them and the graphs. The candlestick tests pass explicit seeds
 * so that bars can be compared across instances and runs.
 */
#include "GUI_Layer/Drawing/Axis.h"
#include "GUI_Layer/Drawing/CandlestickPlot.h"
#include "GUI_Layer/Drawing/CurveFenshi.h"

#include "Platform/ChartAxis.h"
#include "Platform/ChartAxisLabel.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"
#include "Platform/ChartTradingRangePlot.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>

namespace {

// A shown offscreen view of fixed size to render into.
struct DormantHostView
{
    // The view is shown at construction, so renders and grabs use the given size (400 × 300 by
    // default); the CurveFenshi pane frames below are measured against it.
    explicit DormantHostView(const QSize& size = QSize(400, 300))
    {
        view.resize(size);
        view.show();
    }

    // findChildren searches recursively by default, so hosting views nested at any depth are
    // found.
    QList<ChartHostView*> hostingViews() const { return view.findChildren<ChartHostView*>(); }

    QWidget view;
};

struct Label
{
    double location;
    QString text;
    QColor colour;
    // The defaulted comparison checks all three fields, which lets EXPECT_EQ compare whole vectors
    // of labels.
    bool operator==(const Label&) const = default;
};

// googletest finds this overload by argument-dependent lookup and uses it to print a Label when an
// assertion fails.
void PrintTo(const Label& label, std::ostream* out)
{
    *out << label.location << " " << label.text.toStdString() << " " << label.colour.name().toStdString();
}

// Each label's text and colour are read from its content layer, taken as a ChartTextLayer, while
// the location comes from the label's tick location.
std::vector<Label> labelsOf(const ChartAxis& axis)
{
    std::vector<Label> labels;
    for (const std::shared_ptr<ChartAxisLabel>& label : axis.axisLabels()) {
        const auto text = std::dynamic_pointer_cast<ChartTextLayer>(label->contentLayer());
        labels.push_back({label->tickLocation(), text->text(), text->textStyle().color});
    }
    return labels;
}

QStringList textsOf(const ChartAxis& axis)
{
    QStringList texts;
    for (const Label& label : labelsOf(axis))
        texts.append(label.text);
    return texts;
}

// Reads the first graph, so the item must already be rendered; position 0 holds the X axis and
// position 1 the Y axis.
ChartAxis& axisOf(const PlotItem& item, ChartCoordinate coordinate)
{
    return *item.graphs().front()->axes().at(coordinate == ChartCoordinate::X ? 0 : 1);
}

void configure(CurveFenshi& curve)
{
    curve.setYstepCount(7);
    curve.setYxias_center(10);
    curve.setYxias_max(10.7);
    curve.setYxias_min(9.3);
    curve.setXxias_length(240);
}

void expectRendersAndLeavesNoHostingView(PlotItem& item, const QString& title, const QString& section)
{
    EXPECT_EQ(item.title(), title);
    EXPECT_EQ(item.section(), section);
    DormantHostView host;
    // Renders with no theme given and false for the last flag, as every render in this file does.
    item.renderInView(&host.view, std::nullopt, false);
    ASSERT_FALSE(host.hostingViews().isEmpty());
    ASSERT_FALSE(item.graphs().empty());
    EXPECT_FALSE(item.graphs().front()->toPixmap().isNull());
    EXPECT_FALSE(host.view.grab().isNull());

    // After killGraph the hosting views, the graphs and the default hosting view must all be gone.
    item.killGraph();
    EXPECT_TRUE(host.hostingViews().isEmpty());
    EXPECT_TRUE(item.graphs().empty());
    EXPECT_EQ(item.defaultLayerHostingView(), nullptr);
}

} // namespace

TEST(CurveFenshi, GeneratesPriceLevelsAroundTheCentreAndTimeTicksAlongTheLength)
{
    CurveFenshi curve;
    // Seven steps is already the default, before configure sets it.
    EXPECT_EQ(curve.ystepCount(), 7);
    configure(curve);
    // generateData fills the labels and ticks without any render.
    curve.generateData();

    QStringList levels;
    for (const auto& [level, text] : curve.ylabelTexts())
        levels.append(text);
    // The 15 levels run from the minimum to the maximum in steps of 0.1: seven below 10.00, the
    // centre, and seven above.
    EXPECT_EQ(levels, QStringList({"9.30", "9.40", "9.50", "9.60", "9.70", "9.80", "9.90", "10.00", "10.10", "10.20",
                                   "10.30", "10.40", "10.50", "10.60", "10.70"}));
    EXPECT_EQ(curve.yminorTickLocations().size(), 15u);
    EXPECT_EQ(curve.ymajorTickLocations(), std::set<double>({10}));
    // Time ticks fall every 60 along the length of 240, with the one major tick at the midpoint
    // 120, which is labelled 11:30; the next label is 14:00.
    EXPECT_EQ(curve.xminorTickLocations(), std::set<double>({0, 60, 120, 180, 240}));
    EXPECT_EQ(curve.xmajorTickLocations(), std::set<double>({120}));
    EXPECT_EQ(curve.xlabelTexts(), QStringList({"9:30", "10:30", "11:30", "14:00", "15:00"}));
}

TEST(CurveFenshi, LabelsPricesByTheirSideOfTheCentreAndTimesAtTheQuarters)
{
    DormantHostView host;
    CurveFenshi curve;
    configure(curve);
    curve.renderInView(&host.view, std::nullopt, false);

    const std::vector<Label> prices = labelsOf(axisOf(curve, ChartCoordinate::Y));
    ASSERT_EQ(prices.size(), 15u);
    // Prices below the centre are green, the centre is white and prices above it are red; every
    // time label is red.
    const QColor red(255, 0, 0), green(0, 255, 0), white(255, 255, 255);
    EXPECT_EQ(prices.front().text, "9.30");
    EXPECT_EQ(prices.front().colour, green);
    EXPECT_EQ(prices.at(7).text, "10.00");
    EXPECT_EQ(prices.at(7).colour, white);
    EXPECT_EQ(prices.back().text, "10.70");
    EXPECT_EQ(prices.back().colour, red);

    EXPECT_EQ(labelsOf(axisOf(curve, ChartCoordinate::X)),
              std::vector<Label>({{0, "9:30", red}, {60, "10:30", red}, {120, "11:30", red}, {180, "14:00", red},
                                  {240, "15:00", red}}));
    const ChartPlotSpace& space = *curve.graphs().front()->defaultPlotSpace();
    EXPECT_EQ(space.xRange(), (ChartRange{0, 240}));
    EXPECT_DOUBLE_EQ(space.yRange().minimum(), 9.3);
    EXPECT_DOUBLE_EQ(space.yRange().maximum(), 10.7);
    // The X axis crosses the Y axis at the price minimum, 9.3, so it runs along the bottom of the
    // plot.
    EXPECT_EQ(axisOf(curve, ChartCoordinate::X).orthogonalPosition(), 9.3);
}

TEST(CurveFenshi, RendersAPricePaneAndAnEmptyIndicatorPaneThatSetFrameSizeSplits)
{
    DormantHostView host;
    CurveFenshi curve;
    configure(curve);
    curve.renderInView(&host.view, std::nullopt, false);

    ASSERT_NE(curve.trendView(), nullptr);
    ASSERT_NE(curve.quotaView(), nullptr);
    // After the first render the price pane fills the whole 400 × 300 host, and the indicator pane
    // has a frame of its own.
    EXPECT_EQ(curve.trendView()->frame(), QRectF(0, 0, 400, 300));
    EXPECT_EQ(curve.quotaView()->frame(), QRectF(0, 90, 120, 90));
    ASSERT_EQ(curve.graphs().size(), 1u);
    EXPECT_EQ(curve.trendView()->hostedGraph(), curve.graphs().front().get());
    // The item holds one graph, hosted by the price pane; the indicator pane hosts none.
    EXPECT_EQ(curve.quotaView()->hostedGraph(), nullptr);

    // setFrameSize splits a 300-point height into two 150-point panes, the indicator pane below
    // and half as wide (200 of 400).
    curve.setFrameSize(QSizeF(400, 300));
    EXPECT_EQ(curve.trendView()->frame(), QRectF(0, 0, 400, 150));
    EXPECT_EQ(curve.quotaView()->frame(), QRectF(0, 150, 200, 150));
}

TEST(Axis, DrawsTwoTitledAxesOverZeroToTen)
{
    DormantHostView host;
    Axis axis;
    axis.renderInView(&host.view, std::nullopt, false);

    ASSERT_EQ(axis.graphs().size(), 1u);
    const ChartPlotSpace& space = *axis.graphs().front()->defaultPlotSpace();
    EXPECT_EQ(space.xRange(), (ChartRange{0, 10}));
    EXPECT_EQ(space.yRange(), (ChartRange{0, 10}));
    const ChartAxis& x = axisOf(axis, ChartCoordinate::X);
    const ChartAxis& y = axisOf(axis, ChartCoordinate::Y);
    EXPECT_EQ(x.title(), "X Axis");
    EXPECT_EQ(x.titleTextStyle().fontName, "Helvetica-Bold");
    EXPECT_EQ(y.title(), "Y Axis");
    // The Y title's offset is 1.1 times PlotItem::titleSize.
    EXPECT_DOUBLE_EQ(y.titleOffset(), 1.1 * PlotItem::titleSize());
    EXPECT_EQ(textsOf(x), QStringList({"09:30", "10:30", "11:30", "14:00", "15:00"}));
    // Five time labels over 0 to 10 are 2.5 apart: 0, 2.5, 5, 7.5 and 10.
    EXPECT_EQ(labelsOf(x).at(1).location, 2.5);
    EXPECT_EQ(textsOf(y), QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(labelsOf(y).back().location, 10);
}

TEST(CandlestickPlot, DrawsEightBarsWhoseRangesHoldOpenAndClose)
{
    // Checks the bar invariants under several seeds rather than one.
    for (std::uint32_t seed : {1u, 2u, 3u, 42u, 5489u}) {
        SCOPED_TRACE(seed);
        CandlestickPlot plot(seed);
        plot.generateData();
        ASSERT_EQ(plot.plotData().size(), CandlestickPlot::BarCount);
        for (qsizetype i = 0; i < plot.plotData().size(); ++i) {
            const CandlestickPlot::Bar& bar = plot.plotData().at(i);
            // Bar dates are whole days of 86400 seconds, starting at 0.
            EXPECT_EQ(bar[CandlestickPlot::Date], i * 86400.0);
            EXPECT_GE(bar[CandlestickPlot::High], std::max(bar[CandlestickPlot::Open], bar[CandlestickPlot::Close]));
            EXPECT_LE(bar[CandlestickPlot::Low], std::min(bar[CandlestickPlot::Open], bar[CandlestickPlot::Close]));
            // Opens fall in the half-open range from 1 to 4.
            EXPECT_GE(bar[CandlestickPlot::Open], 1);
            EXPECT_LT(bar[CandlestickPlot::Open], 4);
        }
    }
}

TEST(CandlestickPlot, FixedSeedGivesTheSameBarsOnEveryRun)
{
    CandlestickPlot first(5489);
    CandlestickPlot second(5489);
    first.generateData();
    second.generateData();
    EXPECT_EQ(first.plotData(), second.plotData());
    // The generator's first output for this seed is fixed by the standard: 3499211612.
    EXPECT_DOUBLE_EQ(first.plotData().front()[CandlestickPlot::Open], 1 + 3 * (3499211612.0 / 4294967296.0));

    CandlestickPlot other(5490);
    other.generateData();
    // A neighbouring seed gives different bars.
    EXPECT_NE(first.plotData(), other.plotData());
}

TEST(CandlestickPlot, KeepsItsFirstBarsAcrossRenders)
{
    DormantHostView host;
    CandlestickPlot plot;
    // Renders three times, the last with a theme, to show that the bars are generated once and
    // kept.
    plot.renderInView(&host.view, std::nullopt, false);
    const QList<CandlestickPlot::Bar> bars = plot.plotData();
    plot.renderInView(&host.view, std::nullopt, false);
    plot.renderInView(&host.view, ChartTheme::PlainBlack, false);

    EXPECT_EQ(plot.plotData(), bars);
    // Plots are looked up by identifier string; the candle plot is a ChartTradingRangePlot holding
    // one entry per bar.
    const auto* candles = dynamic_cast<ChartTradingRangePlot*>(plot.getPlotWithIdentifier("OHLC"));
    ASSERT_NE(candles, nullptr);
    ASSERT_EQ(candles->bars().size(), bars.size());
    EXPECT_EQ(candles->bars().back().close, bars.back()[CandlestickPlot::Close]);
}

TEST(CandlestickPlot, ServesTheCloseLineAndTheCandlesFromItsBars)
{
    DormantHostView host;
    CandlestickPlot plot(7);
    plot.renderInView(&host.view, std::nullopt, false);
    const ChartPlot* line = plot.getPlotWithIdentifier("Data Source Plot");
    const ChartPlot* candles = plot.getPlotWithIdentifier("OHLC");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(candles, nullptr);
    EXPECT_EQ(line->title(), "Close Values");

    const CandlestickPlot::Bar bar = plot.plotData().at(3);
    // For the close line, field 0 gives a bar's date, field 1 its close and any other field 0.
    EXPECT_EQ(plot.numberOfRecords(*line), 8);
    EXPECT_EQ(plot.numberForPlot(*line, 0, 3), bar[CandlestickPlot::Date]);
    EXPECT_EQ(plot.numberForPlot(*line, 1, 3), bar[CandlestickPlot::Close]);
    EXPECT_EQ(plot.numberForPlot(*line, 2, 3), 0.0);
    // For the candles, fields 0 to 4 map straight to the same positions in a bar.
    for (int field = 0; field <= 4; ++field)
        EXPECT_EQ(plot.numberForPlot(*candles, field, 3), bar[static_cast<std::size_t>(field)]) << field;
    // Record 8 is past the last of the eight bars (0 to 7), so no value comes back.
    EXPECT_EQ(plot.numberForPlot(*candles, 1, 8), std::nullopt);
    EXPECT_EQ(dynamic_cast<const ChartLinePlot*>(line)->points().size(), 8);
}

TEST(CandlestickPlot, DatesItsDaysFromNoonOfTheReferenceDateWithALegend)
{
    DormantHostView host;
    CandlestickPlot plot;
    plot.renderInView(&host.view, std::nullopt, false);
    const ChartGraph& graph = *plot.graph();

    // The X range starts half a day (43200 s) before bar 0 and ends at 8 days, so bar 0 sits half
    // a day in from the left edge.
    EXPECT_EQ(graph.defaultPlotSpace()->xRange(), (ChartRange{-43200, 8 * 86400}));
    EXPECT_EQ(graph.defaultPlotSpace()->yRange(), (ChartRange{0, 4}));
    // The Y axis crosses at -43200, the left edge of the X range.
    EXPECT_EQ(axisOf(plot, ChartCoordinate::Y).orthogonalPosition(), -43200);
    const ChartAxis& x = axisOf(plot, ChartCoordinate::X);
    const std::vector<Label> days = labelsOf(x);
    ASSERT_EQ(days.size(), 8u);
    EXPECT_EQ(days.front().location, 0);
    EXPECT_EQ(days.front().text, "01-01");
    EXPECT_EQ(days.back().location, 7 * 86400);
    EXPECT_EQ(days.back().text, "01-08");
    // The reference date is 43200 seconds, twelve hours, after the epoch; day labels count from it
    // as 01-01 to 01-08.
    EXPECT_EQ(CandlestickPlot::referenceDate().toSecsSinceEpoch(), 43200);
    ASSERT_TRUE(graph.legend().has_value());
    EXPECT_EQ(graph.legend()->cornerRadius, 5);
}

TEST(CurveFenshi, RendersOffscreenAndLeavesNoHostingViewWhenKilled)
{
    CurveFenshi curve;
    configure(curve);
    // CurveFenshi reports the same title and section as Axis.
    expectRendersAndLeavesNoHostingView(curve, "Axis", "Demos");
    // killGraph also clears both pane pointers.
    EXPECT_EQ(curve.trendView(), nullptr);
    EXPECT_EQ(curve.quotaView(), nullptr);
}

TEST(Axis, RendersOffscreenAndLeavesNoHostingViewWhenKilled)
{
    Axis axis;
    expectRendersAndLeavesNoHostingView(axis, "Axis", "Demos");
}

TEST(CandlestickPlot, RendersOffscreenAndLeavesNoHostingViewWhenKilled)
{
    CandlestickPlot plot(3);
    expectRendersAndLeavesNoHostingView(plot, "Candlestick Plot", "Financial Plots");
    // killGraph also clears the candlestick's graph pointer.
    EXPECT_EQ(plot.graph(), nullptr);
}
