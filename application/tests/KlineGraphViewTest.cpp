/*
 * Exercises KlineGraphView against the fake data service, login clock and timer factory that
 * KlineChart holds. It covers the request texts and instances the view writes, how replies under
 * each instance change the loaded bars, and the refresh timer. It also covers zoom levels, step
 * sizes and scrolling, the 29 curves and the indicator panel, and the plot item installed on first
 * show. Tests act on the view, then inject pages, refreshes, pushed tables or failures under an
 * instance. They read the outcome from the service's recorded writes, the bar count, the view
 * model and the plot item.
 */
#include "GUI_Layer/Drawing/KlineGraphView.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"
#include "Platform/ChartGraph.h"
#include "Platform/UserDefaults.h"
#include "Public/EnvironmentVariablesManager.h"
#include "Public/KLineSettingEntity.h"
#include "Public/KLineSettingManager.h"

#include "KlineChartFixture.h"
#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <functional>

using namespace kline_chart;

namespace {

// Keeps curve order, so comparing two lists also checks their order.
QStringList identifiersOf(const std::vector<CurveObject>& curves)
{
    QStringList identifiers;
    for (const CurveObject& curve : curves)
        identifiers << curve.curveIdentifier();
    return identifiers;
}

} // namespace

// ---- Requests ----------------------------------------------------------------------

TEST(KlineGraphView, SendsTheSixRequestsUnderTheirInstances)
{
    struct Case
    {
        const char* name;
        std::function<void(KlineGraphView&)> act;
        QString text;
        // The instance the fake service records for the write, which need not match the instance
        // in the text.
        long instance;
        // Whether the ex-rights text is appended after an ampersand.
        bool carriesExRight;
    };
    // Shared tail of every page and refresh request; the subscription and cancel texts lack it.
    const QString datatype = QStringLiteral("datatype=7,8,9,11,13,19,7997896");
    // The older page asks 400 bars ending at 20200101, the first loaded date. The refresh asks one
    // bar under instance 1046. The subscription is recorded under 10131, while the cancel is
    // recorded under 20011.
    const QList<Case> cases = {
        {"first page", [](KlineGraphView& v) { v.requestData(5); },
         "id=5&instance=1045&zipversion=3&code=600000&market=USHA&start=-399&end=0&" + datatype, 1045, true},
        {"ex-rights", [](KlineGraphView& v) { v.requestExRight(5); },
         "id=5&instance=1045&zipversion=3&code=600000&market=USHA&start=-398&end=0&" + datatype, 1045, true},
        {"older page", [](KlineGraphView& v) { v.setRequireDataCount(400); v.requestRequiredData(); },
         "id=5&instance=1045&zipversion=3&code=600000&market=USHA&start=-400&end=20200101&" + datatype, 1045, true},
        {"refresh", [](KlineGraphView& v) { v.replacePushWithRequest(); },
         "id=5&instance=1046&zipversion=3&code=600000&market=USHA&start=-1&end=0&" + datatype, 1046, true},
        {"subscription", [](KlineGraphView& v) { v.order(); },
         "id=10131&instance=20010&zipversion=3&action=add&codelist=600000&market=USHA", 10131, false},
        {"cancel", [](KlineGraphView& v) { v.deleteOrder(); },
         "id=10131&instance=20011&zipversion=3&action=delete&codelist=600000&market=USHA", 20011, false},
    };
    // Each case runs once without ex-rights text and once with "fuquan=B".
    for (const QString& exRight : {QString(), QStringLiteral("fuquan=B")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + exRight.toStdString());
            KlineChart chart;
            chart.show();
            chart.load(399);
            chart.login.setServerTime(shanghaiSeconds(2024, 3, 4, 10, 0));
            chart.view.setExRightStateStr(exRight);
            // Drops the writes made by loading, so each action must produce exactly one write.
            chart.service.clearRecords();

            c.act(chart.view);

            ASSERT_EQ(chart.service.writes().size(), 1);
            const FakeDataServiceWrite& write = chart.service.writes().first();
            EXPECT_EQ(write.text, c.text + (c.carriesExRight && !exRight.isEmpty() ? "&" + exRight : QString()));
            EXPECT_EQ(write.instance, c.instance);
            // Each write carries a 10-second timeout and the view itself as the delegate.
            EXPECT_EQ(write.timeoutSeconds, 10.0);
            EXPECT_EQ(write.delegate, &chart.view);
        }
    }
}

// Two charts on one stock share the server's subscription: the first cancel leaves it, the last
// one sends it.
TEST(KlineGraphView, ACancelLeavesTheSubscriptionAnotherChartOfTheStockHolds)
{
    FakeDataService service;
    // Both views start on the same default stock, as the ASSERT checks.
    KlineGraphView first(nullptr, &service);
    KlineGraphView second(nullptr, &service);
    ASSERT_EQ(first.stockCode(), second.stockCode());
    first.order();
    second.order();
    service.clearRecords();

    // The first cancel writes nothing while the second view still holds the order; only the second
    // sends the delete.
    first.deleteOrder();
    EXPECT_TRUE(service.writes().isEmpty());
    second.deleteOrder();
    EXPECT_EQ(service.writtenTexts(),
              QStringList{QStringLiteral("id=10131&instance=20011&zipversion=3&action=delete&codelist=600000&market=USHA")});
}

