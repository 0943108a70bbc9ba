/*
 * Tests the self-stock list controller on the fake quote service of SelfListFixture, and once
 * against FakeQuoteServer over a loopback socket. The controller keeps the whole self-stock order
 * but requests only a window of visible rows plus preload rows, one request per market. A header
 * click switches to a full sort that asks two fields of every stock and reorders the list, and the
 * row-number header restores the own order. Pushes merge into the window by full stock key, and
 * moves and drags rewrite the order and hold back reloads while ranging. Selecting and opening a
 * stock post notifications that carry the list context.
 */
#include "GUI_Layer/ViewController/ZiXuanGuTableViewController.h"

#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include "NotificationSpy.h"
#include "SelfListFixture.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include <QAction>
#include <QKeyEvent>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
namespace N = AppNotification;
using Rows = QVBaseTableViewController::RowIndexes;

// A shown self-stock table of `count` USHA stocks, its first window answered.
struct SelfTable : SelfListFixture<ZiXuanGuTableViewController>
{
    // Given keys replace the count entirely, so SelfTable(0, keys) uses just those keys; rows are
    // built from what the fake store then returns.
    explicit SelfTable(int count = 30, const QStringList& keys = {})
    {
        selfStocks.setSelfStocks(keys.isEmpty() ? selfKeys(count) : keys);
        rows = selfRows(selfStocks.getSelfStock());
        serving(rows, [this] { show(); });
    }
    // One record for every self stock, in list order; tests pass them to serving again to answer
    // later requests.
    QList<QuoteRecord> rows;
};

// Turns controller entries into full stock keys, so orders can be compared with selfKeys lists.
QStringList entryKeys(const QList<QVariantMap>& entries)
{
    QStringList keys;
    for (const QVariantMap& entry : entries)
        keys.append(QVSelfListController::stockKeyOfEntry(entry));
    return keys;
}

// Futures row with the latest price under 10, the previous close under 6 and a settlement under
// 66; the change tests below expect the settlement as the base.
QuoteRecord futures(const QString& key, double latest, double previousClose, double settlement)
{
    return listRow(key, u"期货"_s, {{10, latest}, {6, previousClose}, {66, settlement}});
}
}

TEST(QVSelfListController, TheWindowWidensTheVisibleRowsByThePreloadRows)
{
    SelfTable f;
    // Ten rows fit the shown table, so the first window is rows 0 to 10, eleven in all, with no
    // row above to preload.
    EXPECT_EQ(f.list.begin(), 0u);
    EXPECT_EQ(f.list.count(), 11u);
    // The first bounds change only records the position; each later one, a pixel included,
    // reloads.
    qsizetype from = f.service.writes().size();
    f.scrollToPixel(1);
    EXPECT_TRUE(f.dataRequestsSince(from).isEmpty());
    f.scrollToPixel(2);
    EXPECT_EQ(f.dataRequestsSince(from).size(), 1);
    // Worked case: first visible row 5 gives begin 5 − 1 = 4 and count 1 + 10 + 1 = 12, which is
    // rows 4 to 15; at row 20 the same sum would reach row 31, so the count drops to 11.
    const struct
    {
        int firstVisibleRow;
        quint64 begin, count;
        qint32 above;
    } cases[] = {{0, 0, 11, 0}, {1, 0, 12, 1}, {5, 4, 12, 1}, {20, 19, 11, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstVisibleRow);
        from = f.service.writes().size();
        // Each scroll is served with all rows; only the window's keys are expected to be requested
        // and kept.
        f.serving(f.rows, [&] { f.scrollToPixel(c.firstVisibleRow * f.table()->rowHeight()); });
        EXPECT_EQ(f.list.begin(), c.begin);
        // Clamped at the list's 30 rows.
        EXPECT_EQ(f.list.count(), c.count);
        EXPECT_EQ(f.list.upPreloadCount(), c.above);
        EXPECT_EQ(f.list.downPreloadCount(), 1);
        // Both the request and the page hold exactly the window's keys, from USHA600000 plus begin
        // onward.
        EXPECT_EQ(f.requestedKeysSince(from), selfKeys(int(c.count), u"USHA"_s, 600000 + int(c.begin)));
        EXPECT_EQ(f.pageKeys(), selfKeys(int(c.count), u"USHA"_s, 600000 + int(c.begin)));
    }
}

TEST(QVSelfListController, AWindowStartingBeyondTheListRequestsNothingAndKeepsItsRecords)
{
    SelfTable f;
    // The first pixel scroll only records the position, so the scroll to row 20 reloads, and the
    // window then starts at row 19.
    f.scrollToPixel(1);
    f.serving(f.rows, [&] { f.scrollToPixel(20 * f.table()->rowHeight()); });
    const QStringList shown = f.pageKeys();
    // The store shrinks to five stocks, so the next load finds a window that begins past the end
    // of the list.
    f.selfStocks.setSelfStocks(selfKeys(5));
    const qsizetype from = f.service.writes().size();
    f.timers.advance(8s);
    EXPECT_TRUE(f.dataRequestsSince(from).isEmpty());
    // Nothing is requested, the old records stay on the page, and the order code list is empty.
    EXPECT_EQ(f.pageKeys(), shown);
    EXPECT_TRUE(f.list.orderCodeMArray().isEmpty());
}

