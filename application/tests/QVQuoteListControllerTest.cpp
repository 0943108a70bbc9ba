/*
 * Exercises QVQuoteListController through QuoteListFixture, mostly over
 * HuShiAGuTableViewController. The fixture shows the table, records service writes (request kind 7
 * for pages, kind 1 for data), and answers the latest page request with serve(rows, total). The
 * controller sizes a row window from the viewport, requests that slice with sortbegin and
 * sortcount, and applies the reply in a set order: reload, selection, action block, then push
 * subscription. Pushes are merged into rows by full stock key and the page is re-sorted. Cells are
 * formatted per field, and opening a row posts a jump and a list context. A typed suite at the end
 * covers replies that arrive after the list has left the screen.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShiAGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListController.h"
#include "GUI_Layer/ViewController/ZiXuanGuTableViewController.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"

#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include "InputAtRest.h"
#include "NotificationSpy.h"
#include "QuoteListFixture.h"
#include "SelfListFixture.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
using Fixture = QuoteListFixture<HuShiAGuTableViewController>;

QStringList keysOf(const QList<QuoteRecord>& rows)
{
    QStringList keys;
    for (const QuoteRecord& row : rows)
        keys.append(row.get(5) ? row.get(5)->toText() : u"<none>"_s);
    return keys;
}

// A shown list answered with `count` rows of a list of `total`.
struct ShownList : Fixture
{
    // The defaults fill a 10-row viewport plus one preload row, out of a list of 100.
    explicit ShownList(int count = 11, int total = 100)
    {
        show();
        serve(listRows(count), total);
    }
    // Scrolling by whole row heights makes `row` the first visible row.
    void scrollToRow(int row) { table()->verticalScrollBar()->setValue(row * table()->rowHeight()); }
};

// Sends only a key press, with no release, straight to the widget.
void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}
}

TEST(QVQuoteListController, BeforeLayoutCountsTheRowsThatFitTheHeight)
{
    Fixture f;
    f.show();
    // The fixture's viewport is exactly ten rows high.
    ASSERT_EQ(f.table()->viewport()->height(), 10 * f.table()->rowHeight());
    const FakeQuoteRequest page = f.lastRequest(7);
    EXPECT_EQ(page.value(u"sortbegin"_s), u"0"_s);
    // Ten rows and one preload row below.
    EXPECT_EQ(page.value(u"sortcount"_s), u"11"_s);
    EXPECT_EQ(page.value(u"sortid"_s), u"199112"_s);
    EXPECT_EQ(page.value(u"sortorder"_s), u"D"_s);
    // The default request sorts by field 199112 in descending order on block 15.
    EXPECT_EQ(page.value(u"blockid"_s), u"15"_s);
}

TEST(QVQuoteListController, CountsWholeRowsOfAPositiveHeightOnly)
{
    const struct
    {
        double height, rowHeight;
        quint64 rows;
    } cases[] = {{240, 24, 10}, {250, 24, 10}, {23, 24, 0},   {0, 24, 0},   {240, 0, 0},
                 {240, -24, 0}, {-240, 24, 0}, {INFINITY, 24, 0}, {NAN, 24, 0}, {240, NAN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " / " << c.rowHeight);
        EXPECT_EQ(QVQuoteListController::rowsInHeight(c.height, c.rowHeight), c.rows);
    }
}

TEST(QVQuoteListController, AnUnlaidTableWithoutRowHeightRequestsOnlyThePreloadRow)
{
    Fixture f;
    // With a row height of 0 no rows fit, so only the preload row below is requested.
    f.table()->setRowHeight(0);
    f.show();
    EXPECT_EQ(f.list.count(), 1u);
    EXPECT_EQ(f.lastRequest(7).value(u"sortcount"_s), u"1"_s);
}

TEST(QVQuoteListController, ScrollingRequestsFromTheFirstVisibleRowLessOnePreloadRow)
{
    const struct
    {
        int firstVisibleRow;
        QString begin, count;
    } cases[] = {{6, u"5"_s, u"12"_s}, {1, u"0"_s, u"12"_s}, {0, u"0"_s, u"11"_s}, {5, u"4"_s, u"12"_s}};
    ShownList f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstVisibleRow);
        const int before = f.requestCount(7);
        f.scrollToRow(c.firstVisibleRow);
        EXPECT_EQ(f.requestCount(7), before + 1);
        EXPECT_EQ(f.lastRequest(7).value(u"sortbegin"_s), c.begin);
        EXPECT_EQ(f.lastRequest(7).value(u"sortcount"_s), c.count);
        // Each request is answered before the next scroll.
        f.serve(listRows(12), 100);
    }
    const int before = f.requestCount(7);
    // Horizontal scrolling never requests a page.
    f.table()->horizontalScrollBar()->setValue(40);
    EXPECT_GT(f.table()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(f.requestCount(7), before);
}

TEST(QVQuoteListController, AppliesAReplyInItsOrder)
{
    Fixture f;
    QStringList events;
    QObject::connect(f.table(), &QVBaseTableView::dataReloaded, [&] { events.append(u"reload"_s); });
    // The action block records the subscription count at the time it runs, which shows that it
    // runs before the pushes are subscribed.
    f.list.setRefreshRightViewBlock([&](const QVariantList& record) {
        events.append(u"action "_s + record.value(0).toString());
        events.append(u"subscriptions %1"_s.arg(f.subscriptionTexts().size()));
    });
    f.show();
    f.serve(listRows(11), 34056);

    // The total sets the model's row count, while the page holds only the 11 rows served.
    EXPECT_EQ(f.list.allCodesNum(), 34056u);
    EXPECT_EQ(f.model()->rowCount(), 34056);
    EXPECT_EQ(keysOf(f.list.page()), keysOf(listRows(11)));
    EXPECT_EQ(events, QStringList({u"reload"_s, u"action 600000"_s, u"subscriptions 0"_s}));
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
    EXPECT_EQ(f.list.selectedCode(), u"USHA600000"_s);
    EXPECT_FALSE(f.list.requestFromZero());
    EXPECT_FALSE(f.list.selectedRowDidChange());
    ASSERT_EQ(f.subscriptionTexts().size(), 1);
    EXPECT_TRUE(f.subscriptionTexts()[0].contains(u"action=add"_s));
    // The subscription lists the codes of the served page.
    EXPECT_TRUE(f.subscriptionTexts()[0].contains(u"codelist=600000,600001,600002"_s));
    EXPECT_EQ(f.list.orderCodeMArray().size(), 11);

    // The next reply moves the selected stock to row 3: the selection follows it silently.
    events.clear();
    QList<QuoteRecord> moved = listRows(11);
    moved.move(0, 3);
    // Eight seconds of timer time bring the next page request.
    f.timers.advance(8s);
    f.serve(moved, 34056);
    // The moved reply only reloads: the selection follows 600000 to row 3 without running the
    // action again.
    EXPECT_EQ(events, QStringList({u"reload"_s}));
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{3}));
    EXPECT_EQ(f.list.selectedRowIndexs(), (QVBaseTableViewController::RowIndexes{3}));
    // The earlier page's pushes were cancelled before the request.
    EXPECT_TRUE(f.subscriptionTexts().join(u' ').contains(u"action=delete"_s));

    // Appearing again: the first reply runs the action once more.
    f.list.view()->hide();
    // After hiding and showing again, the first reply runs the action once more.
    f.show();
    f.serve(moved, 34056);
    EXPECT_EQ(events.count(u"action 600000"_s), 1);
}

TEST(QVQuoteListController, AReplyWithoutTheRowCountGivesAnEmptyTable)
{
    Fixture f;
    f.show();
    // Without a total the model shows no rows, though the page still keeps the rows served.
    f.serve(listRows(11), std::nullopt);
    EXPECT_EQ(f.list.allCodesNum(), 0u);
    EXPECT_EQ(f.model()->rowCount(), 0);
    EXPECT_EQ(f.list.page().size(), 11);
}

TEST(QVQuoteListController, MergesAPushIntoTheRowOfTheSameStockKeyOnly)
{
    // One code on two markets: the Shanghai index and a Shenzhen stock.
    ShownList f(0);
    // Changes: the index moves from 3000 to 3030, or 1 %; 平安银行 from 10 to 10.05, or 0.5 %; 600000
    // stays flat.
    f.serve({listRow(u"USHI000001"_s, u"上证指数"_s, {{6, 3000.0}, {10, 3030.0}}),
             listRow(u"USZA000001"_s, u"平安银行"_s, {{6, 10.0}, {10, 10.05}}),
             listRow(u"USHA600000"_s, u"浦发银行"_s, {{6, 10.0}, {10, 10.0}})},
            100);
    const QuoteRecord index = f.list.page()[0];
    const int subscriptions = int(f.subscriptionTexts().size());
    // Only the first record matches a page row by full key. The keyless record and the 601398
    // record are dropped, and field 999 is not merged.
    f.list.dealWithPushData({listRow(u"USZA000001"_s, {}, {{10, 11.0}, {13, 5000.0}, {999, 1.0}}),
                             listRow({}, {}, {{10, 99.0}}), listRow(u"USHA601398"_s, {}, {{10, 99.0}})});
    // 平安银行 now rises 10 %, above the index's 1 %.
    ASSERT_EQ(keysOf(f.list.page()), QStringList({u"USZA000001"_s, u"USHI000001"_s, u"USHA600000"_s}));
    EXPECT_EQ(f.list.page()[1], index);
    const QuoteRecord& merged = f.list.page()[0];
    EXPECT_DOUBLE_EQ(merged.get(10)->toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(merged.get(13)->toDouble(), 5000.0);
    EXPECT_FALSE(merged.contains(999));
    // Derived from the merge: 11 - 10 = 1 in field 264648, and 1 / 10 × 100 = 10 in field 199112.
    EXPECT_NEAR(merged.get(264648)->toDouble(), 1.0, 1e-9);
    EXPECT_NEAR(merged.get(199112)->toDouble(), 10.0, 1e-9);
    // The subscription list follows the new order; nothing new is sent.
    EXPECT_EQ(f.list.orderCodeMArray().value(0).toMap().value(u"Market"_s), u"USZA"_s);
    EXPECT_EQ(f.subscriptionTexts().size(), subscriptions);
}

TEST(QVQuoteListController, APushRepaintsItsRowInPlaceUnlessItsSortValueMovesIt)
{
    // Sorted by change percentage: 600000, 600001, 600002.
    ShownList f(3);
    // Spies on dataChanged for row repaints and on dataReloaded for full reloads.
    QSignalSpy repaints(f.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reloads(f.table(), &QVBaseTableView::dataReloaded);
    const QString before = f.list.tableViewCell(1, 19).text;
    EXPECT_EQ(f.model()->data(f.model()->index(1, f.model()->columnOf(u"19"_s)), Qt::DisplayRole).toString(), before);

    // Field 19 does not change the sort, so only row 1 is repainted and the table is not reloaded.
    f.list.dealWithPushData({listRow(u"USHA600001"_s, {}, {{19, 5.0e8}})});
    EXPECT_EQ(keysOf(f.list.page()), QStringList({u"USHA600000"_s, u"USHA600001"_s, u"USHA600002"_s}));
    EXPECT_DOUBLE_EQ(f.list.page()[1].get(19)->toDouble(), 5.0e8);
    ASSERT_EQ(repaints.count(), 1);
    EXPECT_EQ(repaints[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(repaints[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(reloads.count(), 0);
    const QString after = f.model()->data(f.model()->index(1, f.model()->columnOf(u"19"_s)), Qt::DisplayRole).toString();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, f.list.tableViewCell(1, 19).text);

    // A rise of the last row's price moves it to its sorted place; the selection follows its stock.
    f.list.dealWithPushData({listRow(u"USHA600002"_s, {}, {{10, 20.5}})});
    EXPECT_EQ(keysOf(f.list.page()), QStringList({u"USHA600002"_s, u"USHA600000"_s, u"USHA600001"_s}));
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_EQ(f.list.selectedRowIndexs(), (QVBaseTableViewController::RowIndexes{1}));
    EXPECT_EQ(f.list.orderCodeMArray().value(0).toMap().value(u"StockCode"_s), u"600002"_s);
    // A record for the same code on another market changes nothing.
    const QList<QuoteRecord> page = f.list.page();
    // USZA600001 is a different stock key from USHA600001.
    f.list.dealWithPushData({listRow(u"USZA600001"_s, {}, {{10, 99.0}, {19, 1.0}})});
    EXPECT_EQ(f.list.page(), page);
}

TEST(QVQuoteListController, APushKeepsTheSelectionOnTheStockOrDropsIt)
{
    ShownList f(3);
    ASSERT_EQ(f.list.selectedCode(), u"USHA600000"_s);
    // The selected first row falls to the bottom.
    f.list.dealWithPushData({listRow(u"USHA600000"_s, {}, {{10, 5.0}})});
    EXPECT_EQ(keysOf(f.list.page()).last(), u"USHA600000"_s);
    EXPECT_EQ(f.list.selectedRowIndexs(), (QVBaseTableViewController::RowIndexes{2}));
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{2}));

    // Once the remembered code is on no row, the next push leaves no selected rows.
    f.list.setSelectedCode(u"USZA000002"_s);
    f.list.dealWithPushData({listRow(u"USHA600001"_s, {}, {{10, 30.0}})});
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());

    // A batch for an empty page changes nothing.
    ShownList empty(0);
    empty.list.dealWithPushData({listRow(u"USHA600000"_s, {}, {{10, 5.0}})});
    EXPECT_TRUE(empty.list.page().isEmpty());
}

TEST(QVQuoteListController, AHeaderClickSortsFromRowZeroAndTheProgramsSortSendsNothing)
{
    Fixture f;
    // Building the view alone writes nothing, and the initial descending sort on field 199112 is
    // set without a request.
    f.list.view();
    EXPECT_TRUE(f.service.writes().isEmpty());
    EXPECT_FALSE(f.list.isSetSortInfoByCode());
    EXPECT_EQ(f.table()->sortDescriptor(), (QVBaseTableView::SortDescriptor{u"199112"_s, false}));
    f.show();
    f.serve(listRows(11), 100);
    // Scrolling to row 30 first shows that a header click resets the scroll position and requests
    // from row 0.
    f.table()->verticalScrollBar()->setValue(30 * f.table()->rowHeight());
    f.serve(listRows(12), 100);

    QHeaderView* header = f.table()->horizontalHeader();
    const int section = f.model()->columnOf(u"10"_s);
    const QPoint point(header->sectionViewportPosition(section) + 5, header->height() / 2);
    // The first click on field 10 sorts descending, the second ascending; each one clears the
    // page, requests from row 0 and scrolls to the top.
    for (const QString& order : {u"D"_s, u"A"_s}) {
        SCOPED_TRACE(order.toStdString());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(f.list.sortID(), 10);
        EXPECT_EQ(f.list.sortOrder(), order);
        EXPECT_TRUE(f.list.page().isEmpty());
        EXPECT_EQ(f.lastRequest(7).value(u"sortbegin"_s), u"0"_s);
        EXPECT_EQ(f.lastRequest(7).value(u"sortid"_s), u"10"_s);
        EXPECT_EQ(f.lastRequest(7).value(u"sortorder"_s), order);
        EXPECT_EQ(f.table()->verticalScrollBar()->value(), 0);
        f.serve(listRows(11), 100);
        // The reply to a sort request selects row 0 again.
        EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
    }
    // The row-number column does not sort.
    const int before = f.requestCount(7);
    // Section 0 is the row-number column, whose click requests nothing.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(f.requestCount(7), before);
}

TEST(QVQuoteListController, FormatsAndColoursCellsByColumn)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    const struct
    {
        QList<QPair<quint32, double>> numbers;
        int column;
        QString text;
        QColor color;
    } cases[] = {
        {{{13, 1234567}}, 13, u"1.23万"_s, neutral},
        {{{13, 500}}, 13, u"5"_s, neutral},
        {{{19, 250000000}}, 19, u"2.50亿"_s, neutral},
        {{{19, 6.0e9}}, 19, u"60.00亿"_s, neutral},
        {{{3541450, 1.5e12}}, 3541450, u"1.50万亿"_s, neutral},
        {{{49, 1500}}, 49, u"15"_s, neutral},
        {{{199112, 1.234}, {264648, 0.1}}, 199112, u"+1.23"_s, rise},
        {{{199112, -0.5}, {264648, -0.05}}, 199112, u"-0.50"_s, fall},
        {{{199112, 0}, {264648, 0}}, 199112, u"0.00"_s, neutral},
        {{{10, 10.5}, {264648, 0.5}}, 10, u"10.50"_s, rise},
        {{{10, 10.5}, {264648, 4294967295.0}}, 10, u"10.50"_s, neutral},
        {{{10, 4294967295.0}}, 10, u"--"_s, neutral},
        {{}, 264648, u"--"_s, neutral},
        {{{48, -0.2}}, 48, u"-0.20"_s, fall},
        {{{6, 10}, {8, 10}}, 8, u"10.00"_s, neutral},
        {{{6, 10}, {8, 0}}, 8, u"0.00"_s, neutral},
        {{{6, 10}, {8, 10.2}}, 8, u"10.20"_s, rise},
        {{{6, 10}, {9, 9.8}}, 9, u"9.80"_s, fall},
        {{{6, 10}, {4131273, 4294967295.0}}, 4131273, u"--"_s, neutral},
        {{{2034120, 12.345}}, 2034120, u"12.35"_s, neutral},
        {{{6, 10}}, 6, QString(), neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // The first page window: rows 0 to 9 and a preload row below.
        ShownList f(0);
        QuoteRecord row = listRow(u"USHA600000"_s, u"浦发银行"_s, c.numbers);
        // Rows are put straight into the model without serving a reply.
        f.list.stockModel()->setMainStockTableViewDataArray({row});
        EXPECT_EQ(f.list.tableViewCell(0, c.column), (QVListCell{c.text, c.color}));
    }
}

TEST(QVQuoteListController, ShowsKeysNamesRowNumbersAndNothingOutsideThePage)
{
    ShownList f(0);
    f.selfStocks.setSelfStocks({u"USZA000002"_s});
    // A page of three rows at rows 4 to 15 (one preload row above and below).
    f.list.setBegin(4);
    f.list.setCount(12);
    f.list.setUpPreloadCount(1);
    f.list.setDownPreloadCount(1);
    f.list.stockModel()->setMainStockTableViewDataArray(
        {listRow(u"USHA600000"_s, u"浦发银行"_s), listRow(u"USZA000002"_s, u"万科A"_s), listRow({}, {})});
    const QColor neutral = QVTools::neutralColor();
    const struct
    {
        qint64 row;
        int column;
        QVListCell cell;
    } cases[] = {
        {4, 1, {u"5"_s, neutral}},           // the preload row above: its number only
        {4, 55, {QString(), neutral}},
        {5, 1, {u"6"_s, neutral}},
        {5, 5, {u"000002"_s, neutral}},
        {5, 55, {u"万科A"_s, QColor(0, 150, 255)}},
        {6, 5, {u"--"_s, neutral}},
        {6, 55, {u"--"_s, neutral}},
        {7, 55, {}},                          // inside the window, beyond the page's rows
        {15, 1, {u"16"_s, neutral}},          // the preload row below
        {15, 10, {QString(), neutral}},
        {3, 1, {u"4"_s, neutral}},            // before the page
        {2000, 1, {u"2001"_s, neutral}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.column);
        EXPECT_EQ(f.list.tableViewCell(c.row, c.column), c.cell);
    }
    // With no page data at all, even the row number is empty.
    f.list.stockModel()->setMainStockTableViewDataArray({});
    EXPECT_EQ(f.list.tableViewCell(5, 1), QVListCell());
}

TEST(QVQuoteListController, TheModelGivesTextColourAndRightAlignment)
{
    ShownList f(0);
    // From fields 6 = 10 and 10 = 10.5 the change reads (10.5 - 10) / 10 × 100 = +5.00, in the
    // rise colour.
    f.serve({listRow(u"USHA600000"_s, u"浦发银行"_s, {{6, 10.0}, {10, 10.5}})}, 1);
    const QModelIndex change = f.model()->index(0, f.model()->columnOf(u"199112"_s));
    EXPECT_EQ(f.model()->data(change, Qt::DisplayRole).toString(), u"+5.00"_s);
    EXPECT_EQ(f.model()->data(change, Qt::ForegroundRole).value<QColor>(), QVTools::riseColor());
    EXPECT_EQ(f.model()->data(change, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(f.model()->headerData(change.column(), Qt::Horizontal, Qt::DisplayRole).toString(), u"涨幅%"_s);
}

TEST(QVQuoteListController, ReturnAndEnterOpenTheSelectedStockWithTheListContext)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        ShownList f(11, 5000);
        // Scrolling to row 6 requests from 5 and takes 12; that request is answered with USZA
        // rows.
        f.scrollToRow(6);
        f.serve(listRows(12, u"USZA"_s, 1), 5000);
        f.table()->selectRowIndexes({8});
        NotificationSpy spy(f.center, {AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification});
        // Letters, space, arrows and Escape open nothing.
        for (Qt::Key other : {Qt::Key_A, Qt::Key_Space, Qt::Key_Down, Qt::Key_Escape})
            f.list.keyDownFromSuper(QKeyEvent(QEvent::KeyPress, other, Qt::NoModifier));
        EXPECT_TRUE(spy.names().isEmpty());

        // The Enter key is sent with the keypad modifier, as a keypad Enter arrives.
        f.list.keyDownFromSuper(QKeyEvent(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier));
        ASSERT_EQ(spy.names(), QStringList({AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification}));
        EXPECT_FALSE(spy.posts()[0].object.isValid());
        const QVariantMap context = spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap();
        EXPECT_EQ(context.value(u"requesttype"_s).toInt(), 1);
        EXPECT_EQ(context.value(u"TableID"_s).toInt(), 322);
        EXPECT_EQ(context.value(u"blockid"_s).toInt(), 21);
        EXPECT_EQ(context.value(u"sortid"_s).toInt(), 199112);
        // The context repeats the current request's slice (begin 5, count 12) together with the
        // selected row index 8 and its code.
        EXPECT_EQ(context.value(u"sortbegin"_s).toInt(), 5);
        EXPECT_EQ(context.value(u"sortcount"_s).toInt(), 12);
        EXPECT_EQ(context.value(u"Index"_s).toInt(), 8);
        EXPECT_EQ(context.value(u"SelectedCode"_s).toString(), u"USZA000004"_s);
        EXPECT_EQ(context.value(u"sortorder"_s).toString(), u"D"_s);
    }
}

TEST(QVQuoteListController, ADoubleClickOpensTheClickedRow)
{
    InputAtRest input;
    ShownList f(11);
    NotificationSpy spy(f.center, {AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification});
    // The click lands inside row 3, at 3 row heights plus 5 pixels.
    QTest::mouseDClick(f.table()->viewport(), Qt::LeftButton, {}, QPoint(20, f.table()->rowHeight() * 3 + 5));
    ASSERT_EQ(spy.names(), QStringList({AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification}));
    const QVariantMap context = spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap();
    EXPECT_EQ(context.value(u"Index"_s).toInt(), 3);
    EXPECT_EQ(context.value(u"SelectedCode"_s).toString(), u"USHA600003"_s);
}

TEST(QVQuoteListController, OpensTheTablesSelectedRowWhenTheRememberedOneIsGone)
{
    ShownList f(3);
    f.table()->selectRowIndexes({1});
    // The remembered code is on no row, so after the push only the table's own selection remains.
    f.list.setSelectedCode(u"USZA000009"_s);
    f.list.dealWithPushData({listRow(u"USHA600000"_s, {}, {{10, 20.5}})});
    ASSERT_FALSE(f.list.selectedRowIndexs().has_value());
    NotificationSpy spy(f.center, {AppNotification::DeliverQuotationTableDataNotification});
    f.list.keyDownFromSuper(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    ASSERT_EQ(spy.count(AppNotification::DeliverQuotationTableDataNotification), 1);
    // Opening falls back to the table's selected row, index 1.
    EXPECT_EQ(spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap().value(u"Index"_s).toInt(), 1);

    // No selection, or a selected row beyond the page: nothing opens.
    for (std::set<qint64> rows : {std::set<qint64>{}, std::set<qint64>{50}}) {
        // An empty selection or row 50, which lies beyond the page, opens nothing.
        f.table()->selectRowIndexes(rows);
        f.list.myTableIsDoubleClicked(f.table());
    }
    EXPECT_EQ(spy.count(AppNotification::DeliverQuotationTableDataNotification), 1);
}

TEST(QVQuoteListController, TypingSelectsNothingAndAClickTellsTheFocusWithTheClassName)
{
    ShownList f(11);
    f.table()->selectRowIndexes({});
    // Typed letters do not select a row by name.
    QTest::keyClicks(f.table(), u"abc"_s);
    EXPECT_TRUE(f.table()->selectedRowIndexes().empty());

    NotificationSpy spy(f.center, {AppNotification::FocusDidChangedBetweenViews});
    QTest::mouseClick(f.table()->viewport(), Qt::LeftButton, {}, QPoint(20, f.table()->rowHeight() * 2 + 5));
    EXPECT_EQ(spy.names(), QStringList({AppNotification::FocusDidChangedBetweenViews}));
    // The focus post carries the controller's class name, and the click also remembers the clicked
    // code.
    EXPECT_EQ(spy.lastObject(AppNotification::FocusDidChangedBetweenViews).toString(), u"HuShiAGuTableViewController"_s);
    EXPECT_EQ(f.list.selectedCode(), u"USHA600002"_s);
}

TEST(QVQuoteListController, ADragReportsChangingAndTheReleaseAddsNothing)
{
    ShownList f(11);
    QStringList actions;
    f.list.setRefreshRightViewBlock([&](const QVariantList& record) { actions.append(record.value(0).toString()); });
    QWidget* viewport = f.table()->viewport();
    const QPoint row2(20, f.table()->rowHeight() * 2 + 5), row4(20, f.table()->rowHeight() * 4 + 5);
    // The press starts the selection and marks it as changing; the action reports row 2 at once.
    QTest::mousePress(viewport, Qt::LeftButton, {}, row2);
    EXPECT_TRUE(f.list.tableViewSelectionIsChanging());
    QMouseEvent move(QEvent::MouseMove, row4, viewport->mapToGlobal(row4), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, row4);
    // The release after dragging to row 4 reports the end row once, leaving rows 2 to 4 selected.
    EXPECT_EQ(actions, QStringList({u"600002"_s, u"600004"_s}));
    EXPECT_FALSE(f.list.tableViewSelectionIsChanging());
    EXPECT_EQ(f.list.selectedRowIndexs(), (QVBaseTableViewController::RowIndexes{2, 3, 4}));

    // Keys report "did change" at once.
    press(f.table(), Qt::Key_Down);
    // A key press reports its new row at once, with no changing phase.
    EXPECT_EQ(actions.last(), u"600005"_s);
}

TEST(QVQuoteListController, AResizeRequestsOnlyOnceTheTableHasData)
{
    Fixture f;
    f.show();
    const int before = f.requestCount(7);
    // Before any data arrives a resize requests nothing; after the first reply it requests once.
    f.list.view()->resize(700, 400);
    EXPECT_EQ(f.requestCount(7), before);
    f.serve(listRows(11), 100);
    f.list.view()->resize(700, 500);
    EXPECT_EQ(f.requestCount(7), before + 1);
}

namespace {
// A family that lists the stocks linked to a code and supplies its differences through hooks.
class LinkedFamily : public QVQuoteListController
{
    Q_OBJECT

public:
    using QVQuoteListController::QVQuoteListController;

    // A linked-page request, whose list context turns into request type 2 in the open
    // notification.
    quint64 requestType() const override { return QVTableRequestModule::LinkedPage; }
    // Without a link code no page is requested, even when shown.
    bool canRequest() const override { return !linkCode.isEmpty(); }
    // Puts linkcode in place of blockid in the page request and in the context.
    void addListKey(QVariantMap& params) const override { params.insert(u"linkcode"_s, linkCode); }
    // Only field 10 is merged from pushes.
    QList<quint32> mergeDataTypes() const override { return {10}; }
    // Sets field 199112 to twice field 10: a push of 3.0 gives 6.0.
    void computePushedFields(QuoteRecord& row) const override { row.set(199112, QuoteValue(row.get(10)->toDouble() * 2)); }
    // Refuses sorting by the code column, field 5.
    bool acceptsSortKey(qint64 sortID) const override { return sortID != 5; }
    ListContext listContext(qint64 pagePosition) const override
    {
        ListContext context = QVQuoteListController::listContext(pagePosition);
        context.requestType = ListContext::SectorConstituents;
        context.linkCode = linkCode;
        return context;
    }

    QString linkCode;
};
// Registers the four-column layout under the class name; the header sections follow this order, so
// section 1 is field 5 and section 3 is field 10.
[[maybe_unused]] const bool linkedFamilyLayout = QVQuoteListLayout::registerFor(
    u"LinkedFamily"_s, {{u"1"_s, u"序号"_s, 48, false}, {u"5"_s, u"代码"_s}, {u"55"_s, u"名称"_s}, {u"10"_s, u"最新"_s}});
}

TEST(QVQuoteListController, AFamilySuppliesItsDifferencesThroughTheHooks)
{
    QuoteListFixture<LinkedFamily> f;
    f.list.setDataTypes({5, 55, 10, 13});
    f.show();
    // Showing with an empty link code writes no page request.
    EXPECT_EQ(f.requestCount(7), 0);
    f.list.linkCode = u"BK0475"_s;
    f.list.requestForMyTable();
    EXPECT_EQ(f.lastRequest(7).value(u"linkcode"_s), u"BK0475"_s);
    EXPECT_TRUE(f.lastRequest(7).value(u"blockid"_s).isNull());
    f.serve(listRows(3), 3);
    ASSERT_EQ(f.list.page().size(), 3);

    // Field 13 in the push is dropped because only field 10 merges, so the row keeps its served
    // value of 100001.
    f.list.dealWithPushData({listRow(u"USHA600001"_s, {}, {{10, 3.0}, {13, 777.0}})});
    // The only row with a sort value comes first.
    const QuoteRecord* pushed = f.list.pageRow(0);
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(f.list.stockKeyOf(*pushed), u"USHA600001"_s);
    EXPECT_DOUBLE_EQ(pushed->get(199112)->toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(pushed->get(13)->toDouble(), 100001.0);

    // The code column is refused: the old sort stays on the header and nothing is sent.
    const int before = f.requestCount(7);
    QHeaderView* header = f.table()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(f.requestCount(7), before);
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.table()->sortDescriptor(), (QVBaseTableView::SortDescriptor{u"199112"_s, false}));
    // Field 10 is accepted and its request goes out.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
    EXPECT_EQ(f.lastRequest(7).value(u"sortid"_s), u"10"_s);
    f.serve(listRows(3), 3);

    NotificationSpy spy(f.center, {AppNotification::DeliverQuotationTableDataNotification});
    f.list.keyDownFromSuper(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    const QVariantMap context = spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap();
    // The linked context's type arrives as 2 and carries linkcode instead of blockid.
    EXPECT_EQ(context.value(u"requesttype"_s).toInt(), 2);
    EXPECT_EQ(context.value(u"linkcode"_s).toString(), u"BK0475"_s);
    EXPECT_FALSE(context.contains(u"blockid"_s));
}

TEST(QVQuoteListController, MergesListedFieldsByTheWholeStockKey)
{
    const QList<int> ExtraFields{1771976, 461256, 526792};
    // USHJ500001 and USZJ500001 share a code on two markets, and a keyless row sits between them.
    QList<QuoteRecord> page{listRow(u"USHJ500001"_s, u"甲"_s), listRow({}, u"无代码"_s), listRow(u"USZJ500001"_s, u"乙"_s)};
    const QList<QuoteRecord> extra{listRow(u"USZJ500001"_s, {}, {{1771976, 2.0}, {55, 0.0}}), listRow({}, {}, {{1771976, 7.0}}),
                                   listRow(u"USHJ500001"_s, {}, {{526792, 4.0}})};
    // Matching uses the whole key, so each row takes only its own market's fields, and keyless
    // rows neither give nor receive fields.
    QVQuoteListController::mergeFieldsByStockKey(page, extra, ExtraFields);
    EXPECT_FALSE(page[0].contains(1771976));
    EXPECT_EQ(page[0].get(526792)->toDouble(), 4.0);
    EXPECT_FALSE(page[1].contains(1771976));
    EXPECT_EQ(page[2].get(1771976)->toDouble(), 2.0);
    // Only the listed fields are taken.
    EXPECT_EQ(page[2].get(55)->toText(), u"乙"_s);
    const QList<QuoteRecord> unchanged = page;
    // An empty field list or an empty extra list leaves the page as it was.
    QVQuoteListController::mergeFieldsByStockKey(page, extra, {});
    QVQuoteListController::mergeFieldsByStockKey(page, {}, ExtraFields);
    EXPECT_EQ(page, unchanged);
}

namespace {
// A server-paged list: its page request, then the data of the page's codes.
struct PagedList
{
    static constexpr const char* Name = "PagedList";
    using List = HuShiAGuTableViewController;
    static void prepare(SelfListFixture<List>&) {}
    // Answers the page request with 11 rows out of 100.
    static void answer(SelfListFixture<List>& f, qsizetype) { f.serve(listRows(11), 100); }
};

// A list of the user's own stocks: the data of the window's entries only.
struct OwnStocksList
{
    static constexpr const char* Name = "OwnStocksList";
    using List = ZiXuanGuTableViewController;
    // Thirty self stocks are set before the list is shown.
    static void prepare(SelfListFixture<List>& f) { f.selfStocks.setSelfStocks(selfKeys(30)); }
    // Answers only the data requests written from index `from` on, with rows for the self keys.
    static void answer(SelfListFixture<List>& f, qsizetype from) { f.answerDataRequests(selfRows(selfKeys(30)), from); }
};

template <class Kind>
struct LateListReply : testing::Test
{
    // prepare runs in the constructor, before any test shows the list.
    LateListReply() { Kind::prepare(f); }
    // Shows the list and answers the request its appearance writes.
    void showAnswered()
    {
        // The write count is taken before show() so that only the requests made by appearing are
        // answered.
        const qsizetype from = f.service.writes().size();
        f.show();
        Kind::answer(f, from);
    }
    // Counts subscription writes that add codes.
    int subscriptionsAdded() const { return int(f.subscriptionTexts().filter(u"action=add"_s).size()); }
    // Page (7) and data (1) requests written so far.
    int requestsWritten() const { return f.requestCount(7) + f.requestCount(1); }

    SelfListFixture<typename Kind::List> f;
};

struct ListKindName
{
    template <class Kind>
    static std::string GetName(int) { return Kind::Name; }
};

using ListKinds = testing::Types<PagedList, OwnStocksList>;
// The list kinds' Name values label the typed instances.
TYPED_TEST_SUITE(LateListReply, ListKinds, ListKindName);
}

TYPED_TEST(LateListReply, AReplyAfterLeavingFillsThePageButSubscribesNothing)
{
    auto& f = this->f;
    // Hiding before the reply makes the reply arrive for a list that is off screen.
    const qsizetype from = f.service.writes().size();
    f.show();
    f.list.view()->hide();
    TypeParam::answer(f, from);

    // The page is filled, but nothing is subscribed, the pool stays empty and no subscription
    // order is kept.
    EXPECT_EQ(f.list.page().size(), 11);
    EXPECT_EQ(this->subscriptionsAdded(), 0);
    EXPECT_EQ(f.pool.entryCount(), 0);
    EXPECT_TRUE(f.list.orderCodeMArray().isEmpty());

    // Back on screen the list asks again and subscribes its fresh page, as on its first showing.
    const int before = this->requestsWritten();
    this->showAnswered();
    EXPECT_GT(this->requestsWritten(), before);
    EXPECT_EQ(this->subscriptionsAdded(), 1);
    // Showing again requests afresh, subscribes once, and the pool gets one entry per row; hiding
    // empties it.
    EXPECT_EQ(f.pool.entryCount(), 11);
    f.list.view()->hide();
    EXPECT_EQ(f.pool.entryCount(), 0);
}

TYPED_TEST(LateListReply, AReloadAnsweredAfterLeavingLeavesNoSubscription)
{
    auto& f = this->f;
    this->showAnswered();
    ASSERT_EQ(f.pool.entryCount(), 11);
    const qsizetype from = f.service.writes().size();
    // The reload interval sends a new request while the list is shown; the list is hidden before
    // that request is answered.
    f.timers.advance(QVBaseTableViewController::ReloadInterval);
    f.list.view()->hide();
    TypeParam::answer(f, from);

    // Only the first showing's add exists, and hiding has emptied the pool and the order list.
    EXPECT_EQ(this->subscriptionsAdded(), 1);
    EXPECT_EQ(f.pool.entryCount(), 0);
    EXPECT_TRUE(f.list.orderCodeMArray().isEmpty());
}

#include "QVQuoteListControllerTest.moc"
