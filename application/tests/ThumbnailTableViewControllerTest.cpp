/*
 * Tests ThumbnailTableViewController, the small list driven by contexts posted as
 * DeliverQuotationTableDataNotification. SmallList plays the single-stock page: it builds the
 * view, marks the list current and records the row-switch and button callbacks. Contexts of kind 1
 * (blockContext), 2 (inline maps) and 4 (codesContext) are delivered and then answered through the
 * fixture's serve() or serving(). Tests check the requests, titles, merged fields, sort order,
 * selection, scrolling and the recent-list calls. One test checks scrollPosition() as a pure rule,
 * and the last one runs the list against a FakeQuoteServer over a loopback connection.
 */
#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"

#include "GUI_Layer/ViewController/ThumbnailRowDelegate.h"

#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Public/AppNotifications.h"
#include "Public/ListContext.h"

#include "NotificationSpy.h"
#include "SelfListFixture.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
namespace N = AppNotification;
using Rows = QVBaseTableViewController::RowIndexes;

// A kind 1 context for table 321, sorted descending; begin, count and index describe the source
// list's window and chosen row, and SelectedCode is added only when given.
QVariantMap blockContext(qint64 blockID, qint64 sortID, std::optional<QString> selected = std::nullopt, int begin = 0, int count = 0,
                         int index = 0)
{
    QVariantMap context{{u"requesttype"_s, 1}, {u"TableID"_s, 321},   {u"blockid"_s, blockID},  {u"sortid"_s, sortID},
                        {u"sortorder"_s, u"D"_s}, {u"sortbegin"_s, begin}, {u"sortcount"_s, count}, {u"Index"_s, index}};
    if (selected)
        context.insert(u"SelectedCode"_s, *selected);
    return context;
}

// A kind 4 context for a list of codes, such as table 11 or 12, starting at 0 with no count.
QVariantMap codesContext(qint64 tableID, qint64 sortID = 0)
{
    return {{u"requesttype"_s, 4}, {u"TableID"_s, tableID}, {u"sortid"_s, sortID}, {u"sortbegin"_s, 0}, {u"sortcount"_s, 0}, {u"Index"_s, 0}};
}

// A small list with the test host of the single-stock page: both callbacks set and the list
// current, the row switches recorded.
struct SmallList : SelfListFixture<ThumbnailTableViewController>
{
    // The view is built first, and the list is marked current so replies select a row and call
    // back.
    SmallList()
    {
        list.view();
        list.setIsCurrentListOfSuperController(true);
        // Records market plus code, e.g. "USHA600000".
        list.setRowSwitchCallBack([this](const QVariantMap& entry) { switches.append(entry.value(u"Market"_s).toString() + entry.value(u"StockCode"_s).toString()); });
        list.setButtonSelectCallBack([this] { ++buttonPresses; });
    }
    // Delivers the context the way the host does, through the notification center.
    void deliver(const QVariant& context) { center.post(N::DeliverQuotationTableDataNotification, context); }

    QStringList switches;
    int buttonPresses = 0;
};
}