TEST(QVSelfListController, WithoutVisibleRowsTheWindowIsTheRowsThatFitTheHeight)
{
    // Before its first rows the table has none visible: ten fit, one preload row below.
    SelfListFixture<ZiXuanGuTableViewController> f;
    f.selfStocks.setSelfStocks(selfKeys(30));
    f.show();
    EXPECT_EQ(f.list.count(), 11u);
    // With row height 0 no row fits, so the window is the single preload row.
    SelfListFixture<ZiXuanGuTableViewController> flat;
    flat.selfStocks.setSelfStocks(selfKeys(30));
    flat.table()->setRowHeight(0);
    flat.show();
    EXPECT_EQ(flat.list.count(), 1u);
}

TEST(QVSelfListController, LoadsWithOneRequestPerMarketAndSettlementOnlyForIndexFutures)
{
    SelfListFixture<ZiXuanGuTableViewController> f;
    // Four keys in three markets: two USHA, one USZA and one UIFF contract.
    f.selfStocks.setSelfStocks({u"USHA600000"_s, u"UIFFIF2412"_s, u"USZA000001"_s, u"USHA600519"_s});
    const qsizetype from = f.service.writes().size();
    f.show();
    const QList<FakeQuoteRequest> requests = f.dataRequestsSince(from);
    // One request per market, not per stock.
    ASSERT_EQ(requests.size(), 3);
    const QStringList fields{u"5"_s,       u"55"_s,      u"199112"_s, u"10"_s, u"264648"_s,  u"48"_s,      u"1968584"_s,
                             u"84"_s,      u"2034120"_s, u"49"_s,     u"3541450"_s, u"19"_s, u"1771976"_s, u"1247689"_s,
                             u"4065737"_s, u"4131273"_s, u"8"_s,      u"9"_s,  u"6"_s};
    for (const FakeQuoteRequest& request : requests) {
        SCOPED_TRACE(request.value(u"market"_s).toStdString());
        // Every market asks the same 19 fields in the same order; only the UIFF request appends
        // field 66.
        const bool futures = request.value(u"market"_s) == u"UIFF"_s;
        EXPECT_EQ(request.list(u"datatype"_s), futures ? fields + QStringList{u"66"_s} : fields);
        EXPECT_EQ(request.value(u"zipversion"_s), u"3"_s);
    }
    // The first request, for USHA, carries both USHA codes in list order and without the market
    // prefix.
    EXPECT_EQ(requests[0].list(u"codelist"_s), QStringList({u"600000"_s, u"600519"_s}));
}

TEST(QVSelfListController, TheFullSortAsksTwoFieldsOfEveryStockAndKeepsThoseWithoutRecords)
{
    SelfTable f(4);
    const QStringList keys = selfKeys(4);
    // Prices rise with the row: a descending sort by latest price reverses them.
    QList<QuoteRecord> sortRows = f.rows;
    // The record for keys[2] is left out of the sort reply.
    sortRows.removeAt(2);
    qsizetype from = f.service.writes().size();
    // The price header starts the full sort: its first request asks only code and price, for all
    // four stocks, not just the window.
    f.serving(sortRows, [&] { f.clickHeader(u"10"_s); });
    QList<FakeQuoteRequest> requests = f.dataRequestsSince(from);
    ASSERT_GE(requests.size(), 1);
    EXPECT_EQ(requests[0].list(u"datatype"_s), QStringList({u"5"_s, u"10"_s}));
    EXPECT_EQ(requests[0].list(u"codelist"_s).size(), 4);
    // The stock without a record stays, last, and shows its code with "--".
    EXPECT_EQ(entryKeys(f.list.ziXuanStockArray()), QStringList({keys[3], keys[1], keys[0], keys[2]}));
    // The next load fetches the window in the sorted order; keys[2] still gets no record.
    f.serving(sortRows, [&] { f.timers.advance(8s); });
    EXPECT_EQ(f.pageKeys(), QStringList({keys[3], keys[1], keys[0], keys[2]}));
    EXPECT_EQ(f.list.tableViewCell(3, 5).text, u"600002"_s);
    EXPECT_EQ(f.list.tableViewCell(3, 10).text, u"--"_s);
    EXPECT_EQ(f.list.tableViewCell(3, 55).text, u"--"_s);

    from = f.service.writes().size();
    // Sorting by code asks code plus field 199112.
    f.clickHeader(u"5"_s);
    requests = f.dataRequestsSince(from);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].list(u"datatype"_s), QStringList({u"5"_s, u"199112"_s}));

    // A key outside the field list empties the window and asks nothing until the next load.
    from = f.service.writes().size();
    f.table()->setSortDescriptor(QVBaseTableView::SortDescriptor{u"13"_s, false});
    EXPECT_TRUE(f.list.page().isEmpty());
    EXPECT_TRUE(f.dataRequestsSince(from).isEmpty());
    // The following load sends a single request again.
    f.timers.advance(8s);
    EXPECT_EQ(f.dataRequestsSince(from).size(), 1);
}

