#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListModel.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "Public/QVTools.h"

#include "FakeDataService.h"
#include "ScopedTimeZone.h"
#include "TickTrade.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"
#include "quote/LoopbackQuoteService.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace Ids = QuoteInstanceIds;
const QString DealDetailSet = QStringLiteral("1,10,12,13,18,49");

QuoteRecord tickTrade(double dealCount, double shares = 12345, int direction = 5, double price = 10.5,
                      double seconds = TickTrade::shanghaiSeconds(10, 0))
{
    return TickTrade{dealCount, shares, direction, price, seconds}.record();
}

QuoteRecord tickPushed(const QString& key, double dealCount, double shares = 12345)
{
    return TickTrade{.dealCount = dealCount, .shares = shares, .stockKey = key}.record();
}

// Trades with deal counts first, first + step, ...
QList<QuoteRecord> tickTrades(int count, double first = 10, double step = 10)
{
    QList<QuoteRecord> rows;
    for (int i = 0; i < count; ++i)
        rows.append(tickTrade(first + step * i));
    return rows;
}

QuoteRecord tickKey(const QString& key)
{
    QuoteRecord record;
    record.set(5, QuoteValue(key));
    return record;
}

// One list over the fake data service, showing a stock and subscribed, with its redraws counted.
struct TickListUnderTest
{
    explicit TickListUnderTest(const TickListMember& member = TickListMember::aShare(),
                               const QString& code = QStringLiteral("000001"),
                               const QString& market = QStringLiteral("USZA"))
        : list(member, &service)
    {
        list.setReloadCallback([this] { ++reloads; });
        list.setNumberOfRow(100);
        list.requestForDealDetailData(code, market);
        list.order();
    }

    QString key() const { return list.market() + list.stockCode(); }
    void history(const QList<QuoteRecord>& rows) { historyOf(key(), rows); }
    void historyOf(const QString& key, const QList<QuoteRecord>& rows)
    {
        service.injectRecords(list.member().historyInstance, rows, tickKey(key));
    }
    void snapshot(double previousClose = 10.5)
    {
        QuoteRecord row = tickKey(key());
        row.set(6, QuoteValue(previousClose));
        service.injectRecords(list.member().snapshotInstance, {row});
    }
    void push(double dealCount, double shares = 12345)
    {
        service.injectPush(Ids::TickPush, {tickPushed(key(), dealCount, shares)});
    }
    QStringList column(int identifier) const
    {
        QStringList texts;
        for (int row = 0; row < list.getDealDetailTableRowsNumber(); ++row)
            texts.append(list.cell(row, identifier).text);
        return texts;
    }

    FakeDataService service;
    TickListModel list;
    int reloads = 0;
};

using SentTexts = QList<std::pair<QString, long>>;

struct MemberTexts
{
    const TickListMember* member;
    QString market;
    SentTexts requests;
    std::pair<QString, long> order;
    std::pair<QString, long> cancel;
};

} // namespace

// ---- Requests ----------------------------------------------------------------------

