/*
 * Drives a CapitalPieChartView against a FakeDataService that records each request the view writes
 * and lets the test inject snapshot replies, pushes and failures under chosen instance ids. The
 * Chart fixture builds and shows a view for one stock. flowRecord and fullRecord build reply rows
 * whose amounts in yuan the view model turns into six slices in ten-thousands, three net bars, and
 * inflow and outflow totals. The tests cover the request texts, which replies reach the figures
 * and what a failure clears. They also cover the view's lifetime, sizing, theme and pointer
 * handling, the model's unit conversion, and a loopback run against FakeQuoteServer.
 */
#include "GUI_Layer/Drawing/CapitalPieChartView.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/Drawing/CapitalPieChart.h"
#include "GUI_Layer/Drawing/CapitalPieViewModel.h"
#include "Platform/ChartAnnotation.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartPiePlot.h"
#include "Platform/ChartTextLayer.h"
#include "Platform/PointerService.h"

#include "ChartPixelProbe.h"
#include "FakeDataService.h"
#include "InputAtRest.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"
#include "quote/LoopbackQuoteService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

// The three ids the view is expected to write under; FixedIdsAreNeverHandedOutFresh checks that
// each one sits in QuoteInstanceIds::Fixed.
constexpr long Snapshot = QuoteInstanceIds::CapitalFlowSnapshot;
constexpr long Push = QuoteInstanceIds::CapitalFlowPush;
constexpr long PushDelete = QuoteInstanceIds::CapitalFlowPushDelete;
// Every snapshot and subscription request must end with this datatype list: the key field 5 and
// the eight amount fields that flowRecord fills.
const QString DataTypes = QStringLiteral("5,223,224,225,226,237,238,259,260");

// A record of amounts in yuan: large inflow 223 + 225, medium 259, small 237, and the
// outflows 224 + 226, 260, 238.
QuoteRecord flowRecord(const QString& key, std::initializer_list<std::pair<std::uint32_t, double>> yuan)
{
    // Field 5 carries the market-and-code key that replies are matched against. A field left out
    // of yuan stays unset in the row, and the view model counts it as zero.
    QuoteRecord row;
    row.set(5, QuoteValue(key));
    for (const auto& [id, amount] : yuan)
        row.set(id, QuoteValue(amount));
    return row;
}

// With scale 1, the slices come to 400 large, 200 medium and 100 small in, and 300, 300 and 200
// out, in ten-thousands; for example, large inflow is (3e6 + 1e6) / 1e4 = 400. A scale of 2 or 3
// makes rows that would change every figure.
QuoteRecord fullRecord(const QString& key, double scale = 1)
{
    return flowRecord(key, {{223, 3e6 * scale}, {225, 1e6 * scale}, {259, 2e6 * scale}, {237, 1e6 * scale},
                            {224, 2e6 * scale}, {226, 1e6 * scale}, {260, 3e6 * scale}, {238, 2e6 * scale}});
}

// Wraps the rows as a reply table whose record count equals the number of rows.
std::shared_ptr<PCDBFileDataModel> tableOf(const QList<QuoteRecord>& rows)
{
    auto table = std::make_shared<PCDBFileDataModel>();
    table->setArrBody(rows);
    table->setRecordSum(int(rows.size()));
    return table;
}

// An absent Figures reads as an empty vector, so a comparison with expected numbers fails instead
// of dereferencing nothing.
std::vector<double> numbersOf(const CapitalPieViewModel::Figures& figures)
{
    return figures.value_or(std::vector<double>());
}

// Expects the annotation's content layer to be a ChartTextLayer.
QString textOf(const std::shared_ptr<ChartAnnotation>& annotation)
{
    return std::dynamic_pointer_cast<ChartTextLayer>(annotation->contentLayer())->text();
}

// The chart shown 350 high over the fake data service, for USHA600000.
struct Chart
{
    explicit Chart(const QString& market = QStringLiteral("USHA"), const QString& code = QStringLiteral("600000"))
    {
        view.setMarket(market);
        view.setStockCode(code);
        view.resize(300, 350);
        view.show();
    }

    QString key() const { return view.market() + view.stockCode(); }
    // Takes the first plot of the graph named "graph_pie"; this is only valid once the view has
    // been shown and has built its plot item.
    ChartPiePlot* pie() const
    {
        return dynamic_cast<ChartPiePlot*>(view.plotItem()->graphWithIdentifier("graph_pie")->plots().front());
    }