TEST(ThumbnailTableViewController, ReadsTheKeysOfEachKindOfListContext)
{
    SmallList f;
    f.deliver(QVariantMap{{u"requesttype"_s, 2}, {u"TableID"_s, 335}, {u"sortid"_s, 10}, {u"linkcode"_s, u"URFI881001"_s},
                          {u"BlockName"_s, u"银行"_s}, {u"blockid"_s, 99}, {u"sortbegin"_s, 3}, {u"sortcount"_s, 20}, {u"Index"_s, 5},
                          {u"SelectedCode"_s, u"USHA600000"_s}});
    EXPECT_EQ(f.list.requestType(), 2u);
    EXPECT_EQ(f.list.linkCode(), u"URFI881001"_s);
    EXPECT_EQ(f.list.blockName(), u"银行"_s);
    // A kind 2 context ignores its blockid: blockID stays 0.
    EXPECT_EQ(f.list.blockID(), 0);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_EQ(f.list.selectedCode(), u"USHA600000"_s);
    EXPECT_EQ(f.list.quotaBegin(), 3u);
    EXPECT_EQ(f.list.quotaCount(), 20u);
    EXPECT_EQ(f.list.quotaIndex(), 5u);
    EXPECT_EQ(f.list.tableTitle(), u"银行"_s);
    // Sort id 10 gives the label text 涨幅%.
    EXPECT_EQ(f.list.sortItemText(), u"涨幅%"_s);
    // Delivering this context pressed the button callback once.
    EXPECT_EQ(f.buttonPresses, 1);
    // No "BlockName": the name stays.
    f.deliver(QVariantMap{{u"requesttype"_s, 2}, {u"TableID"_s, 335}, {u"linkcode"_s, u"URFI881002"_s}, {u"sortorder"_s, u"A"_s}});
    EXPECT_EQ(f.list.blockName(), u"银行"_s);
    EXPECT_EQ(f.list.sortOrder(), u"A"_s);

    // Table 321 gives the title 沪深A股, sort id 15 gives the label 内盘, and the missing SelectedCode
    // clears the earlier one.
    f.deliver(blockContext(14, 15));
    EXPECT_EQ(f.list.blockID(), 14);
    EXPECT_EQ(f.list.tableTitle(), u"沪深A股"_s);
    EXPECT_EQ(f.list.view()->findChild<QLabel*>(u"sortItemTF"_s)->text(), u"内盘"_s);
    EXPECT_EQ(f.list.selectedCode(), QString());

    // A kind 4 context of table 11 marks new codes and takes the self-list title.
    f.deliver(codesContext(11, 19));
    EXPECT_TRUE(f.list.hasNewCode());
    EXPECT_EQ(f.list.tableTitle(), u"自选股"_s);
    // Not a dictionary: title, label and flags only.
    f.list.setIsCurrentListOfSuperController(false);
    // Request type and sort id keep their kind 4 values, while the current flag is set back to
    // true and the list counts as switched.
    f.deliver(u"text"_s);
    EXPECT_EQ(f.list.requestType(), 4u);
    EXPECT_EQ(f.list.sortID(), 19);
    EXPECT_TRUE(f.list.isCurrentListOfSuperController());
    EXPECT_TRUE(f.list.isTableSwitched());
    // Hidden: nothing was sent.
    EXPECT_TRUE(f.service.writes().isEmpty());
}

TEST(ThumbnailTableViewController, TitlesByTableId)
{
    const std::pair<qint64, QString> cases[] = {{12, u"最近浏览"_s}, {321, u"沪深A股"_s}, {313, u"股指期货"_s}, {367, u"分级基金"_s},
                                                {11, u"自选股"_s},   {999, u"自选股"_s}};
    // Any table id outside the known ones, like 999, falls back to the self-list title.
    for (const auto& [id, title] : cases)
        EXPECT_EQ(ThumbnailTableViewController::getTableTitle(id), title) << id;
    SmallList f;
    // 335 is answered by the instance method, not by the static getTableTitle.
    EXPECT_EQ(f.list.tableTitleFor(335), u"板块个股"_s);
}

TEST(ThumbnailTableViewController, TheValueLabelEndsWhereTheValueColumnEndsWithOrWithoutScrollBar)
{
    SmallList f;
    f.show();
    const QLabel* label = f.list.view()->findChild<QLabel*>(u"sortItemTF"_s);
    ASSERT_NE(label, nullptr);
    const QWidget* viewport = f.table()->viewport();
    const auto xInView = [&](const QWidget* widget, int x) { return widget->mapTo(f.list.view(), QPoint(x, 0)).x(); };
    // Toggling on, off and on again checks the label after the scroll bar appears and after it
    // goes.
    for (const Qt::ScrollBarPolicy policy : {Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOn}) {
        f.table()->setVerticalScrollBarPolicy(policy);
        EXPECT_EQ(xInView(label, label->contentsRect().right()),
                  xInView(viewport, viewport->width() - 1) - ThumbnailRowDelegate::TextInset)
            << policy;
    }
}

