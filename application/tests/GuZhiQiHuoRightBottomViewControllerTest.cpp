/*
 * Tests the futures tick list controller against a fake data service. Each case builds a
 * FuturesTicks fixture, which sizes the model, initialises objects, requests IF2412 on UIFF and
 * subscribes. It then injects snapshot, history or push records and reads the model's cells, its
 * held rows and the writes the controller sent. The groups cover request texts and instance ids,
 * each cell's text and colour, the restart on the first opening trade, push filtering, failure,
 * the row cap and table layout. A final run goes against a fake quote server over loopback.
 */
#include "GUI_Layer/ViewController/个股控制器/盘口数据/股指期货/GuZhiQiHuoRightBottomViewController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListModel.h"
#include "Public/QVTools.h"

#include "FakeDataService.h"
#include "ScopedTimeZone.h"
#include "TickTrade.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"
#include "quote/LoopbackQuoteService.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace {

namespace Ids = QuoteInstanceIds;
// The tests put this value into a field to mean no number: as price, volume, time or open-interest
// change it leaves that cell's text empty, as the cases below expect.
constexpr double Marker = 4294967295.0;
// Data types carried by both the history request and the add subscription, as the expected texts
// in SendsItsTextsUnderItsIds show.
const QString FuturesDealDetailSet = QStringLiteral("1,10,12,13,18,49,71");
// Market followed by code; key() rebuilds the same string from the model, and pushes under any
// other key are ignored.
const QString ContractKey = QStringLiteral("UIFFIF2412");

// A futures trade of the shown contract: 2 lots up, 1 lot opened, at 10:00 Shanghai time.
TickTrade futuresTrade()
{
    // Direction 5 yields the rise colour and an up arrow in the cells below, and a dealCount of 0
    // still produces a listed row.
    return {.dealCount = 0, .shares = 2, .direction = 5, .price = 3519.8, .stockKey = ContractKey,
            .openInterestChange = 1};
}

// Stamps the trade at a Shanghai wall-clock minute, so the restart tests behave the same whatever
// zone the machine runs in.
QuoteRecord tradeAt(int hour, int minute)
{
    TickTrade trade = futuresTrade();
    trade.seconds = TickTrade::shanghaiSeconds(hour, minute);
    return trade.record();
}

// The futures list over the fake data service, showing IF2412 and subscribed.
struct FuturesTicks
{
    // Other tests pass another market, or an empty or refused code, to check what the controller
    // sends and when it restarts.
    explicit FuturesTicks(const QString& market = QStringLiteral("UIFF"), const QString& code = QStringLiteral("IF2412"))
    {
        // The layout test shows this count is recomputed from the view height once the view is
        // sized, giving 9 rows for 220 pixels.
        model().setNumberOfRow(100);
        list.initObjects();
        list.requestForDealDetailData(code, market);
        // order() sends the add subscription, and deleteOrder() later sends the matching delete.
        list.order();
    }

    TickListModel& model() { return list.model(); }
    // Read back from the model so that fixtures built with another market or code still key their
    // injected records correctly.
    QString key() const { return list.model().market() + list.model().stockCode(); }
    // Field 5 carries the key and field 66 the previous settlement, which the model exposes as
    // zuoJie() and the price cell compares against.
    void snapshot(double previousSettlement)
    {
        QuoteRecord row;
        row.set(5, QuoteValue(key()));
        row.set(66, QuoteValue(previousSettlement));
        service.injectRecords(Ids::TickSnapshot, {row});
    }
    void history(const QList<QuoteRecord>& rows)
    {
        QuoteRecord table;
        table.set(5, QuoteValue(key()));
        service.injectRecords(Ids::TickHistory, rows, table);
    }
    void push(QuoteRecord row) { service.injectPush(Ids::TickPush, {row}); }
    // The first row's cell after a history of that one trade.
    TickListModel::Cell cellOf(const TickTrade& trade, int identifier)
    {
        history({trade.record()});
        return model().cell(0, identifier);
    }
    // Lists the instance of each write in order; the restart tests compare it with the snapshot
    // and history ids sent again.
    QList<long> sentInstances() const
    {
        QList<long> instances;
        for (const FakeDataServiceWrite& write : service.writes())
            instances.append(write.instance);
        return instances;
    }