    // Declared before view, so it is constructed first and destroyed last, outliving the view that
    // holds its address.
    FakeDataService service;
    CapitalPieChartView view{nullptr, &service};
};

} // namespace

// ---- Requests ----------------------------------------------------------------------

TEST(CapitalPieChartView, SendsSnapshotSubscriptionAndCancelUnderTheirOwnIds)
{
    Chart chart;
    chart.view.requestData();
    chart.view.order();
    chart.view.deleteOrder();

    // Writes are recorded in call order: snapshot, subscription add, then delete, each under its
    // own instance id. instanceId() reports the snapshot's id.
    const QList<FakeDataServiceWrite>& writes = chart.service.writes();
    ASSERT_EQ(writes.size(), 3);
    EXPECT_EQ(writes[0].text, "id=30&instance=67658854&zipversion=3&codelist=600000&market=USHA&datatype=" + DataTypes);
    EXPECT_EQ(writes[0].instance, Snapshot);
    EXPECT_EQ(chart.view.instanceId(), Snapshot);
    EXPECT_EQ(writes[1].text,
              "id=10200&instance=200101&zipversion=3&action=add&codelist=600000&market=USHA&datatype=" + DataTypes);
    EXPECT_EQ(writes[1].instance, Push);
    EXPECT_EQ(writes[2].text, "id=10200&instance=200111&zipversion=3&action=delete&codelist=600000&market=USHA");
    EXPECT_EQ(writes[2].instance, PushDelete);
    // All three requests share the 10-second timeout and name the view as the reply delegate.
    for (const FakeDataServiceWrite& write : writes) {
        EXPECT_EQ(write.timeoutSeconds, 10.0);
        EXPECT_EQ(write.delegate, &chart.view);
    }
}

// Two pies on one stock share the server's subscription: the first cancel leaves it, the last
// one sends it.
TEST(CapitalPieChartView, ACancelLeavesTheSubscriptionAnotherPieOfTheStockHolds)
{
    Chart first;
    CapitalPieChartView second(nullptr, &first.service);
    second.setMarket(QStringLiteral("USHA"));
    second.setStockCode(QStringLiteral("600000"));
    // Both views subscribe the same key. Clearing the recorded writes leaves only what the cancels
    // send.
    first.view.order();
    second.order();
    first.service.clearRecords();

    first.view.deleteOrder();
    EXPECT_TRUE(first.service.writes().isEmpty());
    second.deleteOrder();
    EXPECT_EQ(first.service.writtenTexts(),
              QStringList{QStringLiteral("id=10200&instance=200111&zipversion=3&action=delete&codelist=600000&market=USHA")});
}


TEST(CapitalPieChartView, MissingOrUnsafeCodeOrMarketSendsNothing)
{
    // Empty or null market or code, or one carrying '&', '=', a space or a newline, would change
    // the request's key-value text, so none of the three calls may write anything.
    const std::pair<QString, QString> cases[] = {{"", "600000"},       {"USHA", ""},          {QString(), "600000"},
                                                 {"USHA", "600000&x=1"}, {"USHA", "600 000"}, {"US=A", "600000"},
                                                 {"USHA", "600000\n"}};
    for (const auto& [market, code] : cases) {
        Chart chart(market, code);
        chart.view.requestData();
        chart.view.order();
        chart.view.deleteOrder();
        EXPECT_TRUE(chart.service.writes().isEmpty()) << market.toStdString() << "/" << code.toStdString();
    }
}

TEST(CapitalPieChartView, FixedIdsAreNeverHandedOutFresh)
{
    // binary_search assumes QuoteInstanceIds::Fixed is sorted ascending; each of the four
    // capital-flow ids must be found in it.
    for (const long id : {Snapshot, Push, QuoteInstanceIds::CapitalFlowPushAdd, PushDelete})
        EXPECT_TRUE(std::binary_search(QuoteInstanceIds::Fixed.begin(), QuoteInstanceIds::Fixed.end(), id)) << id;
}

// ---- Replies -----------------------------------------------------------------------