TEST(ThumbnailTableViewController, TheDefaultContextLoadsBlockFourteenAndShowsItsFirstStock)
{
    SmallList f;
    f.show();
    // Showing the list may send at most one write before any context arrives.
    EXPECT_TRUE(f.service.writes().size() <= 1);  // the reference look-up only
    f.deliver(blockContext(14, 199112));
    const FakeQuoteRequest page = f.lastRequest(7);
    EXPECT_EQ(page.value(u"sortbegin"_s), u"0"_s);
    EXPECT_EQ(page.value(u"sortcount"_s), u"10"_s);
    EXPECT_EQ(page.value(u"sortid"_s), u"199112"_s);
    // Block 14 is sent as blockid "E".
    EXPECT_EQ(page.value(u"blockid"_s), u"E"_s);
    const qsizetype from = f.service.writes().size();
    QList<QuoteRecord> rows = listRows(9);
    // The tenth row is a futures code carrying a type 66 value.
    rows.append(listRow(u"UIFFIF2412"_s, u"期指"_s, {{6, 3400.0}, {66, 3450.0}, {10, 3519.0}}));
    // The total is 200 while only 10 rows are served; the model must size to the total.
    f.serve(rows, 200);
    const QList<FakeQuoteRequest> data = f.dataRequestsSince(from);
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data[0].list(u"datatype"_s), QStringList({u"5"_s, u"55"_s, u"10"_s, u"6"_s, u"199112"_s}));
    // The second data request adds 66 for the futures row.
    EXPECT_EQ(data[1].list(u"datatype"_s), QStringList({u"5"_s, u"55"_s, u"10"_s, u"6"_s, u"66"_s, u"199112"_s}));
    EXPECT_EQ(f.model()->rowCount(), 200);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
    EXPECT_EQ(f.switches, QStringList({u"USHA600000"_s}));
    // Selecting row 0 adds its stock to the front of the recent list.
    EXPECT_EQ(f.selfStocks.calls(), QStringList({u"recent 600000 USHA toBegin"_s}));
    EXPECT_EQ(f.list.rowCell(0).priceChange, u"+100.00"_s);
}

TEST(ThumbnailTableViewController, AFinancialSortMergesItsFieldAndTheTotalSharesByStockKey)
{
    SmallList f;
    f.show();
    f.deliver(blockContext(14, 619));
    f.serve({listRow(u"USHA600000"_s, u"甲"_s, {{10, 10.0}}), listRow(u"USZA600000"_s, u"乙"_s, {{10, 20.0}})}, 2);
    // The page itself was asked without 619; one follow-up per market asks for it.
    EXPECT_FALSE(f.lastRequest(7).list(u"datatype"_s).contains(u"619"_s));
    // One follow-up per market of the page, USHA and USZA.
    EXPECT_EQ(f.followUpWrites(619).size(), 2);
    // Answers only the USZA row; the merge matches the full key, so USHA600000 with the same code
    // gets nothing.
    f.answerFollowUp(619, {listRow(u"USZA600000"_s, {}, {{619, 5e8}})});
    ASSERT_EQ(f.pageKeys(), QStringList({u"USHA600000"_s, u"USZA600000"_s}));
    ASSERT_TRUE(f.list.page()[1].contains(619));
    EXPECT_EQ(f.list.page()[1].get(619)->toDouble(), 5e8);
    EXPECT_FALSE(f.list.page()[0].contains(619));
    // 5e8 is shown as 5.00亿; the row without 619 shows no text.
    EXPECT_EQ(f.list.rowCell(1).priceChange, u"5.00亿"_s);
    EXPECT_EQ(f.list.rowCell(0).priceChange, QString());
    // Type 402 is the total shares, answered here for the USHA row.
    f.answerFollowUp(402, {listRow(u"USHA600000"_s, {}, {{402, 1e9}})});
    ASSERT_TRUE(f.list.page()[0].contains(402));
    EXPECT_EQ(f.list.page()[0].get(402)->toDouble(), 1e9);
    // A push computes the market value from the shares; the visible rows then sort by 619 again,
    // the stock without a net profit last.
    f.list.dealWithPushData({listRow(u"USHA600000"_s, {}, {{10, 11.0}})});
    ASSERT_EQ(f.pageKeys(), QStringList({u"USZA600000"_s, u"USHA600000"_s}));
    ASSERT_TRUE(f.list.page()[1].contains(3541450));
    // 11.0 times the 1e9 total shares gives 1.1e10.
    EXPECT_EQ(f.list.page()[1].get(3541450)->toDouble(), 1.1e10);
    EXPECT_EQ(f.list.page()[0].get(10)->toDouble(), 20.0);
}