    // Declared before list: members are built in declaration order, so the service exists when
    // list takes its address and is destroyed after it.
    FakeDataService service;
    GuZhiQiHuoRightBottomViewController list{&service};
};

} // namespace

// ---- Requests ----------------------------------------------------------------------

TEST(GuZhiQiHuoRightBottomViewController, SendsItsTextsUnderItsIds)
{
    FuturesTicks ticks;
    // Adds the delete subscription, making four writes in all.
    ticks.list.deleteOrder();
    QList<std::pair<QString, long>> sent;
    for (const FakeDataServiceWrite& write : ticks.service.writes()) {
        sent.append({write.text, write.instance});
        // Every write names the controller's own requester as its delegate.
        EXPECT_EQ(write.delegate, ticks.list.requester());
    }
    // The history request asks for start=-40&end=0, which the end-to-end test sees come back as 40
    // rows.
    const QList<std::pair<QString, long>> expected = {
        {"id=1&instance=20000000&zipversion=3&codelist=IF2412&market=UIFF&datatype=5,55,66", 20000000},
        {"id=4&instance=20001000&zipversion=3&code=IF2412&market=UIFF&start=-40&end=0&datatype="
             + FuturesDealDetailSet,
         20001000},
        {"id=10121&instance=20010000&zipversion=3&action=add&codelist=IF2412&market=UIFF&datatype="
             + FuturesDealDetailSet,
         10121},
        {"id=10121&instance=21011000&zipversion=3&action=delete&codelist=IF2412&market=UIFF", 20011000},
    };
    EXPECT_EQ(sent, expected);
    // std::binary_search requires Ids::Fixed to be sorted; the push-delete id must be one of the
    // fixed ids.
    EXPECT_TRUE(std::binary_search(Ids::Fixed.begin(), Ids::Fixed.end(), Ids::FuturesTickPushDelete));
}

TEST(GuZhiQiHuoRightBottomViewController, SendsNothingWithoutACodeOrAMarketOrWithARefusedValue)
{
    // An empty code or market, or a value carrying & with a further parameter, must produce no
    // write at all, not even from deleteOrder.
    const QList<std::pair<QString, QString>> cases = {
        {"", "UIFF"}, {"IF2412", ""}, {"IF2412&market=USHA", "UIFF"}, {"IF2412", "UIFF&x=1"}};
    for (const auto& [code, market] : cases) {
        SCOPED_TRACE((code + " " + market).toStdString());
        FuturesTicks ticks(market, code);
        ticks.list.deleteOrder();
        EXPECT_TRUE(ticks.service.writes().isEmpty());
    }
}

// ---- Cells -------------------------------------------------------------------------

TEST(GuZhiQiHuoRightBottomViewController, NatureLabelByOpenInterestAndDirection)
{
    struct Case
    {
        double change;
        int direction;
        QString label;
        QColor color;
    };
    const QColor rise = QVTools::riseColor();
    const QColor fall = QVTools::fallColor();
    const QColor neutral = QVTools::neutralColor();
    // A zero change always gives 换手. A positive change gives 双开 for direction 0, 空开 for 1 or 3 and
    // 多开 for 4 or 5. A negative change gives 双平, 多平 and 空平 for the same directions. Direction
    // alone sets the colour: 1 is fall, 5 is rise, and 0, 3 and 4 stay neutral.
    const QList<Case> cases = {
        {3, 0, "双开", neutral},  {1, 1, "空开", fall},    {1, 3, "空开", neutral}, {2, 4, "多开", neutral},
        {2, 5, "多开", rise},     {-3, 0, "双平", neutral}, {-1, 1, "多平", fall},   {-1, 3, "多平", neutral},
        {-1, 4, "空平", neutral}, {-2, 5, "空平", rise},    {0, 0, "换手", neutral}, {0, 1, "换手", fall},
        {0, 5, "换手", rise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.change).arg(c.direction).toStdString());
        FuturesTicks ticks;
        TickTrade trade = futuresTrade();
        trade.openInterestChange = c.change;
        trade.direction = c.direction;
        const TickListModel::Cell cell = ticks.cellOf(trade, TickListModel::Nature);
        EXPECT_EQ(cell.text, c.label);
        EXPECT_EQ(cell.color, c.color);
    }
}