TEST(CapitalPieChartView, SnapshotFillsSlicesBarsAndTotals)
{
    Chart chart;
    chart.view.requestData();
    // Worked from fullRecord: inflow 100 + 200 + 400 = 700 and outflow 300 + 300 + 200 = 800. The
    // net bars are large 400 - 300 = 100, medium 200 - 300 = -100 and small 100 - 200 = -100, and
    // the "+100" text is the large net.
    chart.service.injectRecords(Snapshot, {fullRecord(chart.key())});

    const CapitalPieViewModel& model = *chart.view.viewModel();
    EXPECT_EQ(numbersOf(model.captialDataModel()), std::vector<double>({100, 200, 400, 300, 300, 200}));
    EXPECT_EQ(numbersOf(model.jinDanModel()), std::vector<double>({100, -100, -100}));
    EXPECT_EQ(chart.pie()->recordCount(), 6);
    EXPECT_EQ(chart.view.plotItem()->market(), "USHA");
    EXPECT_EQ(textOf(chart.view.plotItem()->liurutAnnotation()), "流入700");
    EXPECT_EQ(textOf(chart.view.plotItem()->liuchuAnnotation()), "流出800");
    EXPECT_EQ(textOf(chart.view.plotItem()->daValueAnnotation()), "+100");
}

TEST(CapitalPieChartView, APushForTheSameStockReplacesEveryFigure)
{
    Chart chart;
    chart.view.requestData();
    chart.view.order();
    chart.service.injectRecords(Snapshot, {fullRecord(chart.key())});

    // The push row carries only field 237, and the unset fields count as zero instead of keeping
    // their snapshot values. Small inflow 5e6 yuan becomes 500, and the small net bar becomes 500
    // - 0.
    chart.service.injectPush(Push, {flowRecord(chart.key(), {{237, 5e6}})});

    EXPECT_EQ(numbersOf(chart.view.viewModel()->captialDataModel()), std::vector<double>({500, 0, 0, 0, 0, 0}));
    EXPECT_EQ(numbersOf(chart.view.viewModel()->jinDanModel()), std::vector<double>({0, 0, 500}));
    EXPECT_EQ(textOf(chart.view.plotItem()->liurutAnnotation()), "流入500");
    EXPECT_EQ(textOf(chart.view.plotItem()->xiaoValueAnnotation()), "+500");
}

TEST(CapitalPieChartView, RepliesForAnotherStockOrWithoutRowsAreIgnored)
{
    // A different code, a different market, and a key with no market; none of them matches
    // USHA600000.
    const QString others[] = {"USHA600519", "USZA600000", "600000"};
    for (const QString& other : others) {
        Chart chart;
        chart.view.requestData();
        chart.view.order();
        chart.service.injectRecords(Snapshot, {fullRecord(chart.key())});

        // The scaled rows would change every figure if accepted. The empty snapshot then checks
        // that a reply without rows leaves the figures alone too.
        chart.service.injectPush(Push, {fullRecord(other, 2)});
        chart.service.injectRecords(Snapshot, {fullRecord(other, 3)});
        chart.service.injectRecords(Snapshot, {});

        EXPECT_EQ(numbersOf(chart.view.viewModel()->captialDataModel()),
                  std::vector<double>({100, 200, 400, 300, 300, 200}))
            << other.toStdString();
    }
}

TEST(CapitalPieChartView, AKeyPaddedWithNulsStillNamesTheStock)
{
    Chart chart;
    chart.view.requestData();
    // Three trailing NUL characters after the key must not stop it matching the view's market plus
    // code.
    chart.service.injectRecords(Snapshot, {fullRecord(chart.key() + QString(3, QChar(0)))});
    EXPECT_TRUE(chart.view.viewModel()->captialDataModel().has_value());
}

