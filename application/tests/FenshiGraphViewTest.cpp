#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "IndexTopPanelTable.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FenShiViewModel.h"
#include "GUI_Layer/Drawing/FenshiPlotItem.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartCrosshairLine.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/NotificationCenter.h"

#include "FakeDataService.h"
#include "InputAtRest.h"
#include "NotificationSpy.h"
#include "RecordingSelfStock.h"
#include "ScopedTimeZone.h"
#include "quote/IntradayReplyBuilder.h"
#include "quote/MinutePushBuilder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimeZone>

#include <algorithm>

namespace {

constexpr long Curve = QuoteInstanceIds::IntradayDefault;
constexpr long Snapshot = QuoteInstanceIds::IntradaySnapshotDefault;
constexpr long Push = QuoteInstanceIds::IntradayPush;
const QString Focus = QStringLiteral("FocusDidChangedBetweenViews");

QuoteRecord record(std::initializer_list<std::pair<std::uint32_t, QuoteValue>> values)
{
    QuoteRecord row;
    for (const auto& [id, value] : values)
        row.set(id, value);
    return row;
}

// Minutes of a day from 09:30 (five by default), under the view's curve instance.
std::shared_ptr<PCDBFileDataModel> curveReply(const QByteArray& key, double previousClose = 10.0,
                                              const QList<qint32>& axis = {}, int minutes = 5)
{
    IntradayReplyBuilder day;
    if (axis.isEmpty())
        day.aShareAxis();
    else
        day.axis(axis);
    day.stockKey(key).previousClose(previousClose).head(Curve, 0);
    const double prices[] = {10.0, 10.1, 10.3, 9.9, 10.2};
    for (int i = 0; i < minutes; ++i)
        day.minute(9, 30 + i, prices[i] * previousClose / 10.0, 1000.0 * (i + 1), 10000.0 * (i + 1));
    return std::make_shared<PCDBFileDataModel>(day.build());
}

std::shared_ptr<PCDBFileDataModel> pushOf(const QByteArray& key, qint64 seconds, double price = 10.05)
{
    return std::make_shared<PCDBFileDataModel>(
        MinutePushBuilder(double(seconds)).price(price).volume(9000).amount(90000).stockKey(key).build());
}

qint64 secondsAt(const char* zone, int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(zone)).toSecsSinceEpoch();
}

int recordCount(const FenshiGraphView& view)
{
    const PCDBFileDataModel* day = view.viewModel() ? view.viewModel()->dataModel() : nullptr;
    return day ? int(day->arrBody().size()) : 0;
}

QStringList curveIdentifiers(const FenshiGraphView& view)
{
    QStringList identifiers;
    for (const CurveObject& curve : view.curvesMArray())
        identifiers << curve.curveIdentifier();
    return identifiers;
}

QStringList titles(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << action->text();
    return texts;
}

// A chart over the fake data service and the recording self-stock list.
struct Chart
{
    explicit Chart(const QString& market = QStringLiteral("USHA"), const QString& code = QStringLiteral("600000"))
    {
        view.setMarket(market);
        view.setStockCode(code);
        view.resize(640, 420);
    }

    QByteArray key() const { return (view.market() + view.stockCode()).toUtf8(); }

    // Shown (so it has its plot item), requested and drawn from a five-minute reply.
    void draw(double previousClose = 10.0)
    {
        view.show();
        view.requestData();
        service.injectModel(Curve, curveReply(key(), previousClose));
    }

    int writesWith(const QString& part) const
    {
        const QStringList texts = service.writtenTexts();
        return int(std::count_if(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(part); }));
    }

    FakeDataService service;
    RecordingSelfStock selfStock;
    FenshiGraphView view{nullptr, &service, &selfStock};
};

} // namespace