TEST(KlineGraphView, TakesItsIdsAndExRightsFromTheHostAndTheUserDefaults)
{
    // The ex-rights text is read from the ExRightType default when the view is built. Removing the
    // key afterwards leaves that view unchanged, and a view built later gets an empty string.
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("fuquan=Q"), QStringLiteral("ExRightType"));
    FakeDataService service;
    KlineGraphView fromDefaults(nullptr, &service);
    UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("ExRightType"));
    EXPECT_EQ(fromDefaults.exRightStateStr(), "fuquan=Q");
    // Defaults with no host setting: instance 1045, code 600000, market USHA.
    EXPECT_EQ(fromDefaults.instanceId(), 1045);
    EXPECT_EQ(fromDefaults.stockCode(), "600000");
    EXPECT_EQ(fromDefaults.market(), "USHA");
    EXPECT_EQ(KlineGraphView(nullptr, &service).exRightStateStr(), "");

    KlineChart chart;
    // Pages go out under the host's 242002, and the refresh goes out under the next number,
    // 242003.
    chart.view.setInstanceId(242002);
    chart.view.requestData(16);
    chart.inject(242002, dayBars(399));
    chart.login.setServerTime(shanghaiSeconds(2024, 3, 4, 10, 0));
    chart.view.replacePushWithRequest();
    EXPECT_EQ(chart.service.writes().first().text,
              "id=16&instance=242002&zipversion=3&code=600000&market=USHA&start=-399&end=0&datatype=7,8,9,11,13,19,7997896");
    EXPECT_EQ(chart.service.writes().last().instance, 242003);
    EXPECT_TRUE(chart.lastText().startsWith("id=16&instance=242003&"));
}

TEST(KlineGraphView, AsksQuartersAndYearsWithTheTurnoverAndOtherCyclesForNothing)
{
    KlineChart index(800, QStringLiteral("USHI"), QStringLiteral("000001"));
    // An index chart asks cycle 13 with the full datatype list and cycle 11 without its last
    // entry.
    index.view.requestData(13);
    EXPECT_TRUE(index.lastText().endsWith("datatype=7,8,9,11,13,19,7997896"));
    index.view.requestData(11);
    EXPECT_TRUE(index.lastText().endsWith("datatype=7,8,9,11,13,19"));
    // These cycles write nothing, for a first page or for an older one.
    for (std::uint64_t cycle : {0, 4, 6, 10, 20}) {
        KlineChart chart;
        chart.view.requestData(cycle);
        chart.view.requestRequiredData();
        EXPECT_TRUE(chart.service.writes().isEmpty()) << cycle;
    }
}