TEST(GuZhiQiHuoRightBottomViewController, OpeningAndClosingVolumesRoundHalvesAwayFromZero)
{
    struct Case
    {
        double volume;
        std::optional<double> change;
        QString opening;
        QString closing;
        QString nature;
    };
    // Opening is (volume + change) / 2 and closing is (volume − change) / 2, each rounded. For
    // example, 5 and −2 give 1.5 → 2 and 3.5 → 4, and 1 and 4 give 2.5 → 3 and −1.5 → −2. A
    // missing change blanks all three cells, while a missing volume keeps the nature label.
    const QList<Case> cases = {
        {2, 2, "2", "0", "多开"},  {3, -1, "1", "2", "空平"}, {5, 2, "4", "2", "多开"},
        {5, -2, "2", "4", "空平"}, {1, 4, "3", "-2", "多开"}, {1, -4, "-2", "3", "空平"},
        {3, std::nullopt, "", "", ""}, {3, Marker, "", "", ""}, {Marker, 2, "", "", "多开"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.volume).arg(c.change.value_or(-99)).toStdString());
        FuturesTicks ticks;
        TickTrade trade = futuresTrade();
        trade.shares = c.volume;
        trade.openInterestChange = c.change;
        ticks.history({trade.record()});
        EXPECT_EQ(ticks.model().cell(0, TickListModel::OpeningVolume).text, c.opening);
        EXPECT_EQ(ticks.model().cell(0, TickListModel::ClosingVolume).text, c.closing);
        EXPECT_EQ(ticks.model().cell(0, TickListModel::Nature).text, c.nature);
    }
    // Halves round away from zero, so −2.5 becomes −3, while 0.4 becomes 0.
    const QList<std::pair<double, double>> rounded = {{3.5, 4}, {1.5, 2}, {-2.5, -3}, {-0.7, -1}, {0.4, 0}};
    for (const auto& [value, whole] : rounded)
        EXPECT_EQ(TickListModel::fourReduceFiveRaise(value), whole) << value;
}

TEST(GuZhiQiHuoRightBottomViewController, PriceAgainstThePreviousSettlementAndNeutralBeforeIt)
{
    struct Case
    {
        std::optional<double> settlement;
        double price;
        QString text;
        QColor color;
    };
    // The colour comes from the one-decimal price shown. For example, 3502.64 shows 3502.6, equals
    // the settlement and stays neutral, and with no snapshot every price stays neutral.
    const QList<Case> cases = {
        {std::nullopt, 3519.8, "3519.8", QVTools::neutralColor()},
        {3502.6, 3519.84, "3519.8", QVTools::riseColor()},
        {3502.6, 3502.6, "3502.6", QVTools::neutralColor()},
        {3502.6, 3502.64, "3502.6", QVTools::neutralColor()},
        {3502.6, 3490.0, "3490.0", QVTools::fallColor()},
        {3502.6, Marker, "", QVTools::neutralColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FuturesTicks ticks;
        if (c.settlement)
            ticks.snapshot(*c.settlement);
        TickTrade trade = futuresTrade();
        trade.price = c.price;
        const TickListModel::Cell cell = ticks.cellOf(trade, TickListModel::Price);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.color, c.color);
    }
    FuturesTicks settled;
    settled.snapshot(3502.6);
    EXPECT_EQ(settled.model().zuoJie(), 3502.6);
}

TEST(GuZhiQiHuoRightBottomViewController, TimeToTheSecondInShanghaiAndVolumeInLots)
{
    // A London machine zone must not shift the shown time, which stays in Shanghai time.
    ScopedTimeZone zone("Europe/London");
    struct Case
    {
        TickTrade trade;
        int identifier;
        QString text;
        QColor color;
    };
    TickTrade late = futuresTrade();
    late.seconds = TickTrade::shanghaiSeconds(14, 59, 7);
    TickTrade noTime = futuresTrade();
    noTime.seconds = Marker;
    TickTrade down = futuresTrade();
    down.direction = 1;
    down.shares = 12345;
    TickTrade neither = down;
    neither.direction = 3;
    TickTrade noVolume = futuresTrade();
    noVolume.shares = Marker;
    // The volume cell adds ↑ for direction 5 and ↓ for direction 1, and no arrow for direction 3.
    const QList<Case> cases = {
        {late, TickListModel::Time, "14:59:07", QVTools::neutralColor()},
        {noTime, TickListModel::Time, "", QVTools::neutralColor()},
        {futuresTrade(), TickListModel::Volume, "2↑", QVTools::riseColor()},
        {down, TickListModel::Volume, "12345↓", QVTools::fallColor()},
        {neither, TickListModel::Volume, "12345", QVTools::neutralColor()},
        {noVolume, TickListModel::Volume, "", QVTools::neutralColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FuturesTicks ticks;
        const TickListModel::Cell cell = ticks.cellOf(c.trade, c.identifier);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.color, c.color);
    }
}