TEST(ThumbnailTableViewController, TheFuturesBlockSortsItsPageByTheComputedBasis)
{
    SmallList f;
    f.show();
    f.list.receiveQuotaData({{u"399300"_s, listRow(u"USZI399300"_s, {}, {{10, 3400.0}})},
                             {u"1B0016"_s, listRow(u"USHI1B0016"_s, {}, {{10, 2500.0}})}});
    f.deliver(blockContext(56158, 133778));
    f.serve({listRow(u"UIFFIF2412"_s, u"沪深"_s, {{10, 3450.0}}), listRow(u"UIFFIH2412"_s, u"上证"_s, {{10, 2700.0}}),
             listRow(u"UIFFTF2412"_s, u"国债"_s, {{10, 100.0}})},
            3);
    EXPECT_EQ(f.pageKeys(), QStringList({u"UIFFIH2412"_s, u"UIFFIF2412"_s, u"UIFFTF2412"_s}));
    // IH's 2700 against the 2500 of 1B0016 gives +200.0 and puts it first.
    EXPECT_EQ(f.list.rowCell(0).priceChange, u"+200.0"_s);
}

TEST(ThumbnailTableViewController, ScrollsToTheChosenRowByTheSwitchRule)
{
    // n = 10 rows fit, source window B = 20 to E = 60.
    const struct
    {
        qint64 L, I, row;
    } cases[] = {
        {55, 25, 20}, {55, 40, 30}, {55, 70, 0},  // L + n > E
        {5, 25, 30},  {5, 40, 40},  {5, 10, 0},   // L + n <= E, L < B
        {25, 25, 20}, {25, 40, 40}, {25, 60, 0},  // L + n <= E, L >= B
        {5, 20, 30},  {25, 20, 20},               // I = B counts as the first screen
    };
    // Arguments in order: n = 10, L, B = 20, E = 60, I.
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailTableViewController::scrollPosition(10, c.L, 20, 60, c.I), c.row) << c.L << " " << c.I;
}

TEST(ThumbnailTableViewController, AContextSelectsTheChosenStockWhereverTheSourceWindowWas)
{
    SmallList f;
    f.show();
    // Window 20 to 31, chosen row 23, for stock USHA600023.
    f.deliver(blockContext(14, 199112, u"USHA600023"_s, 20, 12, 23));
    EXPECT_EQ(f.lastRequest(7).value(u"sortbegin"_s), u"20"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"sortcount"_s), u"12"_s);
    f.serve(listRows(12, u"USHA"_s, 600020), 100);
    // The selection uses the absolute row 23 of the 100-row total, not its place in the page.
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{23}));
    // B + n = 30 was scrolled into view, to the bottom of the screen: the chosen row shows.
    EXPECT_EQ(f.table()->rowAt(f.table()->viewport()->height() - 1), 30);
    EXPECT_EQ(f.switches, QStringList({u"USHA600023"_s}));
    // Once the chosen stock is selected, the table no longer counts as switched.
    EXPECT_FALSE(f.list.isTableSwitched());
}

TEST(ThumbnailTableViewController, AddsTheChosenStockToTheRecentlyViewedFrontExceptFromThatList)
{
    SmallList f;
    f.show();
    f.selfStocks.setRecentStocks({{{u"StockCode"_s, u"600001"_s}, {u"Market"_s, u"USHA"_s}}});
    f.serving(selfRows(selfKeys(3)), [&] { f.deliver(codesContext(12)); });
    // A stock chosen from the recent list itself is added without toBegin, so it keeps its place.
    EXPECT_EQ(f.selfStocks.calls().last(), u"recent 600001 USHA"_s);
    EXPECT_EQ(f.list.tableTitle(), u"最近浏览"_s);

    f.selfStocks.setSelfStocks(selfKeys(3));
    f.serving(selfRows(selfKeys(3)), [&] { f.deliver(codesContext(11)); });
    // From the self list the chosen stock moves to the front (toBegin).
    EXPECT_EQ(f.selfStocks.calls().last(), u"recent 600000 USHA toBegin"_s);
    EXPECT_EQ(f.model()->rowCount(), 3);

    // Once the assistant holds the page's stock, replies and pushes select nothing.
    f.list.setIsCurrentListOfSuperController(false);
    f.list.setSelectedRowIndexs(std::nullopt);
    f.table()->deselectAll();
    // 8 s of fake time brings a refreshed reply, which then must select nothing.
    f.serving(selfRows(selfKeys(3)), [&] { f.timers.advance(8s); });
    f.list.dealWithPushData({listRow(u"USHA600000"_s, {}, {{10, 12.0}})});
    EXPECT_TRUE(f.table()->selectedRowIndexes().empty());
    EXPECT_TRUE(!f.list.selectedRowIndexs() || f.list.selectedRowIndexs()->empty());
}