TEST(KlineGraphView, SendsNothingForAMissingOrUnsafeCodeMarketOrExRightText)
{
    struct Case
    {
        QString code;
        QString market;
        QString exRight;
    };
    // Empty code, empty market, a code holding an ampersand or a space, or ex-rights text carrying
    // an ampersand or only another key: every request path must stay silent.
    const QList<Case> cases = {{"", "USHA", ""},
                               {"600000", "", ""},
                               {"600&000", "USHA", ""},
                               {"600 000", "USHA", ""},
                               {"600000", "USHA", "fuquan=B&code=1"},
                               {"600000", "USHA", "code=1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.code + "/" + c.market + "/" + c.exRight).toStdString());
        KlineChart chart(800, c.market, c.code);
        chart.show();
        chart.login.setServerTime(shanghaiSeconds(2024, 3, 4, 10, 0));
        chart.view.setExRightStateStr(c.exRight);
        chart.view.requestData(5);
        chart.view.requestExRight(5);
        chart.view.requestRequiredData();
        chart.view.replacePushWithRequest();
        // The push orders carry no ex-rights text.
        if (c.exRight.isEmpty()) {
            chart.view.order();
            chart.view.deleteOrder();
        }
        EXPECT_TRUE(chart.service.writes().isEmpty());
    }
}

TEST(KlineGraphView, ExRightReloadKeepsTheZoomAndScrollAndAsksForTheLoadedCount)
{
    KlineChart fresh;
    fresh.show();
    // With nothing loaded, the ex-rights reload asks for 10 bars.
    fresh.view.requestExRight(5);
    EXPECT_TRUE(fresh.lastText().contains("&start=-10&end=0&"));

    KlineChart chart;
    WatchedPlotItem& item = chart.show();
    chart.load(399);
    chart.view.setCurrentLevel(7);
    chart.view.setAccumulateStepSize(2);
    // The move count of -20 is set before start is captured. The reload shifts start by it, keeps
    // the level, step size and move count, and clears the loaded bars until the reply comes.
    item.setMoveCount(-20);
    const std::int64_t start = item.start();
    chart.view.requestExRight(12);

    EXPECT_TRUE(chart.lastText().startsWith("id=12&instance=1045&zipversion=3&code=600000&market=USHA&start=-398&end=0&"));
    EXPECT_EQ(chart.view.currentKLineCycleType(), 12u);
    EXPECT_EQ(chart.view.currentLevel(), 7u);
    EXPECT_EQ(chart.view.accumulateStepSize(), 2u);
    EXPECT_EQ(item.moveCount(), -20);
    EXPECT_EQ(item.start(), start - 20);
    EXPECT_EQ(chart.view.localDataCount(), 0u);
    EXPECT_EQ(chart.bars(), 0);
    EXPECT_FALSE(chart.view.kLineHasData());
}

TEST(KlineGraphView, ExRightReloadOfAnEmptiedChartAsksForAFirstPage)
{
    KlineChart chart;
    chart.show();
    chart.load(399);
    // A failed page empties the chart, so the reload falls back to a 399-bar first page.
    chart.service.injectFailure(Page);
    chart.view.requestExRight(5);
    EXPECT_TRUE(chart.lastText().contains("&start=-399&end=0&"));
}

// ---- Replies -----------------------------------------------------------------------

TEST(KlineGraphView, DrawsTheNewestBarsOfAFirstPage)
{
    KlineChart chart;
    WatchedPlotItem& item = chart.show();
    chart.load(399);

    EXPECT_EQ(chart.bars(), 399);
    EXPECT_EQ(chart.view.localDataCount(), 399u);
    EXPECT_TRUE(chart.view.kLineHasData());
    EXPECT_FALSE(chart.view.isFirstRequest());
    // The x axis spans indices 0 to 398. The 114 visible bars equal level 5's slot count at this
    // width.
    EXPECT_EQ(item.xxias_length(), 398);
    EXPECT_EQ(item.visibleBarCount(), 114);
    EXPECT_EQ(item.curvesMArray().size(), 29u);
    ASSERT_TRUE(item.ohlcData());
    EXPECT_EQ(item.ohlcData()->size(), 399u);
    EXPECT_GE(item.reloads, 1);
}

TEST(KlineGraphView, DropsRepliesThatAreNotItsOwnPagesOrRefreshes)
{
    KlineChart chart(800, QStringLiteral("USHI"), QStringLiteral("000001"));
    chart.show();
    chart.view.requestData(5);
    chart.view.order();
    chart.view.deleteOrder();

    // Unparseable text, another stock's table, a table whose head marks it as a push, that table
    // under the push instance, and a table under the cancel instance all load no bar.
    chart.service.injectText(Page, "not a table");
    chart.inject(Page, dayBars(399), "USZA000001");
    auto pushed = std::make_shared<PCDBFileDataModel>(RecordTableBuilder::bars(dayBars(399), chart.key()).build());
    ReplyPacketHead head;
    head.setInstanceId(Page);
    head.setPacketType(QuoteInstanceIds::KLinePush);
    pushed->setHead(head);
    chart.service.injectModel(Page, pushed);
    chart.service.injectModel(QuoteInstanceIds::KLinePush, pushed);
    // The index top panel's table of the same index, under the cancel's instance.
    chart.inject(QuoteInstanceIds::ChartPushDelete, dayBars(3), chart.key());

    EXPECT_EQ(chart.bars(), 0);
    EXPECT_FALSE(chart.view.kLineHasData());
    // Only a page for the chart's own key loads.
    chart.inject(Page, dayBars(399), "USHI000001");
    EXPECT_EQ(chart.bars(), 399);
}

TEST(KlineGraphView, FirstPageShorterThanAskedMeansEveryBarIsLoaded)
{
    // A first page shorter than the 399 asked marks every bar as loaded; exactly 399 leaves more
    // to ask.
    for (const auto& [count, allPulled] : {std::pair{398, true}, std::pair{399, false}}) {
        KlineChart chart;
        chart.show();
        chart.load(count);
        EXPECT_EQ(chart.view.isKLineDataAllPulled(), allPulled) << count;
    }
}

TEST(KlineGraphView, RefreshWhileScrolledAwayUpdatesOnlyTheModel)
{
    KlineChart chart;
    WatchedPlotItem& item = chart.show();
    chart.openMarket();
    chart.load(399);
    // Scrolled back five bars, the refresh adds its bar to the model (400), but the view's count
    // stays at 399 and the item is not reloaded.
    item.setMoveCount(-5);
    const int reloads = item.reloads;

    chart.inject(Refresh, dayBars(1, QDate(2020, 1, 1).addDays(399)));

    EXPECT_EQ(chart.bars(), 400);
    EXPECT_EQ(chart.view.localDataCount(), 399u);
    EXPECT_EQ(item.reloads, reloads);

    // Back at the newest bars, the next refresh reaches the view: 401 local bars and a reload.
    item.setMoveCount(0);
    chart.inject(Refresh, dayBars(1, QDate(2020, 1, 1).addDays(400)));
    EXPECT_EQ(chart.view.localDataCount(), 401u);
    EXPECT_GT(item.reloads, reloads);
}

TEST(KlineGraphView, RefreshBeforeAnyPageCountsNoBar)
{
    KlineChart chart;
    chart.show();
    chart.openMarket();
    chart.view.requestData(5);
    chart.view.replacePushWithRequest();
    // With the page still pending, the refresh reply adds no bar.
    chart.inject(Refresh, dayBars(1));
    EXPECT_EQ(chart.bars(), 0);
    EXPECT_EQ(chart.view.localDataCount(), 0u);
}

TEST(KlineGraphView, OlderPagesGoInFrontDroppingOnlyTheBarAlreadyLoaded)
{
    struct Case
    {
        int records;
        int lastDaysBeforeEarliest;  // 0: the page ends on the earliest loaded bar
        int added;
        bool allPulled;
    };
    const QDate earliest(2020, 1, 1);
    // 400 records ending on the earliest day add 399, dropping the shared bar. 120 records, short
    // of the 400 asked, add 119 and mark all pulled. 400 records ending the day before add all
    // 400.
    for (const Case& c : {Case{400, 0, 399, false}, Case{120, 0, 119, true}, Case{400, 1, 400, false}}) {
        SCOPED_TRACE(c.records * 10 + c.lastDaysBeforeEarliest);
        KlineChart chart;
        chart.show();
        chart.load(399, earliest);
        chart.view.setRequireDataCount(400);
        chart.view.requestRequiredData();
        EXPECT_TRUE(chart.lastText().contains("&start=-400&end=20200101&"));

        const QDate last = earliest.addDays(-c.lastDaysBeforeEarliest);
        // The first date is last minus (records - 1), so the page's last bar falls on last.
        chart.inject(Page, dayBars(c.records, last.addDays(1 - c.records)));

        EXPECT_EQ(chart.bars(), 399 + c.added);
        EXPECT_EQ(chart.view.localDataCount(), std::uint64_t(399 + c.added));
        EXPECT_EQ(chart.view.isKLineDataAllPulled(), c.allPulled);
        EXPECT_TRUE(chart.view.canRequestRequiredDataFlag());
    }
}

TEST(KlineGraphView, AsksForOneOlderPageAtATime)
{
    KlineChart chart;
    chart.show();
    chart.openMarket();
    chart.load(399);
    chart.service.clearRecords();

    chart.view.requestRequiredData();
    // The second ask is dropped while the first is pending, and kLineHasData reads false
    // meanwhile.
    chart.view.requestRequiredData();
    EXPECT_EQ(chart.service.writes().size(), 1);
    EXPECT_FALSE(chart.view.kLineHasData());

    // Any accepted reply opens the way again, a refresh as well.
    chart.inject(Refresh, dayBars(1, QDate(2020, 1, 1).addDays(399)));
    chart.view.requestRequiredData();
    EXPECT_EQ(chart.service.writes().size(), 2);
}

TEST(KlineGraphView, OlderPageWithNothingLoadedAsksForAFirstPage)
{
    KlineChart chart;
    chart.show();
    // With no bars there is no earliest date to page back from, so a first page of 399 is asked
    // instead.
    chart.view.requestRequiredData();
    EXPECT_EQ(chart.lastText(),
              "id=5&instance=1045&zipversion=3&code=600000&market=USHA&start=-399&end=0&datatype=7,8,9,11,13,19,7997896");
    chart.inject(Page, dayBars(399));
    EXPECT_EQ(chart.bars(), 399);
    EXPECT_FALSE(chart.view.isKLineDataAllPulled());
}

TEST(KlineGraphView, FailuresEmptyAFirstPageKeepOlderPagesAndIgnoreRefreshes)
{
    KlineChart refresh;
    refresh.show();
    refresh.load(399);
    // A failed refresh keeps the 399 bars.
    refresh.service.injectFailure(Refresh);
    EXPECT_EQ(refresh.bars(), 399);

    KlineChart first;
    WatchedPlotItem& item = first.show();
    first.load(399);
    // After the indicator is selected, a failed first page empties the bars and the item's data
    // but keeps all 29 curves.
    first.view.showIndexWithIdentifier(0);
    first.service.injectFailure(Page);
    EXPECT_EQ(first.bars(), 0);
    EXPECT_EQ(first.view.curvesMArray().size(), 29u);
    ASSERT_TRUE(item.ohlcData());
    EXPECT_TRUE(item.ohlcData()->empty());

    KlineChart older;
    older.show();
    older.load(399);
    // A failed older page keeps the bars and reopens asking, so the next ask is written.
    older.view.requestRequiredData();
    older.service.injectFailure(Page);
    EXPECT_EQ(older.bars(), 399);
    EXPECT_TRUE(older.view.canRequestRequiredDataFlag());
    older.service.clearRecords();
    older.view.requestRequiredData();
    EXPECT_EQ(older.service.writes().size(), 1);
}

// ---- Refresh -----------------------------------------------------------------------

TEST(KlineGraphView, RefreshesOnlyWhileItsMarketIsOpenAndTheBarsAreWide)
{
    // Local time is UTC, so the outcome depends on the Beijing-zoned server time, not on the
    // machine's zone.
    ScopedTimeZone utc("UTC");
    struct Case
    {
        QDateTime beijing;
        QString market;
        QString code;
        std::uint64_t level;
        bool sent;
    };
    const QTimeZone beijing("Asia/Shanghai");
    // At 11:45 USHA sends no refresh while UHKM does. UNQS sends up to 04:30 in July and up to
    // 05:30 in January, and not a minute later. Level 4 sends nothing even at 10:00 for USHA.
    const QList<Case> cases = {
        {QDateTime(QDate(2024, 3, 4), QTime(11, 45), beijing), "USHA", "600000", 5, false},
        {QDateTime(QDate(2024, 3, 4), QTime(11, 45), beijing), "UHKM", "00700", 5, true},
        {QDateTime(QDate(2024, 7, 2), QTime(4, 30), beijing), "UNQS", "AAPL", 5, true},
        {QDateTime(QDate(2024, 7, 2), QTime(4, 31), beijing), "UNQS", "AAPL", 5, false},
        {QDateTime(QDate(2024, 1, 9), QTime(5, 30), beijing), "UNQS", "AAPL", 5, true},
        {QDateTime(QDate(2024, 1, 9), QTime(5, 31), beijing), "UNQS", "AAPL", 5, false},
        {QDateTime(QDate(2024, 3, 4), QTime(10, 0), beijing), "USHA", "600000", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.beijing.toString() + " " + c.market).toStdString());
        KlineChart chart(800, c.market, c.code);
        chart.show();
        chart.login.setServerTime(c.beijing.toSecsSinceEpoch());
        chart.view.requestData(5);
        chart.view.setCurrentLevel(c.level);
        chart.inject(Page, dayBars(399));
        EXPECT_EQ(chart.writesWith("instance=1046&"), c.sent ? 1 : 0);
        // The timer runs after a first page whether or not a refresh was sent; each 4-second
        // advance adds a send only where the first page sent one.
        EXPECT_TRUE(chart.view.isRefreshRunning());
        chart.timers.advance(std::chrono::seconds(4));
        EXPECT_EQ(chart.writesWith("instance=1046&"), c.sent ? 2 : 0);
    }
}