TEST(QVSelfListController, SortsWithTheTotalOrderOfTheListEngine)
{
    // sortAllCodes sorts the records it is handed, here five stocks that are not in the list.
    SelfTable f(1);
    const QuoteRecord a = listRow(u"USZA000002"_s, u"万科A"_s, {{10, 5.0}});
    // b's latest price is NoValue, e has no latest price at all, and a and d tie at 5.
    const QuoteRecord b = listRow(u"USHA600000"_s, u"浦发银行"_s, {{10, 4294967295.0}});
    const QuoteRecord c = listRow(u"USHA600001"_s, u"邯郸钢铁"_s, {{10, 7.0}});
    const QuoteRecord d = listRow(u"USZA000001"_s, u"平安银行"_s, {{10, 5.0}});
    const QuoteRecord e = listRow(u"USHA600002"_s, {}, {});
    const struct
    {
        qint64 key;
        bool ascending;
        QStringList order;
    } cases[] = {
        // No value and an absent value last both ways; ties keep their order.
        {10, true, {u"USZA000002"_s, u"USZA000001"_s, u"USHA600001"_s, u"USHA600000"_s, u"USHA600002"_s}},
        {10, false, {u"USHA600001"_s, u"USZA000002"_s, u"USZA000001"_s, u"USHA600000"_s, u"USHA600002"_s}},
        // Codes without their markets.
        {5, true, {u"USZA000001"_s, u"USZA000002"_s, u"USHA600000"_s, u"USHA600001"_s, u"USHA600002"_s}},
    };
    for (const auto& c2 : cases) {
        SCOPED_TRACE(c2.key);
        // Ascending by 10 gives a and d, tied at 5 in their input order, then c at 7, then b and
        // e; descending puts c first and still keeps a before d.
        f.list.setAscending(c2.ascending);
        EXPECT_EQ(QVQuoteListController::stockKeysOf(f.list.sortAllCodes({a, b, c, d, e}, c2.key)), c2.order);
    }
    f.list.setAscending(true);
    // The name sort (55) is only checked to be non-decreasing under QVTools::compareString.
    const QList<QuoteRecord> byName = f.list.sortAllCodes({a, b, c, d}, 55);
    for (int i = 0; i + 1 < byName.size(); ++i)
        EXPECT_LE(QVTools::compareString(byName[i].get(55)->toText(), byName[i + 1].get(55)->toText()), 0);
}

TEST(QVSelfListController, MergesPushesByTheWholeStockKeyAgainstTheRightBase)
{
    // The same code on two markets, and an index-futures contract.
    SelfTable f(0, {u"USHA000001"_s, u"USZA000001"_s, u"UIFFIF2412"_s});
    // Sets the page directly, with no request: base prices 10 and 20, and a futures row whose
    // settlement 3450 differs from its previous close 3400.
    f.list.stockModel()->setMainStockTableViewDataArray(
        {listRow(u"USHA000001"_s, u"甲"_s, {{6, 10.0}, {10, 10.0}}), listRow(u"USZA000001"_s, u"乙"_s, {{6, 20.0}, {10, 20.0}}),
         futures(u"UIFFIF2412"_s, 3500.0, 3400.0, 3450.0)});
    const QuoteRecord before = f.list.page()[0];
    // The USZA push also carries field 13, field 49 and a NoValue previous close; USZA000009 has
    // no row in the list.
    f.list.dealWithPushData({listRow(u"USZA000001"_s, {}, {{10, 22.0}, {13, 9.0}, {49, 300.0}, {6, 4294967295.0}}),
                             futures(u"UIFFIF2412"_s, 3519.0, 3400.0, 3450.0), listRow(u"USZA000009"_s, {}, {{10, 1.0}})});
    // USHA000001 shares the code 000001 but not the market, so its row is untouched.
    EXPECT_EQ(f.list.page()[0], before);
    const QuoteRecord& own = f.list.page()[1];
    // The latest price 22 and field 49 are taken, the NoValue close keeps 20 and field 13 is not
    // added; the change is 22 − 20 = 2, or 2 / 20 = 10%.
    EXPECT_DOUBLE_EQ(own.get(10)->toDouble(), 22.0);
    EXPECT_DOUBLE_EQ(own.get(49)->toDouble(), 300.0);
    EXPECT_DOUBLE_EQ(own.get(6)->toDouble(), 20.0);
    EXPECT_FALSE(own.contains(13));
    EXPECT_NEAR(own.get(264648)->toDouble(), 2.0, 1e-9);
    EXPECT_NEAR(own.get(199112)->toDouble(), 10.0, 1e-9);
    // The settlement, not the previous close.
    EXPECT_NEAR(f.list.page()[2].get(264648)->toDouble(), 69.0, 1e-9);
    EXPECT_NEAR(f.list.page()[2].get(199112)->toDouble(), 2.0, 1e-9);
    // The push for USZA000009 adds no row.
    EXPECT_EQ(f.list.page().size(), 3);

    // A controller with its view loaded but no rows ignores a push.
    SelfListFixture<ZiXuanGuTableViewController> empty;
    empty.list.view();
    empty.list.dealWithPushData({listRow(u"USHA600000"_s, {}, {{10, 1.0}})});
    EXPECT_TRUE(empty.list.page().isEmpty());
}

