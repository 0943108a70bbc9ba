/*
 * Exercises the major-index list on a quote-list fixture that records requests and serves rows.
 * The tests cover the first page request, cell texts and colours, and local re-sorting with
 * markers and missing values last. They also cover a fresh page when another column is sorted,
 * pushes matched on their whole key, and opening a member with Return or Enter. majorIndex builds
 * a row from an optional latest price, previous close and stored change, writing each only when it
 * is given, so a test can leave any of them out. clickMajorIndexHeader clicks a header section
 * found by its field id.
 */
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股指数/GangGuZhiShuRightBottomViewController.h"

#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include "NotificationSpy.h"
#include "QuoteListFixture.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
using MajorIndexList = QuoteListFixture<GangGuZhiShuRightBottomViewController>;
// The list treats this value as no data: its cells show -- and, as a stored change, it sorts after
// everything else.
constexpr double MajorIndexNoValue = 4294967295.0;

QuoteRecord majorIndex(const QString& key, std::optional<double> latest, std::optional<double> previousClose,
                       std::optional<double> storedPercent = std::nullopt)
{
    // The name is 指数 plus the code after the four-letter market, so UHKIHSI gives 指数HSI.
    QuoteRecord row = listRow(key, u"指数"_s + key.mid(4));
    if (latest)
        row.set(10, QuoteValue(*latest));
    if (previousClose)
        row.set(6, QuoteValue(*previousClose));
    if (storedPercent)
        row.set(199112, QuoteValue(*storedPercent));
    return row;
}

QStringList majorIndexKeys(const MajorIndexList& f)
{
    return GangGuZhiShuRightBottomViewController::stockKeysOf(f.list.page());
}

void clickMajorIndexHeader(MajorIndexList& f, int id)
{
    QHeaderView* header = f.table()->horizontalHeader();
    // Finds the section by field id and clicks 5 pixels into it, halfway down, so a moved column
    // is still hit. A missing column fails the test instead of clicking somewhere else.
    const int section = f.model()->columnOf(QString::number(id));
    ASSERT_GE(section, 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
}
}

TEST(GangGuZhiShuRightBottomViewController, FirstRequestAsksForBlock54149ByChangeFromRowZero)
{
    MajorIndexList f;
    EXPECT_FALSE(f.list.beFirstResponderWhenAppear());
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());
    // Its own descriptor at start is absorbed: nothing asked before the list comes on screen.
    EXPECT_EQ(f.requestCount(7), 0);
    EXPECT_EQ(f.table()->sortDescriptor(), (QVBaseTableView::SortDescriptor{u"199112"_s, false}));

    // Showing the list is what releases its first page request.
    f.show();
    ASSERT_EQ(f.requestCount(7), 1);
    const FakeQuoteRequest page = f.lastRequest(7);
    EXPECT_EQ(page.value(u"blockid"_s), u"D385"_s);
    EXPECT_EQ(page.value(u"sortid"_s), u"199112"_s);
    EXPECT_EQ(page.value(u"sortorder"_s), u"D"_s);
    EXPECT_EQ(page.value(u"sortbegin"_s), u"0"_s);

    // Once the rows arrive, the list asks for the same five fields it then subscribes to, and row
    // 0 becomes the selection.
    f.serve({majorIndex(u"UHKIHSI"_s, 23456.78, 23000.0), majorIndex(u"UFIIDJI"_s, 39000.0, 39100.0)}, 2);
    EXPECT_EQ(f.lastRequest(1).list(u"datatype"_s), (QStringList{u"5"_s, u"55"_s, u"10"_s, u"199112"_s, u"6"_s}));
    EXPECT_EQ(f.list.numberOfRowsInTableView(), 2);
    EXPECT_EQ(f.table()->selectedRow(), 0);
    EXPECT_EQ(f.list.selectedCode(), u"UHKIHSI"_s);
    ASSERT_FALSE(f.subscriptionTexts().isEmpty());
    EXPECT_TRUE(f.subscriptionTexts().last().contains(u"datatype=5,55,10,199112,6"_s));
}