TEST(ThumbnailTableViewController, AKindFourContextOfTheSelfListSortsItWhole)
{
    SmallList f;
    f.show();
    f.selfStocks.setSelfStocks(selfKeys(3));
    const qsizetype from = f.service.writes().size();
    QList<QuoteRecord> rows = selfRows(selfKeys(3));
    // The first self stock gets no record, so it must still be listed.
    rows.removeAt(0);
    f.serving(rows, [&] { f.deliver(codesContext(11, 10)); });
    const QList<FakeQuoteRequest> requests = f.dataRequestsSince(from);
    ASSERT_FALSE(requests.isEmpty());
    // Sorting the self list asks only for the code and the sort field.
    EXPECT_EQ(requests[0].list(u"datatype"_s), QStringList({u"5"_s, u"10"_s}));
    // The stock without a record stays, last.
    QStringList order;
    for (const QVariantMap& entry : f.list.codeEntries())
        order.append(QVSelfListController::stockKeyOfEntry(entry));
    // Entries are sorted descending by 10, with the stock that has no record last.
    EXPECT_EQ(order, QStringList({u"USHA600002"_s, u"USHA600001"_s, u"USHA600000"_s}));
}

TEST(ThumbnailTableViewController, StepsWithinTheRowsTheTableHas)
{
    SmallList f;
    f.show();
    f.deliver(blockContext(14, 199112));
    f.serve(listRows(3), 3);
    ASSERT_EQ(f.list.selectedRowIndexs(), Rows{0});
    f.list.geGuPageSwitchWithDelta(1);
    f.list.geGuPageSwitchWithDelta(1);
    EXPECT_EQ(f.list.selectedRowIndexs(), Rows{2});
    const int switches = int(f.switches.size());
    // A step past the last row keeps row 2 and calls no row switch.
    f.list.geGuPageSwitchWithDelta(1);
    EXPECT_EQ(f.list.selectedRowIndexs(), Rows{2});
    EXPECT_EQ(f.switches.size(), switches);
    f.list.geGuPageSwitchWithDelta(-1);
    // A step back reports the stock of row 1.
    EXPECT_EQ(f.switches.last(), u"USHA600001"_s);

    // Without a selection: down selects the window's first row, up its last that exists.
    f.list.setSelectedRowIndexs(std::nullopt);
    f.list.geGuPageSwitchWithDelta(-1);
    EXPECT_EQ(f.list.selectedRowIndexs(), Rows{2});
    f.list.setSelectedRowIndexs(std::nullopt);
    f.list.geGuPageSwitchWithDelta(1);
    EXPECT_EQ(f.list.selectedRowIndexs(), Rows{0});

    // An empty list does nothing.
    SmallList empty;
    empty.show();
    empty.deliver(blockContext(14, 199112));
    // No rows and no total.
    empty.serve({}, std::nullopt);
    empty.list.setSelectedRowIndexs(std::nullopt);
    empty.list.geGuPageSwitchWithDelta(-1);
    EXPECT_FALSE(empty.list.selectedRowIndexs().has_value());
    EXPECT_TRUE(empty.switches.isEmpty());
}

TEST(ThumbnailTableViewController, TakesNoRowCountItCannotHold)
{
    // A missing total and -1 both leave the model with no rows.
    for (const std::optional<int> total : {std::optional<int>(), std::optional<int>(-1)}) {
        SmallList f;
        f.show();
        f.deliver(blockContext(14, 199112));
        f.serve(listRows(2), total);
        EXPECT_EQ(f.model()->rowCount(), 0);
    }
    SmallList f;
    f.show();
    f.deliver(blockContext(14, 199112));
    QuoteRecord extension;
    // An extension whose 34056 value is 4294967295 must leave allCodesNum at 0.
    extension.set(34056, QuoteValue(4294967295.0));
    f.service.injectRecords(f.lastRequest(7).instance(), {}, extension);
    EXPECT_EQ(f.list.allCodesNum(), 0u);
}

