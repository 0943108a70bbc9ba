#include "Platform/ChartTradingRangePlot.h"

#include "ChartPixelProbe.h"
#include "FakePlotDataSource.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

const QColor rise(233, 51, 51);
const QColor fall(68, 169, 80);
const QColor white(255, 255, 255);

// A white 300 x 200 graph whose plot area runs from (15, 45) to (265, 175), y up. The x
// range puts every whole location on the middle of a pixel column (100 points a unit), so
// 1-point lines at a location fill that column exactly; y runs 1.3 points a unit.
struct Graph
{
    Graph()
    {
        graph.setFill(white);
        graph.setPaddings(QMarginsF(10, 20, 30, 40));
        graph.plotAreaFrame().setPaddings(QMarginsF(5, 5, 5, 5));
        graph.setAxes({});
        graph.defaultPlotSpace()->setXRange({-0.495, 2.5});
        graph.defaultPlotSpace()->setYRange({0, 100});
        plot = graph.addTradingRangePlot("ohlc_data_plot");
        plot->setDataSource(&source);
        plot->setIncreaseLineStyle(ChartLineStyle::solid(1, rise));
        plot->setDecreaseLineStyle(ChartLineStyle::solid(1, fall));
        plot->setDecreaseFill(fall);
        plot->setBarWidth(40);
    }

    QColor at(double location, double value) const
    {
        return ChartPixelProbe(graph).colorAtPlotPoint(*graph.defaultPlotSpace(), {location, value});
    }

    ChartGraph graph{QSizeF(300, 200)};
    FakePlotDataSource source;
    ChartTradingRangePlot* plot;
};

} // namespace

TEST(ChartTradingRangePlot, CandlesRiseHollowAndFallFilled)
{
    Graph g;
    // Location, open, high, low, close.
    g.source.setTradingRanges("ohlc_data_plot", {{0, 20, 90, 10, 80}, {1, 80, 90, 10, 20}});
    g.graph.reloadData();
    ASSERT_EQ(g.plot->bars().size(), 2);

    EXPECT_EQ(g.at(0, 50), white) << "a rising body is hollow";
    EXPECT_EQ(g.at(-0.2, 50), rise) << "its left edge";
    EXPECT_EQ(g.at(0.2, 50), rise) << "its right edge";
    EXPECT_EQ(g.at(0, 85), rise) << "the wick above";
    EXPECT_EQ(g.at(0, 15), rise) << "the wick below";
    EXPECT_EQ(g.at(0, 95), white);
    EXPECT_EQ(g.at(1, 50), fall) << "a falling body is filled";
    EXPECT_EQ(g.at(1.1, 50), fall);
    EXPECT_EQ(g.at(1, 85), fall);
    EXPECT_EQ(g.at(0.5, 50), white) << "nothing between the bodies";

    g.plot->setBarWidth(10);
    EXPECT_EQ(g.at(1.1, 50), white) << "the body follows its width in points";
}

TEST(ChartTradingRangePlot, PlainBarsTickOpenLeftAndCloseRight)
{
    Graph g;
    g.plot->setBarStyle(ChartTradingRangePlot::BarStyle::OpenHighLowClose);
    g.plot->setStickLength(20);
    g.source.setTradingRanges("ohlc_data_plot", {{1, 50, 90, 10, 70}});
    g.graph.reloadData();
    // The ticks lie on pixel edges, so the rows they touch are partly coloured.
    const double openRow = 50;
    const double closeRow = 70;
    EXPECT_EQ(g.at(1, 30), rise) << "the high-low line";
    EXPECT_NE(g.at(0.9, openRow), white) << "open to the left";
    EXPECT_EQ(g.at(1.1, openRow), white);
    EXPECT_NE(g.at(1.1, closeRow), white) << "close to the right";
    EXPECT_EQ(g.at(0.9, closeRow), white);
}

TEST(ChartTradingRangePlot, RecordsMissingAFieldAreLeftOut)
{
    Graph g;
    g.source.setTradingRanges("ohlc_data_plot", {{0, 20, 90, 10, 80}});
    g.source.setTradingRanges("other", {{0, 20, 90, 10, 80}});
    ChartTradingRangePlot* unserved = g.graph.addTradingRangePlot("unserved");
    unserved->setDataSource(&g.source);
    g.graph.reloadData();
    EXPECT_EQ(g.plot->bars().size(), 1);
    EXPECT_TRUE(unserved->bars().isEmpty());
    EXPECT_EQ(g.source.fieldCalls("ohlc_data_plot", ChartTradingRangePlot::FieldClose, 0), 1);
}

TEST(ChartTradingRangePlot, AClickOnABarReportsItsRecord)
{
    Graph g;
    g.source.setTradingRanges("ohlc_data_plot", {{0, 20, 90, 10, 80}, {1, 80, 90, 10, 20}});
    g.graph.reloadData();
    std::vector<qsizetype> clicked;
    g.plot->setBarClickHandler([&](qsizetype record) { clicked.push_back(record); });
    const ChartPlotSpace& space = *g.graph.defaultPlotSpace();
    EXPECT_TRUE(g.plot->clickAtGraphPoint(space.graphPointForPlotPoint({1.15, 50})));
    EXPECT_FALSE(g.plot->clickAtGraphPoint(space.graphPointForPlotPoint({0.5, 50})));
    EXPECT_FALSE(g.plot->clickAtGraphPoint(space.graphPointForPlotPoint({0, 95})));
    EXPECT_EQ(clicked, std::vector<qsizetype>{1});
}

