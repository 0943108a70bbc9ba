/*
 * Tests RecentlyTableViewController against a fake quote service driven through SelfListFixture.
 * The fixture's serving call answers the data requests issued while its callback runs. Each test
 * first sets the recent list on the fake self-stock store, then shows the view or clicks inside
 * serving to fill the rows. Requests are inspected by counting writes before an action and reading
 * the ones after it. The tests cover requested fields, computed change columns, header sorting,
 * opening a stock, the context menu, reloads on update notifications, push data, and a fill over a
 * loopback connection to FakeQuoteServer.
 */
#include "GUI_Layer/ViewController/RecentlyTableViewController.h"

#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Public/AppNotifications.h"

#include "NotificationSpy.h"
#include "SelfListFixture.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include <QMenu>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
namespace N = AppNotification;
using Rows = QVBaseTableViewController::RowIndexes;

// Splits each key after its four-letter market prefix: "USHA600000" gives Market "USHA" and
// StockCode "600000".
QList<QVariantMap> entriesOf(const QStringList& keys)
{
    QList<QVariantMap> entries;
    for (const QString& key : keys)
        entries.append({{u"StockCode"_s, key.mid(4)}, {u"Market"_s, key.left(4)}});
    return entries;
}

// A shown recently-viewed table of `count` USHA stocks, its first window answered.
struct RecentTable : SelfListFixture<RecentlyTableViewController>
{
    // Keeps the keys and the rows served for the first window as fields, so later steps can serve
    // the same rows again or check the row order against the keys.
    explicit RecentTable(int count = 30)
    {
        keys = selfKeys(count);
        selfStocks.setRecentStocks(entriesOf(keys));
        rows = selfRows(keys);
        serving(rows, [this] { show(); });
    }

    QStringList keys;
    QList<QuoteRecord> rows;
};

// The exact datatype list every request of this table carries, in order; the tests compare it
// element by element, so adding or reordering a field fails them.
const QStringList RecentlyFields{u"5"_s,       u"55"_s,      u"10"_s, u"48"_s,      u"1968584"_s, u"84"_s,
                                 u"2034120"_s, u"49"_s,      u"3541450"_s, u"19"_s, u"1771976"_s, u"1247689"_s,
                                 u"4065737"_s, u"4131273"_s, u"8"_s,  u"9"_s,       u"6"_s};
}

TEST(RecentlyTableViewController, RequestsEighteenIdsAndComputesChangeAtEachReply)
{
    SelfListFixture<RecentlyTableViewController> f;
    // Mixes two USHA stocks with one UIFF contract; the reply shows that the contract's change is
    // measured from field 66 rather than field 6.
    f.selfStocks.setRecentStocks(entriesOf({u"USHA600000"_s, u"UIFFIF2412"_s, u"USHA600001"_s}));
    const QList<QuoteRecord> rows{listRow(u"USHA600000"_s, u"甲"_s, {{6, 10.0}, {10, 10.5}, {199112, 99.0}}),
                                  listRow(u"UIFFIF2412"_s, u"期指"_s, {{6, 3400.0}, {66, 3450.0}, {10, 3519.0}}),
                                  listRow(u"USHA600001"_s, u"乙"_s, {{6, 10.0}})};
    // Showing the view issues two data requests, both answered inside serving; the second appends
    // field 66 to the common list.
    EXPECT_EQ(f.serving(rows, [&] { f.show(); }), 2);
    const QList<FakeQuoteRequest> requests = f.dataRequestsSince(0);
    EXPECT_EQ(requests[0].list(u"datatype"_s), RecentlyFields);
    EXPECT_EQ(requests[1].list(u"datatype"_s), RecentlyFields + QStringList{u"66"_s});
    // For row 0, the 264648 cell shows 10.5 − 10.0 = 0.50, and the 199112 cell shows that as a
    // percentage of field 6, 0.5 / 10.0 × 100 = +5.00, replacing the 99.0 the reply carried.
    EXPECT_EQ(f.list.tableViewCell(0, 264648).text, u"0.50"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 199112).text, u"+5.00"_s);
    EXPECT_NEAR(f.list.page()[0].get(199112)->toDouble(), 5.0, 1e-9);
    // Row 1 measures from field 66: 3519 − 3450 = 69.0, printed with one decimal.
    EXPECT_EQ(f.list.tableViewCell(1, 264648).text, u"69.0"_s);
    // Row 2 has no field 10, so both computed cells show "--", while the stored 264648 value is
    // 4294967295.0.
    EXPECT_EQ(f.list.tableViewCell(2, 264648).text, u"--"_s);
    EXPECT_EQ(f.list.tableViewCell(2, 199112).text, u"--"_s);
    EXPECT_DOUBLE_EQ(f.list.page()[2].get(264648)->toDouble(), 4294967295.0);
}