TEST(TickListModel, SendsEachMembersTextsInItsOrderUnderItsIds)
{
    const QList<MemberTexts> cases = {
        {&TickListMember::aShare(), "USZA",
         {{"id=1&instance=20000000&zipversion=3&codelist=000001&market=USZA&datatype=5,55,6", 20000000},
          {"id=4&instance=20001000&zipversion=3&code=000001&market=USZA&start=-40&end=0&datatype=" + DealDetailSet,
           20001000}},
         {"id=10121&instance=20010000&zipversion=3&action=add&codelist=000001&market=USZA&datatype=" + DealDetailSet,
          10121},
         {"id=10121&instance=20011000&zipversion=3&action=delete&codelist=000001&market=USZA", 20011000}},
        {&TickListMember::fund(), "USZJ",
         {{"id=1&instance=20000000&zipversion=3&codelist=000001&market=USZJ&datatype=5,55,6", 20000000},
          {"id=4&instance=20001000&zipversion=3&code=000001&market=USZJ&start=-40&end=0&datatype=" + DealDetailSet,
           20001000}},
         {"id=10121&instance=20010000&zipversion=3&action=add&codelist=000001&market=USZJ&datatype=" + DealDetailSet,
          10121},
         {"id=10121&instance=22011000&zipversion=3&action=delete&codelist=000001&market=USZJ", 20011000}},
        {&TickListMember::gangGu(), "UHKM",
         {{"id=4&instance=2016071201&zipversion=3&code=000001&market=UHKM&start=-40&end=0&datatype=" + DealDetailSet,
           2016071201},
          {"id=1&instance=2016071202&zipversion=3&codelist=000001&market=UHKM&datatype=5,55,6", 2016071202}},
         {"id=10121&instance=2016071203&zipversion=3&action=add&codelist=000001&market=UHKM&datatype=" + DealDetailSet,
          10121},
         {"id=10121&instance=2016071204&zipversion=3&action=delete&codelist=000001&market=UHKM", 2016071204}},
        {&TickListMember::meiGu(), "UNQS",
         {{"id=4&instance=2016072918&zipversion=3&code=000001&market=UNQS&start=-40&end=0&datatype=" + DealDetailSet,
           2016072918},
          {"id=1&instance=2016072919&zipversion=3&codelist=000001&market=UNQS&datatype=5,55,6", 2016072919}},
         {"id=10121&instance=2016072920&zipversion=3&action=add&codelist=000001&market=UNQS&datatype=" + DealDetailSet,
          10121},
         {"id=10121&instance=2016072921&zipversion=3&action=delete&codelist=000001&market=UNQS", 2016072921}},
    };
    for (const MemberTexts& expected : cases) {
        SCOPED_TRACE(expected.member->className.toStdString());
        TickListUnderTest tick(*expected.member, "000001", expected.market);
        tick.list.deleteOrder();
        SentTexts sent;
        for (const FakeDataServiceWrite& write : tick.service.writes()) {
            sent.append({write.text, write.instance});
            EXPECT_EQ(write.delegate, &tick.list);
            EXPECT_EQ(write.timeoutSeconds, 10.0);
        }
        EXPECT_EQ(sent, expected.requests + SentTexts({expected.order, expected.cancel}));
    }
}

TEST(TickListModel, SendsNothingWithoutACodeOrAMarketOrWithAnAmpersand)
{
    const QList<std::pair<QString, QString>> cases = {
        {"", "USZA"}, {"000001", ""}, {"000001&market=USHA", "USZA"}, {"000001", "USZA&x=1"}};
    for (const auto& [code, market] : cases) {
        SCOPED_TRACE((code + " " + market).toStdString());
        TickListUnderTest tick(TickListMember::aShare(), code, market);
        tick.list.deleteOrder();
        EXPECT_TRUE(tick.service.writes().isEmpty());
    }
}

// ---- Gate --------------------------------------------------------------------------

TEST(TickListModel, FillsTheTableOnlyOnceSnapshotAndHistoryAreBothAccepted)
{
    for (bool historyFirst : {true, false}) {
        SCOPED_TRACE(historyFirst);
        TickListUnderTest tick;
        if (historyFirst)
            tick.history(tickTrades(12));
        else
            tick.snapshot();
        EXPECT_FALSE(tick.list.tableHasData());
        EXPECT_EQ(tick.reloads, 0);
        if (historyFirst)
            tick.snapshot();
        else
            tick.history(tickTrades(12));
        EXPECT_TRUE(tick.list.tableHasData());
        EXPECT_GE(tick.reloads, 1);
        EXPECT_EQ(tick.list.getDealDetailTableRowsNumber(), 12);
        EXPECT_EQ(tick.list.zuoShou(), 10.5);
    }
}

TEST(TickListModel, HistoryReplacesAPushThatCameFirst)
{
    TickListUnderTest tick;
    tick.push(5);
    ASSERT_EQ(tick.list.dealDetailMArray().size(), 1);
    tick.snapshot();
    tick.history(tickTrades(12));
    EXPECT_EQ(tick.list.dealDetailMArray(), tickTrades(12));
}