TEST(ChartTradingRangePlot, BodyCornersRoundWithTheCornerRadius)
{
    Graph g;
    g.source.setTradingRanges("ohlc_data_plot", {{1, 80, 90, 10, 20}});
    g.graph.reloadData();
    // One point inside the top-left corner of the falling body (40 points wide, 1.3 points a unit).
    const QPointF corner(1 - 0.2 + 0.01, 80 - 1 / 1.3);
    EXPECT_EQ(g.at(corner.x(), corner.y()), fall);

    g.plot->setBarCornerRadius(10);
    EXPECT_EQ(g.at(corner.x(), corner.y()), white);
    EXPECT_EQ(g.at(1, 50), fall);
}

namespace {

// A price pane of a day chart: 600 x 300, candles of every shape (rising, falling, without body,
// without range) across the plot area, x one unit a candle.
struct PricePane
{
    explicit PricePane(double barWidth, int candleCount = 150)
    {
        graph.setFill(white);
        graph.setPaddings(QMarginsF(0, 0, 0, 0));
        graph.setAxes({});
        graph.defaultPlotSpace()->setXRange({-0.5, double(candleCount)});
        graph.defaultPlotSpace()->setYRange({0, 100});
        plot = graph.addTradingRangePlot("ohlc_data_plot");
        plot->setDataSource(&source);
        plot->setIncreaseLineStyle(ChartLineStyle::solid(1, rise));
        plot->setIncreaseFill(std::nullopt);
        plot->setDecreaseLineStyle(ChartLineStyle::solid(1, fall));
        plot->setDecreaseFill(fall);
        plot->setBarWidth(barWidth);
        QList<FakePlotDataSource::TradingRange> candles;
        for (int i = 0; i < candleCount; ++i) {
            const double open = 50 + 30 * std::sin(i / 9.0);
            const double close = i % 7 == 3 ? open : open + 12 * std::sin(i * 1.7);
            const double spread = i % 11 == 5 ? 0 : 4 + i % 5;
            candles.append({double(i), open, std::max(open, close) + spread, std::min(open, close) - spread, close});
        }
        source.setTradingRanges("ohlc_data_plot", candles);
        graph.reloadData();
    }

    QImage drawn() const { return graph.toPixmap().toImage(); }

    // The pane as every candle was drawn one by one, anti-aliased: a body rectangle framed by
    // its line, the wick above and below it.
    QImage drawnCandleByCandle()
    {
        plot->setHidden(true);
        QImage image = drawn();
        plot->setHidden(false);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const auto widget = [&](double location, double value) {
            return graph.widgetPointFromGraphPoint(graph.defaultPlotSpace()->graphPointForPlotPoint({location, value}));
        };
        for (const ChartTradingRangePlot::Bar& bar : plot->bars()) {
            const QColor color = bar.isRising() ? rise : fall;
            const QPointF high = widget(bar.location, bar.high);
            const QPointF low = widget(bar.location, bar.low);
            const QPointF open = widget(bar.location, bar.open);
            const QPointF close = widget(bar.location, bar.close);
            const double top = std::min(open.y(), close.y());
            const double bottom = std::max(open.y(), close.y());
            painter.setPen(ChartLineStyle::solid(1, color).pen());
            painter.setBrush(bar.isRising() ? QBrush(Qt::NoBrush) : QBrush(fall));
            painter.drawRoundedRect(QRectF(open.x() - plot->barWidth() / 2, top, plot->barWidth(), bottom - top), 0, 0);
            painter.drawLine(QPointF(high.x(), std::min(high.y(), top)), QPointF(high.x(), top));
            painter.drawLine(QPointF(low.x(), bottom), QPointF(low.x(), std::max(low.y(), bottom)));
        }
        return image;
    }

    ChartGraph graph{QSizeF(600, 300)};
    FakePlotDataSource source;
    ChartTradingRangePlot* plot;
};

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

} // namespace

TEST(ChartTradingRangePlot, CandlesOfNormalWidthDrawExactlyAsOneByOne)
{
    for (double width : {3.0, 5.0, 15.0}) {
        PricePane pane(width);
        EXPECT_EQ(differingPixels(pane.drawn(), pane.drawnCandleByCandle()), 0) << width;
    }
}

TEST(ChartTradingRangePlot, NarrowCandlesAreSolidColumnsAndNoneVanishes)
{
    // Four pixels a candle, and four candles a pixel.
    const struct
    {
        double width;
        int candles;
    } cases[] = {{0.5, 150}, {1.0, 150}, {2.0, 150}, {1.0, 2400}};
    for (const auto& c : cases) {
        PricePane pane(c.width, c.candles);
        const QImage image = pane.drawn();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor color = image.pixelColor(x, y);
                ASSERT_TRUE(color == white || color == rise || color == fall)
                    << c.width << "/" << c.candles << ": no blended pixel at " << x << ", " << y;
            }
        for (const ChartTradingRangePlot::Bar& bar : pane.plot->bars()) {
            const QPointF point = pane.graph.widgetPointFromGraphPoint(
                pane.graph.defaultPlotSpace()->graphPointForPlotPoint({bar.location, (bar.high + bar.low) / 2}));
            bool inked = false;
            for (int dx = -1; dx <= 1; ++dx)
                inked |= image.pixelColor(int(std::floor(point.x())) + dx, int(std::floor(point.y()))) != white;
            EXPECT_TRUE(inked) << c.width << "/" << c.candles << ": candle " << bar.recordIndex;
        }
    }
}