TEST(RecentlyTableViewController, EveryColumnHeaderSortsTheWholeListForGood)
{
    // Each case pairs a clicked header with the exact datatype list its request must carry;
    // clicking the code column 5 requests 199112.
    const struct
    {
        QString column;
        QStringList fields;
    } cases[] = {{u"10"_s, {u"5"_s, u"10"_s}},
                 {u"199112"_s, {u"5"_s, u"199112"_s}},
                 {u"264648"_s, {u"5"_s, u"264648"_s}},
                 {u"5"_s, {u"5"_s, u"199112"_s}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column.toStdString());
        RecentTable f(5);
        // Counting writes before the click isolates the single request that the click sends.
        const qsizetype from = f.service.writes().size();
        f.clickHeader(c.column);
        const QList<FakeQuoteRequest> requests = f.dataRequestsSince(from);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].list(u"datatype"_s), c.fields);
        EXPECT_EQ(requests[0].list(u"codelist"_s).size(), 5);
        // The request covers all five codes, and no sort order is left set on the list afterwards.
        EXPECT_FALSE(f.list.sortOrder().has_value());
    }
    // The row-number header neither sorts nor restores; a stock without a record stays last.
    RecentTable f(4);
    QList<QuoteRecord> sortRows = f.rows;
    // Dropping row 1 from the reply leaves keys[1] without a record, and the expected order puts
    // it last.
    sortRows.removeAt(1);
    f.serving(sortRows, [&] { f.clickHeader(u"10"_s); });
    const qsizetype from = f.service.writes().size();
    // Clicking the row-number header must send nothing and keep the sort by field 10.
    f.clickHeader(u"1"_s);
    EXPECT_TRUE(f.dataRequestsSince(from).isEmpty());
    EXPECT_EQ(f.list.sortID(), 10);
    QStringList order;
    for (const QVariantMap& entry : f.list.zuiJInLiuLanStockArray())
        order.append(QVSelfListController::stockKeyOfEntry(entry));
    EXPECT_EQ(order, QStringList({f.keys[3], f.keys[2], f.keys[0], f.keys[1]}));
    // After the 8-second timer refresh, keys[1] is still last, showing code 600001 with "--" for
    // the change.
    f.serving(sortRows, [&] { f.timers.advance(8s); });
    EXPECT_EQ(f.list.tableViewCell(3, 5).text, u"600001"_s);
    EXPECT_EQ(f.list.tableViewCell(3, 199112).text, u"--"_s);
    // The row-number column's header shows no text.
    const int rowNumber = f.model()->columnOf(u"1"_s);
    EXPECT_EQ(f.model()->headerData(rowNumber, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
}

TEST(RecentlyTableViewController, OpensAStockWithTableTwelveAndNoSortOrder)
{
    RecentTable f(30);
    NotificationSpy spy(f.center, {N::DeliverQuotationTableDataNotification, N::theSelectRowDidChangedNotificationInRecentlyTable});
    // Selecting row 2 of 30 posts the selection notification, whose first three values are the
    // code, the market and "SingleStock".
    f.list.codingToSelectedRowIndexes(Rows{2}, true);
    ASSERT_EQ(spy.count(N::theSelectRowDidChangedNotificationInRecentlyTable), 1);
    EXPECT_EQ(spy.lastObject(N::theSelectRowDidChangedNotificationInRecentlyTable).toList().mid(0, 3),
              QVariantList({u"600002"_s, u"USHA"_s, u"SingleStock"_s}));
    // The double-click context carries TableID 12, the selected row as Index and the selected key,
    // with sortid and sortbegin both 0.
    f.list.myTableIsDoubleClicked(f.table());
    const QVariantMap context = spy.lastObject(N::DeliverQuotationTableDataNotification).toMap();
    EXPECT_EQ(context, (QVariantMap{{u"requesttype"_s, QVariant::fromValue<quint32>(4)},
                                    {u"TableID"_s, 12},
                                    {u"sortid"_s, 0},
                                    {u"sortbegin"_s, 0},
                                    {u"sortcount"_s, 11},
                                    {u"Index"_s, 2},
                                    {u"SelectedCode"_s, u"USHA600002"_s}}));
    // Without a selection: the window's first row.
    f.list.setSelectedRowIndexs(std::nullopt);
    // With no selection, Index falls back to the window's first row, 0.
    f.list.myTableIsDoubleClicked(f.table());
    EXPECT_EQ(spy.lastObject(N::DeliverQuotationTableDataNotification).toMap().value(u"Index"_s), 0);
}

TEST(RecentlyTableViewController, HasNoReorderingAndAPlainSelfStockMenu)
{
    RecentTable f(5);
    f.selfStocks.setSelfStocks({u"USHA600001"_s});
    // With no extension menu items and no drop target, rows cannot be reordered.
    EXPECT_TRUE(f.table()->extensionMenuItems().isEmpty());
    EXPECT_FALSE(f.table()->viewport()->acceptDrops());
    f.list.codingToSelectedRowIndexes(Rows{1}, true);
    EXPECT_EQ(f.table()->paramsDic(), (QVariantMap{{u"StockCode"_s, u"600001"_s}, {u"Market"_s, u"USHA"_s}}));
    // rowHeight + 5 puts the point in the second row, the selected USHA600001, which is a self
    // stock, so the menu holds only the remove action.
    const std::unique_ptr<QMenu> menu = f.table()->contextMenuAt(QPoint(5, f.table()->rowHeight() + 5));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), u"删除自选"_s);
}

