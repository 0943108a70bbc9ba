/*
 * Tests DingPanAssistantTableViewController, a ranking list of stocks that requests a page from a
 * quote service, fills a table from the reply, merges pushed updates and formats each row's cells.
 * DingPanListFixture builds one list on QuoteListFixture's fake services, sets its head text, sort
 * order and data types, then sizes it and shows it, which sends the first page request. reply then
 * feeds rows and a total count straight in, bypassing the server. Most tests work through that
 * fixture, and the last one makes a full round trip through FakeQuoteServer over a loopback
 * connection.
 */
#include "GUI_Layer/ViewController/DingPanAssistantScrollView.h"
#include "GUI_Layer/ViewController/DingPanAssistantTableViewController.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVHighlightImageButton.h"

#include "Public/QVTools.h"

#include "QuoteListFixture.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include <QApplication>
#include <QScrollArea>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// The value these tests use for a field with no data. A cell holding it shows '--', a row holding
// it sorts last, and as a total count it gives no rows.
constexpr double DingPanNoValue = 4294967295.0;

// One ranking list, 240 × 178 and shown, ranked by `field` in `order`; its first request sent.
struct DingPanListFixture : QuoteListFixture<DingPanAssistantTableViewController>
{
    // The last data type is the ranking field, sent as sortid. The other four are requested
    // alongside it for every row.
    explicit DingPanListFixture(int field = 199112, const QString& order = u"D"_s)
    {
        list.setHeadText(u"涨幅榜"_s);
        list.setSortOrder(order);
        list.setDataTypes({5, 55, 10, 6, field});
        // Records every stock the list announces as switched to, so tests can count announcements.
        list.setRowSwitchCallBack([this](const QVariantMap& stock) { switches.append(stock); });
        table()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.view()->resize(240, 178);
        show();
    }
    // Field 34056 of the extension record carries the total passed in, and an empty optional
    // leaves it out.
    void reply(const QList<QuoteRecord>& rows, std::optional<double> total = 5000)
    {
        QuoteRecord extension;
        if (total)
            extension.set(34056, QuoteValue(*total));
        list.dealWithRequestData(rows, extension);
    }
    // Stock keys of the current page in display order, such as USHA600000 for market USHA and code
    // 600000.
    QStringList pageKeys() const { return DingPanAssistantTableViewController::stockKeysOf(list.page()); }

    QList<QVariantMap> switches;
};

QVariantMap dingPanStock(const QString& market, const QString& code)
{
    return {{u"StockCode"_s, code}, {u"Market"_s, market}};
}
}

// The page request of kind 7 asks for seven rows from row 0 of block E, sorted by the last data
// type in the given order. After a reply, the latest request of kind 1 lists all five data types.
TEST(DingPanAssistantTableViewController, AsksTheAShareBlockRankedByItsLastDataType)
{
    DingPanListFixture f(1968584, u"A"_s);

    const FakeQuoteRequest page = f.lastRequest(7);
    EXPECT_EQ(page.value(u"sortbegin"_s), u"0"_s);
    EXPECT_EQ(page.value(u"sortcount"_s), u"7"_s) << "six shown rows and one preload row below";
    EXPECT_EQ(page.value(u"sortorder"_s), u"A"_s);
    EXPECT_EQ(page.value(u"sortid"_s), u"1968584"_s);
    EXPECT_EQ(page.value(u"blockid"_s), u"E"_s);
    EXPECT_EQ(f.list.zoomButton()->text(), u"涨幅榜"_s);
    f.serve(listRows(3), 3);
    EXPECT_EQ(f.lastRequest(1).list(u"datatype"_s), (QStringList{u"5"_s, u"55"_s, u"10"_s, u"6"_s, u"1968584"_s}));
    EXPECT_EQ(f.pageKeys().size(), 3);
}

