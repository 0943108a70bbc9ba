/*
 * Tests BanKuaiGeGuTableController on a QuoteListFixture that shows the list, serves pages of
 * quote rows, advances fake timers and counts the requests written under id 7, which carry the
 * sector's linkcode. A test first asks for a sector, then serves rows and drives the table by
 * selecting, double-clicking, pushing data or clicking a header. A NotificationSpy on every name
 * the controller could post proves which, if any, went out. Rows from listRows use codes
 * USHA600000 onward, one per row index.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/BanKuaiGeGuTableController.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include "NotificationSpy.h"
#include "QuoteListFixture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Fields holding this value count as absent: field 592888 with it shows "--", and a pushed field 6
// with it leaves the old 10.0.
constexpr double NoValue = 4294967295.0;
const QString Sector = u"USHI880301"_s;
// Every notification the controller could post; spying on all of them lets a test prove that
// nothing, or only one, was posted.
const QStringList AllNames = {AppNotification::theSelectRowDidChangedNotification,
                              AppNotification::BanKuaiSwitchInQBHYTableNotification,
                              AppNotification::JumpToGeGuController,
                              AppNotification::DeliverQuotationTableDataNotification,
                              AppNotification::FocusDidChangedBetweenViews};

using Fixture = QuoteListFixture<BanKuaiGeGuTableController>;

// Rows of a second sector: USZA000001..., with USHA600002 at position `at`.
QList<QuoteRecord> otherSectorWith(int at)
{
    // Six USZA rows numbered from 1, then slot `at` takes the third default row, which is
    // USHA600002, the stock row 2 selects in the tests.
    QList<QuoteRecord> rows = listRows(6, u"USZA"_s, 1);
    rows[at] = listRows(3)[2];
    return rows;
}
}

TEST(BanKuaiGeGuBaseTableViewController, TheLeafSetsUpWithItsDataTypesAndSendsNothingWithoutASector)
{
    Fixture f;
    EXPECT_EQ(f.list.dataTypes(), BanKuaiGeGuTableController::banKuaiGeGuDataTypes());
    EXPECT_EQ(f.list.dataTypes().size(), 19);
    EXPECT_EQ(f.list.tableID(), 12);
    EXPECT_TRUE(f.list.linkCode().isEmpty());
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_FALSE(f.list.beFirstResponderWhenAppear());
    f.show();
    // Even after 16.5 seconds of timers, a list that has never been given a link code writes no
    // request under id 7.
    f.timers.advance(std::chrono::milliseconds(16500));
    EXPECT_EQ(f.requestCount(7), 0);
}

TEST(BanKuaiGeGuBaseTableViewController, ANewSectorKeepsTheSelectedStockWhenItsPageHoldsIt)
{
    Fixture f;
    f.show();
    NotificationSpy spy(f.center, AllNames);
    f.list.requestForBanKuaiGeGuWithLinkCode(Sector, u"银行"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"linkcode"_s), Sector);
    f.serve(listRows(5), 5);
    // No row is chosen by default.
    EXPECT_EQ(f.table()->selectedRow(), -1);
    f.table()->selectRowIndexes({2});
    EXPECT_EQ(f.list.selectedCode(), u"USHA600002"_s);

    // Asking again for the same sector, or for an empty or null code, writes nothing and keeps the
    // old block name, so the name passed with them is ignored.
    const qsizetype writes = f.service.writes().size();
    for (const QString& code : {Sector, u""_s, QString()})
        f.list.requestForBanKuaiGeGuWithLinkCode(code, u"别的"_s);
    EXPECT_EQ(f.service.writes().size(), writes);
    EXPECT_EQ(f.list.blockName(), u"银行"_s);

    // A new sector takes its new name at once; its page puts USHA600002 at row 4, and the
    // selection follows that code to row 4 instead of staying on row 2.
    f.list.requestForBanKuaiGeGuWithLinkCode(u"USHI880472"_s, u"券商"_s);
    EXPECT_EQ(f.list.blockName(), u"券商"_s);
    f.serve(otherSectorWith(4), 6);
    EXPECT_EQ(f.table()->selectedRow(), 4);
    EXPECT_EQ(f.list.selectedCode(), u"USHA600002"_s);

    // A sector without it: nothing is chosen.
    f.list.requestForBanKuaiGeGuWithLinkCode(u"USHI880473"_s, u"保险"_s);
    f.serve(listRows(3, u"USZA"_s, 1), 3);
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());
    // None of these sector switches posts any of the watched notifications.
    EXPECT_TRUE(spy.names().isEmpty());
}

TEST(BanKuaiGeGuBaseTableViewController, SelectingRecordsTheStockAndPostsNothing)
{
    Fixture f;
    f.show();
    f.list.requestForBanKuaiGeGuWithLinkCode(Sector, u"银行"_s);
    f.serve(listRows(5), 5);
    NotificationSpy spy(f.center, AllNames);
    // Selecting row 1 records USHA600001 and hands the table the code and market split apart,
    // 600001 and USHA.
    f.table()->selectRowIndexes({1});
    EXPECT_EQ(f.list.selectedCode(), u"USHA600001"_s);
    EXPECT_EQ(f.table()->paramsDic(), (QVariantMap{{u"StockCode"_s, u"600001"_s}, {u"Market"_s, u"USHA"_s}}));
    // A selection while the button is held records the stock as well.
    f.list.setSelectedCode({});
    f.list.setSelectedRowIndexs(QVBaseTableViewController::RowIndexes{0});
    // The code is cleared and the row indexes are set to 0, yet after the changing call the
    // recorded code is USHA600001 again, not the row 0 stock.
    f.list.tableViewSelectionIsChanging(f.table());
    EXPECT_EQ(f.list.selectedCode(), u"USHA600001"_s);
    f.list.myTableIsSelected(f.list.myTable());
    // Neither selection path posts a watched notification, while postSelectedRowDidChangedNotify
    // still reports true.
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_TRUE(f.list.postSelectedRowDidChangedNotify());
}

TEST(BanKuaiGeGuBaseTableViewController, ADoubleClickAddsTheStockToTheRecentListThenDeliversOnly)
{
    Fixture f;
    f.show();
    f.list.requestForBanKuaiGeGuWithLinkCode(Sector, u"银行"_s);
    QList<QuoteRecord> rows = listRows(4);
    // The last row has no code, to show that a double click on it opens nothing.
    rows[3] = listRow({}, u"无代码"_s);
    f.serve(rows, 4);
    NotificationSpy spy(f.center, AllNames);
    f.table()->selectRowIndexes({1});
    // A double click on row 1 puts 600001 USHA at the front of the recent list and posts only the
    // deliver notification, whose object carries the recently viewed context for USHA600001.
    f.list.myTableIsDoubleClicked(f.list.myTable());
    EXPECT_EQ(f.selfStocks.calls(), QStringList({u"recent 600001 USHA toBegin"_s}));
    EXPECT_EQ(spy.names(), QStringList({AppNotification::DeliverQuotationTableDataNotification}));
    expectRecentlyViewedContext(spy.lastObject(AppNotification::DeliverQuotationTableDataNotification), u"USHA600001"_s);

    // A row without a code, or beyond the page, opens nothing.
    spy.clear();
    // Row 3 is the codeless row and row 5 lies past the four served rows; the recent list keeps
    // its single call.
    for (qint64 row : {3, 5}) {
        f.table()->selectRowIndexes({row});
        f.list.myTableIsDoubleClicked(f.list.myTable());
    }
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_EQ(f.selfStocks.calls().size(), 1);
}

TEST(BanKuaiGeGuBaseTableViewController, KnowsAMarketTrendSectorByItsCode)
{
    const struct
    {
        QString linkCode;
        bool isDPFX;
    } cases[] = {{u"USHI883900"_s, true}, {u"USHI8839"_s, true}, {u"USHI880301"_s, false},
                 {u"USHI883"_s, false},   {u""_s, false},        {u"USHI188390"_s, false}};
    Fixture f;
    // Only codes starting USHI8839 count, with or without more digits after; USHI883, an empty
    // code and 8839 appearing later in the code do not.
    for (const auto& c : cases) {
        f.list.setLinkCode(c.linkCode);
        EXPECT_EQ(f.list.isDPFXStock(), c.isDPFX) << c.linkCode.toStdString();
    }
}

TEST(BanKuaiGeGuBaseTableViewController, CellsFollowTheirTables)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    Fixture f;
    f.selfStocks.setSelfStocks({u"USHA600001"_s});
    f.show();
    f.list.requestForBanKuaiGeGuWithLinkCode(Sector, u"银行"_s);
    // Row 0 carries a worked value for each formatted field; row 1 holds only field 6, and its
    // code is in the self-stock list set above.
    f.serve({listRow(u"USHA600000"_s, u"浦发银行"_s,
                     {{6, 10.0}, {10, 10.0}, {8, 10.01}, {9, 9.99}, {331074, -1.5}, {592888, NoValue}, {3541450, 3.0e10},
                      {14, 25000.0}, {199112, 0.0}}),
             listRow(u"USHA600001"_s, u"白云机场"_s, {{6, 10.0}})},
            2);
    // Each case is row, field, expected text and colour: 10.01 and 9.99 rise and fall against the
    // 10.0 fields, 3.0e10 reads 300.00亿 and 25000 reads 2.50万, a missing field shows "--" or
    // nothing, and the self stock's name is drawn in QColor(0, 150, 255).
    const QList<ExpectedCell> cases = {
        {0, 1, QString(), neutral},     {0, 5, u"600000"_s, neutral},   {0, 55, u"浦发银行"_s, neutral},
        {1, 55, u"白云机场"_s, QColor(0, 150, 255)}, {0, 10, u"10.00"_s, neutral}, {0, 8, u"10.01"_s, rise},
        {0, 9, u"9.99"_s, fall},        {1, 10, u"--"_s, neutral},      {0, 331074, u"-1.50"_s, fall},
        {0, 592888, u"--"_s, neutral},  {0, 3541450, u"300.00亿"_s, neutral}, {0, 14, u"2.50万"_s, neutral},
        {0, 199112, u"0.00"_s, neutral}, {0, 6, QString(), neutral},   {0, 13, QString(), neutral},
    };
    expectCells(f.list, cases);
}

TEST(BanKuaiGeGuBaseTableViewController, APushMergesItsFieldsAndTheChange)
{
    Fixture f;
    f.show();
    f.list.requestForBanKuaiGeGuWithLinkCode(Sector, u"银行"_s);
    f.serve({listRow(u"USHA600000"_s, u"浦发银行"_s, {{6, 10.0}, {10, 10.5}, {1247689, 1.0}, {331074, 2.0}})}, 1);
    // The push takes 10 and 1247689, but 331074 keeps 2.0 and the NoValue in 6 keeps 10.0; the
    // change cell then reads -10.00, the same as (9 - 10) / 10 × 100.
    f.list.dealWithPushData({listRow(u"USHA600000"_s, {}, {{10, 9.0}, {1247689, 4.0}, {331074, 9.0}, {6, NoValue}})});
    const QuoteRecord& row = f.list.page()[0];
    EXPECT_DOUBLE_EQ(row.get(10)->toDouble(), 9.0);
    EXPECT_DOUBLE_EQ(row.get(1247689)->toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(row.get(331074)->toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(row.get(6)->toDouble(), 10.0);
    EXPECT_EQ(f.list.tableViewCell(0, 199112).text, u"-10.00"_s);
}

TEST(BanKuaiGeGuBaseTableViewController, AHeaderSortTakesOnlyRequestedColumns)
{
    Fixture f;
    f.show();
    f.list.requestForBanKuaiGeGuWithLinkCode(Sector, u"银行"_s);
    f.serve(listRows(3), 3);
    QHeaderView* header = f.table()->horizontalHeader();
    const int before = f.requestCount(7);
    // 264648 is never accepted; with the data types cut to 5 and 55, a click on column 10 sends
    // nothing and sortID stays 199112, and once the full types return the same click asks for
    // sortid 10.
    EXPECT_FALSE(f.list.acceptsSortKey(264648));
    f.list.setDataTypes({5, 55});
    const int section = f.model()->columnOf(u"10"_s);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    EXPECT_EQ(f.requestCount(7), before);
    EXPECT_EQ(f.list.sortID(), 199112);
    f.list.setDataTypes(BanKuaiGeGuTableController::banKuaiGeGuDataTypes());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    EXPECT_EQ(f.lastRequest(7).value(u"sortid"_s), u"10"_s);
}