// ---- Opening restart ---------------------------------------------------------------

TEST(GuZhiQiHuoRightBottomViewController, RestartsAtTheFirstOpeningTradeInShanghaiTime)
{
    for (const char* zone : {"Asia/Shanghai", "America/New_York"}) {
        SCOPED_TRACE(zone);
        ScopedTimeZone machine(zone);
        FuturesTicks ticks;
        // A 9:25 trade is listed normally.
        ticks.push(tradeAt(9, 25));
        EXPECT_EQ(ticks.model().dealDetailMArray().size(), 1);
        ticks.service.clearRecords();

        // The first 9:30 trade empties the list, asks again for snapshot and history, and clears
        // the first-push flag, in both machine zones.
        ticks.push(tradeAt(9, 30));
        EXPECT_TRUE(ticks.model().dealDetailMArray().isEmpty());
        EXPECT_EQ(ticks.sentInstances(), QList<long>({Ids::TickSnapshot, Ids::TickHistory}));
        EXPECT_FALSE(ticks.model().guZhiQiHuoFirstPush());

        // Only one restart happens: later trades, including another at 9:30, are appended and send
        // nothing.
        ticks.push(tradeAt(9, 30));
        ticks.push(tradeAt(9, 31));
        EXPECT_EQ(ticks.model().dealDetailMArray().size(), 2);
        EXPECT_EQ(ticks.sentInstances().size(), 2);
    }
}

TEST(GuZhiQiHuoRightBottomViewController, ALaterFirstTradeDisarmsAndARequestRearms)
{
    FuturesTicks ticks;
    // A first push after the opening clears the flag, so a later 9:30 trade is just appended.
    ticks.push(tradeAt(10, 15));
    EXPECT_FALSE(ticks.model().guZhiQiHuoFirstPush());
    ticks.service.clearRecords();
    ticks.push(tradeAt(9, 30));
    EXPECT_EQ(ticks.model().dealDetailMArray().size(), 2);
    EXPECT_TRUE(ticks.service.writes().isEmpty());

    // A new request re-arms the flag even with an empty code, which sends nothing.
    ticks.list.requestForDealDetailData("", "UIFF");
    EXPECT_TRUE(ticks.model().guZhiQiHuoFirstPush());
}

TEST(GuZhiQiHuoRightBottomViewController, OtherMarketsNeverRestart)
{
    FuturesTicks ticks(QStringLiteral("UIFX"));
    ticks.service.clearRecords();
    TickTrade trade = futuresTrade();
    // The key must match the model's so that the push is accepted at all.
    trade.stockKey = ticks.key();
    trade.seconds = TickTrade::shanghaiSeconds(9, 30);
    ticks.push(trade.record());
    EXPECT_EQ(ticks.model().dealDetailMArray().size(), 1);
    EXPECT_TRUE(ticks.service.writes().isEmpty());
}

// ---- Pushes and rows ---------------------------------------------------------------

TEST(GuZhiQiHuoRightBottomViewController, TakesEveryPushOfItsContractAndNoneOfTheSameCodeElsewhere)
{
    FuturesTicks ticks;
    TickTrade elsewhere = futuresTrade();
    // The same code under another market is dropped.
    elsewhere.stockKey = QStringLiteral("USZAIF2412");
    ticks.push(elsewhere.record());
    EXPECT_TRUE(ticks.model().dealDetailMArray().isEmpty());
    TickTrade noDeals = futuresTrade();
    noDeals.dealCount = 0;
    ticks.push(noDeals.record());
    EXPECT_EQ(ticks.model().dealDetailMArray().size(), 1);
}