// Scrolling the enlarged list by 20 rows of 26 pixels moves the page start off 0. After
// resetObjectsToOriginalState the next request starts at row 0 again.
TEST(DingPanAssistantTableViewController, RequestsFromTheFirstRowAfterAResetEvenWhenScrolled)
{
    DingPanListFixture f;
    f.serve(listRows(8), 400);
    f.list.zoomButton()->setChecked(true);
    f.list.view()->resize(240, 400);
    f.table()->verticalScrollBar()->setValue(20 * 26);
    EXPECT_NE(f.lastRequest(7).value(u"sortbegin"_s), u"0"_s) << "a scrolled page starts where the table shows";

    f.list.resetObjectsToOriginalState();
    f.list.requestForMyTable();
    EXPECT_EQ(f.lastRequest(7).value(u"sortbegin"_s), u"0"_s);
}

// With no data types set, requestForMyTable sends no page request and the page stays empty.
TEST(DingPanAssistantTableViewController, ListWithoutDataTypesSendsNothing)
{
    QuoteListFixture<DingPanAssistantTableViewController> f;
    f.show();
    f.list.requestForMyTable();
    EXPECT_EQ(f.requestCount(7), 0);
    EXPECT_TRUE(f.list.page().isEmpty());
}

// Collapsed, the model always has six rows of 26 pixels, whether the reply has 2 rows or 9.
// Enlarged, it has as many rows as the reply's total, 5000.
TEST(DingPanAssistantTableViewController, CollapsedListShowsSixRowsAndAnEnlargedOneTheWholeBlock)
{
    DingPanListFixture f;
    for (int rows : {2, 9}) {
        f.reply(listRows(rows), 5000);
        EXPECT_EQ(f.model()->rowCount(), 6) << rows;
        EXPECT_EQ(f.table()->rowHeight(), 26);
    }
    f.list.zoomButton()->setChecked(true);
    EXPECT_EQ(f.model()->rowCount(), 5000);
}

TEST(DingPanAssistantTableViewController, RowCountThatIsNoCountGivesNoRows)
{
    DingPanListFixture f;
    f.list.zoomButton()->setChecked(true);
    // A missing total, the no-value marker, 3e9 and a negative count each leave zero codes and
    // zero rows. Each follows a valid reply of 5000, so the drop to zero is visible.
    for (const std::optional<double> total : {std::optional<double>(), std::optional(DingPanNoValue), std::optional(3.0e9), std::optional(-4.0)}) {
        f.reply(listRows(3), 5000);
        f.reply(listRows(3), total);
        EXPECT_EQ(f.list.allCodesNum(), 0u) << total.value_or(0);
        EXPECT_EQ(f.model()->rowCount(), 0);
    }
}

// Only the list marked current reselects. After a reply, the row whose key matches the selected
// code is selected (600002 is row 2) and announced once.
TEST(DingPanAssistantTableViewController, ReplyReselectsOnlyInTheListHoldingTheSelection)
{
    DingPanListFixture f;
    f.reply(listRows(6));
    f.list.setIsCurrentListOfSuperController(true);
    f.list.setSelectedCode(u"USHA600002"_s);
    f.list.setSelectedRowDidChange(true);
    f.reply(listRows(6));
    EXPECT_EQ(f.list.selectedRowIndexs(), (std::optional(std::set<qint64>{2})));
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{2}));
    EXPECT_EQ(f.switches, (QList<QVariantMap>{dingPanStock(u"USHA"_s, u"600002"_s)})) << "announced once after appearing";

    // A code not on the page clears the selected indexes but keeps the table's highlight. An empty
    // code then selects row 0 without a further announcement.
    f.list.setSelectedCode(u"USHA609999"_s);
    f.reply(listRows(6));
    EXPECT_EQ(f.list.selectedRowIndexs(), std::nullopt);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{2})) << "the highlight stays";

    f.list.setSelectedCode(QString());
    f.reply(listRows(6));
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
    EXPECT_EQ(f.switches.size(), 1) << "re-selections after the first are not announced";
}