TEST(QVSelfListController, InSortedModeAPushResortsTheWindowAndTheSelectionFollows)
{
    // Sorts by price descending and serves the reload, so the page reads 600002, 600001, 600000.
    SelfTable f(3);
    f.serving(f.rows, [&] { f.clickHeader(u"10"_s); });
    f.serving(f.rows, [&] { f.timers.advance(8s); });
    ASSERT_EQ(f.pageKeys(), QStringList({u"USHA600002"_s, u"USHA600001"_s, u"USHA600000"_s}));
    // Row 2 holds USHA600000, the lowest price.
    f.list.codingToSelectedRowIndexes(Rows{2}, true);
    ASSERT_EQ(f.list.selectedCode(), u"USHA600000"_s);
    // Pushing 30 lifts it above the others: the page is re-sorted at once and the table selection
    // moves to row 0 with it.
    f.list.dealWithPushData({listRow(u"USHA600000"_s, {}, {{10, 30.0}})});
    EXPECT_EQ(f.pageKeys().first(), u"USHA600000"_s);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
}

TEST(QVSelfListController, DrawsCellsByColumnAndMarket)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    // Worked cases: the percent 199112 carries a sign but the change 264648 does not. UHKM prices
    // take three decimals, and UIFF takes one, judged against the settlement 66. Fields 8, 9 and
    // 4131273 are coloured against field 6, with 0 left neutral. 1234567 under field 49 reads
    // 1.23万 for USHA but 123.46万 for UHKM, a factor of 100 apart. Field 6 itself draws empty text.
    const struct
    {
        QString key;
        QList<QPair<quint32, double>> numbers;
        int column;
        QString text;
        QColor color;
    } cases[] = {
        {u"USHA600000"_s, {{6, 10}, {10, 10.5}}, 10, u"10.50"_s, rise},
        {u"UHKM00700"_s, {{6, 10}, {10, 9.5}}, 10, u"9.500"_s, fall},
        {u"UIFFIF2412"_s, {{66, 3500}, {10, 3512.34}}, 10, u"3512.3"_s, rise},
        {u"USHA600000"_s, {{6, 10}, {10, 9.5}}, 264648, u"-0.50"_s, fall},
        {u"USHA600000"_s, {{6, 10}, {10, 10.5}}, 264648, u"0.50"_s, rise},
        {u"USHA600000"_s, {{6, 10}, {10, 10.5}}, 199112, u"+5.00"_s, rise},
        {u"USHA600000"_s, {{6, 10}, {10, 9.5}}, 199112, u"-5.00"_s, fall},
        {u"USHA600000"_s, {{6, 10}, {10, 4294967295.0}}, 264648, u"--"_s, neutral},
        {u"USHA600000"_s, {{6, 10}}, 199112, u"--"_s, neutral},
        {u"USHA600000"_s, {{19, 2.5e8}}, 19, u"2.50亿"_s, neutral},
        {u"USHA600000"_s, {{3541450, 1.5e12}}, 3541450, u"1.50万亿"_s, neutral},
        {u"USHA600000"_s, {{49, 1234567}}, 49, u"1.23万"_s, neutral},
        {u"UHKM00700"_s, {{49, 1234567}}, 49, u"123.46万"_s, neutral},
        {u"USHA600000"_s, {{48, -0.2}}, 48, u"-0.20"_s, fall},
        {u"USHA600000"_s, {{6, 10}, {8, 10.2}}, 8, u"10.20"_s, rise},
        {u"USHA600000"_s, {{6, 10}, {9, 0}}, 9, u"0.00"_s, neutral},
        {u"USHA600000"_s, {{6, 10}, {4131273, 9.9}}, 4131273, u"9.90"_s, fall},
        {u"USHA600000"_s, {{1247689, 3.456}}, 1247689, u"3.46"_s, neutral},
        {u"USHA600000"_s, {}, 84, u"--"_s, neutral},
        {u"USHA600000"_s, {{6, 10}}, 6, QString(), neutral},
        {u"USHA600000"_s, {}, 5, u"600000"_s, neutral},
    };
    // A single-row table whose page each case replaces.
    SelfTable f(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key.toStdString() << " " << c.column);
        QuoteRecord row = listRow(c.key, u"名称"_s, c.numbers);
        // The change colours come from the stored change, which pushes and replies compute.
        f.list.computePushedFields(row);
        // Replaces the page with the one row, so each case is drawn at row 0 without a request.
        f.list.stockModel()->setMainStockTableViewDataArray({row});
        EXPECT_EQ(f.list.tableViewCell(0, c.column), (QVListCell{c.text, c.color}));
    }
}