TEST(GangGuZhiShuRightBottomViewController, ShowsNamesPricesAndChangeByItsCellRules)
{
    MajorIndexList f;
    // DJI is a self stock, so its name takes the blue self-stock colour instead of the neutral
    // one.
    f.selfStocks.setSelfStocks({u"UFIIDJI"_s});
    f.show();
    f.serve({majorIndex(u"UHKIHSI"_s, 23456.78, 23000.0, 9.0), majorIndex(u"UFIIDJI"_s, 39000.0, 39100.0),
             majorIndex(u"UHKIHSCEI"_s, std::nullopt, 8000.0, 1.5), majorIndex(u"UHKIHSCCI"_s, 4000.0, 0.0, -0.5),
             majorIndex(u"UFIIN225"_s, MajorIndexNoValue, 38000.0)},
            5);
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    // 23456.78 against 23000 is 456.78 / 23000 = 1.986%, shown as +1.99. 39000 against 39100 is
    // -0.256%, shown as -0.26. UHKI prices show two decimals and UFII prices three.
    expectCells(f.list, {
                            {0, 55, u"指数HSI"_s, neutral},
                            {0, 10, u"23456.78"_s, rise},
                            {0, 199112, u"+1.99"_s, rise},
                            {1, 55, u"指数DJI"_s, QColor(0, 150, 255)},
                            {1, 10, u"39000.000"_s, fall},
                            {1, 199112, u"-0.26"_s, fall},
                            // No latest price, or a previous close of 0: the stored change.
                            {2, 199112, u"+1.50"_s, rise},
                            {3, 199112, u"-0.50"_s, fall},
                            {3, 10, u"4000.00"_s, rise},
                            {4, 10, u"--"_s, neutral},
                            {4, 199112, u"--"_s, neutral},
                            {0, 7, u"-"_s, neutral},
                        });
}