// In a list that is not current, a reply neither moves the table's highlight on row 4 nor sets any
// selected indexes.
TEST(DingPanAssistantTableViewController, ReplyLeavesAnotherListsHighlightAlone)
{
    DingPanListFixture f;
    f.reply(listRows(6));
    f.table()->selectRowIndexes({4});
    f.list.setIsCurrentListOfSuperController(false);
    f.list.setSelectedRowIndexs(std::nullopt);
    f.reply(listRows(6, u"USZA"_s, 1));
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{4}));
    EXPECT_EQ(f.list.selectedRowIndexs(), std::nullopt);
}

// The page ranks by field 48, with row 1 at the no-value marker and row 3 lacking the field.
// Pushing 5.0 into 600004 lifts it to the top for D, and for A the valued rows go 1, 3, 5. In both
// orders the missing rows keep their order at the end. The push for 699999, which is not on the
// page, is ignored.
TEST(DingPanAssistantTableViewController, PushesResortThePageWithMissingValuesLast)
{
    struct Case { QString order; QStringList expected; };
    const QList<Case> cases = {
        {u"D"_s, {u"USHA600004"_s, u"USHA600002"_s, u"USHA600000"_s, u"USHA600001"_s, u"USHA600003"_s}},
        {u"A"_s, {u"USHA600000"_s, u"USHA600002"_s, u"USHA600004"_s, u"USHA600001"_s, u"USHA600003"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.toStdString());
        DingPanListFixture f(48, c.order);
        QList<QuoteRecord> rows = listRows(5);
        rows[0].set(48, QuoteValue(1.0));
        rows[1].set(48, QuoteValue(DingPanNoValue));
        rows[2].set(48, QuoteValue(3.0));
        rows[4].set(48, QuoteValue(2.0));
        f.reply(rows);
        f.list.dealWithPushData({listRow(u"USHA600004"_s, {}, {{48, 5.0}}), listRow(u"USHA699999"_s, {}, {{48, 9.0}})});
        EXPECT_EQ(f.pageKeys(), c.expected);
    }
}

// Pushes are matched by market and code together. USZA600000's new price of 12 moves it above
// USHA600000 and recomputes its field 199112 from field 6 of 10 as (12 − 10) / 10 × 100 = 20. The
// USHA row with the same code keeps its price of 10.
TEST(DingPanAssistantTableViewController, PushMatchesTheWholeStockKey)
{
    DingPanListFixture f(10);
    f.list.dealWithPushData({listRow(u"USHA600000"_s, {}, {{10, 30.0}})});
    EXPECT_TRUE(f.list.page().isEmpty()) << "pushes before the first reply are dropped";

    f.reply({listRow(u"USHA600000"_s, u"浦发银行"_s, {{10, 10.0}, {6, 10.0}}), listRow(u"USZA600000"_s, u"深市同码"_s, {{10, 11.0}, {6, 10.0}})});
    f.list.dealWithPushData({listRow(u"USZA600000"_s, {}, {{10, 12.0}})});
    ASSERT_EQ(f.list.page().size(), 2);
    EXPECT_EQ(f.pageKeys(), (QStringList{u"USZA600000"_s, u"USHA600000"_s}));
    EXPECT_EQ(f.list.page()[0].get(10)->toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(f.list.page()[0].get(199112)->toDouble(), 20.0);
    EXPECT_EQ(f.list.page()[1].get(10)->toDouble(), 10.0) << "the other market's row keeps its price";
}

// The ranking field chooses the format. Field 19 is scaled to 亿 or 万 with two decimals and is
// never coloured. Fields 48 and 199112 are percentages coloured by sign, and 199112 adds '+' to
// rises but no sign to zero. Fields 1247689 and 1968584 are uncoloured percentages. Field 1771976
// prints two decimals, with the rise colour for 0.996 and the fall colour for 0.5. Field 13 gives
// empty text, and a missing or no-value field gives '--'.
TEST(DingPanAssistantTableViewController, CellsFollowTheRankingField)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), plain = QVTools::neutralColor();
    struct Case { int field; std::optional<double> value; QString text; QColor color; };
    const QList<Case> cases = {
        {19, 3.0e8, u"3.00亿"_s, plain},          {19, -25000.0, u"-2.50万"_s, plain},
        {48, 1.234, u"1.23%"_s, rise},            {48, -0.5, u"-0.50%"_s, fall},            {48, {}, u"--"_s, plain},
        {199112, 2.5, u"+2.50%"_s, rise},         {199112, 0.0, u"0.00%"_s, plain},         {199112, -1.0, u"-1.00%"_s, fall},
        {199112, DingPanNoValue, u"--"_s, plain}, {1247689, 3.1, u"3.10%"_s, plain},       {1968584, 0.456, u"0.46%"_s, plain},
        {1771976, 0.996, u"1.00"_s, rise},        {1771976, 0.5, u"0.50"_s, fall},          {1771976, {}, u"--"_s, plain},
        {13, 100.0, QString(), plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.value.value_or(-1));
        DingPanListFixture f(c.field);
        QuoteRecord row = listRow(u"USHA600000"_s, u"浦发银行"_s, {{10, 10.0}, {6, 10.0}});
        if (c.value)
            row.set(quint32(c.field), QuoteValue(*c.value));
        f.reply({row});
        const ThumbnailRowCell cell = f.list.rowCell(0);
        EXPECT_EQ(cell.priceChange, c.text);
        EXPECT_EQ(cell.priceChangeColor, c.color);
    }
}