TEST(KlineGraphView, RefreshRunsFromEachFirstPageUntilDeleteOrderOrDestruction)
{
    KlineChart chart;
    chart.show();
    chart.login.setServerTime(shanghaiSeconds(2024, 3, 4, 10, 0));
    EXPECT_FALSE(chart.view.isRefreshRunning());
    chart.load(399);
    // The first page sends one refresh at once.
    EXPECT_EQ(chart.writesWith("instance=1046&"), 1);

    chart.timers.advance(std::chrono::seconds(2));
    // An older page does not restart the timer: 2 seconds later no new send, then the second one 2
    // seconds after that.
    chart.view.requestRequiredData();
    chart.inject(Page, dayBars(400, QDate(2020, 1, 1).addDays(-399)));
    EXPECT_EQ(chart.writesWith("instance=1046&"), 1);
    chart.timers.advance(std::chrono::seconds(2));
    EXPECT_EQ(chart.writesWith("instance=1046&"), 2);

    // deleteOrder stops the timer, so 8 more seconds send nothing.
    chart.view.deleteOrder();
    EXPECT_FALSE(chart.view.isRefreshRunning());
    chart.timers.advance(std::chrono::seconds(8));
    EXPECT_EQ(chart.writesWith("instance=1046&"), 2);

    // A first page after an ex-rights reload restarts the timer and sends at once.
    chart.view.requestExRight(5);
    chart.inject(Page, dayBars(399));
    EXPECT_TRUE(chart.view.isRefreshRunning());
    EXPECT_EQ(chart.writesWith("instance=1046&"), 3);

    // A second view on the same factory adds its own timer; destroying it leaves one.
    auto view = std::make_unique<KlineGraphView>(nullptr, &chart.service, &chart.login, &chart.timers);
    view->requestData(5);
    chart.inject(Page, dayBars(399));
    EXPECT_EQ(chart.timers.activeTimerCount(), 2);
    view.reset();
    EXPECT_EQ(chart.timers.activeTimerCount(), 1);
}

