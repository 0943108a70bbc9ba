/*
 * Checks the two markers that KLinePlotItem puts on the price graph at the lowest low and the
 * highest high of the bars in view. MarkedChart builds a 1000 by 600 chart with a fake text
 * measurer. On each show it hands the item its curves, axis length and zoom state, then reloads.
 * barsWith makes bars whose extremes sit at chosen bars, and shownOf reads back a marker's text,
 * its anchor and the side of the bar its text lies on. The tests cover text and side, ties, reuse
 * of one marker across reloads, hiding when there are no records, and remaking markers on a new
 * render.
 */
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "FakeTextMeasurer.h"
#include "KLinePlotItemFixture.h"
#include "Platform/ChartAnnotation.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"

#include <gtest/gtest.h>

namespace {

using kline_fixture::Bar;
using kline_fixture::Bars;
using Chart = kline_fixture::Chart<>;

constexpr int BarCount = 120;
// With 8 + 3 points a bar over 80 slots the window is bars 42 ... 119; the estimate of the
// newest bar, (119 - 42) * 11 + 100, passes the 1000-point view's limit of 890.
constexpr int FirstInView = 42;
constexpr int MidView = 60;
constexpr int RightEdge = BarCount - 1;

// Flat bars halfway between low and high, but for the lowest low and highest high at the
// bars given (and at `tiedHigh` too when it is not negative).
std::vector<CurveObject> barsWith(Bars& bars, double low, double high, int lowBar, int highBar, int tiedHigh = -1)
{
    QList<Bar> list;
    const double middle = (low + high) / 2;
    // Every unmarked bar spans the middle plus or minus a quarter of the range. For 11.80 and
    // 12.30 that is 11.925 to 12.175, so only the marked bars reach the extremes.
    const double spread = (high - low) / 4;
    for (int i = 0; i < BarCount; ++i) {
        // The default tiedHigh of -1 matches no index, so then only highBar carries the high.
        const bool highest = i == highBar || i == tiedHigh;
        list.append({kline_fixture::dateNumber(QDate(2021, 1, 4).addDays(i)), middle, highest ? high : middle + spread,
                     i == lowBar ? low : middle - spread, middle, 1000, 1e4, 1});
    }
    return bars.curvesOf(list, false);
}

struct MarkedChart
{
    MarkedChart()
        : chart(1000, 600)
    {
        chart.item.setMarket(QStringLiteral("USHA"));
        chart.item.setTextMeasurer(&measurer);
    }

    void show(const std::vector<CurveObject>& curves, std::int64_t count = BarCount)
    {
        chart.item.setCurvesMArray(curves);
        // The x axis length is count - 1, covering bars 0 to count - 1, or -1 when count is 0.
        chart.item.setXxias_length(double(count - 1));
        chart.item.setKLinePlotItemStateWithBarWidth(8, 3, 80);
        chart.item.reloadData();
    }

    FakeTextMeasurer measurer;
    Chart chart;
};

enum Side { Left, Right };

struct Shown
{
    QString text;
    Side side;
    QPointF anchor;
};

// If the frame's left edge is on the bar's x, the text runs to the right of the bar. Otherwise it
// ends at the bar and lies to its left.
Shown shownOf(const std::shared_ptr<ChartAnnotation>& marker)
{
    const auto* layer = static_cast<const ChartTextLayer*>(marker->contentLayer().get());
    const QRectF frame = marker->contentFrameInGraph();
    const QPointF anchor = *marker->anchorPlotPoint();
    const double anchorX = marker->plotSpace()->graphPointForPlotPoint(anchor).x();
    // The text starts at the bar's centre or ends there.
    EXPECT_TRUE(qFuzzyCompare(frame.left(), anchorX) || qFuzzyCompare(frame.right(), anchorX)) << layer->text().toStdString();
    return {layer->text(), qFuzzyCompare(frame.left(), anchorX) ? Right : Left, anchor};
}

} // namespace

TEST(KLinePlotItem, MarkersShowTheExtremesInViewOnTheSideThatFits)
{
    struct Case
    {
        double low;
        double high;
        int highBar;
        QString lowText;
        QString highText;
        Side highSide;
    };
    // The low at bar 50 always reads to the right, and so does a high at MidView. A high at bar
    // 119 must read to the left, with the arrow after the text, and its expected text keeps two
    // decimals where the right-side text for the same value is rounded.
    const Case cases[] = {
        {1500.4, 1620.7, MidView, "←1500", "←1621", Right},
        {1500.4, 1620.7, RightEdge, "←1500", "1620.70→", Left},
        {980, 1020, MidView, "←980.00", "←1020.00", Right},
        {11.80, 12.30, MidView, "←11.80", "←12.30", Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highText.toStdString());
        Bars bars;
        MarkedChart marked;
        marked.show(barsWith(bars, c.low, c.high, 50, c.highBar));
        KLinePlotItem& item = marked.chart.item;
        // Every case relies on this window, which keeps bars 50 and 60 in view.
        ASSERT_EQ(item.start(), FirstInView);

        const Shown low = shownOf(item.yMinAnnotation());
        EXPECT_EQ(low.text, c.lowText);
        EXPECT_EQ(low.side, Right);
        EXPECT_EQ(low.anchor, QPointF(50, c.low));
        const Shown high = shownOf(item.yMaxAnnotation());
        EXPECT_EQ(high.text, c.highText);
        EXPECT_EQ(high.side, c.highSide);
        EXPECT_EQ(high.anchor, QPointF(c.highBar, c.high));
        const ChartGraph* price = marked.chart.graph("graph_plot");
        EXPECT_TRUE(price->containsAnnotation(item.yMinAnnotation()));
        EXPECT_TRUE(price->containsAnnotation(item.yMaxAnnotation()));
    }
}