TEST(TickListModel, IgnoresTheHistoryOfAStockLeftBehind)
{
    TickListUnderTest tick;
    tick.list.requestForDealDetailData("000002", "USZA");
    tick.history(tickTrades(5));
    tick.historyOf("USZA000001", tickTrades(12));
    EXPECT_EQ(tick.list.dealDetailMArray(), tickTrades(5));
    EXPECT_EQ(tick.list.requestCallBackCount(), 1);
}

TEST(TickListModel, AFailedHistoryEmptiesTheRowsAndOtherFailuresAreIgnored)
{
    TickListUnderTest tick;
    tick.snapshot();
    tick.history(tickTrades(12));
    tick.service.injectFailure(Ids::TickSnapshot);
    EXPECT_EQ(tick.list.dealDetailMArray().size(), 12);
    const int reloads = tick.reloads;
    tick.service.injectFailure(Ids::TickHistory);
    EXPECT_TRUE(tick.list.dealDetailMArray().isEmpty());
    EXPECT_EQ(tick.reloads, reloads + 1);
    EXPECT_EQ(tick.list.getDealDetailTableRowsNumber(), 0);
    EXPECT_TRUE(tick.list.tableHasData());
}

// ---- Pushes ------------------------------------------------------------------------

TEST(TickListModel, APushedTradeReachesEveryListAndEachTakesOnlyItsOwnStock)
{
    FakeDataService service;
    TickListModel aShare(TickListMember::aShare(), &service);
    TickListModel gangGu(TickListMember::gangGu(), &service);
    aShare.requestForDealDetailData("000001", "USZA");
    aShare.order();
    gangGu.requestForDealDetailData("00700", "UHKM");
    gangGu.order();

    service.injectPush(Ids::TickPush, {tickPushed("UHKM00700", 7)});
    service.injectPush(Ids::TickPush, {tickPushed("USZA000001", 8)});
    service.injectPush(Ids::TickPush, {tickPushed("USHA000001", 9)});

    ASSERT_EQ(aShare.dealDetailMArray().size(), 1);
    EXPECT_EQ(aShare.dealDetailMArray()[0].get(18)->toDouble(), 8);
    ASSERT_EQ(gangGu.dealDetailMArray().size(), 1);
    EXPECT_EQ(gangGu.dealDetailMArray()[0].get(18)->toDouble(), 7);
}

TEST(TickListModel, APushWithoutDealsIsNotTakenSaveByTheFundList)
{
    const QList<std::pair<const TickListMember*, QString>> cases = {{&TickListMember::aShare(), "USZA"},
                                                                    {&TickListMember::gangGu(), "UHKM"},
                                                                    {&TickListMember::meiGu(), "UNQS"}};
    for (const auto& [member, market] : cases) {
        SCOPED_TRACE(member->className.toStdString());
        TickListUnderTest tick(*member, "000001", market);
        tick.push(0);
        EXPECT_TRUE(tick.list.dealDetailMArray().isEmpty());
        tick.push(3);
        EXPECT_EQ(tick.list.dealDetailMArray().size(), 1);
    }
    // The fund list takes it; its filter then drops such a row, though never the first one.
    TickListUnderTest fund(TickListMember::fund(), "150001", "USZJ");
    fund.push(0);
    EXPECT_EQ(fund.list.dealDetailMArray().size(), 1);
    fund.push(4);
    fund.push(0, 500);
    EXPECT_EQ(fund.list.dealDetailMArray().size(), 2);
    EXPECT_EQ(fund.list.dealDetailMArray().last().get(18)->toDouble(), 4);
}