TEST(GuZhiQiHuoRightBottomViewController, AFailedHistoryEmptiesTheList)
{
    FuturesTicks ticks;
    ticks.snapshot(3502.6);
    ticks.history({tradeAt(10, 0), tradeAt(10, 1)});
    ASSERT_TRUE(ticks.model().tableHasData());
    // A failed history reply clears rows already held.
    ticks.service.injectFailure(Ids::TickHistory);
    EXPECT_TRUE(ticks.model().dealDetailMArray().isEmpty());
}

TEST(GuZhiQiHuoRightBottomViewController, HoldsNoMoreThanTheRowCap)
{
    FuturesTicks ticks;
    // The 10:00 push clears the restart flag, so none of the 3000 later pushes empties the list
    // before the cap is reached.
    ticks.push(tradeAt(10, 0));
    for (int i = 0; i < 3000; ++i)
        ticks.push(tradeAt(11, i % 60));
    EXPECT_EQ(ticks.model().dealDetailMArray().size(), TickListModel::HeldRowCap);
}

// ---- Display -----------------------------------------------------------------------

TEST(GuZhiQiHuoRightBottomViewController, FitsRowsOf22BelowTheColumnTitles)
{
    FuturesTicks ticks;
    // Adds the tip view's height so that the scroll view gets exactly 220 pixels.
    ticks.list.view()->resize(260, ticks.list.moreTipView()->height() + 220);
    ticks.list.view()->show();
    ticks.snapshot(3502.6);
    QList<QuoteRecord> rows;
    for (int i = 0; i < 20; ++i)
        rows.append(tradeAt(10, i));
    ticks.history(rows);

    QTableView* table = ticks.list.dealDetailsTable();
    ASSERT_EQ(ticks.list.dealDetailsScrollView()->height(), 220);
    EXPECT_EQ(table->horizontalHeader()->height(), 22);
    // (220 − 22 header) / 22 per row gives 9 rows.
    EXPECT_EQ(ticks.model().numberOfRow(), 9);
    EXPECT_EQ(table->model()->rowCount(), 9);
    // Of twenty trades from 10:00 to 10:19, the last shown row is the newest.
    EXPECT_EQ(table->model()->index(8, 0).data().toString(), "10:19:00");

    QStringList titles;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        titles.append(table->model()->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(titles, QStringList({"时间", "价格", "现手", "性质", "开仓", "平仓"}));
    auto* rowView = qobject_cast<QVTableRowView_Highlight*>(table->itemDelegate());
    ASSERT_NE(rowView, nullptr);
    EXPECT_EQ(rowView->gradient(), Gradient(QColor(212, 229, 250), QColor(212, 229, 250)));
}

// ---- End to end --------------------------------------------------------------------

// Through the real data service over loopback: the contract's settlement, its history with the
// change of open interest, then a pushed trade.
TEST(GuZhiQiHuoRightBottomViewController, TakesTheServersSettlementHistoryAndPushes)
{
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    server.setRows(FakeQuoteServer::futuresRows());
    // A long push period means the only tick push the test sees is the one it triggers with
    // pushTick.
    server.setTickPushPeriod(60 * 60 * 1000);
    LoopbackQuoteService loopback(server.port());

    GuZhiQiHuoRightBottomViewController list(&loopback.service);
    list.model().setNumberOfRow(20);
    list.initObjects();
    list.requestForDealDetailData("IF2412", "UIFF");
    list.order();

    ASSERT_TRUE(waitFor([&] { return list.model().tableHasData(); }));
    EXPECT_EQ(list.model().zuoJie(), 3502.6);
    // Forty rows are held although only 20 are shown, following the history request's start=-40.
    EXPECT_EQ(list.model().dealDetailMArray().size(), 40);
    EXPECT_FALSE(list.model().cell(0, TickListModel::Nature).text.isEmpty());
    ASSERT_TRUE(waitFor([&] { return server.tickSubscriptions() == QStringList({ContractKey}); }));

    server.pushTick(ContractKey);
    ASSERT_TRUE(waitFor([&] { return list.model().dealDetailMArray().size() == 41; }));
    // The pushed row keeps field 71, which the nature and opening cells use.
    EXPECT_TRUE(list.model().dealDetailMArray().last().contains(71));

    list.deleteOrder();
    ASSERT_TRUE(waitFor([&] { return server.tickSubscriptions().isEmpty(); }));
}
