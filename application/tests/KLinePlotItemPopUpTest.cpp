/*
 * Tests the item's request for a history window and what clears it: the pop-up notification and
 * its payload, the closed-window notification, Escape, and the two colour themes. The PopUp
 * fixture loads 100 day bars, turns the crosshair on and puts a fake pointer over record 90.2 of
 * the price graph. The item then reads the pointer's position from the service when it builds a
 * request. CancellingItem replaces two virtual crosshair hooks with recorders, so the Escape test
 * sees which hooks ran and in what order.
 */
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "FakePointerService.h"
#include "KLinePlotItemFixture.h"
#include "NotificationSpy.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include <gtest/gtest.h>

namespace {
using Item = KLinePlotItem;
using kline_fixture::Bars;

const QString Pop = QString(AppNotification::PopHistoryFenshiGraphNotification);
// Posting this name is how the closed window is reported back to every item observing it.
const QString Closed = QString(AppNotification::closeHistoryFSNotificationAndChangeFlag);

// Counts the crosshair hooks that Escape runs.
class CancellingItem : public KLinePlotItem
{
public:
    using KLinePlotItem::KLinePlotItem;
    // The overrides only record their name, so calls lists the hooks run, in call order, without
    // their real effect.
    void cancelCrossLine() override { calls << "cancel cross"; }
    void cancelDisplayPriceAndData() override { calls << "cancel read-outs"; }
    QStringList calls;
};

// 100 day bars from 1 March 2021 on an 800 x 600 chart with a crosshair drawn; the pointer
// is a fake.
struct PopUp
{
    PopUp()
    {
        chart.item.setPointerService(&pointer);
        chart.item.setMarket("USHA");
        chart.item.setStockCode("600000");
        chart.item.setTitleDataArray({"浦发银行"});
        chart.load(bars.days(100), 100);
        chart.item.setIsCrossLineShowed(true);
        // 90.2 rounds to record 90, the record every request in PopUp posts unless a test moves
        // the pointer.
        pointAt(90.2);
    }

    // The pointer over the price graph at a record position.
    void pointAt(double x)
    {
        // Unlike the pointer tests, no event is sent; only the fake pointer's position changes,
        // and the item reads it when asked to pop up.
        const ChartGraph& price = *chart.graph("graph_plot");
        const QPointF graphPoint = price.defaultPlotSpace()->graphPointForPlotPoint({x, 10.5});
        pointer.setPosition(price.widget()->mapToGlobal(price.widgetPointFromGraphPoint(graphPoint)));
    }

    QString postedDate() const { return spy.lastObject(Pop).toMap().value("dateStr").toString(); }

    Bars bars;
    NotificationCenter center;
    NotificationSpy spy{center, {Pop}};
    FakePointerService pointer;
    // The template argument makes the fixture build the recording subclass instead of a plain
    // item.
    kline_fixture::Chart<CancellingItem> chart{800, 600, false, false, nullptr, &center};
};

} // namespace

// With start 22 the pointer at 90.2 posts record 90, 1 March + 90 days = 30 May. A call while the
// window is flagged open returns false, posts nothing and clears the flag, so the third call posts
// again. Without a crosshair nothing is posted.
TEST(KLinePlotItem, PopUpAsksOnceThenClearsThenAsksAgain)
{
    PopUp p;
    ASSERT_EQ(p.chart.item.start(), 22);
    EXPECT_TRUE(p.chart.item.popHistoryFenshiWindow());
    EXPECT_EQ(p.spy.count(Pop), 1);
    EXPECT_TRUE(p.chart.item.isHistoryFenShiPoped());
    EXPECT_EQ(p.postedDate(), "20210530") << "record 90";

    EXPECT_FALSE(p.chart.item.popHistoryFenshiWindow());
    EXPECT_EQ(p.spy.count(Pop), 1);
    EXPECT_FALSE(p.chart.item.isHistoryFenShiPoped());

    EXPECT_TRUE(p.chart.item.popHistoryFenshiWindow());
    EXPECT_EQ(p.spy.count(Pop), 2);

    p.chart.item.setIsCrossLineShowed(false);
    p.chart.item.setIsHistoryFenShiPoped(false);
    EXPECT_FALSE(p.chart.item.popHistoryFenshiWindow()) << "no crosshair";
    EXPECT_EQ(p.spy.count(Pop), 2);
}

TEST(KLinePlotItem, PopUpRecordIsTheKeyboardOneOrThePointersNearest)
{
    PopUp p;
    Item& item = p.chart.item;
    // With keyboard focus, record 42 (1 March + 42 days = 12 April) is posted regardless of the
    // pointer.
    item.setIsFocusOnKLine(true);
    item.setFocusPointXIndex(42);
    item.methodToPopHistoryFenshiWindow();
    EXPECT_EQ(p.postedDate(), "20210412") << "record 42, wherever the pointer is";

    item.setIsFocusOnKLine(false);
    struct Case
    {
        double x;
        const char* date;
    };
    // Record 18 is 19 March; 17 is 18 March; 0 is 1 March.
    for (const Case c : {Case{17.5, "20210319"}, Case{17.49, "20210318"}, Case{-0.7, "20210301"}}) {
        p.pointAt(c.x);
        item.methodToPopHistoryFenshiWindow();
        EXPECT_EQ(p.postedDate(), c.date) << c.x;
    }
}