TEST(KlineGraphView, DestroyedViewLeavesTheDataServiceAndSendsNothing)
{
    FakeDataService service;
    FakeQuoteLoginService login;
    FakeTimerFactory timers;
    auto view = std::make_unique<KlineGraphView>(nullptr, &service, &login, &timers);
    view->requestData(5);
    view->order();
    view.reset();
    // The page request and the order written while the view lived.
    EXPECT_EQ(service.writes().size(), 2);
    const PCDBFileDataModel table(RecordTableBuilder::bars(dayBars(3)).build());
    // Records and a failure injected after destruction reach no view and add no write.
    service.injectRecords(Page, table.arrBody(), table.dicExt());
    service.injectFailure(Page);
    EXPECT_EQ(service.writes().size(), 2);
}

// ---- Zoom and scrolling --------------------------------------------------------------

TEST(KlineGraphView, CountsBarSlotsOfThePricePlotArea)
{
    KlineChart hidden;
    // A view never shown has no plot area, so it counts 0 slots.
    EXPECT_EQ(hidden.view.calculateBarCountWithBarWidth(5, 2), 0);

    KlineChart chart;
    chart.show();
    // Slot counts at this width; level 0 counts like level 1 and level 12 like level 11.
    for (const auto& [level, barSlots] : {std::pair{1, 800}, std::pair{2, 400}, std::pair{5, 114}, std::pair{11, 18}, std::pair{0, 800},
                                       std::pair{12, 18}}) {
        EXPECT_EQ(chart.view.calculateBarCountWithBarWidth(KlineGraphView::barWidthForCurrentLevel(level),
                                                           KlineGraphView::barIntervalForCurrentLevel(level)),
                  barSlots)
            << level;
    }
}