TEST(QVSelfListController, RowsOutsideTheWindowShowTheirNumberAlone)
{
    // Forty stocks with a window of 11, then the store shrinks to USHA600000 with no reload, so
    // only row 0 now counts as a self stock while the model keeps 40 rows.
    SelfTable f(40);
    f.selfStocks.setSelfStocks({u"USHA600000"_s});
    EXPECT_EQ(f.list.tableViewCell(0, 55), (QVListCell{u"股票0"_s, QColor(0, 150, 255)}));
    EXPECT_EQ(f.list.tableViewCell(1, 55), (QVListCell{u"股票1"_s, QVTools::neutralColor()}));
    EXPECT_EQ(f.list.tableViewCell(0, 1).text, u"1"_s);
    // Row 20 lies outside the window of rows 0 to 10: it shows its 1-based number, and every other
    // cell has empty, neutral text.
    EXPECT_EQ(f.list.tableViewCell(20, 1), (QVListCell{u"21"_s, QVTools::neutralColor()}));
    EXPECT_EQ(f.list.tableViewCell(20, 10), (QVListCell{QString(), QVTools::neutralColor()}));
    EXPECT_EQ(f.model()->rowCount(), 40);
}

TEST(ZiXuanGuTableViewController, MovesRowsTogetherAboveTheTargetAndHandsTheOrderOver)
{
    SelfTable f(5);
    const QStringList keys = selfKeys(5);
    NotificationSpy spy(f.center, {N::MySelfStocksUpdatedNotification, N::selfStockChangeNotification});
    // Rows 0 and 2 are taken out, kept in their order and put before target row 4, giving 1, 3, 0,
    // 2, 4.
    EXPECT_TRUE(f.list.moveRows({0, 2}, 4));
    const QStringList moved{keys[1], keys[3], keys[0], keys[2], keys[4]};
    EXPECT_EQ(entryKeys(f.list.ziXuanStockArray()), moved);
    // The new order reaches the store as one order call with comma-joined keys, and no
    // notification is posted for it.
    EXPECT_EQ(f.selfStocks.calls().last(), u"order "_s + moved.join(u','));
    EXPECT_TRUE(spy.names().isEmpty());

    // "置顶" with rows 3 and 5 of six.
    SelfTable g(6);
    // Selecting rows 3 and 5 and triggering the action moves both to the front in their order and
    // starts ranging.
    g.list.codingToSelectedRowIndexes(Rows{3, 5}, false);
    g.list.moveToTopAction()->trigger();
    EXPECT_TRUE(g.list.duringRanging());
    const QStringList six = selfKeys(6);
    EXPECT_EQ(entryKeys(g.list.ziXuanStockArray()), QStringList({six[3], six[5], six[0], six[1], six[2], six[4]}));
    // For two rows, advancing the fake timers by zero ends ranging, and the served reload puts
    // them first on the page.
    g.serving(g.rows, [&] { g.timers.advance(0ms); });
    EXPECT_FALSE(g.list.duringRanging());
    EXPECT_EQ(g.pageKeys().mid(0, 2), QStringList({six[3], six[5]}));
}

TEST(ZiXuanGuTableViewController, AMoveSuspendsReloadsUntilItEndsEvenWhenItEndsEarly)
{
    SelfTable f(5);
    // Counts the table's reloads to show that a load made while ranging does not redraw.
    int reloads = 0;
    QObject::connect(f.table(), &QVBaseTableView::dataReloaded, [&] { ++reloads; });
    // One row: reloads resume 0.3 s later.
    f.list.codingToSelectedRowIndexes(Rows{4}, false);
    f.list.moveSelectedRowToTop();
    // A load during ranging is served, but no reload reaches the table.
    f.serving(f.rows, [&] { f.list.requestForMyTable(); });
    EXPECT_EQ(reloads, 0);
    // At 299 ms ranging still holds; the last millisecond ends it, and exactly one reload follows.
    f.timers.advance(299ms);
    EXPECT_TRUE(f.list.duringRanging());
    f.serving(f.rows, [&] { f.timers.advance(1ms); });
    EXPECT_FALSE(f.list.duringRanging());
    EXPECT_EQ(reloads, 1);
    // A row beyond the list moves nothing, and reloads go on.
    f.list.codingToSelectedRowIndexes(Rows{2}, false);
    f.list.moveSelectedRowToTop();
    // Row 9 lies beyond the five rows, so the whole move is refused.
    EXPECT_FALSE(f.list.moveRows({1, 9}, 0));
    EXPECT_FALSE(f.list.duringRanging());
}