// Record 104 lies past the last record, 99: the call reports true but posts nothing and leaves the
// flag clear.
TEST(KLinePlotItem, PopUpPastTheLastBarPostsNothing)
{
    PopUp p;
    p.pointAt(104);
    EXPECT_TRUE(p.chart.item.popHistoryFenshiWindow());
    EXPECT_EQ(p.spy.count(Pop), 0);
    EXPECT_FALSE(p.chart.item.isHistoryFenShiPoped());
}

TEST(KLinePlotItem, PopUpPayloadEndsAtTheFirstAbsentValue)
{
    PopUp p;
    p.chart.item.methodToPopHistoryFenshiWindow();
    const QVariantMap payload = p.spy.lastObject(Pop).toMap();
    // QVariantMap keeps its keys sorted, so this compares the set of keys.
    EXPECT_EQ(payload.keys(), (QStringList{"dateStr", "market", "stockCode", "titleData"}));
    EXPECT_EQ(payload.value("market"), "USHA");
    EXPECT_EQ(payload.value("stockCode"), "600000");
    EXPECT_EQ(payload.value("titleData").toList(), QVariantList{"浦发银行"});

    Bars bars;
    NotificationCenter center;
    NotificationSpy spy(center, {Pop});
    FakePointerService pointer;
    // A second chart without market, stock code or title posts a payload holding only the date of
    // record 3, 4 March.
    kline_fixture::Chart<> chart(800, 600, false, false, nullptr, &center);
    chart.item.setPointerService(&pointer);
    chart.load(bars.days(30), 30);
    chart.item.setIsFocusOnKLine(true);
    chart.item.setFocusPointXIndex(3);
    chart.item.methodToPopHistoryFenshiWindow();
    EXPECT_EQ(spy.lastObject(Pop).toMap(), (QVariantMap{{"dateStr", "20210304"}})) << "no market";
}

// The closed notification clears the flag, so the next request posts at once.
TEST(KLinePlotItem, ClosedHistoryWindowClearsTheFlagUntilTheItemIsGone)
{
    NotificationCenter center;
    {
        PopUp p;
        p.chart.item.popHistoryFenshiWindow();
        ASSERT_TRUE(p.chart.item.isHistoryFenShiPoped());
        p.center.post(Closed);
        EXPECT_FALSE(p.chart.item.isHistoryFenShiPoped());
        EXPECT_TRUE(p.chart.item.popHistoryFenshiWindow()) << "the next request posts at once";
        EXPECT_EQ(p.spy.count(Pop), 2);
    }
    // A bare item registers exactly one observer of Closed and removes it when destroyed, so the
    // final post reaches no item.
    auto item = std::make_unique<Item>(nullptr, &center);
    EXPECT_EQ(center.observerCount(Closed), 1);
    item.reset();
    EXPECT_EQ(center.observerCount(Closed), 0);
    center.post(Closed);
}

TEST(KLinePlotItem, EscapeRemovesOnlyAShownCrosshair)
{
    PopUp p;
    CancellingItem& item = p.chart.item;
    // With showCrossLine off, Escape runs no hook and leaves the shown flag set.
    item.setShowCrossLine(false);
    EXPECT_FALSE(item.escToCancelCross());
    EXPECT_TRUE(item.calls.isEmpty());
    EXPECT_TRUE(item.isCrossLineShowed());

    item.setShowCrossLine(true);
    // With it on, the crosshair hook runs before the read-out hook and the crosshair is switched
    // off; a second Escape has nothing to remove.
    EXPECT_TRUE(item.escToCancelCross());
    EXPECT_EQ(item.calls, (QStringList{"cancel cross", "cancel read-outs"}));
    EXPECT_FALSE(item.isCrossLineShowed());
    EXPECT_FALSE(item.escToCancelCross());
}

TEST(KLinePlotItem, BothThemesGiveWhiteGraphsAndTheSameColours)
{
    struct Colours
    {
        QColor label, floatLayer, floatText, crossLine, title;
        // Defaulted comparison compares every colour field in order, so one call checks all five.
        bool operator==(const Colours&) const = default;
    };
    const auto coloursOf = [](const Item& item) {
        return Colours{item.labelColor(), item.floatLayerColor(), item.floatLayerTextColor(), item.crossLineColor(),
                       item.indicatorTitleColor()};
    };
    kline_fixture::Chart<> white;
    kline_fixture::Chart<> black;
    const QColor titleBefore = white.item.indicatorTitleColor();
    white.item.resetThemeToWhite();
    black.item.resetThemeToBlack();
    EXPECT_EQ(coloursOf(white.item), coloursOf(black.item));
    EXPECT_EQ(white.item.crossLineColor(), QColor(178, 201, 230));
    EXPECT_EQ(white.item.labelColor(), QColor(212, 229, 250));
    EXPECT_EQ(white.item.floatLayerColor(), QColor(248, 249, 251, 204));
    EXPECT_EQ(white.item.floatLayerTextColor(), QColor(30, 50, 65));
    // The title colour read before any theme is applied is unchanged by resetThemeToWhite.
    EXPECT_EQ(white.item.indicatorTitleColor(), titleBefore) << "the title rows keep theirs";
    for (const auto* chart : {&white, &black}) {
        for (const std::unique_ptr<ChartGraph>& graph : chart->item.graphs()) {
            EXPECT_EQ(graph->fill(), QColor(Qt::white));
            EXPECT_EQ(graph->plotAreaFrame().fill(), QColor(Qt::white));
        }
    }
}