TEST(CapitalPieChartView, SnapshotFailureEmptiesTheChartOtherFailuresChangeNothing)
{
    Chart chart;
    chart.view.requestData();
    chart.view.order();
    // The cancel is sent before the snapshot arrives, and the reply still fills the chart with six
    // slices.
    chart.view.deleteOrder();
    chart.service.injectRecords(Snapshot, {fullRecord(chart.key())});

    // Failures of the subscription and of its cancel leave the six slices as they were.
    chart.service.injectFailure(Push);
    chart.service.injectFailure(PushDelete);
    EXPECT_EQ(chart.pie()->recordCount(), 6);

    // A snapshot failure clears both figure sets: the pie has no records, the net text falls back
    // to its zero form, and the large-bar rectangle collapses to height 0.
    chart.service.injectFailure(Snapshot);
    EXPECT_FALSE(chart.view.viewModel()->captialDataModel().has_value());
    EXPECT_FALSE(chart.view.viewModel()->jinDanModel().has_value());
    EXPECT_EQ(chart.pie()->recordCount(), 0);
    EXPECT_EQ(textOf(chart.view.plotItem()->jinLiuRuAnnotation()), "净流入\n+0");
    EXPECT_EQ(chart.view.plotItem()->daRectAnnotation()->contentLayer()->size().height(), 0);
}

TEST(CapitalPieChartView, NothingReachesADestroyedView)
{
    // The service outlives the view, which requests, subscribes and cancels inside the inner
    // scope.
    FakeDataService service;
    {
        CapitalPieChartView view(nullptr, &service);
        view.setMarket("USHA");
        view.setStockCode("600000");
        view.show();
        view.requestData();
        view.order();
        view.deleteOrder();
    }
    // Resetting the log means the check below sees only writes caused by replies arriving after
    // the view is gone. A reply that reached the destroyed view would also fail the test by
    // crashing.
    service.clearRecords();
    service.injectRecords(Snapshot, {fullRecord("USHA600000")});
    service.injectPush(Push, {fullRecord("USHA600000")});
    service.injectFailure(Snapshot);
    EXPECT_TRUE(service.writes().isEmpty());
}

TEST(CapitalPieChartView, FirstShowMakesItemAndEmptyModelAndASecondWindowKeepsThem)
{
    FakeDataService service;
    auto* view = new CapitalPieChartView(nullptr, &service);
    // Before any show, the view has built no plot item, and its background is transparent.
    EXPECT_EQ(view->plotItem(), nullptr);
    EXPECT_EQ(view->backgroundColor(), QColor(Qt::transparent));
    QWidget first;
    view->setParent(&first);
    view->resize(300, 350);
    first.show();
    // Showing the parent window is what creates the item and an empty view model.
    ASSERT_NE(view->plotItem(), nullptr);
    EXPECT_FALSE(view->viewModel()->captialDataModel().has_value());
    view->setMarket("USHA");
    view->setStockCode("600000");
    view->requestData();
    service.injectRecords(Snapshot, {fullRecord("USHA600000")});
    CapitalPieChart* item = view->plotItem();
    CapitalPieViewModel* model = view->viewModel();

    // Moving the view into a second window and showing it again must reuse the same item and
    // model, so the snapshot's figures survive the move.
    QWidget second;
    view->setParent(&second);
    second.show();
    view->show();

    EXPECT_EQ(view->plotItem(), item);
    EXPECT_EQ(view->viewModel(), model);
    EXPECT_EQ(numbersOf(model->captialDataModel()), std::vector<double>({100, 200, 400, 300, 300, 200}));
}

// A host shows the view before placing it: the ring and its figures follow the view's width.
TEST(CapitalPieChartView, TheChartFollowsTheViewsSizeWithItsFigures)
{
    FakeDataService service;
    QWidget host;
    host.resize(400, 400);
    auto* view = new CapitalPieChartView(&host, &service);
    view->setMarket("USHA");
    view->setStockCode("600000");
    host.show();
    view->requestData();
    service.injectRecords(Snapshot, {fullRecord("USHA600000")});

    // The size is set only after the data has arrived, so the ring must be laid out again for the
    // new width.
    constexpr int PanelWidth = 260;
    view->setGeometry(0, 0, PanelWidth, 350);

    const ChartGraph* pieGraph = view->plotItem()->graphWithIdentifier("graph_pie");
    // This is the bounding box of every pixel drawn in one of the slice colours, that is, the
    // drawn ring.
    const QRect ring = ChartPixelProbe(*pieGraph).widgetBoundsOfPixels([](const QColor& color) {
        for (int slice = 0; slice < CapitalPieChart::SliceCount; ++slice)
            if (color == CapitalPieChart::sliceColor(slice))
                return true;
        return false;
    });
    // With a 260-wide panel, the ring must be wider than 260 * 3 / 4 = 195 pixels, and the texts
    // must be unchanged by the resize.
    EXPECT_GT(ring.width(), PanelWidth * 3 / 4);
    EXPECT_EQ(textOf(view->plotItem()->liurutAnnotation()), "流入700");
    EXPECT_EQ(textOf(view->plotItem()->daValueAnnotation()), "+100");
}