TEST(ZiXuanGuTableViewController, TakesOnlyItsOwnRowDragsAndReportsADropOnlyWhenRowsMoved)
{
    SelfTable f(5);
    // Rows are written into the drag data under DragType and read back as the same set.
    std::unique_ptr<QMimeData> data(ZiXuanGuTableViewController::rowDragMimeData({0, 3}));
    EXPECT_EQ(ZiXuanGuTableViewController::rowsOfDragMimeData(data.get()), (std::set<qint64>{0, 3}));
    // Only a drop whose source is this controller's own table is valid; another object or null is
    // refused.
    EXPECT_TRUE(f.list.validateDrop(f.table(), data.get()));
    QObject stranger;
    EXPECT_FALSE(f.list.validateDrop(&stranger, data.get()));
    EXPECT_FALSE(f.list.validateDrop(nullptr, data.get()));
    // A non-number, a negative row or empty data under DragType is refused.
    for (const QByteArray& bad : {QByteArray("1,x"), QByteArray("-1"), QByteArray("")}) {
        QMimeData malformed;
        malformed.setData(ZiXuanGuTableViewController::DragType, bad);
        EXPECT_FALSE(f.list.validateDrop(f.table(), &malformed)) << bad.constData();
    }
    // Plain text without DragType data is refused even though it reads as a row.
    QMimeData text;
    text.setText(u"0"_s);
    EXPECT_FALSE(f.list.validateDrop(f.table(), &text));

    std::unique_ptr<QMimeData> beyond(ZiXuanGuTableViewController::rowDragMimeData({7}));
    // A drop naming row 7 of five is refused.
    EXPECT_FALSE(f.list.acceptDrop(beyond.get(), 0));
    // Dropping rows 0 and 3 at index 5, past the last row, moves them to the end in their order.
    EXPECT_TRUE(f.list.acceptDrop(data.get(), 5));
    EXPECT_EQ(entryKeys(f.list.ziXuanStockArray()).mid(3), QStringList({u"USHA600000"_s, u"USHA600003"_s}));
}

TEST(ZiXuanGuTableViewController, ADragThatEndsWithoutADropLetsReloadsResume)
{
    SelfTable f(5);
    // The drag returns here without a drop, so the order is unchanged, ranging is off, and the
    // table stays set up for row drops.
    EXPECT_TRUE(f.list.startRowDrag({1}));
    EXPECT_FALSE(f.list.duringRanging());
    EXPECT_EQ(entryKeys(f.list.ziXuanStockArray()), selfKeys(5));
    EXPECT_TRUE(f.list.isRowDragRegistered());
    EXPECT_TRUE(f.table()->viewport()->acceptDrops());
}