TEST(KlineGraphView, ZoomsThroughTheLevelsAndAsksForTheBarsTheyNeed)
{
    KlineChart chart;
    WatchedPlotItem& item = chart.show();
    chart.load(399);
    chart.view.setCurrentLevel(11);
    // Level 11 is the top, so zooming in stays there.
    chart.view.zoomInKLine();
    EXPECT_EQ(chart.view.currentLevel(), 11u);

    chart.view.setCurrentLevel(6);
    // From 6, zooming in reaches 7, with 66 bars each 9 wide.
    chart.view.zoomInKLine();
    EXPECT_EQ(chart.view.currentLevel(), 7u);
    EXPECT_EQ(item.visibleBarCount(), 66);
    EXPECT_EQ(item.barWidth(), 9);

    chart.view.setCurrentLevel(3);
    chart.service.clearRecords();
    // Zooming out from 3 to 2 asks one older bar ending at the first loaded date.
    chart.view.zoomOutKLine();
    EXPECT_EQ(chart.view.currentLevel(), 2u);
    EXPECT_TRUE(chart.lastText().contains("&start=-1&end=20200101&"));
}

TEST(KlineGraphView, StepSizesBelowLevelOneDrawMoreBarsOrAskForThem)
{
    // Every one of 1000 bars loaded.
    KlineChart all;
    WatchedPlotItem& allItem = all.show();
    all.load(1000);
    // At level 1 with all 1000 bars pulled, zooming out sets step size 2 and shows 1600 slots; a
    // second zoom out stays at 2.
    all.view.setIsKLineDataAllPulled(true);
    all.view.setCurrentLevel(1);
    all.view.zoomOutKLine();
    EXPECT_EQ(all.view.accumulateStepSize(), 2u);
    EXPECT_EQ(allItem.visibleBarCount(), 1600);
    all.view.zoomOutKLine();
    EXPECT_EQ(all.view.accumulateStepSize(), 2u);
    EXPECT_EQ(allItem.visibleBarCount(), 1600);

    // 800 of more.
    KlineChart some;
    some.show();
    some.load(800);
    some.view.setCurrentLevel(1);
    some.service.clearRecords();
    // With 800 loaded and more to pull, the step-2 zoom asks for 800 older bars.
    some.view.zoomOutKLine();
    EXPECT_EQ(some.view.accumulateStepSize(), 2u);
    EXPECT_TRUE(some.lastText().contains("&start=-800&end=20200101&"));

    KlineChart many;
    WatchedPlotItem& manyItem = many.show();
    many.load(2000);
    many.view.setCurrentLevel(1);
    many.service.clearRecords();
    // With 2000 loaded, enough bars exist, so nothing is written and 1600 show.
    many.view.zoomOutKLine();
    EXPECT_TRUE(many.service.writes().isEmpty());
    EXPECT_EQ(manyItem.visibleBarCount(), 1600);

    many.view.setAccumulateStepSize(3);
    // Zooming in from step 3 lowers it to 2 while the level stays at 1.
    many.view.zoomInKLine();
    EXPECT_EQ(many.view.accumulateStepSize(), 2u);
    EXPECT_EQ(many.view.currentLevel(), 1u);
}

TEST(KlineGraphView, AsksForTheBarsAWidePlotAreaMisses)
{
    KlineChart chart(2000);
    WatchedPlotItem& item = chart.show();
    chart.load(399);
    // The wide plot shows 285 bars; level 2 needs more than the 399 loaded, so it asks 601 older
    // ones.
    EXPECT_EQ(item.visibleBarCount(), 285);
    chart.service.clearRecords();
    chart.view.setCurrentLevel(2);
    chart.view.calculateKLinePlotItemState();
    EXPECT_EQ(chart.view.requireDataCount(), 601u);
    EXPECT_TRUE(chart.lastText().contains("&start=-601&end=20200101&"));
}

TEST(KlineGraphView, ScrollingPastTheFirstBarAsksForOlderBarsWhileTheViewLives)
{
    KlineChart chart;
    WatchedPlotItem& item = chart.show();
    chart.openMarket();
    chart.load(399);
    chart.service.clearRecords();
    // Scrolling 1000 bars past the first asks a 400-bar older page, and the item keeps the asking
    // callback.
    chart.view.moveKLineWithSteps(-1000);
    EXPECT_TRUE(chart.lastText().contains("&start=-400&end=20200101&"));
    const std::function<void()> callback = item.keptCallback;

    // Once all bars are pulled and a refresh has reopened asking, the kept callback writes
    // nothing.
    chart.view.setIsKLineDataAllPulled(true);
    chart.inject(Refresh, dayBars(1, QDate(2020, 1, 1).addDays(399)));
    chart.service.clearRecords();
    callback();
    EXPECT_TRUE(chart.service.writes().isEmpty());

    auto view = std::make_unique<KlineGraphView>(nullptr, &chart.service, &chart.login, &chart.timers);
    auto kept = std::make_unique<WatchedPlotItem>();
    WatchedPlotItem* keptItem = kept.get();
    view->installPlotItem(std::move(kept));
    keptItem->setStart(3);
    view->moveKLineWithSteps(-5);
    const std::function<void()> orphan = keptItem->keptCallback;
    // A callback kept from a destroyed view writes nothing either.
    view.reset();
    chart.service.clearRecords();
    orphan();
    EXPECT_TRUE(chart.service.writes().isEmpty());
}