// The price is compared with field 6: 10.5 against 10 rises, 9 falls and equal is neutral. A row
// without a price shows '--' in the fall colour, and a row without a name shows '--'. A stock in
// the self-stock list has its name in QColor(0, 150, 255).
TEST(DingPanAssistantTableViewController, PriceIsColouredAgainstThePreviousCloseAndSelfStocksNamedInBlue)
{
    DingPanListFixture f;
    f.selfStocks.setSelfStocks({u"USHA600001"_s});
    f.reply({listRow(u"USHA600000"_s, u"浦发银行"_s, {{10, 10.5}, {6, 10.0}}), listRow(u"USHA600001"_s, u"白云机场"_s, {{10, 9.0}, {6, 10.0}}),
             listRow(u"USHA600002"_s, u"东风汽车"_s, {{6, 10.0}}), listRow(u"USHA600003"_s, {}, {{10, 10.0}, {6, 10.0}})});
    const struct { qint64 row; QString name; QColor nameColor; QString price; QColor priceColor; } cases[] = {
        {0, u"浦发银行"_s, QVTools::neutralColor(), u"10.50"_s, QVTools::riseColor()},
        {1, u"白云机场"_s, QColor(0, 150, 255), u"9.00"_s, QVTools::fallColor()},
        {2, u"东风汽车"_s, QVTools::neutralColor(), u"--"_s, QVTools::fallColor()},
        {3, u"--"_s, QVTools::neutralColor(), u"10.00"_s, QVTools::neutralColor()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const ThumbnailRowCell cell = f.list.rowCell(c.row);
        EXPECT_EQ(cell.stockName, c.name);
        EXPECT_EQ(cell.stockNameColor, c.nameColor);
        EXPECT_EQ(cell.currentPrice, c.price);
        EXPECT_EQ(cell.currentPriceColor, c.priceColor);
    }
    // A row beyond the page gives a default-constructed cell.
    EXPECT_EQ(f.list.rowCell(4), ThumbnailRowCell{}) << "off the page";
}

// A fresh list ignores its own first sort descriptor and sends nothing. A header sort on 13, which
// is not one of the list's data types, sends no request and keeps D.
TEST(DingPanAssistantTableViewController, HeaderSetsOnlyTheDirectionOfItsOwnFields)
{
    QuoteListFixture<DingPanAssistantTableViewController> fresh;
    EXPECT_FALSE(fresh.list.isSetSortInfoByCode()) << "the list's own first descriptor is ignored";
    EXPECT_EQ(fresh.list.sortOrder(), u"D"_s);
    EXPECT_EQ(fresh.requestCount(7), 0);

    DingPanListFixture f;
    f.reply(listRows(6));
    const int before = f.requestCount(7);
    f.table()->setSortDescriptor(QVBaseTableView::SortDescriptor{u"13"_s, true});
    EXPECT_EQ(f.requestCount(7), before);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);

    // Sorting on field 10 in the enlarged, scrolled list only flips the direction to A. sortid
    // stays the ranking field, and both the request and the scroll bar go back to row 0.
    f.list.zoomButton()->setChecked(true);
    f.list.view()->resize(240, 400);
    f.table()->verticalScrollBar()->setValue(26 * 10);
    f.table()->setSortDescriptor(QVBaseTableView::SortDescriptor{u"10"_s, true});
    EXPECT_EQ(f.list.sortOrder(), u"A"_s);
    const FakeQuoteRequest page = f.lastRequest(7);
    EXPECT_EQ(page.value(u"sortorder"_s), u"A"_s);
    EXPECT_EQ(page.value(u"sortid"_s), u"199112"_s) << "the ranking field stays";
    EXPECT_EQ(page.value(u"sortbegin"_s), u"0"_s);
    EXPECT_EQ(f.table()->verticalScrollBar()->value(), 0);
}