TEST(TickListModel, FundFilterReadsTimesInShanghaiWhateverTheMachinesZone)
{
    ScopedTimeZone zone("America/Los_Angeles");
    const QList<QuoteRecord> rows = {
        tickTrade(0, 100, 5, 1.0, TickTrade::shanghaiSeconds(9, 30)),   // first: never tested
        tickTrade(10, 100, 5, 1.0, TickTrade::shanghaiSeconds(14, 59)),  // kept
        tickTrade(10, 100, 5, 1.0, TickTrade::shanghaiSeconds(15, 0)),   // repeated, but not after 15:00
        tickTrade(10, 200, 5, 1.0, TickTrade::shanghaiSeconds(15, 1)),   // repeated after 15:00
        tickTrade(12, 100, 5, 1.0, TickTrade::shanghaiSeconds(0, 0)),    // 00:00
        tickTrade(14, 100, 5, 1.0, TickTrade::shanghaiSeconds(15, 2)),   // kept
    };
    EXPECT_EQ(TickListModel::removeInvalidChengJiaoMingXi(rows),
              QList<QuoteRecord>({rows[0], rows[1], rows[2], rows[5]}));
}

// Times of the held rows, in their order.
QList<double> heldTimes(const TickListModel& list)
{
    QList<double> times;
    for (const QuoteRecord& row : list.dealDetailMArray())
        times.append(row.get(1)->toDouble());
    return times;
}