TEST(CapitalPieChartView, ApplicationThemeLeavesTheLookUnchanged)
{
    Chart chart;
    chart.view.requestData();
    chart.service.injectRecords(Snapshot, {fullRecord(chart.key())});
    ChartGraph* pieGraph = chart.view.plotItem()->graphWithIdentifier("graph_pie");
    // Both theme switches, each followed by the view's own reset, must leave the pie graph's
    // pixels identical to this first image, with white at graph point (3, 3).
    const QImage before = ChartPixelProbe(*pieGraph).image();

    QVThemeManager::changeThemeToBlackTheme();
    chart.view.resetThemeToBlack();
    const QImage black = ChartPixelProbe(*pieGraph).image();
    QVThemeManager::changeThemeToWhiteTheme();
    chart.view.resetThemeToWhite();

    EXPECT_EQ(black, before);
    EXPECT_EQ(ChartPixelProbe(*pieGraph).image(), before);
    EXPECT_EQ(ChartPixelProbe(*pieGraph).colorAtGraphPoint(QPointF(3, 3)), QColor(255, 255, 255));
}

TEST(CapitalPieChartView, PointerMovesOverTheChartReachTheItem)
{
    InputAtRest input;
    Chart chart;
    chart.view.requestData();
    chart.service.injectRecords(Snapshot, {fullRecord(chart.key())});
    ChartGraph* pieGraph = chart.view.plotItem()->graphWithIdentifier("graph_pie");
    ChartPiePlot* pie = chart.pie();
    // Slice 2 (large inflow) covers 135 to 75 degrees; 100 degrees lies inside it.
    const double radius = (pie->pieRadius() + pie->pieInnerRadius()) / 2;
    const QPointF plotAreaPoint = pie->centerInPlotArea() + QPointF(radius * std::cos(100 * std::numbers::pi / 180),
                                                                    radius * std::sin(100 * std::numbers::pi / 180));
    // Converts plot-area point to graph point to widget point. The shared pointer position is then
    // set to the same global point as the move event sent below.
    const QPointF local = pieGraph->widgetPointFromGraphPoint(pieGraph->graphPointFromPlotAreaPoint(plotAreaPoint));
    PointerService::sharedInstance().moveTo(pieGraph->widget()->mapToGlobal(local));

    QMouseEvent move(QEvent::MouseMove, local, pieGraph->widget()->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pieGraph->widget(), &move);

    ASSERT_NE(chart.view.plotItem()->floatLegendAnnotation(), nullptr);
    // The legend names the hovered slice with its figure; 400 is the large inflow worked from
    // fullRecord.
    EXPECT_EQ(textOf(chart.view.plotItem()->floatLegendAnnotation()), "流入大单:400");
}

TEST(CapitalPieChartView, PointerLeavingTheViewHidesTheLegend)
{
    Chart chart;
    chart.view.requestData();
    chart.service.injectRecords(Snapshot, {fullRecord(chart.key())});
    // Shows slice 2, the large inflow, at a fixed point so there is a legend for the Leave event
    // to hide.
    chart.view.plotItem()->showFloatLegend(2, QPointF(100, 60));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&chart.view, &leave);

    EXPECT_TRUE(chart.view.plotItem()->floatLegendAnnotation()->contentLayer()->isHidden());
}

// ---- View model --------------------------------------------------------------------

TEST(CapitalPieViewModel, YuanBecomeWholeTenThousandsTruncatedTowardZero)
{
    // Truncation is toward zero: 1.5 gives 1 and -1.5 gives -1, 0.9999 either way gives 0, and
    // 4294967294 / 1e4 = 429496.7294 gives 429496.
    const std::pair<double, int> cases[] = {{15000, 1}, {-15000, -1}, {9999, 0}, {-9999, 0}, {4294967294, 429496}};
    for (const auto& [yuan, tenThousands] : cases)
        EXPECT_EQ(CapitalPieViewModel::changeMeasurement(yuan), tenThousands) << yuan;
}