// geGuPageSwitchWithDelta moves the selection by delta within the six shown rows and announces the
// new stock. With no selection, +1 starts at row 0 and −1 at row 5. A move past either end, or
// from an empty selection set, does nothing.
TEST(DingPanAssistantTableViewController, SteppingStaysWithinTheShownRows)
{
    DingPanListFixture f;
    f.list.geGuPageSwitchWithDelta(1);
    EXPECT_TRUE(f.switches.isEmpty()) << "an empty list does nothing";

    f.reply(listRows(8));
    f.list.geGuPageSwitchWithDelta(1);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
    EXPECT_EQ(f.switches.last(), dingPanStock(u"USHA"_s, u"600000"_s));
    f.list.geGuPageSwitchWithDelta(-1);
    EXPECT_EQ(f.switches.size(), 1) << "up from row 0 does nothing";

    f.list.setSelectedRowIndexs(std::nullopt);
    f.list.geGuPageSwitchWithDelta(-1);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{5})) << "the last of the six shown rows";
    EXPECT_EQ(f.switches.last(), dingPanStock(u"USHA"_s, u"600005"_s));
    f.list.geGuPageSwitchWithDelta(3);
    EXPECT_EQ(f.switches.size(), 2) << "no row below the shown ones";

    f.list.geGuPageSwitchWithDelta(-2);
    EXPECT_EQ(f.switches.last(), dingPanStock(u"USHA"_s, u"600003"_s));
    f.list.setSelectedRowIndexs(std::set<qint64>{});
    f.list.geGuPageSwitchWithDelta(1);
    EXPECT_EQ(f.switches.size(), 3) << "a selection without a row does nothing";
}

// The head view is 22 pixels high and as wide as the list, and it follows the offset. It is
// clamped inside the 178-pixel view, so offset 170 places it at 156 while headViewOffset still
// reports 170.
TEST(DingPanAssistantTableViewController, HeadFollowsTheOffsetDownToTheBottomEdge)
{
    DingPanListFixture f;
    f.list.setHeadViewOffset(40);
    EXPECT_EQ(f.list.headView()->geometry(), QRect(0, 40, 240, 22));
    f.list.setHeadViewOffset(170);
    EXPECT_EQ(f.list.headView()->y(), 178 - 22);
    EXPECT_EQ(f.list.headViewOffset(), 170);
    f.list.setHeadViewOffset(0);
    EXPECT_EQ(f.list.headView()->y(), 0);
}