// A push that catches up after a pause carries several trades: each goes to its place in time,
// one held already is not taken twice, and one older than a cut history is not taken.
TEST(TickListModel, PushedTradesJoinTheRowsInTimeOrder)
{
    const auto at = [](int minute) { return TickTrade::shanghaiSeconds(10, 0) + 60.0 * minute; };
    const auto trade = [&](double dealCount, int minute) {
        return TickTrade{.dealCount = dealCount, .seconds = at(minute), .stockKey = QStringLiteral("USZA000001")}.record();
    };
    struct Case
    {
        const char* name;
        int historyCount;
        QList<QuoteRecord> pushed;
        QList<double> expectedTail;
        int expectedSize;
    };
    // History: deal counts 10, 20, ... at 10:00, 10:01, ...
    const Case cases[] = {
        {"newer trades, out of order in the push", 12, {trade(150, 14), trade(130, 13)}, {at(11), at(13), at(14)}, 14},
        {"a trade held already", 12, {trade(60, 5)}, {at(10), at(11)}, 12},
        {"an older trade of a whole day goes to its place", 12, {trade(5, -1)}, {at(10), at(11)}, 13},
        {"an older trade of a cut history is not taken", 40, {trade(1, -5)}, {at(38), at(39)}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TickListUnderTest tick;
        tick.snapshot();
        QList<QuoteRecord> history;
        for (int i = 0; i < c.historyCount; ++i)
            history.append(tickTrade(10 + 10 * i, 12345, 5, 10.5, at(i)));
        tick.history(history);
        tick.service.injectPush(Ids::TickPush, c.pushed);

        const QList<double> times = heldTimes(tick.list);
        EXPECT_EQ(times.size(), c.expectedSize);
        EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
        EXPECT_EQ(times.mid(times.size() - c.expectedTail.size()), c.expectedTail);
    }
}

// Opened again: the rows of the earlier visit leave the table at once, and a trade of that visit
// still on its way lands in its place, never after the newest.
TEST(TickListModel, AStockOpenedAgainShowsItsTradesInTimeOrder)
{
    const auto at = [](int minute) { return TickTrade::shanghaiSeconds(10, 0) + 60.0 * minute; };
    TickListUnderTest tick;
    tick.snapshot();
    QList<QuoteRecord> firstVisit;
    for (int i = 0; i < 40; ++i)
        firstVisit.append(tickTrade(10 + i, 100, 5, 10.5, at(i)));
    tick.history(firstVisit);
    tick.list.deleteOrder();

    const int reloads = tick.reloads;
    tick.list.requestForDealDetailData(QStringLiteral("000001"), QStringLiteral("USZA"));
    tick.list.order();
    EXPECT_TRUE(tick.list.dealDetailMArray().isEmpty());
    EXPECT_EQ(tick.list.getDealDetailTableRowsNumber(), 0);
    EXPECT_EQ(tick.reloads, reloads + 1) << "the table is emptied before any reply";

    QList<QuoteRecord> secondVisit;
    for (int i = 0; i < 40; ++i)
        secondVisit.append(tickTrade(100 + i, 100, 5, 10.5, at(15) + i));
    tick.snapshot();
    tick.history(secondVisit);
    // The earlier visit's last trade, then the catching-up push.
    tick.service.injectPush(Ids::TickPush, {TickTrade{.dealCount = 49, .seconds = at(5), .stockKey = tick.key()}.record()});
    tick.service.injectPush(Ids::TickPush,
                            {TickTrade{.dealCount = 120, .shares = 100, .seconds = at(15) + 20, .stockKey = tick.key()}.record(),
                             TickTrade{.dealCount = 140, .seconds = at(15) + 40, .stockKey = tick.key()}.record()});

    const QList<double> times = heldTimes(tick.list);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    EXPECT_EQ(times.size(), 41);
    EXPECT_EQ(times.last(), at(15) + 40);
    EXPECT_EQ(tick.list.cell(tick.list.getDealDetailTableRowsNumber() - 1, TickListModel::Time).text, "10:15");
}

// ---- Display -----------------------------------------------------------------------

TEST(TickListModel, ACutHistoryHidesItsOldestRowAndCountsDealsFromIt)
{
    TickListUnderTest tick;
    tick.snapshot();
    tick.history(tickTrades(40, 100, 7));
    EXPECT_FALSE(tick.list.allData());
    EXPECT_EQ(tick.list.getDealDetailTableRowsNumber(), 39);
    EXPECT_EQ(tick.column(TickListModel::DealCount).first(), "7");
}

TEST(TickListModel, AWholeDayShowsEveryRowAndTheFirstCountUndiffed)
{
    TickListUnderTest tick;
    tick.snapshot();
    tick.history(tickTrades(12, 100, 7));
    EXPECT_TRUE(tick.list.allData());
    const QStringList counts = tick.column(TickListModel::DealCount);
    ASSERT_EQ(counts.size(), 12);
    EXPECT_EQ(counts.first(), "100");
    EXPECT_EQ(counts.last(), "7");
}

TEST(TickListModel, ShowsNoRowWhenNoneFitsOrNoneIsHeld)
{
    TickListUnderTest tick;
    tick.snapshot();
    tick.history(tickTrades(40));
    tick.list.setNumberOfRow(0);
    EXPECT_EQ(tick.list.getDealDetailTableRowsNumber(), 0);
    TickListUnderTest empty;
    EXPECT_EQ(empty.list.getDealDetailTableRowsNumber(), 0);
    EXPECT_FALSE(empty.list.cell(0, TickListModel::Price).hasText);
}

TEST(TickListModel, ShowsRowsFortyFiveToFiftyFourOfFiftyFive)
{
    TickListUnderTest tick(TickListMember::gangGu(), "00700", "UHKM");
    tick.history(tickTrades(40));
    for (int i = 0; i < 15; ++i)
        tick.service.injectPush(Ids::TickPush, {tickPushed(tick.key(), 1, 1000 + i)});
    tick.list.setNumberOfRow(10);
    QStringList expected;
    for (int i = 5; i < 15; ++i)
        expected.append(QString::number(1000 + i) + "↑");
    EXPECT_EQ(tick.column(TickListModel::Volume), expected);
}

TEST(TickListModel, ShanghaiStocksShowNoDealCount)
{
    for (const QString market : {"USHA", "USZA"}) {
        TickListUnderTest tick(TickListMember::aShare(), "600000", market);
        tick.history(tickTrades(3, 10, 5));
        EXPECT_EQ(tick.column(TickListModel::DealCount),
                  market == "USHA" ? QStringList({"", "", ""}) : QStringList({"10", "5", "5"}));
    }
}

TEST(TickListModel, AnOutOfOrderDealCountShowsNoValue)
{
    TickListUnderTest tick;
    tick.history({tickTrade(50), tickTrade(40), tickTrade(0)});
    EXPECT_EQ(tick.column(TickListModel::DealCount), QStringList({"50", "--", "0"}));
}

// ---- Cells -------------------------------------------------------------------------

TEST(TickListModel, VolumeAndPriceCellsByMember)
{
    struct Case
    {
        const TickListMember* member;
        QString market;
        int identifier;
        TickTrade trade;
        QString text;
        QColor color;
    };
    const auto* aShare = &TickListMember::aShare();
    const auto* fund = &TickListMember::fund();
    const auto* gangGu = &TickListMember::gangGu();
    constexpr int Volume = TickListModel::Volume;
    constexpr int Price = TickListModel::Price;
    constexpr double Marker = 4294967295.0;
    const QList<Case> cases = {
        {aShare, "USZA", Volume, {.direction = 5}, "123↑", QVTools::riseColor()},
        {aShare, "USZA", Volume, {.direction = 1}, "123↓", QVTools::fallColor()},
        {gangGu, "UHKM", Volume, {.direction = 5}, "12K↑", QVTools::riseColor()},
        {gangGu, "UHKM", Volume, {.direction = 1}, "12K↓", QVTools::fallColor()},
        {gangGu, "UHKM", Volume, {.direction = 3}, "12345", QVTools::neutralColor()},
        {&TickListMember::meiGu(), "UNQS", Volume, {.direction = 3}, "12345", QVTools::neutralColor()},
        {aShare, "USZA", Price, {.price = Marker}, "0.00", QVTools::neutralColor()},
        {aShare, "USZA", Price, {.price = 10.5}, "10.50", QVTools::neutralColor()},
        {aShare, "USZA", Price, {.price = 10.504}, "10.50", QVTools::neutralColor()},
        {aShare, "USZA", Price, {.price = 10.6}, "10.60", QVTools::riseColor()},
        {aShare, "USZA", Price, {.price = 10.4}, "10.40", QVTools::fallColor()},
        {fund, "USZJ", Price, {.price = 10.504}, "10.504", QVTools::riseColor()},
        {fund, "USZJ", Price, {.price = Marker}, "0.000", QVTools::neutralColor()},
        {gangGu, "UHKM", Price, {.price = Marker}, "0.000", QVTools::neutralColor()},
        {gangGu, "UHKM", Price, {.price = 10.4}, "10.400", QVTools::fallColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.member->className + " " + c.text).toStdString());
        TickListUnderTest tick(*c.member, "000001", c.market);
        tick.snapshot(10.5);
        tick.history({c.trade.record()});
        const TickListModel::Cell cell = tick.list.cell(0, c.identifier);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.color, c.color);
    }
}