TEST(ThumbnailTableViewController, ADoubleClickOpensTheSourceTableAndLeavesNoSelection)
{
    SmallList f;
    f.show();
    f.deliver(blockContext(14, 199112));
    f.serve(listRows(3), 3);
    NotificationSpy spy(f.center, {N::jumpToQuotationTableNotification, N::FocusDidChangedBetweenViews});
    f.list.myTableIsDoubleClicked(f.table());
    // The jump carries source table 321 as an integer-convertible value.
    EXPECT_EQ(spy.lastObject(N::jumpToQuotationTableNotification).toLongLong(), 321);
    EXPECT_TRUE(spy.lastObject(N::jumpToQuotationTableNotification).canConvert<qint64>());
    EXPECT_TRUE(f.table()->selectedRowIndexes().empty());
    f.list.myTableIsSelected(f.table());
    // Selecting posts a focus change naming this controller.
    EXPECT_EQ(spy.lastObject(N::FocusDidChangedBetweenViews).toString(), u"ThumbnailTableViewController"_s);
    // The table disallows its context menu.
    EXPECT_TRUE(f.table()->disallowMenu());
}

TEST(ThumbnailTableViewController, APushUpdatesOnlyTheRowOfItsOwnMarket)
{
    SmallList f;
    f.show();
    f.deliver(blockContext(14, 199112));
    f.serve({listRow(u"USHA000001"_s, u"甲"_s, {{6, 10.0}, {10, 10.0}}), listRow(u"USZA000001"_s, u"乙"_s, {{6, 20.0}, {10, 20.0}})}, 2);
    // The push's full key picks the USZA row; USHA000001, with the same code, keeps its price.
    f.list.dealWithPushData({listRow(u"USZA000001"_s, {}, {{10, 22.0}})});
    // Sorted by change %: the pushed stock rises to the top, the other keeps its price.
    ASSERT_EQ(f.pageKeys(), QStringList({u"USZA000001"_s, u"USHA000001"_s}));
    EXPECT_EQ(f.list.page()[0].get(10)->toDouble(), 22.0);
    EXPECT_EQ(f.list.page()[1].get(10)->toDouble(), 10.0);
}

TEST(ThumbnailTableViewController, FillsFromTheQuoteServerAndSelectsTheChosenStock)
{
    FakeQuoteServer server;
    QList<FakeQuoteServer::Row> rows;
    for (int i = 0; i < 6; ++i)
        rows.append({{5, u"USHA60000%1"_s.arg(i)}, {55, u"股票%1"_s.arg(i)}, {6, 10.0}, {10, 10.0 + i}, {199112, 10.0 * i}});
    rows.append({{5, u"USHI1B0905"_s}, {10, 5500.0}});
    rows.append({{5, u"USHI1B0016"_s}, {10, 2500.0}});
    // Index quotes the list asks for separately, by market.
    rows.append({{5, u"USZI399300"_s}, {10, 3400.0}});
    server.setRows(rows);
    ASSERT_TRUE(server.listen());
    LoopbackListServices fakes;
    ThumbnailTableViewController list(fakes.services());
    QStringList switches;
    list.setIsCurrentListOfSuperController(true);
    list.setRowSwitchCallBack([&](const QVariantMap& entry) { switches.append(entry.value(u"StockCode"_s).toString()); });
    fakes.connect(server.port());
    list.view()->resize(260, 300);
    list.view()->show();
    // Asks for rows 0 to 8 and chooses index 3, USHA600003.
    fakes.center.post(N::DeliverQuotationTableDataNotification, blockContext(14, 199112, u"USHA600003"_s, 0, 9, 3));
    ASSERT_TRUE(waitFor([&] { return !switches.isEmpty(); }));
    // The callback stored only StockCode, so the market prefix is absent.
    EXPECT_EQ(switches, QStringList({u"600003"_s}));
    EXPECT_GE(list.allCodesNum(), 6u);
    const QString texts = server.requestTexts().join(u' ');
    EXPECT_TRUE(texts.contains(u"id=9&"_s));
    // The two USHI indexes are asked for in one request, in either order.
    EXPECT_TRUE(texts.contains(u"codelist=1B0905,1B0016&market=USHI"_s) || texts.contains(u"codelist=1B0016,1B0905&market=USHI"_s));
    // Waits until the 399300 quote used for the basis has arrived.
    ASSERT_TRUE(waitFor([&] { return list.getXianJiaOfIndexForQiXianCha(u"399300"_s).has_value(); }));
    // When QOVAN_SMALL_LIST_SNAPSHOT names a path, the shown list is saved there as an image.
    if (const QByteArray path = qgetenv("QOVAN_SMALL_LIST_SNAPSHOT"); !path.isEmpty())
        list.view()->grab().toImage().save(QString::fromLocal8Bit(path));
}