TEST(GangGuZhiShuRightBottomViewController, SortsMarkersAndMissingValuesLastInBothOrders)
{
    MajorIndexList f;
    f.show();
    // The changes are B +1%, D +3% and E -1%. A has no latest price, a close of 0 and no stored
    // change, while C carries the no-value mark. Ascending gives E, B, D, then A and C; descending
    // gives D, B, E, then still A and C.
    f.serve({majorIndex(u"UHKIA"_s, std::nullopt, 0.0), majorIndex(u"UHKIB"_s, 101.0, 100.0),
             majorIndex(u"UHKIC"_s, std::nullopt, 0.0, MajorIndexNoValue), majorIndex(u"UHKID"_s, 103.0, 100.0),
             majorIndex(u"UHKIE"_s, 99.0, 100.0)},
            5);
    // The first click on the change column flips the default descending order to ascending.
    clickMajorIndexHeader(f, 199112);
    const int pages = f.requestCount(7);
    EXPECT_EQ(f.list.sortOrder(), u"A"_s);
    EXPECT_EQ(majorIndexKeys(f), (QStringList{u"UHKIE"_s, u"UHKIB"_s, u"UHKID"_s, u"UHKIA"_s, u"UHKIC"_s}));
    clickMajorIndexHeader(f, 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_EQ(majorIndexKeys(f), (QStringList{u"UHKID"_s, u"UHKIB"_s, u"UHKIE"_s, u"UHKIA"_s, u"UHKIC"_s}));
    // Re-sorting by change stays local.
    EXPECT_EQ(f.requestCount(7), pages);
}

TEST(GangGuZhiShuRightBottomViewController, AnotherColumnResetsTheSelectionAndAsksForTheFirstPage)
{
    MajorIndexList f(3);
    f.show();
    f.serve({majorIndex(u"UHKIHSI"_s, 23456.78, 23000.0), majorIndex(u"UFIIDJI"_s, 39000.0, 39100.0)}, 2);
    f.table()->selectRowIndexes({1});
    const int pages = f.requestCount(7);

    // Sorting on the name column is not done locally. The page is cleared, a new request starts at
    // row 0 sorted on 55, and the selection goes back to row 0 even though row 1 was chosen.
    clickMajorIndexHeader(f, 55);
    EXPECT_EQ(f.requestCount(7), pages + 1);
    const FakeQuoteRequest page = f.lastRequest(7);
    EXPECT_EQ(page.value(u"sortid"_s), u"55"_s);
    EXPECT_EQ(page.value(u"sortbegin"_s), u"0"_s);
    EXPECT_TRUE(f.list.page().isEmpty());
    EXPECT_EQ(f.list.selectedRowIndexs(), (std::optional<std::set<qint64>>{{0}}));
}

TEST(GangGuZhiShuRightBottomViewController, APushUpdatesOnlyTheRowOfItsWholeKey)
{
    MajorIndexList f;
    f.show();
    // Both rows share the code HSI in different markets, so matching a push on the code alone
    // would reach the wrong row.
    f.serve({majorIndex(u"UHKIHSI"_s, 23000.0, 23000.0), majorIndex(u"UFIIHSI"_s, 100.0, 100.0)}, 2);
    // The push sets 110 and marks the previous close as no value, so the stored 100 is kept. (110
    // - 100) / 100 gives +10.00, and sorted by change descending, UFIIHSI moves to the top.
    f.list.dealWithPushData({listRow(u"UFIIHSI"_s, {}, {{10, 110.0}, {6, MajorIndexNoValue}})});
    EXPECT_EQ(majorIndexKeys(f), (QStringList{u"UFIIHSI"_s, u"UHKIHSI"_s}));
    EXPECT_EQ(f.list.tableViewCell(0, 10).text, u"110.000"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 199112).text, u"+10.00"_s);
    EXPECT_EQ(f.list.tableViewCell(1, 10).text, u"23000.00"_s);
    EXPECT_EQ(f.list.tableViewCell(1, 199112).text, u"0.00"_s);
    // The selection follows its stock, without telling anyone.
    EXPECT_EQ(f.table()->selectedRow(), 1);
}

TEST(GangGuZhiShuRightBottomViewController, ReturnOpensTheSelectedMemberAsRecentlyViewed)
{
    MajorIndexList f;
    f.show();
    f.serve({majorIndex(u"UHKIHSI"_s, 23456.78, 23000.0), majorIndex(u"UFIIDJI"_s, 39000.0, 39100.0)}, 2);
    NotificationSpy spy(f.center, {AppNotification::JumpToGeGuController,
                                   AppNotification::DeliverQuotationTableDataNotification});
    // With no row selected, Return does nothing at all.
    f.table()->selectRowIndexes({});
    f.list.keyDownFromSuper(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_TRUE(f.selfStocks.calls().isEmpty());

    // Ascending order puts DJI at -0.26 first, so row 1 is HSI.
    clickMajorIndexHeader(f, 199112);
    f.table()->selectRowIndexes({1});
    // Enter on the keypad works like Return. The member goes to the front of the recently viewed
    // list, then the jump is posted before the table data, whose sort order is the list's current
    // one.
    f.list.keyDownFromSuper(QKeyEvent(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(f.selfStocks.calls(), QStringList{u"recent HSI UHKI toBegin"_s});
    ASSERT_EQ(spy.names(), (QStringList{AppNotification::JumpToGeGuController,
                                        AppNotification::DeliverQuotationTableDataNotification}));
    EXPECT_EQ(spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap(),
              (QVariantMap{{u"requesttype"_s, QVariant::fromValue<quint32>(4)},
                           {u"TableID"_s, 12},
                           {u"sortid"_s, 0},
                           {u"sortbegin"_s, 0},
                           {u"sortcount"_s, 0},
                           {u"Index"_s, 0},
                           {u"SelectedCode"_s, u"UHKIHSI"_s},
                           {u"sortorder"_s, u"A"_s}}));
}