TEST(KLinePlotItem, MovesWithStepsOrAsksForOlderBars)
{
    struct Case
    {
        std::int64_t start;
        std::int32_t steps;
        double xxiasLength;
        std::int64_t shown;
        bool asked;
        std::int32_t moveCount;
    };
    // Each case starts at move count 7. Stepping 5 back from start 3 asks for bars and keeps 7;
    // from start 0 it neither asks nor moves. 30 on from 75 gives 32, 30 on from 80 gives 0, zero
    // steps keep 7, and 10 back from 40 gives -3.
    for (const Case& c : {Case{3, -5, 100, 20, true, 7}, Case{0, -5, 100, 20, false, 7}, Case{75, 30, 100, 20, false, 32},
                          Case{80, 30, 100, 20, false, 0}, Case{40, 0, 100, 20, false, 7}, Case{40, -10, 100, 20, false, -3}}) {
        SCOPED_TRACE(c.start * 100 + c.steps);
        KLinePlotItem item;
        item.setXxias_length(c.xxiasLength);
        item.setExistBarCount(c.shown);
        item.setStart(c.start);
        item.setMoveCount(7);
        bool asked = false;
        item.moveKLineWithSteps(c.steps, [&] { asked = true; });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(item.moveCount(), c.moveCount);
    }
}

// ---- Curves and the indicator panel --------------------------------------------------

TEST(KlineGraphView, RebuildsEachOfItsTwentyNineCurvesInPlace)
{
    KlineChart chart;
    chart.show();
    chart.load(399);
    chart.view.makeCurves();

    const QStringList identifiers = identifiersOf(chart.view.curvesMArray());
    // All 29 identifiers are distinct, running from the OHLC curve to the CCI curve.
    EXPECT_EQ(identifiers.size(), 29);
    EXPECT_EQ(QSet<QString>(identifiers.begin(), identifiers.end()).size(), 29);
    EXPECT_EQ(identifiers.first(), "ohlc_data_plot");
    EXPECT_EQ(identifiers.last(), "CCI_CCI_data_plot");

    CurveObject rebuilt = chart.view.curvesMArray().front();
    // Adding a curve whose identifier exists replaces it and moves it to the end, in the view and
    // in the item; the count stays 29.
    chart.view.addCurveObject(rebuilt);
    EXPECT_EQ(identifiersOf(chart.view.curvesMArray()).last(), "ohlc_data_plot");
    EXPECT_EQ(chart.view.curvesMArray().size(), 29u);
    EXPECT_EQ(identifiersOf(chart.view.plotItem()->curvesMArray()).last(), "ohlc_data_plot");
}

TEST(KlineGraphView, StylesCurvesFromTheSettingsAndFixedColours)
{
    SharedSettingsGuard guard;
    // The second price slot's settings reach MA2's property. VOLMA1 keeps width 1, the KDJ and
    // BOLL curves take fixed colours with no third value, and the OHLC curve has no property at
    // all.
    guard.price()->indexLine[1] = 0;
    guard.price()->borderSize[1] = 3;
    KlineChart chart;
    chart.view.makeCurves();

    const std::vector<CurveObject>& curves = chart.view.curvesMArray();
    const auto curve = [&](const char* identifier) {
        return *std::find_if(curves.begin(), curves.end(),
                             [&](const CurveObject& c) { return c.curveIdentifier() == identifier; });
    };
    EXPECT_EQ(curve("MA2_data_plot").curveProperty(), (CurveProperty{3.0f, QColor(0, 150, 255), false}));
    EXPECT_EQ(curve("VOLMA1_data_plot").curveProperty(), (CurveProperty{1.0f, QColor(255, 179, 0), true}));
    EXPECT_EQ(curve("KDJ_J_data_plot").curveProperty(), (CurveProperty{1.0f, QColor(255, 0, 186), std::nullopt}));
    EXPECT_EQ(curve("BOLL_LOWER_data_plot").curveProperty(), (CurveProperty{1.0f, QColor(68, 169, 80), std::nullopt}));
    EXPECT_FALSE(curve("ohlc_data_plot").curveProperty());
    EXPECT_EQ(curve("BOLL_OHLC_data_plot").curvePosition(), 2);
    EXPECT_EQ(curve("VOLMA5_data_plot").curvePosition(), 1);
}

TEST(KlineGraphView, ShortPriceSettingsAreDrawnWithTheDefaults)
{
    // The settings are checked as they are read, so short lists never reach the curves.
    const std::vector<std::function<void(KLineMASettings&)>> shorten = {
        [](KLineMASettings& s) { s.indexLine.removeLast(); },
        [](KLineMASettings& s) { s.borderSize.removeLast(); },
        [](KLineMASettings& s) { s.colorWell.clear(); },
    };
    for (std::size_t i = 0; i < shorten.size(); ++i) {
        SCOPED_TRACE(i);
        SharedSettingsGuard guard;
        guard.price()->borderSize[1] = 3;
        // Each shortening makes MA2 fall back to width 1 and its default property, despite border
        // size 3.
        shorten[i](*guard.price());
        KlineChart chart;
        chart.view.makeCurves();
        const std::vector<CurveObject>& curves = chart.view.curvesMArray();
        EXPECT_EQ(curves.size(), 29u);
        const auto ma2 = std::find_if(curves.begin(), curves.end(),
                                      [](const CurveObject& c) { return c.curveIdentifier() == "MA2_data_plot"; });
        ASSERT_NE(ma2, curves.end());
        EXPECT_EQ(ma2->curveProperty(), (CurveProperty{1.0f, QColor(0, 150, 255), true}));
    }
}

