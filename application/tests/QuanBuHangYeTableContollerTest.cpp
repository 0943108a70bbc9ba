/*
 * Tests QuanBuHangYeTableContoller, a paged sector list, by driving it through fake services and
 * checking what it writes, shows and tells. Each test shows the list and answers the page request
 * (id 7) and the data requests (id 1) it causes. It then answers a separate rise-speed query for
 * data type 3934664, and only after that do rows appear, a row get selected and the delegate hear
 * of it. SectorFixture adds a recording delegate and the block and table ids to QuoteListFixture.
 * The last test swaps the fakes for a FakeQuoteServer reached over loopback.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/QuanBuHangYeTableContoller.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include "NotificationSpy.h"
#include "QuoteListFixture.h"
#include "RecordingHangYeBanKuaiDelegate.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {
// A pushed rise speed equal to this leaves the stored one unchanged (first push case below), and a
// stored value equal to it shows as "--" (row 1, column 38 in the cell test).
constexpr double NoValue = 4294967295.0;
// The 20th subscription id, 3934664, which is not among the 19 data types a page's data request
// asks for.
constexpr quint32 RiseSpeed = QuanBuHangYeTableContoller::RiseSpeedId;

// Sets the delegate before the ids, so the delegate is already set when the list requests its
// first page.
struct SectorFixture : QuoteListFixture<QuanBuHangYeTableContoller>
{
    // The default block 61478 goes out in the page request as "F026".
    explicit SectorFixture(qint64 block = 61478)
    {
        list.setDelegate(&delegate);
        list.setBlockID(block);
        list.setTableID(331);
    }

    // The index of the first write of the latest rise-speed query; -1 when none was sent.
    qsizetype riseSpeedQuery() const
    {
        // Scans from the newest write back, moving `first` down through the latest unbroken run of
        // rise-speed queries and stopping at the first other write. For writes [page, data, speed,
        // speed] it takes indexes 3 and 2, stops at 1 and returns 2.
        qsizetype first = -1;
        for (qsizetype i = service.writes().size() - 1; i >= 0; --i) {
            const FakeQuoteRequest request = FakeQuoteRequest::parse(0, service.writes()[i].text);
            if (request.id() == 1 && request.value(u"datatype"_s) == u"3934664"_s)
                first = i;
            else if (first >= 0)
                break;
        }
        return first;
    }

    // The page and its data, then the rise speeds of the page's codes.
    void serveWithRiseSpeeds(const QList<QuoteRecord>& rows, int total)
    {
        // serve answers only the data requests written before its records arrive. The rise-speed
        // query comes later and stays unanswered (rows stay at 0), so it is answered here from its
        // own index with the same rows.
        serve(rows, total);
        answerDataRequests(rows, riseSpeedQuery());
    }

    // Only records calls; tests clear `calls` to count from a given point.
    RecordingHangYeBanKuaiDelegate delegate;
};

// Sector indices USHI880301... with names, changes and rise speeds falling.
QList<QuoteRecord> sectors(int count, bool withRiseSpeed = true)
{
    // Row i has code 880301+i, id 10 of 1030-10i, 199112 of 3-i (so descending sort keeps row
    // order) and 264648 of 30-10i. Its rise speed is 0.5-0.25i, so row 1 holds 0.25.
    QList<QuoteRecord> rows;
    for (int i = 0; i < count; ++i) {
        rows.append(listRow(u"USHI%1"_s.arg(880301 + i), u"板块%1"_s.arg(i),
                            {{6, 1000.0}, {10, 1030.0 - i * 10}, {199112, 3.0 - i}, {264648, 30.0 - i * 10},
                             {38, 20.0 - i}, {39, 5.0 + i}}));
        // Passing false serves a page whose data lacks the rise speed, as the list's own data
        // request would return it.
        if (withRiseSpeed)
            rows.last().set(RiseSpeed, QuoteValue(0.5 - i * 0.25));
    }
    return rows;
}

QVariantMap sectorMap(const QString& key, const QString& name)
{
    // The map the delegate receives for a selected sector: its stock key under linkCode and its
    // name.
    return {{u"linkCode"_s, key}, {u"name"_s, name}};
}

void clickHeader(SectorFixture& f, const QString& identifier)
{
    // Clicks 5 pixels inside the section at half the header's height. The ASSERT returns early
    // when the column is absent.
    QHeaderView* header = f.table()->horizontalHeader();
    const int section = f.model()->columnOf(identifier);
    ASSERT_GE(section, 0) << identifier.toStdString();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
}

QPoint rowCentre(SectorFixture& f, int row)
{
    // Column 1 is used so the point lands inside a visible cell of the row.
    return f.table()->visualRect(f.model()->index(row, 1)).center();
}
}

TEST(QuanBuHangYeTableContoller, SetsUpWithItsIdsAndSort)
{
    SectorFixture f;
    // "D" is the descending order, matched by the view's descriptor with a false ascending flag.
    // Every model column is the row-number column "1" or one of the 20 ids.
    EXPECT_EQ(f.list.dataTypes(), QuanBuHangYeTableContoller::quanBuHangYeDataTypes());
    EXPECT_EQ(f.list.dataTypes().size(), 19);
    EXPECT_EQ(QuanBuHangYeTableContoller::subscriptionIds().size(), 20);
    EXPECT_EQ(QuanBuHangYeTableContoller::subscriptionIds().last(), 3934664);
    EXPECT_FALSE(f.list.dataTypes().contains(3934664));
    EXPECT_EQ(f.list.tableInfo(), u"QuanBuHangYeStock"_s);
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_EQ(f.table()->sortDescriptor(), (QVBaseTableView::SortDescriptor{u"199112"_s, false}));
    for (const auto& column : f.model()->columns())
        EXPECT_TRUE(column.identifier == u"1"_s || QuanBuHangYeTableContoller::subscriptionIds().contains(column.identifier.toInt()))
            << column.identifier.toStdString();
}

TEST(QuanBuHangYeTableContoller, ANewListAsksForThePageThenTheRiseSpeedsThenFillsAndTellsTheDelegate)
{
    SectorFixture f;
    NotificationSpy spy(f.center, {AppNotification::theSelectRowDidChangedNotification});
    f.show();
    // The block id is sent in hex, and the first page starts at 0 sorted by the default id.
    const FakeQuoteRequest page = f.lastRequest(7);
    EXPECT_EQ(page.value(u"blockid"_s), u"F026"_s);
    EXPECT_EQ(page.value(u"sortid"_s), u"199112"_s);
    EXPECT_EQ(page.value(u"sortorder"_s), u"D"_s);
    EXPECT_EQ(page.value(u"sortbegin"_s), u"0"_s);

    // A total of 56 with 4 records: the model later has 56 rows, though only 4 carry data.
    f.serve(sectors(4, false), 56);
    // The page's data asked for the 19 ids, the query for the rise speed by stock key.
    QStringList pageIds;
    for (int id : QuanBuHangYeTableContoller::quanBuHangYeDataTypes())
        pageIds.append(QString::number(id));
    const qsizetype query = f.riseSpeedQuery();
    // At least 1, because the page's own data request sits at query-1 and is checked against the
    // 19 ids.
    ASSERT_GE(query, 1);
    EXPECT_EQ(FakeQuoteRequest::parse(0, f.service.writes()[query - 1].text).list(u"datatype"_s), pageIds);
    const FakeQuoteRequest riseSpeeds = FakeQuoteRequest::parse(0, f.service.writes()[query].text);
    EXPECT_EQ(riseSpeeds.value(u"market"_s), u"USHI"_s);
    // The query carries the market once and the bare six-digit codes.
    EXPECT_EQ(riseSpeeds.list(u"codelist"_s), QStringList({u"880301"_s, u"880302"_s, u"880303"_s, u"880304"_s}));
    // Nothing shown, selected or told before the rise speeds are in.
    EXPECT_EQ(f.model()->rowCount(), 0);
    EXPECT_TRUE(f.delegate.calls.isEmpty());
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_TRUE(f.subscriptionTexts().isEmpty());

    // Answering the query fills the page, selects row 0 and tells the delegate and the
    // notification centre exactly once.
    f.answerDataRequests(sectors(4), query);
    EXPECT_EQ(f.model()->rowCount(), 56);
    EXPECT_DOUBLE_EQ(f.list.page()[1].get(RiseSpeed)->toDouble(), 0.25);
    EXPECT_EQ(f.table()->selectedRow(), 0);
    ASSERT_EQ(f.delegate.calls.size(), 1);
    EXPECT_EQ(f.delegate.calls[0].sector, sectorMap(u"USHI880301"_s, u"板块0"_s));
    EXPECT_FALSE(f.delegate.calls[0].isDPFX);
    const QVariantList record = spy.lastObject(AppNotification::theSelectRowDidChangedNotification).toList();
    ASSERT_EQ(record.size(), 4);
    EXPECT_EQ(record.mid(0, 3), QVariantList({u"880301"_s, u"USHI"_s, u"QuanBuHangYeStock"_s}));
    // The record's list is name, code, then ids 10, 199112 and 264648 from row 0 (1030, 3, 30),
    // then the market.
    EXPECT_EQ(record[3].toList(), QVariantList({u"板块0"_s, u"880301"_s, 1030.0, 3.0, 30.0, u"USHI"_s}));
    EXPECT_EQ(f.list.selectedCode(), u"USHI880301"_s);
    EXPECT_EQ(f.table()->paramsDic(), (QVariantMap{{u"StockCode"_s, u"880301"_s}, {u"Market"_s, u"USHI"_s}}));
    EXPECT_TRUE(f.list.isFocus());
    // Pushes of the page come with the 20 ids.
    ASSERT_FALSE(f.subscriptionTexts().isEmpty());
    // Subscriptions are written only after the rise speeds arrive (none before), and they include
    // the 20th id.
    EXPECT_TRUE(f.subscriptionTexts().last().contains(u"3934664"_s)) << f.subscriptionTexts().last().toStdString();
}

TEST(QuanBuHangYeTableContoller, TellsTheDelegateWhetherTheBlockHoldsMarketTrendSectors)
{
    const struct
    {
        qint64 block;
        QString hex;
        bool isDPFX;
    } cases[] = {{61478, u"F026"_s, false}, {52830, u"CE5E"_s, false}, {52831, u"CE5F"_s, false}, {54152, u"D388"_s, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        SectorFixture f(c.block);
        f.show();
        EXPECT_EQ(f.lastRequest(7).value(u"blockid"_s), c.hex);
        f.serveWithRiseSpeeds(sectors(3), 3);
        ASSERT_EQ(f.delegate.calls.size(), 1);
        EXPECT_EQ(f.delegate.calls[0].isDPFX, c.isDPFX);
    }
}

TEST(QuanBuHangYeTableContoller, DraggingOverThreeRowsTellsTheDelegateThreeTimes)
{
    SectorFixture f;
    f.show();
    f.serveWithRiseSpeeds(sectors(6), 6);
    f.delegate.calls.clear();
    NotificationSpy spy(f.center, {AppNotification::theSelectRowDidChangedNotification});
    QWidget* viewport = f.table()->viewport();
    // Press on row 1, move over rows 2 and 3, release on row 3. Each row entered becomes the
    // selection, giving three calls.
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(f, 1));
    for (int row : {2, 3}) {
        // The move events are built by hand so they carry the held left button.
        QMouseEvent move(QEvent::MouseMove, rowCentre(f, row), viewport->mapToGlobal(rowCentre(f, row)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCentre(f, 3));
    QStringList told;
    for (const auto& call : f.delegate.calls)
        told.append(call.sector.value(u"linkCode"_s).toString());
    EXPECT_EQ(told, QStringList({u"USHI880302"_s, u"USHI880303"_s, u"USHI880304"_s}));
    EXPECT_EQ(spy.count(AppNotification::theSelectRowDidChangedNotification), 3);
    EXPECT_EQ(f.list.selectedCode(), u"USHI880304"_s);
}

TEST(QuanBuHangYeTableContoller, TheDelegateMapEndsAtItsFirstMissingValue)
{
    SectorFixture f;
    f.show();
    // The first row has a key and 199112 but no name, so the delegate map holds only linkCode.
    f.serveWithRiseSpeeds({listRow(u"USHI880301"_s, {}, {{199112, 1.0}}), sectors(2)[1]}, 3);
    ASSERT_EQ(f.delegate.calls.size(), 1);
    EXPECT_EQ(f.delegate.calls[0].sector, (QVariantMap{{u"linkCode"_s, u"USHI880301"_s}}));
    // The request module never delivers a keyless row; a page holding one still tells an empty map.
    QList<QuoteRecord> rows = f.list.page();
    // The appended row has no key; selecting it (row 2) tells the delegate an empty map.
    rows.append(listRow({}, u"无代码"_s));
    f.list.stockModel()->setMainStockTableViewDataArray(rows);
    f.table()->selectRowIndexes({2});
    ASSERT_EQ(f.delegate.calls.size(), 2);
    EXPECT_TRUE(f.delegate.calls[1].sector.isEmpty());
    // Rows off the page or beyond it tell nothing.
    for (qint64 row : {qint64(-1), qint64(3), qint64(40), QVBaseTableViewController::NotFound})
        f.list.postQuanBuHangYeDidChangedNotificationWithRow(row);
    EXPECT_EQ(f.delegate.calls.size(), 2);
}

TEST(QuanBuHangYeTableContoller, WorksWithoutADelegateOrWithOneThatDoesNotListen)
{
    SectorFixture f;
    QObject bystander;
    // A plain QObject is set as the delegate; the notification is still posted and no recording
    // call is made.
    f.list.setDelegate(&bystander);
    f.show();
    NotificationSpy spy(f.center, {AppNotification::theSelectRowDidChangedNotification});
    f.serveWithRiseSpeeds(sectors(3), 3);
    EXPECT_EQ(spy.count(AppNotification::theSelectRowDidChangedNotification), 1);
    {
        // Destroyed at the end of the block, which must leave the list with no delegate.
        auto gone = std::make_unique<RecordingHangYeBanKuaiDelegate>();
        f.list.setDelegate(gone.get());
    }
    // The delegate is held weakly: a destroyed one is dropped.
    EXPECT_EQ(f.list.delegate(), nullptr);
    f.table()->selectRowIndexes({2});
    EXPECT_EQ(spy.count(AppNotification::theSelectRowDidChangedNotification), 2);
    EXPECT_TRUE(f.delegate.calls.isEmpty());
}

TEST(QuanBuHangYeTableContoller, ARiseSpeedGoesToTheRowOfItsOwnMarket)
{
    SectorFixture f;
    f.show();
    // Same code in two markets; merging goes by the full key, market included.
    QList<QuoteRecord> rows{listRow(u"USHI880301"_s, u"沪板块"_s, {{199112, 2.0}}),
                            listRow(u"USZI880301"_s, u"深板块"_s, {{199112, 1.0}})};
    f.serve(rows, 2);
    // Only the Shenzhen sector's speed arrives; the Shanghai row must not take it.
    const qsizetype query = f.riseSpeedQuery();
    ASSERT_GE(query, 0);
    // Only the USZI row is answered, so the USHI row keeps no rise speed and its cell reads "--".
    f.answerDataRequests({listRow(u"USZI880301"_s, {}, {{RiseSpeed, -0.75}})}, query);
    ASSERT_EQ(f.list.page().size(), 2);
    EXPECT_FALSE(f.list.page()[0].contains(RiseSpeed));
    EXPECT_DOUBLE_EQ(f.list.page()[1].get(RiseSpeed)->toDouble(), -0.75);
    EXPECT_EQ(f.list.tableViewCell(0, 3934664).text, u"--"_s);
    EXPECT_EQ(f.list.tableViewCell(1, 3934664).text, u"-0.75"_s);

    // The merge itself: records without a key or the data type change nothing.
    f.list.mergeMainStockArrayWithArray({listRow(u"USHI880301"_s, {}, {{RiseSpeed, 1.5}}), listRow({}, {}, {{RiseSpeed, 9.0}}),
                                         listRow(u"USZI880301"_s, {}, {{10, 9.0}})},
                                        int(RiseSpeed));
    EXPECT_DOUBLE_EQ(f.list.page()[0].get(RiseSpeed)->toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(f.list.page()[1].get(RiseSpeed)->toDouble(), -0.75);
    EXPECT_FALSE(f.list.page()[1].contains(10));
}

TEST(QuanBuHangYeTableContoller, ANewPageBeforeTheRiseSpeedsReplacesTheQuery)
{
    SectorFixture f;
    f.show();
    f.serve(sectors(3), 3);
    const qsizetype staleQuery = f.riseSpeedQuery();
    // A new page request makes the old query's answer ignored: no rows, no delegate call.
    f.list.requestForMyTable();
    f.answerDataRequests(sectors(3), staleQuery);
    EXPECT_EQ(f.model()->rowCount(), 0);
    EXPECT_TRUE(f.delegate.calls.isEmpty());
    f.serveWithRiseSpeeds(sectors(3), 3);
    EXPECT_EQ(f.model()->rowCount(), 3);
    EXPECT_EQ(f.delegate.calls.size(), 1);
}

TEST(QuanBuHangYeTableContoller, ASectorScrolledOffThePageLeavesNoRememberedSelectionAndTellsNobody)
{
    SectorFixture f;
    f.show();
    f.serveWithRiseSpeeds(sectors(5), 5);
    // Row 3 is selected, then the reload brings only 2 records with a total of 5, so row 3 has no
    // record.
    f.table()->selectRowIndexes({3});
    f.delegate.calls.clear();
    f.list.requestForMyTable();
    f.serveWithRiseSpeeds(sectors(2), 5);
    // The remembered selection is dropped while the view still highlights row 3, and the delegate
    // hears nothing.
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());
    EXPECT_EQ(f.table()->selectedRow(), 3);
    EXPECT_TRUE(f.delegate.calls.isEmpty());
}

TEST(QuanBuHangYeTableContoller, HeaderClicksSortOnlyBySubscribedIds)
{
    SectorFixture f;
    f.show();
    f.serveWithRiseSpeeds(sectors(3), 3);
    const int before = f.requestCount(7);
    // Ids outside the 20 are refused, including one beyond 32 bits.
    for (qint64 id : {qint64(1247689), qint64(5001), qint64(1) << 40})
        EXPECT_FALSE(f.list.acceptsSortKey(id)) << id;
    // A column outside the 20 (as a host's extra column would report it): nothing changes,
    // nothing is requested.
    f.table()->setSortDescriptor(QVBaseTableView::SortDescriptor{u"1247689"_s, false});
    EXPECT_EQ(f.requestCount(7), before);
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.table()->sortDescriptor(), (QVBaseTableView::SortDescriptor{u"199112"_s, false}));

    // Clicking the rise-speed header writes exactly one new page request sorted by 3934664.
    clickHeader(f, u"3934664"_s);
    EXPECT_EQ(f.requestCount(7), before + 1);
    EXPECT_EQ(f.lastRequest(7).value(u"sortid"_s), u"3934664"_s);
}

TEST(QuanBuHangYeTableContoller, APushMergesItsFieldsAndTheChangeButNotTheRest)
{
    SectorFixture f;
    f.show();
    // The row starts with id 6 at 1000, id 10 at 1010, rise speed 0.5, and ids 38, 68285 and 13
    // that pushes must not change.
    f.serveWithRiseSpeeds({listRow(u"USHI880301"_s, u"银行"_s,
                                   {{6, 1000.0}, {10, 1010.0}, {RiseSpeed, 0.5}, {38, 10.0}, {68285, 1.0}, {13, 5.0e6}})},
                          1);
    const struct
    {
        QList<QPair<quint32, double>> pushed;
        double riseSpeed, latest;
        std::optional<double> change;
        QString percent;
    } cases[] = {
        {{{RiseSpeed, NoValue}, {10, 1020.0}}, 0.5, 1020.0, 20.0, u"+2.00"_s},
        // A price of 0 leaves no change to show beside it.
        {{{RiseSpeed, -0.3}, {10, 0.0}}, -0.3, 0.0, std::nullopt, u"--"_s},
        {{{10, 990.0}, {38, 99.0}, {68285, 7.0}, {13, 1.0}}, -0.3, 990.0, -10.0, u"-1.00"_s},
    };
    for (const auto& c : cases) {
        f.list.dealWithPushData({listRow(u"USHI880301"_s, u"改名"_s, c.pushed)});
        const QuoteRecord& row = f.list.page()[0];
        EXPECT_DOUBLE_EQ(row.get(RiseSpeed)->toDouble(), c.riseSpeed);
        EXPECT_DOUBLE_EQ(row.get(10)->toDouble(), c.latest);
        EXPECT_EQ(row.contains(264648), c.change.has_value());
        if (c.change) {
            EXPECT_DOUBLE_EQ(row.get(264648)->toDouble(), *c.change);
        }
        EXPECT_EQ(f.list.tableViewCell(0, 199112).text, c.percent);
    }
    const QuoteRecord& row = f.list.page()[0];
    // The pushed name "改名" is not taken; the first name stays.
    EXPECT_EQ(row.get(55)->toText(), u"银行"_s);
    EXPECT_DOUBLE_EQ(row.get(38)->toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(row.get(68285)->toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(row.get(13)->toDouble(), 5.0e6);
}

TEST(QuanBuHangYeTableContoller, CellsFollowTheirTable)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    SectorFixture f;
    // The self stock USHI880302 shows its name in the blue QColor(0, 150, 255) instead of the
    // neutral colour.
    f.selfStocks.setSelfStocks({u"USHI880302"_s});
    f.show();
    QuoteRecord first = listRow(u"USHI880301"_s, u"银行"_s,
                                {{199112, 0.5}, {RiseSpeed, 1.234}, {68285, -2.5}, {592890, -3.2e8}, {38, 12.0},
                                 {39, 3.0e8}, {13, 1234567.0}, {19, 2.5e9}, {92, 1.2e12}, {1771976, 1.0},
                                 {3250, -0.004}, {3251, 0.0}, {10, 1000.0}, {6, 990.0}, {264648, 10.0}});
    first.set(275, QuoteValue(u"工商银行"_s));
    const QuoteRecord second = listRow(u"USHI880302"_s, u"券商"_s, {{199112, -0.5}, {38, NoValue}, {39, 7.0}, {275, 12.5}});
    const QuoteRecord third = listRow(u"USHI880303"_s, u"保险"_s, {{199112, 0.0}});
    f.serveWithRiseSpeeds({first, second, third}, 3);
    // Signed columns take the rise or fall colour by sign and 0 is neutral, while ids 38 and 39
    // keep one colour whatever their value. For example, 1234567 shows as "1.23万" and 1.2e12 as
    // "1.20万亿". Ids 5, 10, 264648 and 6 show no text.
    const QList<ExpectedCell> cases = {
        {0, 1, u"1"_s, neutral},          {0, 55, u"银行"_s, neutral},       {1, 55, u"券商"_s, QColor(0, 150, 255)},
        {0, 199112, u"+0.50"_s, rise},    {1, 199112, u"-0.50"_s, fall},     {2, 199112, u"0.00"_s, neutral},
        {2, 3934664, u"--"_s, neutral},   {0, 3934664, u"1.23"_s, rise},     {0, 68285, u"-2.50"_s, fall},
        {0, 592890, u"-3.20亿"_s, fall},  {0, 38, u"12"_s, rise},            {0, 39, u"--"_s, fall},
        {1, 38, u"--"_s, rise},           {1, 39, u"7"_s, fall},             {0, 13, u"1.23万"_s, neutral},
        {2, 13, u"--"_s, neutral},        {0, 19, u"25.00亿"_s, neutral},    {0, 92, u"1.20万亿"_s, neutral},
        {2, 90, u"--"_s, neutral},        {0, 1771976, u"1.00"_s, neutral},  {0, 3250, u"-0.00"_s, fall},
        {0, 3251, u"0.00"_s, neutral},    {0, 275, u"工商银行"_s, neutral},  {1, 275, u"12.5"_s, neutral},
        {0, 5, QString(), neutral},       {0, 10, QString(), neutral},       {0, 264648, QString(), neutral},
        {0, 6, QString(), neutral},
    };
    expectCells(f.list, cases);
}

TEST(QuanBuHangYeTableContoller, OpeningASectorJumpsWithTheBlockListContext)
{
    SectorFixture f;
    f.show();
    f.serveWithRiseSpeeds(sectors(4), 4);
    f.table()->selectRowIndexes({2});
    NotificationSpy spy(f.center, {AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification});
    // Return on the selected row posts the jump first, then the list context.
    f.list.keyDownFromSuper(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(spy.names(), QStringList({AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification}));
    const QVariantMap context = spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap();
    // The context carries request type 1, the fixture's table 331, the decimal block id and the
    // selected row's key (row 2 is USHI880303).
    EXPECT_EQ(context.value(u"requesttype"_s).toInt(), 1);
    EXPECT_EQ(context.value(u"TableID"_s).toInt(), 331);
    EXPECT_EQ(context.value(u"blockid"_s).toInt(), 61478);
    EXPECT_EQ(context.value(u"SelectedCode"_s).toString(), u"USHI880303"_s);
    // Opening a sector leaves the self-stock service untouched.
    EXPECT_TRUE(f.selfStocks.calls().isEmpty());
}

TEST(QuanBuHangYeTableContoller, FillsFromTheQuoteServerWithRiseSpeeds)
{
    FakeQuoteServer server;
    QList<FakeQuoteServer::Row> rows;
    const char* names[] = {"半导体", "证券", "银行", "保险", "煤炭", "有色金属", "医药", "白酒"};
    for (int i = 0; i < 8; ++i)
        rows.append({{5, u"USHI8803%1"_s.arg(i + 1, 2, 10, QLatin1Char('0'))}, {55, QString::fromUtf8(names[i])},
                     {199112, 3.5 - i}, {3934664, 0.8 - i * 0.2}, {68285, 2.0 - i * 0.7}, {592890, 4.0e8 - i * 1.5e8},
                     {38, 40.0 - i * 3}, {39, 3.0 + i * 4}, {1771976, 1.1}, {13, 8.0e8}, {19, 1.2e10},
                     {3250, 5.0 - i}, {3251, 6.0 - i}, {3252, 7.0 - i}, {92, 3.0e12}, {90, 2.0e12},
                     {10, 1000.0 + i}, {6, 990.0}, {264648, 10.0 + i}});
    server.setRows(rows);
    ASSERT_TRUE(server.listen());
    LoopbackListServices fakes;
    // The self stocks are set before the list is built on the services.
    fakes.selfStocks.setSelfStocks({u"USHI880303"_s});
    RecordingHangYeBanKuaiDelegate delegate;
    QuanBuHangYeTableContoller list(fakes.services());
    // The delegate is set before connecting, so it is in place when the first page is served.
    list.setDelegate(&delegate);
    fakes.connect(server.port());
    list.view()->resize(1100, 300);
    list.setBlockID(61478);
    list.setTableID(331);
    list.view()->show();

    // Waits until the first delegate call, the point the rise speeds have arrived.
    ASSERT_TRUE(waitFor([&] { return !delegate.calls.isEmpty(); }));
    EXPECT_EQ(list.allCodesNum(), 8u);
    EXPECT_EQ(delegate.calls[0].sector.value(u"linkCode"_s).toString(), list.stockKeyOf(list.page().first()));
    for (const QuoteRecord& row : list.page())
        EXPECT_TRUE(row.contains(3934664)) << list.stockKeyOf(row).toStdString();
    bool queried = false;
    // The rise-speed query must have reached the real server as an id=1 request ending in that
    // data type.
    for (const QString& text : server.requestTexts())
        queried = queried || (text.startsWith(u"id=1&"_s) && text.endsWith(u"datatype=3934664"_s));
    EXPECT_TRUE(queried);

    const QImage image = list.view()->grab().toImage();
    EXPECT_EQ(image.size(), QSize(1100, 300));
    // The image is saved only when the variable names a path.
    if (const QByteArray path = qgetenv("QOVAN_LIST_SNAPSHOT"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
}