TEST(FenshiGraphView, RequestDataSendsCancelSnapshotAndCurveUnderTheDefaultIds)
{
    Chart chart;
    chart.view.requestData();

    const QList<FakeDataServiceWrite>& writes = chart.service.writes();
    ASSERT_EQ(writes.size(), 3);
    EXPECT_EQ(writes[0].text, "id=10101&instance=20011&zipversion=3&action=delete&codelist=600000&market=USHA&");
    EXPECT_EQ(writes[0].instance, 20011);
    EXPECT_EQ(writes[1].text, "id=1&instance=200088&zipversion=3&codelist=600000&market=USHA&datatype=5,55,8,9,45,66");
    EXPECT_EQ(writes[1].instance, 200088);
    EXPECT_EQ(writes[2].text, "id=3&instance=100044&zipversion=3&code=600000&market=USHA&datatype=1,10,13,19,40");
    EXPECT_EQ(writes[2].instance, 100044);
    for (const FakeDataServiceWrite& write : writes) {
        EXPECT_DOUBLE_EQ(write.timeoutSeconds, 10.0);
        EXPECT_EQ(write.delegate, &chart.view);
    }
    EXPECT_TRUE(writes[0].text.endsWith("&"));
    EXPECT_FALSE(writes[0].text.contains("datatype"));
    EXPECT_EQ(chart.view.instanceId(), 100044);
    EXPECT_FALSE(chart.view.fenShiHasData());
}

TEST(FenshiGraphView, HostInstanceIdCarriesCurveAndTwiceItTheSnapshot)
{
    Chart chart;
    chart.view.setInstanceId(316543);
    chart.view.requestData();
    ASSERT_EQ(chart.service.writes().size(), 3);
    EXPECT_EQ(chart.service.writes()[1].instance, 633086);
    EXPECT_TRUE(chart.service.writes()[1].text.startsWith("id=1&instance=633086&"));
    EXPECT_EQ(chart.service.writes()[2].instance, 316543);
}

TEST(FenshiGraphView, CurveReplySubscribesToPushesUnderTheSharedId)
{
    Chart chart;
    chart.view.requestData();
    chart.service.clearRecords();
    chart.service.injectModel(Curve, curveReply(chart.key()));

    ASSERT_EQ(chart.service.writes().size(), 1);
    EXPECT_EQ(chart.service.writes()[0].text,
              "id=10101&instance=20010&zipversion=3&action=add&codelist=600000&market=USHA&datatype=1,10,13,19,40");
    EXPECT_EQ(chart.service.writes()[0].instance, Push);
    EXPECT_TRUE(chart.view.fenShiHasData());
    EXPECT_EQ(recordCount(chart.view), 5);
    EXPECT_TRUE(chart.service.mapTable().value(Push).contains(&chart.view));
}

// Two charts on one stock (the self-stock page's upper chart on its reference index): the server
// keeps one subscription for both, so the first to leave sends no cancel and the last one does.
TEST(FenshiGraphView, ACancelLeavesTheSubscriptionAnotherChartOfTheStockHolds)
{
    Chart upper(QStringLiteral("USHI"), QStringLiteral("1A0001"));
    FenshiGraphView lower{nullptr, &upper.service, &upper.selfStock};
    lower.setMarket(QStringLiteral("USHI"));
    lower.setStockCode(QStringLiteral("1A0001"));
    upper.view.order();
    lower.order();
    upper.service.clearRecords();

    upper.view.deleteOrder();
    EXPECT_TRUE(upper.service.writes().isEmpty());
    upper.view.requestData();
    EXPECT_EQ(upper.writesWith(QStringLiteral("action=delete")), 0) << "the request's own cancel too";
    lower.deleteOrder();
    EXPECT_EQ(upper.service.writtenTexts(),
              QStringList({QStringLiteral("id=1&instance=200088&zipversion=3&codelist=1A0001&market=USHI&datatype=5,55,8,9,45,66"),
                           upper.service.writtenTexts().value(1),
                           QStringLiteral("id=10101&instance=20011&zipversion=3&action=delete&codelist=1A0001&market=USHI&")}));
}