TEST(KlineGraphView, ShowsOneIndicatorAtATime)
{
    KlineChart chart;
    WatchedPlotItem& item = chart.show();
    chart.load(399);
    chart.view.showIndexWithIdentifier(1);
    const std::vector<CurveObject> before = chart.view.curvesMArray();

    // Indicator 5 keeps the curve list and requires KDJ data.
    chart.view.showIndexWithIdentifier(5);
    EXPECT_EQ(identifiersOf(chart.view.curvesMArray()), identifiersOf(before));
    EXPECT_TRUE(chart.view.viewModel()->KDJDataIsRequired());

    // Indicator 3 requires only BOLL data and appends the BOLL_OHLC curve, which carries all 399
    // bars.
    chart.view.showIndexWithIdentifier(3);
    const KLineViewModel& model = *chart.view.viewModel();
    EXPECT_TRUE(model.BOLLDataIsRequired());
    EXPECT_FALSE(model.KDJDataIsRequired() || model.MACDDataIsRequired() || model.RSIDDataIsRequired()
                 || model.CCIDataIsRequired());
    EXPECT_EQ(item.indexType(), KLinePlotItem::BOLL);
    EXPECT_EQ(identifiersOf(chart.view.curvesMArray()).last(), "BOLL_OHLC_data_plot");
    EXPECT_EQ(chart.view.curvesMArray().back().bars().size(), 399u);
}

TEST(KlineGraphView, HidingTheIndicatorPanelRecomputesOnlyOnAChange)
{
    KlineChart chart;
    WatchedPlotItem& item = chart.show();
    chart.load(399);
    // The panel starts hidden; hiding it again reloads nothing, while showing it reloads.
    EXPECT_TRUE(chart.view.isIndexGraphHidden());
    const int reloads = item.reloads;
    chart.view.setIndexViewHidden(true);
    EXPECT_EQ(item.reloads, reloads);
    chart.view.setIndexViewHidden(false);
    EXPECT_FALSE(chart.view.isIndexGraphHidden());
    EXPECT_GT(item.reloads, reloads);
}

// ---- Plot item and cycle -------------------------------------------------------------

TEST(KlineGraphView, InstallsItsPlotItemOnFirstShowWithTheHostsFlags)
{
    KlineChart chart;
    // Flags set before the first show are handed to the item it installs.
    chart.view.setShowCrossLine(true);
    chart.view.setShowFloatBox(true);
    chart.view.setDisableKLineSettingBtn(true);
    chart.view.setDisableKLineIndexTitle(true);
    chart.view.setTitleDataArray({1.0, 2.0, 3.0});
    EXPECT_FALSE(chart.view.plotItem());
    chart.view.show();

    KLinePlotItem* item = chart.view.plotItem();
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->showCrossLine());
    EXPECT_TRUE(item->showFloatBox());
    EXPECT_TRUE(item->disableAllSettingBtn());
    EXPECT_TRUE(item->disableAllIndexTitle());
    EXPECT_EQ(item->titleDataArray(), QVariantList({1.0, 2.0, 3.0}));
    // With the setting buttons disabled, no MA setting button is created.
    EXPECT_EQ(item->quotaSapLineCount(), 4);
    EXPECT_EQ(item->graphs().size(), 3u);
    EXPECT_TRUE(chart.view.isIndexGraphHidden());
    EXPECT_FALSE(item->kLineMASettingBtn());

    // Showing again reuses the same item, and later title data still reaches it.
    chart.view.hide();
    chart.view.show();
    EXPECT_EQ(chart.view.plotItem(), item);
    chart.view.setTitleDataArray(QVariantList{4.0});
    EXPECT_EQ(item->titleDataArray(), QVariantList{4.0});
}

TEST(KlineGraphView, HandsItsOwnCycleToItsModelAndPlotItem)
{
    EnvironmentVariablesManager& environment = EnvironmentVariablesManager::shareInstance();
    const quint64 saved = environment.currentKLineCycleTypeSingleStock();
    // The shared cycle is 16 during the load and is restored afterwards. The model and item keep
    // the view's own 5, and the refresh adds a 400th bar.
    environment.setCurrentKLineCycleTypeSingleStock(16);
    KlineChart chart;
    chart.show();
    chart.openMarket();
    chart.load(399);
    chart.inject(Refresh, dayBars(1, QDate(2020, 1, 1).addDays(399)));
    environment.setCurrentKLineCycleTypeSingleStock(saved);

    EXPECT_EQ(chart.bars(), 400);
    EXPECT_EQ(chart.view.viewModel()->kLineCycleType(), 5u);
    EXPECT_EQ(chart.view.plotItem()->kLineCycleType(), 5u);
    EXPECT_EQ(chart.view.plotItem()->timeWithXPoint(0), "20200101");
}

TEST(KlineGraphView, ItsFixedIdsAreReservedFromFreshIds)
{
    // std::binary_search requires QuoteInstanceIds::Fixed to be sorted.
    for (long id : {213L, 243L, 1045L, 1046L, 10131L, 20010L, 20011L, 241003L, 242003L})
        EXPECT_TRUE(std::binary_search(QuoteInstanceIds::Fixed.begin(), QuoteInstanceIds::Fixed.end(), id)) << id;
}
