/*
 * Checks the indicator panel of KLinePlotItem: how hiding it re-lays the three host views, which
 * index-graph curves each indicator switch shows, how unknown curve identifiers are handled, and
 * what the title-row data maps hold. The helpers read the visible index curves, the three view
 * frames and the volume graph's bottom padding, so each test compares a whole state at once.
 */
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "KLinePlotItemFixture.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartPlot.h"
#include "Public/QVTools.h"

#include <gtest/gtest.h>

namespace {
using Item = KLinePlotItem;
using kline_fixture::Bars;
using Chart = kline_fixture::Chart<>;

// Keeps the index graph's order, so the tests compare exact lists.
QStringList shownIndicatorCurves(const Item& item)
{
    QStringList shown;
    for (const QString& identifier : item.allCurvesInIndexGraphIdentifierMArr())
        if (!item.isCurveHidden(identifier))
            shown << identifier;
    return shown;
}

struct Frames
{
    QRectF price;
    QRectF volume;
    QRectF index;
    // The defaulted equality lets EXPECT_EQ compare all three frames at once.
    bool operator==(const Frames&) const = default;
};

Frames framesOf(const Item& item)
{
    return {item.plotView()->frame(), item.quotaView()->frame(), item.indexView()->frame()};
}

double volumeBottomPadding(const Chart& chart)
{
    return chart.graph("graph_volume")->paddings().bottom();
}

} // namespace

TEST(KLinePlotItem, IndicatorPanelHidesWithTheLayoutOfItsTable)
{
    Chart chart(800, 400);
    Item& item = chart.item;
    // In bottom-up frames at 800 × 400, price sits on top with half the height, and volume and
    // index take a quarter each.
    const Frames shown{QRectF(0, 200, 800, 200), QRectF(0, 100, 800, 100), QRectF(0, 0, 800, 100)};
    EXPECT_EQ(framesOf(item), shown);

    // Hiding position 2 gives the index's share away: price gets 280 and volume 120 of the 400,
    // the index is zero high, and the volume graph takes a bottom padding of 18.
    item.setCurvePosition(2, true);
    EXPECT_EQ(framesOf(item), (Frames{QRectF(0, 120, 800, 280), QRectF(0, 0, 800, 120), QRectF(0, 0, 800, 0)}));
    EXPECT_TRUE(item.indexView()->isHidden());
    EXPECT_EQ(volumeBottomPadding(chart), 18);

    // Hiding again lays out nothing.
    item.setVolumeAreaBottomPadding(5);
    // The volume padding stays at 5 instead of going back to 18.
    item.setCurvePosition(2, true);
    EXPECT_EQ(volumeBottomPadding(chart), 5);

    // Showing the panel again restores the frames and sets the volume padding to 0.
    item.setCurvePosition(2, false);
    EXPECT_EQ(framesOf(item), shown);
    EXPECT_FALSE(item.indexView()->isHidden());
    EXPECT_EQ(volumeBottomPadding(chart), 0);

    item.setHostingView(item.plotView(), true);
    // For position 1 nothing changes: the frames and the price view's visibility stay as they
    // were.
    item.setCurvePosition(1, true);
    EXPECT_EQ(framesOf(item), shown);
    EXPECT_FALSE(item.plotView()->isHidden());
}

TEST(KLinePlotItem, IndicatorSwitchShowsOnlyItsCurves)
{
    Bars bars;
    Chart chart;
    chart.load(bars.days(120), 120);
    Item& item = chart.item;
    EXPECT_EQ(shownIndicatorCurves(item), (QStringList{"MACD_MACD_data_plot", "BOLL_OHLC_data_plot"}))
        << "indicator lines start hidden";

    // CCI is index type 5, and the index graph's y range takes the CCI range.
    item.showIndex_CCI();
    EXPECT_EQ(item.indexType(), 5u);
    EXPECT_EQ(shownIndicatorCurves(item), QStringList{"CCI_CCI_data_plot"});
    EXPECT_DOUBLE_EQ(item.index_yxias_max(), item.index_cci_yxias_max()) << "the graph takes the CCI range";

    item.showIndex_BOLL();
    EXPECT_EQ(shownIndicatorCurves(item),
              (QStringList{"BOLL_OHLC_data_plot", "BOLL_MID_data_plot", "BOLL_UPPER_data_plot", "BOLL_LOWER_data_plot"}));

    item.showIndex_MACD();
    EXPECT_EQ(item.indexType(), 0u);
    EXPECT_EQ(shownIndicatorCurves(item),
              (QStringList{"MACD_MACD_data_plot", "MACD_DIFF_data_plot", "MACD_DEA_data_plot"}));
    // A switch touches only index-graph curves; the price graph's MA1 stays shown.
    EXPECT_FALSE(item.isCurveHidden("MA1_data_plot")) << "other graphs' curves stay";
}