// Collapsed, a wheel over the table scrolls the outer scroll area and leaves the table at 0.
// Enlarged with scrolling enabled, the table takes the wheel and the outer area stays put.
TEST(DingPanAssistantTableViewController, WheelOverAStackedListScrollsTheOuterArea)
{
    DingPanListFixture f;
    f.reply(listRows(8), 400);
    QScrollArea outer;
    auto* stack = new QWidget;
    stack->resize(240, 1000);
    f.list.view()->setParent(stack);
    f.list.view()->setGeometry(0, 0, 240, 178);
    outer.setWidget(stack);
    outer.resize(260, 300);
    outer.show();

    QWidget* viewport = f.table()->viewport();
    // One notch down (angle delta −120), sent straight to the table's viewport.
    const auto wheel = [&] {
        QWheelEvent event(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    wheel();
    EXPECT_GT(outer.verticalScrollBar()->value(), 0);
    EXPECT_EQ(f.table()->verticalScrollBar()->value(), 0);

    outer.verticalScrollBar()->setValue(0);
    f.list.zoomButton()->setChecked(true);
    f.table()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    f.list.myTableScrollView()->setScrollEnable(true);
    f.table()->scrollRowToVisible(0);
    wheel();
    EXPECT_EQ(outer.verticalScrollBar()->value(), 0);
    EXPECT_GT(f.table()->verticalScrollBar()->value(), 0);
    // Detached so that destroying outer, which owns stack through setWidget, does not also delete
    // the list's view as a child.
    f.list.view()->setParent(nullptr);
}

// After subscribing to the three served rows, reset empties the ordered codes and the page. Its
// last subscription message is a delete naming 600002, so the cancel was built while the codes
// were still held.
TEST(DingPanAssistantTableViewController, ResetCancelsTheSubscriptionsBeforeEmptyingThem)
{
    DingPanListFixture f;
    f.serve(listRows(3), 3);
    ASSERT_EQ(f.list.orderCodeMArray().size(), 3);
    ASSERT_TRUE(f.subscriptionTexts().join(u' ').contains(u"action=add"_s));
    f.list.resetObjectsToOriginalState();
    EXPECT_TRUE(f.list.orderCodeMArray().isEmpty());
    EXPECT_TRUE(f.list.page().isEmpty());
    ASSERT_FALSE(f.subscriptionTexts().isEmpty());
    const QString cancel = f.subscriptionTexts().last();
    EXPECT_TRUE(cancel.contains(u"action=delete"_s)) << cancel.toStdString();
    EXPECT_TRUE(cancel.contains(u"600002"_s));
}

// The server holds every FakeCodeTable entry. The list must fill at least six named rows and
// subscribe. A push that raises the last row's price to 1.5 times its field 6 must then move that
// row to the top. When QOVAN_DINGPAN_LIST_SNAPSHOT is set, a grab of the view is saved to that
// path.
TEST(DingPanAssistantTableViewController, FillsFromTheQuoteServerSubscribesAndResortsAfterAPush)
{
    FakeQuoteServer server;
    // The A-share block holds only A shares: more of them than the canned rows have.
    server.setRows(FakeQuoteServer::rowsOf(FakeCodeTable::entries()));
    ASSERT_TRUE(server.listen());
    LoopbackListServices fakes;
    DingPanAssistantTableViewController list(fakes.services());
    list.setHeadText(u"涨幅榜"_s);
    list.setSortOrder(u"D"_s);
    list.setDataTypes({5, 55, 10, 6, 199112});
    fakes.connect(server.port());
    list.view()->resize(240, 178);
    list.view()->show();

    ASSERT_TRUE(waitFor([&] { return list.page().size() >= 6; })) << list.page().size() << " " << server.requestTexts().join(u'|').toStdString();
    EXPECT_GE(list.allCodesNum(), 6u);
    for (qint64 row = 0; row < 6; ++row)
        EXPECT_NE(list.rowCell(row).stockName, u"--"_s) << row;
    ASSERT_TRUE(waitFor([&] { return server.requestTexts().join(u' ').contains(u"action=add"_s); }));

    const QString last = list.stockKeyOf(list.page().last());
    const double previousClose = list.page().last().get(6)->toDouble();
    server.push({{{5, last}, {10, previousClose * 1.5}}}, {5, 10});
    ASSERT_TRUE(waitFor([&] { return list.stockKeyOf(list.page().first()) == last; }));

    const QImage image = list.view()->grab().toImage();
    EXPECT_EQ(image.size(), QSize(240, 178));
    if (const QByteArray path = qgetenv("QOVAN_DINGPAN_LIST_SNAPSHOT"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
}