TEST(FenshiGraphView, MissingOrUnsafeCodeOrMarketSendsNothing)
{
    const std::pair<QString, QString> cases[] = {
        {"", "USHA"}, {"600000", ""}, {"600000&codelist=1", "USHA"}, {"600000", "USHA&market=USZA"},
        {"600 000", "USHA"}, {"600000", QString()},
    };
    for (const auto& [code, market] : cases) {
        Chart chart(market, code);
        chart.view.requestData();
        chart.view.order();
        chart.view.deleteOrder();
        chart.view.setCurrentFenShiType(FenshiGraphView::PastDay);
        chart.view.requestHistoryFenShiData("20240304");
        EXPECT_TRUE(chart.service.writes().isEmpty()) << code.toStdString() << " " << market.toStdString();
    }
    Chart chart;
    chart.view.setCurrentFenShiType(FenshiGraphView::PastDay);
    chart.view.requestHistoryFenShiData("2024&id=1");
    EXPECT_TRUE(chart.service.writes().isEmpty());
}

TEST(FenshiGraphView, PastDayOfCachedFutureUsesTheCachedPreSettlement)
{
    Chart chart("UIFF", "IF2403");
    chart.view.setCurrentFenShiType(FenshiGraphView::PastDay);
    chart.view.setZuojieDatasCacheDictionary(
        {{"IF2403", {record({{1, 20240301.0}, {66, 3511.4}}), record({{1, 20240304.0}, {66, 3500.2}})}}});
    chart.view.requestHistoryFenShiData("20240304");

    EXPECT_EQ(chart.service.writtenTexts(),
              QStringList({"id=3&instance=100044&zipversion=3&code=IF2403&market=UIFF&date=20240304&datatype=1,10,13,19,40"}));
    ASSERT_TRUE(chart.view.zuoJie());
    EXPECT_DOUBLE_EQ(*chart.view.zuoJie(), 3500.2);
    EXPECT_DOUBLE_EQ(chart.view.viewModel()->guZhiQiHuoZuoJie(), 3500.2);
    EXPECT_EQ(chart.view.historyFenshiDateString(), "20240304");
}

TEST(FenshiGraphView, PastDayOfAnotherFutureFetchesAndReplacesTheCache)
{
    Chart chart("UIFF", "IF2403");
    chart.view.setCurrentFenShiType(FenshiGraphView::PastDay);
    chart.view.setZuojieDatasCacheDictionary({{"IF2312", {record({{1, 20240304.0}, {66, 3300.0}})}}});
    chart.view.requestHistoryFenShiData("20240304");

    ASSERT_EQ(chart.service.writes().size(), 2);
    EXPECT_EQ(chart.service.writes()[0].text,
              "id=3&instance=200088&zipversion=3&code=IF2403&market=UIFF&datatype=5,66&datetime=0");
    EXPECT_EQ(chart.service.writes()[0].instance, Snapshot);
    EXPECT_TRUE(chart.service.writes()[1].text.contains("&date=20240304&"));

    chart.service.injectRecords(Snapshot, {record({{1, 20240301.0}, {66, 3490.0}}), record({{1, 20240304.0}, {66, 3520.6}})});
    EXPECT_EQ(chart.view.zuojieDatasCacheDictionary().keys(), QStringList({"IF2403"}));
    EXPECT_EQ(chart.view.zuojieDatasCacheDictionary().value("IF2403").size(), 2);
    ASSERT_TRUE(chart.view.zuoJie());
    EXPECT_DOUBLE_EQ(*chart.view.zuoJie(), 3520.6);
    EXPECT_DOUBLE_EQ(chart.view.viewModel()->guZhiQiHuoZuoJie(), 3520.6);
}

TEST(FenshiGraphView, SnapshotOfAnotherStockKeyChangesNothing)
{
    for (const QString key : {"USZA600000", "USHA600001", ""}) {
        Chart chart;
        chart.view.requestData();
        chart.service.injectRecords(Snapshot, {record({{5, key}, {8, 10.8}, {9, 9.7}, {66, 10.1}, {45, 5e6}})});
        EXPECT_FALSE(chart.view.zuiGao()) << key.toStdString();
        EXPECT_FALSE(chart.view.zuiDi());
        EXPECT_FALSE(chart.view.zuoJie());
        EXPECT_DOUBLE_EQ(chart.view.viewModel()->fiveDayTotalVol(), 0);
    }
    Chart chart;
    chart.view.requestData();
    chart.service.injectRecords(Snapshot, {record({{5, QString("USHA600000")}, {8, 10.8}, {9, 9.7}, {45, 5e6}})});
    EXPECT_EQ(chart.view.zuiGao(), 10.8);
    EXPECT_EQ(chart.view.zuiDi(), 9.7);
    EXPECT_DOUBLE_EQ(chart.view.viewModel()->fiveDayTotalVol(), 5e6);
}