TEST(ZiXuanGuTableViewController, AHeaderSortsTheWholeListAndTheRowNumberHeaderRestoresTheOwnOrder)
{
    SelfTable f(30);
    // While the own order is shown, the move-to-top action sits in the table's extension menu.
    QAction* toTop = f.list.moveToTopAction();
    EXPECT_TRUE(f.table()->extensionMenuItems().contains(toTop));
    f.scrollToPixel(1);
    // Scrolls to row 10, so the later checks can show that sorting and restoring scroll back to
    // the top.
    f.serving(f.rows, [&] { f.scrollToPixel(10 * f.table()->rowHeight()); });

    // A price sort takes away the move action and the row drag; both come back after the restore,
    // so reordering by hand is offered only in the own order.
    f.serving(f.rows, [&] { f.clickHeader(u"10"_s); });
    EXPECT_EQ(f.list.sortID(), 10);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_FALSE(f.table()->extensionMenuItems().contains(toTop));
    EXPECT_FALSE(f.list.isRowDragRegistered());
    EXPECT_FALSE(f.list.startRowDrag({1}));
    const int rowNumber = f.model()->columnOf(u"1"_s);
    EXPECT_EQ(f.model()->headerData(rowNumber, Qt::Horizontal, Qt::DisplayRole).toString(), u"恢复"_s);
    EXPECT_EQ(f.model()->headerData(rowNumber, Qt::Horizontal, Qt::ToolTipRole).toString(), u"恢复到默认排序"_s);
    EXPECT_EQ(f.model()->headerData(rowNumber, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(0, 150, 255));
    EXPECT_EQ(f.table()->verticalScrollBar()->value(), 0);
    // With prices rising by row, the last of the 30 stocks leads after the descending sort.
    EXPECT_EQ(entryKeys(f.list.ziXuanStockArray()).first(), u"USHA600029"_s);

    // Row 4 is selected before the restore; the restore sets the sort id to 0 and selects row 0.
    f.list.codingToSelectedRowIndexes(Rows{4}, false);
    const qsizetype from = f.service.writes().size();
    f.clickHeader(u"1"_s);
    EXPECT_EQ(f.list.sortID(), 0);
    EXPECT_EQ(f.list.selectedRowIndexs(), Rows{0});
    EXPECT_EQ(f.table()->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(f.table()->sortDescriptor().has_value());
    EXPECT_TRUE(f.table()->extensionMenuItems().contains(toTop));
    EXPECT_TRUE(f.list.isRowDragRegistered());
    EXPECT_EQ(f.model()->headerData(rowNumber, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    // The restore reloads from the top, with the first 11 keys.
    EXPECT_EQ(f.requestedKeysSince(from), selfKeys(11));
}

TEST(ZiXuanGuTableViewController, OpensTheSelectedStockWithItsListContext)
{
    SelfTable f(30);
    f.scrollToPixel(1);
    // After scrolling to row 5, the window starts at row 4.
    f.serving(f.rows, [&] { f.scrollToPixel(5 * f.table()->rowHeight()); });
    ASSERT_EQ(f.list.begin(), 4u);
    NotificationSpy spy(f.center, {N::JumpToGeGuController, N::DeliverQuotationTableDataNotification});
    f.list.codingToSelectedRowIndexes(Rows{7}, false);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return opens the stock: first the jump notification, then the list context.
    f.list.keyDownFromSuper(enter);
    ASSERT_EQ(spy.names(), QStringList({N::JumpToGeGuController, N::DeliverQuotationTableDataNotification}));
    const QVariantMap context = spy.lastObject(N::DeliverQuotationTableDataNotification).toMap();
    // The context carries the window's begin and count (4 and 12), the selected row 7 and its key.
    EXPECT_EQ(context.value(u"requesttype"_s).toInt(), 4);
    EXPECT_EQ(context.value(u"TableID"_s).toInt(), 11);
    EXPECT_EQ(context.value(u"sortid"_s).toInt(), 0);
    EXPECT_EQ(context.value(u"sortbegin"_s).toInt(), 4);
    EXPECT_EQ(context.value(u"sortcount"_s).toInt(), 12);
    EXPECT_EQ(context.value(u"Index"_s).toInt(), 7);
    EXPECT_EQ(context.value(u"SelectedCode"_s).toString(), u"USHA600007"_s);
    // No header was clicked: no sort order.
    EXPECT_FALSE(context.contains(u"sortorder"_s));

    // Without a selection the row shown first in the window opens.
    spy.clear();
    // With no selection, the first window row, 4, opens.
    f.list.setSelectedRowIndexs(std::nullopt);
    f.list.myTableIsDoubleClicked(f.table());
    const QVariantMap first = spy.lastObject(N::DeliverQuotationTableDataNotification).toMap();
    EXPECT_EQ(first.value(u"Index"_s).toInt(), 4);
    EXPECT_EQ(first.value(u"SelectedCode"_s).toString(), u"USHA600004"_s);

    // Sorted: the sort order closes the context.
    f.serving(f.rows, [&] { f.clickHeader(u"10"_s); });
    f.serving(f.rows, [&] { f.timers.advance(8s); });
    f.list.codingToSelectedRowIndexes(Rows{0}, false);
    f.list.myTableIsDoubleClicked(f.table());
    const QVariantMap sorted = spy.lastObject(N::DeliverQuotationTableDataNotification).toMap();
    EXPECT_EQ(sorted.value(u"sortorder"_s).toString(), u"D"_s);
    EXPECT_EQ(sorted.value(u"sortid"_s).toInt(), 10);
}

TEST(ZiXuanGuTableViewController, TheSelectionPostsItsRecordAndDeletesExactlyTheSelectedStocks)
{
    SelfTable f(30);
    NotificationSpy spy(f.center, {N::theSelectRowDidChangedNotificationInZixuanTable, N::FocusDidChangedBetweenViews});
    // Rows 1 and 20: the second lies outside the window.
    f.list.codingToSelectedRowIndexes(Rows{1, 20}, true);
    // Row 1's selection posts the code, the market, the fixed "SingleStock", then a list starting
    // with the name and code.
    f.list.actionForTalbeViewSeclectionDidChange(1);
    const QVariantList record = spy.lastObject(N::theSelectRowDidChangedNotificationInZixuanTable).toList();
    ASSERT_EQ(record.size(), 4);
    EXPECT_EQ(record.mid(0, 3), QVariantList({u"600001"_s, u"USHA"_s, u"SingleStock"_s}));
    EXPECT_EQ(record[3].toList().mid(0, 2), QVariantList({u"股票1"_s, u"600001"_s}));
    EXPECT_EQ(f.list.selectedCode(), u"USHA600001"_s);
    // The params carry the code of the reported row but every selected key for deletion, including
    // row 20 outside the window.
    const QVariantMap params = f.table()->paramsDic();
    EXPECT_EQ(params.value(u"StockCode"_s), u"600001"_s);
    EXPECT_EQ(params.value(u"SelfStockCodesToBeDelete"_s).toStringList(), QStringList({u"USHA600001"_s, u"USHA600020"_s}));
    // Deleting sends one batchDelete with both keys.
    f.table()->addOrDeleteSelfStock();
    EXPECT_EQ(f.selfStocks.calls().last(), u"batchDelete USHA600001,USHA600020"_s);

    // Selecting the table posts the focus notification with the controller's class name.
    f.list.myTableIsSelected(f.table());
    EXPECT_EQ(spy.lastObject(N::FocusDidChangedBetweenViews).toString(), u"ZiXuanGuTableViewController"_s);
}

TEST(ZiXuanGuTableViewController, ASelfStockUpdateLoadsWhenShownAndIsRememberedWhenHidden)
{
    SelfTable f(3);
    // A shown table loads the four updated keys at once on the update notification.
    f.selfStocks.setSelfStocks(selfKeys(4));
    qsizetype from = f.service.writes().size();
    f.center.post(N::MySelfStocksUpdatedNotification);
    EXPECT_EQ(f.requestedKeysSince(from), selfKeys(4));

    // While hidden, the update only sets hasNewCode; showing the table again loads five keys and
    // clears the flag.
    f.list.view()->hide();
    f.selfStocks.setSelfStocks(selfKeys(5));
    from = f.service.writes().size();
    f.center.post(N::MySelfStocksUpdatedNotification);
    EXPECT_TRUE(f.dataRequestsSince(from).isEmpty());
    EXPECT_TRUE(f.list.hasNewCode());
    f.show();
    EXPECT_EQ(f.requestedKeysSince(from), selfKeys(5));
    EXPECT_FALSE(f.list.hasNewCode());

    // Sorted and shown: the full sort runs at once.
    f.serving(f.rows, [&] { f.clickHeader(u"10"_s); });
    from = f.service.writes().size();
    f.center.post(N::MySelfStocksUpdatedNotification);
    ASSERT_FALSE(f.dataRequestsSince(from).isEmpty());
    EXPECT_EQ(f.dataRequestsSince(from)[0].list(u"datatype"_s), QStringList({u"5"_s, u"10"_s}));
}

// A container's page deletes the table's view with its own, before the table.
TEST(ZiXuanGuTableViewController, ItsViewMayGoWithAParentWidgetFirst)
{
    SelfListFixture<ZiXuanGuTableViewController> f;
    // Deleting the parent takes the view with it; the controller then reports no loaded view and a
    // null table.
    auto* host = new QWidget;
    f.list.view()->setParent(host);
    delete host;
    EXPECT_FALSE(f.list.isViewLoaded());
    EXPECT_EQ(f.list.myTable(), nullptr);
}

TEST(ZiXuanGuTableViewController, AnEmptyListForgetsTheSelection)
{
    SelfTable f(3);
    // With the selection set and the store emptied, the next load sends nothing, clears the
    // selected code and row, and leaves the model with no rows.
    f.list.setSelectedCode(u"USHA600001"_s);
    f.selfStocks.setSelfStocks({});
    const qsizetype from = f.service.writes().size();
    f.timers.advance(8s);
    EXPECT_TRUE(f.dataRequestsSince(from).isEmpty());
    EXPECT_EQ(f.list.selectedCode(), QString());
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());
    EXPECT_EQ(f.model()->rowCount(), 0);
}

TEST(ZiXuanGuTableViewController, FillsFromTheQuoteServerAndAPushUpdatesOnlyItsOwnRow)
{
    // The server holds three rows, and field 5 carries each full key.
    FakeQuoteServer server;
    server.setRows({{{5, u"USHA000001"_s}, {55, u"沪甲"_s}, {6, 10.0}, {10, 10.2}, {19, 1.0e8}},
                    {{5, u"USZA000001"_s}, {55, u"深乙"_s}, {6, 20.0}, {10, 19.8}, {19, 2.0e8}},
                    {{5, u"UIFFIF2412"_s}, {55, u"期指"_s}, {6, 3400.0}, {66, 3450.0}, {10, 3519.0}}});
    ASSERT_TRUE(server.listen());
    // The controller is built on loopback services and connected to the server's port after
    // construction.
    LoopbackListServices fakes;
    fakes.selfStocks.setSelfStocks({u"USHA000001"_s, u"USZA000001"_s, u"UIFFIF2412"_s});
    ZiXuanGuTableViewController list(fakes.services());
    fakes.connect(server.port());
    list.view()->resize(900, 200);
    list.view()->show();
    // Waits until the page holds all three rows.
    ASSERT_TRUE(waitFor([&] { return list.page().size() == 3; }));
    EXPECT_EQ(list.tableViewCell(0, 55).text, u"沪甲"_s);
    // 19.8 against 20 gives -1.00 percent; the futures change is 3519 − 3450 = 69, shown with one
    // decimal.
    EXPECT_EQ(list.tableViewCell(1, 199112).text, u"-1.00"_s);
    EXPECT_EQ(list.tableViewCell(2, 264648).text, u"69.0"_s);
    // The push is sent only after an add subscription has reached the server.
    ASSERT_TRUE(waitFor([&] { return server.requestTexts().join(u' ').contains(u"action=add"_s); }));

    // The push for USZA000001 moves its latest price to 22 and its percent to (22 − 20) / 20 =
    // +10.00; row 0 stays at 10.20.
    server.push({{{5, u"USZA000001"_s}, {10, 22.0}}}, {5, 10});
    ASSERT_TRUE(waitFor([&] { return list.tableViewCell(1, 10).text == u"22.00"_s; }));
    EXPECT_EQ(list.tableViewCell(1, 199112).text, u"+10.00"_s);
    EXPECT_EQ(list.tableViewCell(0, 10).text, u"10.20"_s);

    // The grabbed image matches the view size; when QOVAN_LIST_SNAPSHOT is set, the image is saved
    // to that path.
    const QImage image = list.view()->grab().toImage();
    EXPECT_EQ(image.size(), QSize(900, 200));
    if (const QByteArray path = qgetenv("QOVAN_LIST_SNAPSHOT"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
}