TEST(KLinePlotItem, MarkerOfATiedHighGoesToTheLaterBar)
{
    Bars bars;
    MarkedChart marked;
    // The highs at bars 55 and 70 are equal, and the marker must anchor at the later one, 70.
    marked.show(barsWith(bars, 11.80, 12.30, 50, 55, 70));
    EXPECT_EQ(shownOf(marked.chart.item.yMaxAnnotation()).anchor, QPointF(70, 12.30));
}

TEST(KLinePlotItem, MarkersAreMovedAndRetextedWithTheWidthOfTheNewText)
{
    Bars bars;
    MarkedChart marked;
    KLinePlotItem& item = marked.chart.item;
    marked.show(barsWith(bars, 11.80, 12.30, 50, MidView));
    // The marker is kept so the second show can be compared against it by pointer.
    const std::shared_ptr<ChartAnnotation> high = item.yMaxAnnotation();
    // "←12.30": six characters of 7 points and the text layer's margins.
    EXPECT_EQ(high->displacement(), QPointF(23, 0));

    // The displacement puts the frame's near edge on the bar. Half of 8 × 7 points plus 2 points
    // of margin gives 30, negative because the text now lies left. The same sum gives 23 for the
    // six characters before.
    marked.show(barsWith(bars, 980, 1020, 50, RightEdge));
    EXPECT_EQ(item.yMaxAnnotation(), high) << "made once";
    EXPECT_EQ(marked.chart.graph("graph_plot")->annotations().size(), 3u) << "both markers and the title row";
    // "1020.00→": eight characters, now to the left.
    EXPECT_EQ(high->displacement(), QPointF(-30, 0));
    EXPECT_EQ(shownOf(high).anchor, QPointF(RightEdge, 1020));
}

TEST(KLinePlotItem, MarkersHideWithoutPriceRecordsAndReturnWithThem)
{
    Bars bars;
    MarkedChart marked;
    KLinePlotItem& item = marked.chart.item;
    // The chart view's curves after its bars were dropped.
    const std::vector<CurveObject> none = bars.curvesOf({}, false);
    // With zero records on the first show, no marker is ever made.
    marked.show(none, 0);
    EXPECT_EQ(item.yMaxAnnotation(), nullptr);
    EXPECT_EQ(item.yMinAnnotation(), nullptr);

    marked.show(barsWith(bars, 11.80, 12.30, 50, MidView));
    // Once made, the markers stay when the records go; only their content layers are hidden, and
    // the next show with bars brings them back.
    marked.show(none, 0);
    ASSERT_NE(item.yMaxAnnotation(), nullptr);
    EXPECT_TRUE(item.yMaxAnnotation()->contentLayer()->isHidden());
    EXPECT_TRUE(item.yMinAnnotation()->contentLayer()->isHidden());

    marked.show(barsWith(bars, 11.80, 12.30, 50, MidView));
    EXPECT_FALSE(item.yMaxAnnotation()->contentLayer()->isHidden());
    EXPECT_FALSE(item.yMinAnnotation()->contentLayer()->isHidden());
    EXPECT_EQ(shownOf(item.yMinAnnotation()).text, "←11.80");
}

TEST(KLinePlotItem, MarkersAreMadeAgainOnTheGraphOfANewRender)
{
    Bars bars;
    MarkedChart marked;
    KLinePlotItem& item = marked.chart.item;
    marked.show(barsWith(bars, 11.80, 12.30, 50, MidView));
    // After a new render, the next show must put the same markers on the price graph found by
    // name, with no duplicates.
    item.renderInView(&marked.chart.view, std::nullopt, true);
    marked.show(barsWith(bars, 11.80, 12.30, 50, MidView));
    const ChartGraph* price = marked.chart.graph("graph_plot");
    EXPECT_TRUE(price->containsAnnotation(item.yMaxAnnotation()));
    EXPECT_EQ(price->annotations().size(), 3u) << "both markers and the title row";
}