TEST(FenshiGraphView, SnapshotHighWidensThePriceRangeAndALowOfZeroNeverLowersIt)
{
    struct Case
    {
        double high;
        double low;
        bool highWidens;
        bool lowWidens;
    };
    const Case cases[] = {{12.0, 0.0, true, false}, {4294967295.0, 9.0, false, true}, {10.1, 9.95, false, false}};
    for (const Case& c : cases) {
        Chart chart;
        chart.view.show();
        chart.view.requestData();
        chart.service.injectRecords(Snapshot, {record({{5, QString("USHA600000")}, {8, c.high}, {9, c.low}})});
        chart.service.injectModel(Curve, curveReply(chart.key()));
        chart.view.makeCurves();
        const FenShiViewModel& model = *chart.view.viewModel();
        EXPECT_DOUBLE_EQ(chart.view.plotItem()->yxias_max(), c.highWidens ? c.high : model.y_price_max_FS());
        EXPECT_DOUBLE_EQ(chart.view.plotItem()->yxias_min(), c.lowWidens ? c.low : model.y_price_min_FS());
    }
}

TEST(FenshiGraphView, FirstPushIsCheckedInTheMarketsZone)
{
    const ScopedTimeZone utc("UTC");
    const QList<qint32> usAxis = {IntradayReplyBuilder::packedTime(2024, 3, 4, 9, 30),
                                  IntradayReplyBuilder::packedTime(2024, 3, 4, 16, 0)};
    struct Case
    {
        const char* market;
        const char* code;
        qint64 seconds;
        bool reRequests;
        bool merged;
        bool armed;
    };
    const Case cases[] = {
        {"UIFF", "IF2403", secondsAt("Asia/Shanghai", 2024, 3, 4, 9, 31), true, false, false},
        {"UIFF", "IF2403", secondsAt("Asia/Shanghai", 2024, 3, 4, 9, 35), false, true, false},
        {"UIFF", "IF2403", secondsAt("Asia/Shanghai", 2024, 3, 4, 9, 25), false, false, true},
        {"UNQS", "AAPL", secondsAt("America/New_York", 2024, 7, 8, 9, 31), true, false, false},
        {"UNQS", "AAPL", secondsAt("America/New_York", 2024, 1, 8, 9, 31), true, false, false},
        {"UNQS", "AAPL", secondsAt("America/New_York", 2024, 3, 4, 9, 35), false, true, false},
        {"USHA", "600000", secondsAt("Asia/Shanghai", 2024, 3, 4, 9, 31), false, true, true},
        {"USHA", "600000", secondsAt("Asia/Shanghai", 2024, 3, 4, 9, 25), false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.market) + " " + std::to_string(c.seconds));
        Chart chart(c.market, c.code);
        chart.view.requestData();
        const bool us = QString(c.market) == "UNQS";
        // One minute, 09:30: any later push is merged.
        chart.service.injectModel(Curve, curveReply(chart.key(), 10.0, us ? usAxis : QList<qint32>(), 1));
        ASSERT_EQ(recordCount(chart.view), 1);
        const int curveRequests = chart.writesWith("id=3&");

        chart.service.injectModel(Push, pushOf(chart.key(), c.seconds));
        EXPECT_EQ(chart.writesWith("id=3&") > curveRequests, c.reRequests);
        EXPECT_EQ(recordCount(chart.view) > 1, c.merged);
        if (c.reRequests) {
            EXPECT_EQ(recordCount(chart.view), 0);
        }
        EXPECT_EQ(chart.view.guZhiQiHuoFirstPush(), c.armed);
    }
}