// Before the snapshot brings the previous close no price is a rise or a fall; the same
// prices take their colours once it has come.
TEST(TickListModel, PricesAreNeutralUntilThePreviousCloseIsKnown)
{
    const struct
    {
        const TickListMember* member;
        QString market;
    } members[] = {
        {&TickListMember::aShare(), "USZA"}, {&TickListMember::fund(), "USZJ"},
        {&TickListMember::gangGu(), "UHKM"}, {&TickListMember::meiGu(), "UNQS"},
        {&TickListMember::guZhiQiHuo(), "UIFF"},
    };
    for (const auto& m : members) {
        SCOPED_TRACE(m.member->className.toStdString());
        TickListUnderTest tick(*m.member, "000001", m.market);
        const QList<QuoteRecord> trades{TickTrade{.dealCount = 10, .price = 10.6}.record(),
                                        TickTrade{.dealCount = 20, .price = 10.4}.record()};
        // The reference is the previous close, or the previous settlement for futures.
        const auto snapshot = [&tick](double reference) {
            QuoteRecord row = tickKey(tick.key());
            row.set(6, QuoteValue(reference));
            row.set(66, QuoteValue(reference));
            tick.service.injectRecords(tick.list.member().snapshotInstance, {row});
        };
        for (const double unknown : {0.0, 4294967295.0}) {
            snapshot(unknown);
            tick.history(trades);
            ASSERT_EQ(tick.list.getDealDetailTableRowsNumber(), 2);
            EXPECT_EQ(tick.list.cell(0, TickListModel::Price).color, QVTools::neutralColor()) << unknown;
            EXPECT_EQ(tick.list.cell(1, TickListModel::Price).color, QVTools::neutralColor()) << unknown;
        }
        snapshot(10.5);
        tick.history(trades);
        EXPECT_EQ(tick.list.cell(0, TickListModel::Price).color, QVTools::riseColor());
        EXPECT_EQ(tick.list.cell(1, TickListModel::Price).color, QVTools::fallColor());
    }
}