TEST(KLinePlotItem, UnknownCurvesAreHiddenAndUntouched)
{
    Bars bars;
    Chart chart;
    chart.load(bars.days(30), 30);
    EXPECT_TRUE(chart.item.isCurveHidden("no_such_plot"));
    EXPECT_EQ(chart.item.getPlotWithIdentifier("no_such_plot"), nullptr);
    // Hiding an unknown identifier leaves the other curves alone.
    chart.item.hideCurveWithIdentifier("no_such_plot");
    EXPECT_FALSE(chart.item.isCurveHidden("MA1_data_plot"));
    chart.item.hideCurveWithIdentifier("MA1_data_plot");
    EXPECT_TRUE(chart.item.isCurveHidden("MA1_data_plot"));
    // A hidden curve's plot is still found, and it is the same object its graph holds.
    EXPECT_EQ(chart.item.getPlotWithIdentifier("MA1_data_plot"),
              chart.graph("graph_plot")->plotWithIdentifier("MA1_data_plot"));
}

TEST(KLinePlotItem, TitleDataCarryTheKeysTheTitleRowsRead)
{
    Bars bars;
    Chart chart;
    chart.item.setMarket("USHA");
    chart.load(bars.days(100), 100);
    Item& item = chart.item;

    const QVariantMap index = *item.getIndexIndicatorDataWithXPoint(99);
    EXPECT_EQ(index.value("Title"), "MACD(12,26,9)");
    // QVariantMap keys come back sorted.
    EXPECT_EQ(index.keys(), (QStringList{"DEA", "DIFF", "MACD", "Title"}));
    EXPECT_EQ(index.value("DIFF"), item.MACD_DIFF_WithXPoint(99));
    item.setIndexType(Item::IndexType(4));
    // Type 4 yields no title data.
    EXPECT_FALSE(item.getIndexIndicatorDataWithXPoint(99).has_value());
    item.setIndexType(Item::RSI);
    EXPECT_EQ(item.getIndexIndicatorDataWithXPoint(99)->value("Title"), "RSI(6,12,24)");

    // The first record lies before every average's first point.
    const QVariantMap price = *item.getOHLCIndicatorDataWithXPoint(0);
    EXPECT_EQ(price.value("Title"), "");
    EXPECT_EQ(price.value("MA1"), "--") << "no false 0";
    const QVariantMap newest = *item.getOHLCIndicatorDataWithXPoint(99);
    EXPECT_EQ(newest.value("MA1"), QVTools::number(item.MAWithXPoint(1, 99).toDouble(), 2, 2, false));
    EXPECT_EQ(newest.value("MA1").toString().section('.', 1).size(), 2) << "the market's decimals";
    // The price title takes the first entry of the title data.
    item.setTitleDataArray({"浦发银行", "600000"});
    EXPECT_EQ(item.getOHLCIndicatorDataWithXPoint(99)->value("Title"), "浦发银行");

    const QVariantMap volume = *item.getVolumeIndicatorDataWithXPoint(0);
    EXPECT_EQ(volume.value("Title"), "成交量");
    EXPECT_EQ(volume.value("VOLMA1"), "") << "volume averages as they read";
    EXPECT_EQ(volume.value("Volume"), item.volumeWithXPoint(0));
    EXPECT_EQ(volume.value("Color").value<QColor>(), QColor(233, 51, 51));
    // Bar −1, outside the records, gets the same colour as bar 0.
    EXPECT_EQ(item.getVolumeIndicatorDataWithXPoint(-1)->value("Color").value<QColor>(), QColor(233, 51, 51));
}