TEST(FenshiGraphView, RepliesAndPushesOfAnotherMarketWithTheSameCodeAreIgnored)
{
    Chart chart;
    chart.view.show();
    chart.view.requestData();
    chart.service.clearRecords();
    chart.service.injectModel(Curve, curveReply("USZA600000"));
    EXPECT_EQ(recordCount(chart.view), 0);
    EXPECT_TRUE(chart.service.writes().isEmpty());
    EXPECT_TRUE(chart.view.curvesMArray().empty());

    chart.service.injectModel(Curve, curveReply(chart.key()));
    chart.service.injectModel(Push, pushOf("USZA600000", secondsAt("Asia/Shanghai", 2024, 3, 4, 9, 35)));
    EXPECT_EQ(recordCount(chart.view), 5);
    chart.service.injectModel(Push, pushOf(chart.key(), secondsAt("Asia/Shanghai", 2024, 3, 4, 9, 35)));
    EXPECT_EQ(recordCount(chart.view), 6);
}

// The view's cancel registers it under the shared 20011, where the index top panel's tables
// come back too.
TEST(FenshiGraphView, TablesUnderOtherInstancesAreNoCurve)
{
    Chart chart;
    chart.view.show();
    chart.view.requestData();
    chart.service.clearRecords();
    const PCDBFileDataModel panel = indexTopPanelTable(chart.key());
    chart.service.injectRecords(QuoteInstanceIds::ChartPushDelete, panel.arrBody(), panel.dicExt());
    chart.service.injectRecords(QuoteInstanceIds::ChartPushAdd, panel.arrBody(), panel.dicExt());

    EXPECT_EQ(recordCount(chart.view), 0);
    EXPECT_TRUE(chart.view.curvesMArray().empty());
    EXPECT_FALSE(chart.view.fenShiHasData());
    EXPECT_FALSE(chart.view.zuiGao());
    EXPECT_TRUE(chart.service.writes().isEmpty());

    chart.service.injectModel(Curve, curveReply(chart.key()));
    chart.service.injectRecords(Snapshot, {record({{5, QString("USHA600000")}, {8, 10.8}, {9, 9.7}})});
    chart.service.injectModel(Push, pushOf(chart.key(), secondsAt("Asia/Shanghai", 2024, 3, 4, 9, 35)));
    chart.service.injectRecords(QuoteInstanceIds::ChartPushDelete, panel.arrBody(), panel.dicExt());
    EXPECT_EQ(recordCount(chart.view), 6);
    EXPECT_EQ(chart.view.zuiGao(), 10.8);
    EXPECT_EQ(chart.writesWith("action=add"), 1);
}

TEST(FenshiGraphView, CurvesStandOncePerIdentifierInTableOrder)
{
    Chart chart;
    chart.draw();
    chart.view.makeCurves();
    const QStringList order = {"average_data_plot",   "fenshi_data_plot",    "volume_data_plot",
                               "LiangBi_data_plot",   "MACD_MACD_data_plot", "MACD_DIFF_data_plot",
                               "MACD_DEA_data_plot"};
    EXPECT_EQ(curveIdentifiers(chart.view), order);
    EXPECT_EQ(chart.view.plotItem()->curvesMArray().size(), 7u);
    EXPECT_EQ(chart.view.curvesMArray()[1].points().size(), 5u);
    EXPECT_EQ(chart.view.curvesMArray()[1].curveProperty()->lineColor, QColor(0, 150, 255));
    EXPECT_EQ(chart.view.curvesMArray()[0].curveProperty()->lineColor, QColor(255, 179, 0));
    EXPECT_FALSE(chart.view.curvesMArray()[2].curveProperty());

    const bool liangBi = chart.view.viewModel()->liangBiDataIsRequired();
    const bool macd = chart.view.viewModel()->MACDDataIsRequired();
    chart.view.showIndexWithIdentifier(2);
    EXPECT_EQ(chart.view.viewModel()->liangBiDataIsRequired(), liangBi);
    EXPECT_EQ(chart.view.viewModel()->MACDDataIsRequired(), macd);
    EXPECT_EQ(curveIdentifiers(chart.view), order);

    chart.view.showIndexWithIdentifier(1);
    EXPECT_TRUE(chart.view.viewModel()->MACDDataIsRequired());
    EXPECT_FALSE(chart.view.viewModel()->liangBiDataIsRequired());
    EXPECT_EQ(chart.view.plotItem()->indexType(), 0u);
    EXPECT_EQ(curveIdentifiers(chart.view).last(), "MACD_DEA_data_plot");
    chart.view.showIndexWithIdentifier(0);
    EXPECT_TRUE(chart.view.viewModel()->liangBiDataIsRequired());
    EXPECT_EQ(chart.view.plotItem()->indexType(), 4u);
}