TEST(TickListModel, TimesAreMarketTimesWhateverTheMachinesZone)
{
    ScopedTimeZone zone("Europe/Berlin");
    TickListUnderTest us(TickListMember::meiGu(), "AAPL", "UNQS");
    us.history({tickTrade(10, 100, 5, 1.0, TickTrade::shanghaiSeconds(21, 30))});
    EXPECT_EQ(us.list.cell(0, TickListModel::Time).text, "09:30");
    TickListUnderTest aShare;
    aShare.history({tickTrade(10, 100, 5, 1.0, TickTrade::shanghaiSeconds(14, 5))});
    EXPECT_EQ(aShare.list.cell(0, TickListModel::Time).text, "14:05");
}

// ---- Bounded rows ------------------------------------------------------------------

TEST(TickListModel, KeepsTheNewestRowsAndTheirPredecessor)
{
    TickListUnderTest tick;
    tick.snapshot();
    tick.history(tickTrades(40));
    tick.list.setNumberOfRow(10);
    for (int i = 1; i <= 5000; ++i)
        tick.push(400 + 3 * i);
    EXPECT_EQ(tick.list.dealDetailMArray().size(), TickListModel::HeldRowCap);
    EXPECT_FALSE(tick.list.allData());
    EXPECT_EQ(tick.list.getDealDetailTableRowsNumber(), 10);
    EXPECT_EQ(tick.column(TickListModel::DealCount), QStringList(10, "3"));
    EXPECT_EQ(tick.list.dealDetailMArray().last().get(18)->toDouble(), 400 + 3 * 5000);
    tick.list.setNumberOfRow(5000);
    EXPECT_EQ(tick.list.getDealDetailTableRowsNumber(), TickListModel::ShownRowCap);
    EXPECT_EQ(tick.column(TickListModel::DealCount).first(), "3");
}

// ---- End to end --------------------------------------------------------------------

// Through the real data service over loopback: the request frames, the server's history, then a push.
TEST(TickListModel, TakesTheServersHistoryAndPushedTrades)
{
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    server.setTickPushPeriod(60 * 60 * 1000);
    LoopbackQuoteService loopback(server.port());

    TickListModel list(TickListMember::aShare(), &loopback.service);
    list.setNumberOfRow(20);
    list.requestForDealDetailData("000001", "USZA");
    list.order();

    ASSERT_TRUE(waitFor([&] { return list.tableHasData(); }));
    EXPECT_EQ(list.dealDetailMArray().size(), 40);
    EXPECT_EQ(list.zuoShou(), 10.45);
    const QStringList texts = server.requestTexts();
    EXPECT_TRUE(texts.contains("id=4&instance=20001000&zipversion=3&code=000001&market=USZA&start=-40&end=0&datatype="
                               + DealDetailSet));
    ASSERT_TRUE(waitFor([&] { return server.tickSubscriptions() == QStringList({"USZA000001"}); }));

    server.pushTick("USZA000001");
    ASSERT_TRUE(waitFor([&] { return list.dealDetailMArray().size() == 41; }));
    EXPECT_EQ(list.cell(19, TickListModel::DealCount).text, "3");

    list.deleteOrder();
    ASSERT_TRUE(waitFor([&] { return server.tickSubscriptions().isEmpty(); }));
}