TEST(RecentlyTableViewController, AnUpdateLoadsWhenShownAndIsRememberedWhenHidden)
{
    RecentTable f(3);
    f.selfStocks.setRecentStocks(entriesOf(selfKeys(4)));
    qsizetype from = f.service.writes().size();
    // While the view is shown, the update notification requests the four keys now in the recent
    // list.
    f.center.post(N::RecentlyScanStocksUpdatedNotification);
    EXPECT_EQ(f.requestedKeysSince(from), selfKeys(4));

    f.list.view()->hide();
    f.selfStocks.setRecentStocks(entriesOf(selfKeys(5)));
    from = f.service.writes().size();
    f.center.post(N::RecentlyScanStocksUpdatedNotification);
    // While hidden, the same notification sends nothing; showing the view again requests the five
    // keys set in the meantime.
    EXPECT_TRUE(f.dataRequestsSince(from).isEmpty());
    f.show();
    EXPECT_EQ(f.requestedKeysSince(from), selfKeys(5));

    // An empty list sends nothing and keeps the selection.
    f.list.setSelectedCode(u"USHA600001"_s);
    // An empty list sends no request, and the selected code survives.
    f.selfStocks.setRecentStocks({});
    from = f.service.writes().size();
    f.center.post(N::RecentlyScanStocksUpdatedNotification);
    EXPECT_TRUE(f.dataRequestsSince(from).isEmpty());
    EXPECT_EQ(f.list.selectedCode(), u"USHA600001"_s);
}

TEST(RecentlyTableViewController, APushUpdatesOnlyTheRowOfItsOwnMarket)
{
    SelfListFixture<RecentlyTableViewController> f;
    f.selfStocks.setRecentStocks(entriesOf({u"USHA000001"_s, u"USZA000001"_s}));
    const QList<QuoteRecord> rows{listRow(u"USHA000001"_s, u"甲"_s, {{6, 10.0}, {10, 10.0}}),
                                  listRow(u"USZA000001"_s, u"乙"_s, {{6, 20.0}, {10, 20.0}})};
    f.serving(rows, [&] { f.show(); });
    // The push carries only field 10 for USZA000001, so row 0, the USHA stock with the same code,
    // keeps 10.00.
    f.list.dealWithPushData({listRow(u"USZA000001"_s, {}, {{10, 21.0}})});
    EXPECT_EQ(f.list.tableViewCell(0, 10).text, u"10.00"_s);
    EXPECT_EQ(f.list.tableViewCell(1, 10).text, u"21.00"_s);
    // The change is recomputed from the pushed price: (21 − 20) / 20 × 100 = +5.00.
    EXPECT_EQ(f.list.tableViewCell(1, 199112).text, u"+5.00"_s);
}

TEST(RecentlyTableViewController, FillsFromTheQuoteServerInRecentlyViewedOrder)
{
    FakeQuoteServer server;
    server.setRows({{{5, u"USHA600000"_s}, {55, u"沪甲"_s}, {6, 10.0}, {10, 10.2}},
                    {{5, u"UHKM00700"_s}, {55, u"港乙"_s}, {6, 300.0}, {10, 297.0}}});
    ASSERT_TRUE(server.listen());
    // LoopbackListServices connects the controller to the server over a socket only after
    // construction, so the test waits until both rows arrive.
    LoopbackListServices fakes;
    fakes.selfStocks.setRecentStocks(entriesOf({u"UHKM00700"_s, u"USHA600000"_s}));
    RecentlyTableViewController list(fakes.services());
    fakes.connect(server.port());
    list.view()->resize(900, 160);
    list.view()->show();
    ASSERT_TRUE(waitFor([&] { return list.page().size() == 2; }));
    // Rows follow the recent list's order, UHKM first, not the server's order.
    EXPECT_EQ(QVQuoteListController::stockKeysOf(list.page()), QStringList({u"UHKM00700"_s, u"USHA600000"_s}));
    // The UHKM price prints with three decimals; its change is (297 − 300) / 300 × 100 = −1.00,
    // and the USHA row's difference is 10.2 − 10.0 = 0.20.
    EXPECT_EQ(list.tableViewCell(0, 10).text, u"297.000"_s);
    EXPECT_EQ(list.tableViewCell(0, 199112).text, u"-1.00"_s);
    EXPECT_EQ(list.tableViewCell(1, 264648).text, u"0.20"_s);
    // Setting QOVAN_RECENT_SNAPSHOT to a path saves an image of the filled table there.
    if (const QByteArray path = qgetenv("QOVAN_RECENT_SNAPSHOT"); !path.isEmpty())
        list.view()->grab().toImage().save(QString::fromLocal8Bit(path));
}