TEST(FenshiGraphView, ShownViewInstallsItsPlotItemOnce)
{
    Chart chart;
    EXPECT_FALSE(chart.view.plotItem());
    chart.view.setShowCrossLine(true);
    chart.view.show();
    FenshiPlotItem* item = chart.view.plotItem();
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->showCrossLine());
    EXPECT_FALSE(item->showFloatBox());
    EXPECT_EQ(item->ystepCount(), 4);
    EXPECT_EQ(item->quotaSapLineCount(), 4);
    EXPECT_TRUE(chart.view.isIndexGraphHidden());
    EXPECT_TRUE(item->indexView()->isHidden());
    EXPECT_TRUE(chart.view.viewModel());
    chart.view.hide();
    chart.view.show();
    EXPECT_EQ(chart.view.plotItem(), item);

    chart.view.setIndexViewHidden(false);
    EXPECT_FALSE(item->indexView()->isHidden());
    EXPECT_FALSE(chart.view.isIndexGraphHidden());
}

TEST(FenshiGraphView, ContextMenuItemsFollowMarketSelfStockAndAverageLine)
{
    struct Case
    {
        const char* market;
        bool selfStock;
        bool averageHidden;
        QStringList titles;
    };
    const Case cases[] = {
        {"URFI", false, false, {"加入自选"}},
        {"UFII", true, false, {"删除自选"}},
        {"USHI", false, false, {"加入自选", "隐藏领先线"}},
        {"USZI", false, true, {"加入自选", "显示领先线"}},
        {"USHA", true, true, {"删除自选", "显示均线"}},
        {"USZA", false, false, {"加入自选", "隐藏均线"}},
        {"UHKM", false, false, {"加入自选", "隐藏均线"}},
    };
    for (const Case& c : cases) {
        Chart chart(c.market, "600000");
        if (c.selfStock)
            chart.selfStock.setSelfStocks({chart.key()});
        chart.draw();
        if (c.averageHidden)
            chart.view.hideCurveWithIdentifier("average_data_plot");
        const std::unique_ptr<QMenu> menu = chart.view.contextMenu();
        ASSERT_TRUE(menu);
        EXPECT_EQ(titles(*menu), c.titles) << c.market;
    }
}

TEST(FenshiGraphView, ContextMenuActionsChangeSelfStockAndAverageLine)
{
    Chart chart;
    chart.draw();
    std::unique_ptr<QMenu> menu = chart.view.contextMenu();
    menu->actions()[0]->trigger();
    menu->actions()[1]->trigger();
    EXPECT_EQ(chart.selfStock.calls(), QStringList({"add USHA600000"}));
    EXPECT_TRUE(chart.view.isCurveHidden("average_data_plot"));

    chart.selfStock.setSelfStocks({"USHA600000"});
    menu = chart.view.contextMenu();
    EXPECT_EQ(titles(*menu), QStringList({"删除自选", "显示均线"}));
    menu->actions()[0]->trigger();
    EXPECT_EQ(chart.selfStock.calls(), QStringList({"add USHA600000", "delete USHA600000"}));

    // The stock left the list while the menu was open: "删除自选" does not add it back.
    chart.selfStock.setSelfStocks({"USHA600000"});
    menu = chart.view.contextMenu();
    chart.selfStock.setSelfStocks({});
    menu->actions()[0]->trigger();
    EXPECT_EQ(chart.selfStock.calls(), QStringList({"add USHA600000", "delete USHA600000"}));

    chart.view.setCurrentFenShiType(FenshiGraphView::PastDay);
    EXPECT_FALSE(chart.view.contextMenu());
}

