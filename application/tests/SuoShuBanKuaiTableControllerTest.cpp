/*
 * Tests the controller that lists the sectors a stock belongs to, using QuoteListFixture's fake
 * service, timers and notification center. A stock key makes the controller send a linked page
 * request of kind 7. The fixture's serve() answers it, and the controller then fills its model and
 * announces the selected sector with SuoShuBanKuaiDidChangedNotification. Tests check the sent
 * request fields, the model rows, the cell texts and the order of announcements. The last test
 * subscribes a BanKuaiGeGuTableController to those announcements, so the chosen sector's
 * constituents load below it.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/BanKuaiGeGuTableController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/SuoShuBanKuaiTableController.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include "NotificationSpy.h"
#include "QuoteListFixture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Served or pushed as a value, it leaves a stored rise speed unchanged and renders as "--" (see
// the push and cell tests).
constexpr double NoValue = 4294967295.0;
// The fourth of the controller's data types and a sortable column; pushes may update it.
constexpr quint32 RiseSpeed = 3934664;
const QString Stock = u"USHA600000"_s;
// Each spy listens for this name alone, so spy.names() counts announcements only.
const QString Announced = AppNotification::SuoShuBanKuaiDidChangedNotification;

using Fixture = QuoteListFixture<SuoShuBanKuaiTableController>;

// The sectors of a stock: USHI880301... with changes and rise speeds falling.
QList<QuoteRecord> sectors(int count, int first = 880301)
{
    QList<QuoteRecord> rows;
    // Each next sector falls by 1 in both fields, so sectors(2) gives USHI880301 (3.0, 0.5) and
    // USHI880302 (2.0, -0.5), already in the descending 199112 order the controller asks for.
    for (int i = 0; i < count; ++i)
        rows.append(listRow(u"USHI%1"_s.arg(first + i), u"板块%1"_s.arg(first + i), {{199112, 3.0 - i}, {RiseSpeed, 0.5 - i}}));
    return rows;
}

// The exact notification object expected for a sector: a map of only linkCode and name, e.g.
// 880303 gives {linkCode: USHI880303, name: 板块880303}.
QVariantMap sectorMap(int code)
{
    return {{u"linkCode"_s, u"USHI%1"_s.arg(code)}, {u"name"_s, u"板块%1"_s.arg(code)}};
}

// Keeps the posts in order, so a test can check both which sectors were announced and in what
// sequence.
QVariantList announcedObjects(const NotificationSpy& spy)
{
    QVariantList objects;
    for (const Notification& post : spy.posts())
        objects.append(post.object);
    return objects;
}
}

TEST(SuoShuBanKuaiTableController, SetsUpWithoutAStockAndSendsNothing)
{
    Fixture f;
    EXPECT_EQ(f.list.dataTypes(), QList<int>({5, 55, 199112, 3934664}));
    EXPECT_EQ(f.list.tableID(), 12);
    EXPECT_TRUE(f.list.linkCode().isEmpty());
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_EQ(f.table()->sortDescriptor(), (QVBaseTableView::SortDescriptor{u"199112"_s, false}));
    EXPECT_TRUE(f.list.beFirstResponderWhenAppear());
    // Every model column must be one of the four requested data types, so no column shows a value
    // that was never asked for.
    for (const auto& column : f.model()->columns())
        EXPECT_TRUE(f.list.dataTypes().contains(column.identifier.toInt())) << column.identifier.toStdString();
    f.show();
    // 16.5 s of fake time lets any periodic refresh fire; with no link code none may send a kind 7
    // request.
    f.timers.advance(std::chrono::milliseconds(16500));
    EXPECT_EQ(f.requestCount(7), 0);
}

TEST(SuoShuBanKuaiTableController, AStockKeySendsALinkedPageFromRowZeroThenAnnouncesRowZero)
{
    Fixture f;
    f.show();
    NotificationSpy spy(f.center, {Announced});
    f.list.requestForSuoShuBanKuaiWithLinkCode(Stock);
    const FakeQuoteRequest page = f.lastRequest(7);
    EXPECT_EQ(page.value(u"linkcode"_s), Stock);
    // The page is keyed by linkcode alone, with no block id.
    EXPECT_TRUE(page.value(u"blockid"_s).isNull());
    EXPECT_EQ(page.value(u"sortbegin"_s), u"0"_s);
    // The first page fills the table's ten rows.
    EXPECT_EQ(page.value(u"sortcount"_s), QString::number(10 + f.list.downPreloadCount()));
    EXPECT_EQ(page.value(u"sortid"_s), u"199112"_s);
    EXPECT_EQ(page.value(u"sortorder"_s), u"D"_s);
    // Nothing is announced before the reply arrives.
    EXPECT_TRUE(spy.names().isEmpty());

    f.serve(sectors(4), 4);
    // The follow-up request of kind 1 asks for the data types in dataTypes() order.
    EXPECT_EQ(f.lastRequest(1).list(u"datatype"_s), QStringList({u"5"_s, u"55"_s, u"199112"_s, u"3934664"_s}));
    EXPECT_EQ(announcedObjects(spy), QVariantList({sectorMap(880301)}));
    EXPECT_EQ(f.list.selectedCode(), u"USHI880301"_s);
    EXPECT_EQ(f.model()->rowCount(), 4);
    // The pushed fields must include the rise speed, so pushes can update that column.
    ASSERT_FALSE(f.subscriptionTexts().isEmpty());
    EXPECT_TRUE(f.subscriptionTexts().last().contains(u"3934664"_s));

    // A reload announces nothing.
    spy.clear();
    // A reload of the same stock keeps the selection, so it must not announce again.
    f.list.requestForMyTable();
    f.serve(sectors(4), 4);
    EXPECT_TRUE(spy.names().isEmpty());
}

TEST(SuoShuBanKuaiTableController, AFirstPageWithoutARowHeightAsksForThePreloadRowOnly)
{
    Fixture f;
    f.show();
    f.table()->setRowHeight(0);
    f.list.requestForSuoShuBanKuaiWithLinkCode(Stock);
    // With a row height of 0 no row fits, so the count is the preload count alone, which the
    // request shows as "1".
    EXPECT_EQ(f.list.count(), quint64(f.list.downPreloadCount()));
    EXPECT_EQ(f.lastRequest(7).value(u"sortcount"_s), u"1"_s);
}

TEST(SuoShuBanKuaiTableController, TheShownEmptyOrNoStockKeySendsNothing)
{
    Fixture f;
    f.show();
    f.list.requestForSuoShuBanKuaiWithLinkCode(Stock);
    f.serve(sectors(3), 3);
    // The write count before the repeats; none of the three keys may add a write.
    const qsizetype writes = f.service.writes().size();
    NotificationSpy spy(f.center, {Announced});
    for (const QString& key : {Stock, u""_s, QString()})
        f.list.requestForSuoShuBanKuaiWithLinkCode(key);
    EXPECT_EQ(f.service.writes().size(), writes);
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_EQ(f.list.page().size(), 3);
    EXPECT_EQ(f.list.linkCode(), Stock);
}

TEST(SuoShuBanKuaiTableController, ANewStockReselectsItsSectorThenAnnouncesRowZero)
{
    Fixture f;
    f.show();
    f.list.requestForSuoShuBanKuaiWithLinkCode(Stock);
    f.serve(sectors(4), 4);
    NotificationSpy spy(f.center, {Announced});
    // A user selection announces the sector and splits its key into code and market prefix for
    // paramsDic.
    f.table()->selectRowIndexes({2});
    EXPECT_EQ(announcedObjects(spy), QVariantList({sectorMap(880303)}));
    EXPECT_EQ(f.table()->paramsDic(), (QVariantMap{{u"StockCode"_s, u"880303"_s}, {u"Market"_s, u"USHI"_s}}));

    spy.clear();
    f.list.requestForSuoShuBanKuaiWithLinkCode(u"USZA000001"_s);
    // The old page is dropped as soon as the new key is set, before any reply.
    EXPECT_EQ(f.list.page().size(), 0);
    QList<QuoteRecord> rows = sectors(5, 880310);
    // Rows 880310 to 880314, with row 3 replaced by the previously selected 880303, so the
    // selection can follow the code to row 3.
    rows[3] = sectors(4)[2];
    f.serve(rows, 5);
    EXPECT_EQ(f.table()->selectedRow(), 3);
    // The reselected sector is announced first, then row zero.
    EXPECT_EQ(announcedObjects(spy), QVariantList({sectorMap(880303), sectorMap(880310)}));
}

TEST(SuoShuBanKuaiTableController, OnlyARowWithKeyAndNameIsAnnounced)
{
    Fixture f;
    f.show();
    f.list.requestForSuoShuBanKuaiWithLinkCode(Stock);
    // The first row has a key but no name; the total is 3.
    f.serve({listRow(u"USHI880301"_s, {}, {{199112, 1.0}}), sectors(1, 880303)[0]}, 3);
    // The request module never delivers a keyless row; a page holding one still announces nothing.
    QList<QuoteRecord> rows = f.list.page();
    // Written straight into the model at index 1, past the request module.
    rows.insert(1, listRow({}, u"无代码"_s));
    f.list.stockModel()->setMainStockTableViewDataArray(rows);
    NotificationSpy spy(f.center, {Announced});
    f.table()->selectRowIndexes({0});
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_EQ(f.list.selectedCode(), u"USHI880301"_s);
    f.table()->selectRowIndexes({1});
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_EQ(f.list.selectedCode(), u"USHI880301"_s);
    f.table()->selectRowIndexes({2});
    EXPECT_EQ(announcedObjects(spy), QVariantList({sectorMap(880303)}));
    // -1, 3 (one past the three rows) and NotFound each post nothing and keep the selected code.
    for (qint64 row : {qint64(-1), qint64(3), QVBaseTableViewController::NotFound})
        f.list.postSuoShuBanKuaiDidChangedNotificationWithRow(row);
    EXPECT_EQ(spy.names().size(), 1);
    EXPECT_EQ(f.list.selectedCode(), u"USHI880303"_s);
}

TEST(SuoShuBanKuaiTableController, ADoubleClickAddsTheSectorToTheRecentListThenOpensIt)
{
    Fixture f;
    f.show();
    f.list.requestForSuoShuBanKuaiWithLinkCode(Stock);
    // Three rows out of a total of 4; the keyless row appended next takes index 3.
    f.serve(sectors(3), 4);
    QList<QuoteRecord> rows = f.list.page();
    rows.append(listRow({}, u"无代码"_s));
    f.list.stockModel()->setMainStockTableViewDataArray(rows);
    f.table()->selectRowIndexes({1});
    const QStringList opened = {AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification,
                                AppNotification::FocusDidChangedBetweenViews};
    NotificationSpy spy(f.center, opened);
    f.list.myTableIsSelected(f.list.myTable());
    f.list.myTableIsDoubleClicked(f.list.myTable());
    // The recent list gets code and market separately, with toBegin.
    EXPECT_EQ(f.selfStocks.calls(), QStringList({u"recent 880302 USHI toBegin"_s}));
    // Only the jump and the data delivery are posted; no focus change.
    EXPECT_EQ(spy.names(), opened.mid(0, 2));
    expectRecentlyViewedContext(spy.lastObject(AppNotification::DeliverQuotationTableDataNotification), u"USHI880302"_s);

    // A row without a key, or beyond the page, opens nothing and touches no list.
    spy.clear();
    // Row 3 has no key and row 6 lies beyond the page.
    for (qint64 row : {3, 6}) {
        f.table()->selectRowIndexes({row});
        f.list.myTableIsDoubleClicked(f.list.myTable());
    }
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_EQ(f.selfStocks.calls().size(), 1);
}

TEST(SuoShuBanKuaiTableController, HeaderClicksSortOnlyByItsDataTypesAndAnnounceTheNewRowZero)
{
    Fixture f;
    f.show();
    f.list.requestForSuoShuBanKuaiWithLinkCode(Stock);
    f.serve(sectors(3), 3);
    const int before = f.requestCount(7);
    // 10 is not one of the data types, so this sort is refused: no request is sent and sortID
    // stays.
    f.table()->setSortDescriptor(QVBaseTableView::SortDescriptor{u"10"_s, false});
    EXPECT_EQ(f.requestCount(7), before);
    EXPECT_EQ(f.list.sortID(), 199112);

    NotificationSpy spy(f.center, {Announced});
    const QHeaderView* header = f.table()->horizontalHeader();
    const int section = f.model()->columnOf(u"3934664"_s);
    // Clicks 5 px into the rise-speed header section, as a user would.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    EXPECT_EQ(f.lastRequest(7).value(u"sortid"_s), u"3934664"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"linkcode"_s), Stock);
    QList<QuoteRecord> bySpeed = sectors(3);
    // Reversed so that 880303 comes first, as a rise-speed sort would return it.
    std::reverse(bySpeed.begin(), bySpeed.end());
    f.serve(bySpeed, 3);
    EXPECT_EQ(announcedObjects(spy).last(), QVariant(sectorMap(880303)));
}

TEST(SuoShuBanKuaiTableController, APushMergesOnlyTheChangeAndTheRiseSpeed)
{
    Fixture f;
    f.show();
    f.list.requestForSuoShuBanKuaiWithLinkCode(Stock);
    f.serve({listRow(u"USHI880301"_s, u"银行"_s, {{199112, 1.0}, {RiseSpeed, 0.2}, {10, 1000.0}})}, 1);
    // The push renames the row, sends NoValue for the rise speed and adds types 6 and 10; only the
    // change may land.
    f.list.dealWithPushData({listRow(u"USHI880301"_s, u"改名"_s, {{199112, -1.5}, {RiseSpeed, NoValue}, {10, 900.0}, {6, 950.0}})});
    const QuoteRecord& row = f.list.page()[0];
    EXPECT_DOUBLE_EQ(row.get(199112)->toDouble(), -1.5);
    EXPECT_DOUBLE_EQ(row.get(RiseSpeed)->toDouble(), 0.2);
    EXPECT_DOUBLE_EQ(row.get(10)->toDouble(), 1000.0);
    EXPECT_FALSE(row.contains(6));
    EXPECT_EQ(row.get(55)->toText(), u"银行"_s);
}

TEST(SuoShuBanKuaiTableController, CellsFollowTheirTable)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    Fixture f;
    // 880302 is a self stock, so its name gets its own colour, checked in the cases below.
    f.selfStocks.setSelfStocks({u"USHI880302"_s});
    f.show();
    f.list.requestForSuoShuBanKuaiWithLinkCode(Stock);
    f.serve({listRow(u"USHI880301"_s, u"银行"_s, {{199112, 0.5}, {RiseSpeed, 1.234}, {10, 1000.0}}),
             listRow(u"USHI880302"_s, u"券商"_s, {{199112, -0.5}, {RiseSpeed, -0.004}}),
             listRow(u"USHI880303"_s, u"保险"_s, {{199112, 0.0}, {RiseSpeed, NoValue}})},
            3);
    // Changes are signed with two decimals and coloured by sign, 0.0 gives "0.00" in neutral, rise
    // speeds round (1.234 to "1.23", -0.004 to "-0.00" in fall colour), and types 1 and 10 are no
    // columns so they show no text.
    const QList<ExpectedCell> cases = {
        {0, 5, u"880301"_s, neutral},     {0, 55, u"银行"_s, neutral},
        {1, 55, u"券商"_s, QColor(0, 150, 255)}, {0, 199112, u"+0.50"_s, rise}, {1, 199112, u"-0.50"_s, fall},
        {2, 199112, u"0.00"_s, neutral},  {0, 3934664, u"1.23"_s, rise},
        {1, 3934664, u"-0.00"_s, fall},   {2, 3934664, u"--"_s, neutral},    {0, 1, QString(), neutral},
        {0, 10, QString(), neutral},
    };
    expectCells(f.list, cases);
}

// The related-quotes pane: the sector chosen above loads its constituents below.
TEST(SuoShuBanKuaiTableController, ANewStockLoadsTheConstituentsOfItsFirstSector)
{
    Fixture f;
    // The constituents share the fixture's services, so their requests land in the same fake
    // service and request count.
    BanKuaiGeGuTableController constituents{{&f.service, &f.pool, &f.timers, &f.center, &f.selfStocks, &f.staticTexts}};
    constituents.view()->resize(700, 300);
    QObject pane;
    // Stands in for the pane: each announcement hands its linkCode and name to the constituents
    // list.
    f.center.addObserver(&pane, Announced, [&constituents](const Notification& notification) {
        const QVariantMap sector = notification.object.toMap();
        constituents.requestForBanKuaiGeGuWithLinkCode(sector.value(u"linkCode"_s).toString(), sector.value(u"name"_s).toString());
    });
    f.show();
    constituents.view()->show();
    f.list.requestForSuoShuBanKuaiWithLinkCode(Stock);
    // Only the sector page has been sent before the reply.
    EXPECT_EQ(f.requestCount(7), 1);
    f.serve(sectors(3), 3);
    // After the reply, row zero's announcement makes the constituents send the newest kind 7
    // request, for 880301.
    EXPECT_EQ(f.lastRequest(7).value(u"linkcode"_s), u"USHI880301"_s);
    EXPECT_EQ(constituents.blockName(), u"板块880301"_s);

    f.table()->selectRowIndexes({2});
    EXPECT_EQ(f.lastRequest(7).value(u"linkcode"_s), u"USHI880303"_s);
    EXPECT_EQ(constituents.blockName(), u"板块880303"_s);
}