TEST(CapitalPieViewModel, FreshModelHasNoFiguresAndAnEmptyReplyChangesNothing)
{
    CapitalPieViewModel model;
    EXPECT_FALSE(model.captialDataModel().has_value());
    EXPECT_FALSE(model.jinDanModel().has_value());
    // An empty table leaves the model with no figures rather than six zeros.
    model.initDataModel(PCDBFileDataModel());
    EXPECT_FALSE(model.captialDataModel().has_value());
}

TEST(CapitalPieViewModel, AMissingMediumOutflowCountsZero)
{
    CapitalPieViewModel model;
    // Field 260 is absent. Large in is (30000 + 10000) / 1e4 = 4, medium in 25000 truncates to 2,
    // small in is 1, large out (20000 + 10000) gives 3, and small out is 2. The nets are 4 - 3 =
    // 1, 2 - 0 = 2 and 1 - 2 = -1.
    model.initDataModel(*tableOf({flowRecord("USHA600000", {{223, 30000}, {225, 10000}, {259, 25000}, {237, 15000},
                                                             {224, 20000}, {226, 10000}, {238, 20000}})}));

    EXPECT_EQ(model.maiChuXiaoDan1(), 0);
    EXPECT_EQ(numbersOf(model.captialDataModel()), std::vector<double>({1, 2, 4, 3, 0, 2}));
    EXPECT_EQ(numbersOf(model.jinDanModel()), std::vector<double>({1, 2, -1}));
    // 4 and 3 are the same amounts as the large inflow and outflow slices.
    EXPECT_EQ(model.xiaoRu(), 4);
    EXPECT_EQ(model.xiaoChu(), 3);
}

TEST(CapitalPieViewModel, TheNoValueMarkerCountsZero)
{
    CapitalPieViewModel model;
    // 4294967295 in field 237 is taken as no value and gives 0, while 50000 in field 238 gives 5.
    model.initDataModel(*tableOf({flowRecord("USHA600000", {{237, 4294967295.0}, {238, 50000}})}));
    EXPECT_EQ(numbersOf(model.captialDataModel()), std::vector<double>({0, 0, 0, 0, 0, 5}));

    // One above the marker is a real amount: 4294967296 / 1e4 truncates to 429496, and 5e9 gives
    // 500000.
    model.initDataModel(*tableOf({flowRecord("USHA600000", {{237, 4294967296.0}, {238, 5e9}})}));
    EXPECT_EQ(numbersOf(model.captialDataModel()), std::vector<double>({429496, 0, 0, 0, 0, 500000}));
}

// ---- End to end --------------------------------------------------------------------

// Through the real data service over loopback: the server's snapshot, then one push.
TEST(CapitalPieChartView, DrawsTheServersFiguresAndTheirPushes)
{
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    // An hour-long period keeps the server's own timer from pushing during the test, so the only
    // push is the explicit pushCapitalFlow below.
    server.setCapitalFlowPushPeriod(60 * 60 * 1000);
    LoopbackQuoteService loopback(server.port());
    auto& [timers, center, service, delegate] = loopback;

    CapitalPieChartView view(nullptr, &service);
    view.resize(300, 350);
    view.show();
    view.setMarket("USHA");
    view.setStockCode("600000");
    view.requestData();
    view.order();

    // The canned day's amount is 180213000 yuan; the large inflow is 12 % + 6 % of it.
    ASSERT_TRUE(waitFor([&] { return view.viewModel()->captialDataModel().has_value(); }));
    const std::vector<double> snapshot = *view.viewModel()->captialDataModel();
    EXPECT_EQ(snapshot[2], 2162 + 1081);
    // waitFor polls until the server lists exactly this one subscription, or gives up.
    ASSERT_TRUE(waitFor([&] { return server.capitalFlowSubscriptions() == QStringList({"USHA600000"}); }));

    server.pushCapitalFlow();
    // Any change counts as the push having arrived; the large inflow must then have grown.
    ASSERT_TRUE(waitFor([&] { return *view.viewModel()->captialDataModel() != snapshot; }));
    EXPECT_GT((*view.viewModel()->captialDataModel())[2], snapshot[2]);

    view.deleteOrder();
    // The cancel must reach the server and leave it with no subscription.
    ASSERT_TRUE(waitFor([&] { return server.capitalFlowSubscriptions().isEmpty(); }));
}