TEST(FenshiGraphView, TabTogglesTheAverageLine)
{
    Chart chart;
    chart.draw();
    ASSERT_FALSE(chart.view.isCurveHidden("average_data_plot"));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&chart.view, &tab);
    EXPECT_TRUE(chart.view.isCurveHidden("average_data_plot"));
    QApplication::sendEvent(&chart.view, &tab);
    EXPECT_FALSE(chart.view.isCurveHidden("average_data_plot"));
}

TEST(FenshiGraphView, FailureHidesAPastDayUntilTheNextCurveReply)
{
    Chart chart;
    chart.view.show();
    chart.view.setCurrentFenShiType(FenshiGraphView::PastDay);
    chart.view.requestHistoryFenShiData("20240301");
    const auto allHidden = [&](bool hidden) {
        const auto& graphs = chart.view.plotItem()->graphs();
        return std::all_of(graphs.begin(), graphs.end(), [hidden](const auto& g) { return g->isHidden() == hidden; });
    };
    chart.service.injectFailure(Snapshot);
    EXPECT_TRUE(allHidden(false));
    chart.service.injectFailure(Curve);
    EXPECT_TRUE(allHidden(true));
    // A past day's curve is not matched against the code.
    chart.service.injectModel(Curve, curveReply("USZA000001"));
    EXPECT_TRUE(allHidden(false));
    EXPECT_EQ(recordCount(chart.view), 5);
    EXPECT_EQ(chart.writesWith("action=add"), 0);

    Chart today;
    today.draw();
    today.service.injectFailure(Curve);
    const auto& graphs = today.view.plotItem()->graphs();
    EXPECT_TRUE(std::none_of(graphs.begin(), graphs.end(), [](const auto& g) { return g->isHidden(); }));
    EXPECT_EQ(recordCount(today.view), 5);
}

TEST(FenshiGraphView, MouseDownInTheChartReportsTheFocusChange)
{
    NotificationSpy spy(NotificationCenter::sharedInstance(), {Focus});
    Chart chart;
    chart.draw();
    QWidget* surface = chart.view.plotItem()->graphs().front()->widget();
    const QPointF point(50, 30);
    QMouseEvent press(QEvent::MouseButtonPress, point, surface->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(surface, &press);
    EXPECT_EQ(spy.count(Focus), 1);
    EXPECT_EQ(spy.lastObject(Focus).toString(), "FenshiGraphView");

    QMouseEvent onView(QEvent::MouseButtonPress, point, chart.view.mapToGlobal(point), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart.view, &onView);
    EXPECT_EQ(spy.count(Focus), 2);
}

TEST(FenshiGraphView, DoubleClickArrowsAndEscapeDriveTheCrosshair)
{
    InputAtRest input;
    Chart chart;
    chart.view.setShowCrossLine(true);
    chart.draw();
    FenshiPlotItem* item = chart.view.plotItem();
    ChartGraph* price = item->graphWithIdentifier("graph_plot");
    const auto verticalAt = [price]() -> std::optional<double> {
        for (const auto& line : price->crosshairLines())
            if (line->orientation() == Qt::Vertical)
                return line->position();
        return std::nullopt;
    };

    chart.view.swipeCrossToRight();
    EXPECT_TRUE(item->isCrossLineShowed());
    EXPECT_EQ(verticalAt(), 0.0);
    chart.view.swipeCrossToRight();
    EXPECT_EQ(verticalAt(), 1.0);
    EXPECT_TRUE(chart.view.escToCancelCross());
    EXPECT_EQ(verticalAt(), std::nullopt);

    // Through the chart surface's own events: a double-click in the price graph.
    QWidget* surface = price->widget();
    const QPointF point = price->widgetPointFromGraphPoint(
        price->defaultPlotSpace()->graphPointForPlotPoint(QPointF(3, 10.1)));
    QMouseEvent click(QEvent::MouseButtonDblClick, point, surface->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &click);
    EXPECT_TRUE(item->isCrossLineShowed());
    EXPECT_EQ(verticalAt(), 3.0);
}

TEST(FenshiGraphView, ResizeReloadsThePlotOnlyAfterTheFirstCurveReply)
{
    Chart chart;
    chart.view.show();
    chart.view.requestData();
    const auto relabelAll = [&] {
        for (const auto& graph : chart.view.plotItem()->graphs())
            for (const auto& axis : graph->axes())
                axis->relabelIfNeeded();
    };
    const auto anyPending = [&] {
        for (const auto& graph : chart.view.plotItem()->graphs())
            for (const auto& axis : graph->axes())
                if (axis->needsRelabel())
                    return true;
        return false;
    };
    relabelAll();
    chart.view.resize(700, 480);
    EXPECT_FALSE(anyPending());

    chart.service.injectModel(Curve, curveReply(chart.key()));
    relabelAll();
    chart.view.resize(720, 500);
    EXPECT_TRUE(anyPending());
}

TEST(FenshiGraphView, LatePreSettlementOfAFutureRedrawsAboutIt)
{
    Chart chart("UIFF", "IF2403");
    chart.draw(3500.0);
    ASSERT_DOUBLE_EQ(chart.view.viewModel()->y_lastClose_FS(), 3500.0);
    chart.service.injectRecords(Snapshot, {record({{5, QString("UIFFIF2403")}, {8, 3600.0}, {9, 3400.0}, {66, 3480.0}})});
    EXPECT_DOUBLE_EQ(chart.view.viewModel()->y_lastClose_FS(), 3480.0);
    EXPECT_DOUBLE_EQ(chart.view.plotItem()->yxias_center(), 3480.0);
    EXPECT_EQ(recordCount(chart.view), 5);
}

TEST(FenshiGraphView, DestroyedViewLeavesTheServiceAndSendsNothing)
{
    FakeDataService service;
    RecordingSelfStock selfStock;
    auto view = std::make_unique<FenshiGraphView>(nullptr, &service, &selfStock);
    view->setMarket("USHA");
    view->setStockCode("600000");
    view->show();
    view->requestData();
    service.injectModel(Curve, curveReply("USHA600000"));
    ASSERT_TRUE(service.mapTable().contains(Push));
    const int written = int(service.writes().size());

    view.reset();
    EXPECT_TRUE(service.mapTable().isEmpty());
    EXPECT_EQ(service.writes().size(), written);
    service.injectModel(Curve, curveReply("USHA600000"));
    service.injectRecords(Snapshot, {record({{5, QString("USHA600000")}})});
    service.injectModel(Push, pushOf("USHA600000", secondsAt("Asia/Shanghai", 2024, 3, 4, 9, 35)));
    service.injectFailure(Curve);
}

TEST(FenshiGraphView, IntradayIdsAreNeverHandedOut)
{
    for (long id : {10101L, 20010L, 20011L, 100044L, 200088L})
        EXPECT_TRUE(std::binary_search(QuoteInstanceIds::Fixed.begin(), QuoteInstanceIds::Fixed.end(), id)) << id;
}

TEST(FenshiGraphView, CrosshairStepsCarryTheChartType)
{
    InputAtRest input;
    Chart chart;
    EXPECT_FALSE(chart.view.escToCancelCross());
    chart.view.show();
    chart.view.setCurrentFenShiType(FenshiGraphView::PastDay);
    chart.view.swipeCrossToLeft();
    EXPECT_EQ(chart.view.plotItem()->currentFenShiTypeItem(), FenshiGraphView::PastDay);
    chart.view.setCurrentFenShiType(FenshiGraphView::Today);
    chart.view.swipeCrossToRight();
    EXPECT_EQ(chart.view.plotItem()->currentFenShiTypeItem(), FenshiGraphView::Today);
    EXPECT_FALSE(chart.view.escToCancelCross());
}
