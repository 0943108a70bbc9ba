/*
 * Checks HuShenBaseTableViewController and its leaf lists: the block tag, table id and data types
 * of each leaf, and the change and percentage the list derives from the latest price and previous
 * close on replies and pushes. It also covers the selection record handed to the refresh block or
 * posted as a notification, a panel that starts without a block, a live run against
 * FakeQuoteServer, the market-value rule, and how covering or leaving cancels subscriptions. Most
 * tests drive a QuoteListFixture with fake timers and recorded service writes; the live test wires
 * LoopbackListServices to a real server port. HeldPanel declares Q_OBJECT inside this file, so the
 * file includes its own moc output at the end.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/ChuangYeBanTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/FengXianJingShiGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenAGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenZhiShuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShiAGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/ShenShiAGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/ZhongXiaoBanTableViewController.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Platform/InWindowHiding.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include "NotificationSpy.h"
#include "QuoteListFixture.h"
#include "RecordingRequester.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
// Values equal to NoValue count as absent: every case that uses it expects "--" or an unchanged
// earlier value.
constexpr double NoValue = 4294967295.0;

// Builds a row for USHA600000 with the latest price in field 10 and the previous close in field 6;
// an empty optional leaves the field out, which the cases treat apart from a zero or NoValue.
QuoteRecord prices(std::optional<double> latest, std::optional<double> previousClose)
{
    QuoteRecord record = listRow(u"USHA600000"_s, u"浦发银行"_s);
    if (latest)
        record.set(10, QuoteValue(*latest));
    if (previousClose)
        record.set(6, QuoteValue(*previousClose));
    return record;
}

// A panel of another page: no block until it knows one, no remembered selection, no focus.
class HeldPanel : public HuShenBaseTableViewController
{
    Q_OBJECT

public:
    using HuShenBaseTableViewController::HuShenBaseTableViewController;

    // Runs the base set-up first and then overrides its leaf with block -1 and the A-share data
    // types. It also clears the remembered selection, so no row is chosen on load, and keeps focus
    // off the table.
    void viewDidLoad() override
    {
        HuShenBaseTableViewController::viewDidLoad();
        applyLeaf({-1, u"Panel"_s, 0, aShareDataTypes()});
        setSelectedRowIndexs(std::nullopt);
        setBeFirstResponderWhenAppear(false);
    }
};
// Registers the A-share columns under the name "HeldPanel" during static initialisation, so the
// layout exists before any fixture builds the panel; the bool is kept only for that side effect.
[[maybe_unused]] const bool heldPanelLayout =
    QVQuoteListLayout::registerFor(u"HeldPanel"_s, HuShenBaseTableViewController::aShareColumns());

// Builds a fresh list of the given leaf and checks its block, table tag, table id and data types,
// plus the shared default sort of 199112 descending. Every model column must be column 1, change
// 264648, percentage 199112 or one of the leaf's data types.
template <class List>
void expectLeaf(qint64 blockID, const QString& tableInfo, qint64 tableID, const QList<int>& dataTypes)
{
    QuoteListFixture<List> f;
    SCOPED_TRACE(tableInfo.toStdString());
    EXPECT_EQ(f.list.blockID(), blockID);
    EXPECT_EQ(f.list.tableInfo(), tableInfo);
    EXPECT_EQ(f.list.tableID(), tableID);
    EXPECT_EQ(f.list.dataTypes(), dataTypes);
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    ASSERT_NE(f.model(), nullptr);
    EXPECT_GE(f.model()->columnOf(u"199112"_s), 0);
    for (const auto& column : f.model()->columns()) {
        const int id = column.identifier.toInt();
        EXPECT_TRUE(id == 1 || id == 264648 || id == 199112 || dataTypes.contains(id)) << id;
    }
}
}

TEST(HuShenBaseTableViewController, LeavesSetTheirBlockTagsAndDataTypes)
{
    // Six leaves share the 16 A-share data types; only the index leaf uses its own set of 12.
    const QList<int> aShares = HuShenBaseTableViewController::aShareDataTypes();
    EXPECT_EQ(aShares.size(), 16);
    EXPECT_EQ(HuShenBaseTableViewController::indexDataTypes().size(), 12);
    expectLeaf<HuShenAGuTableViewController>(14, u"HuShenAGuStock"_s, 321, aShares);
    expectLeaf<HuShiAGuTableViewController>(21, u"HuShiAGuStock"_s, 322, aShares);
    expectLeaf<ShenShiAGuTableViewController>(27, u"ShenShiAGuStock"_s, 323, aShares);
    expectLeaf<ZhongXiaoBanTableViewController>(61437, u"ZhongXiaoBanStock"_s, 324, aShares);
    expectLeaf<ChuangYeBanTableViewController>(53220, u"ChuangYeBanStock"_s, 325, aShares);
    expectLeaf<FengXianJingShiGuTableViewController>(56262, u"FengXianJingShiGuStock"_s, 326, aShares);
    expectLeaf<HuShenZhiShuTableViewController>(210, u"HuShenZhiShuStock"_s, 311, HuShenBaseTableViewController::indexDataTypes());
}

TEST(HuShenBaseTableViewController, ComputesTheChangeOfEveryReplyRow)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    // A valid pair gives change = latest − previous and percentage = change / previous × 100: 10.5
    // against 10.0 gives 0.50 and +5.00. Only the percentage carries a plus sign. A zero, NoValue
    // or missing value on either side gives "--" and the neutral colour.
    const struct
    {
        std::optional<double> latest, previousClose;
        QString change, percent;
        QColor color;
    } cases[] = {
        {10.5, 10.0, u"0.50"_s, u"+5.00"_s, rise},
        {9.5, 10.0, u"-0.50"_s, u"-5.00"_s, fall},
        {10.0, 10.0, u"0.00"_s, u"0.00"_s, neutral},
        {0.0, 10.0, u"--"_s, u"--"_s, neutral},
        {10.5, 0.0, u"--"_s, u"--"_s, neutral},
        {NoValue, 10.0, u"--"_s, u"--"_s, neutral},
        {10.5, NoValue, u"--"_s, u"--"_s, neutral},
        {std::nullopt, 10.0, u"--"_s, u"--"_s, neutral},
        {10.5, std::nullopt, u"--"_s, u"--"_s, neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latest.value_or(-1) << " / " << c.previousClose.value_or(-1));
        QuoteListFixture<HuShiAGuTableViewController> f;
        f.show();
        QuoteRecord stale = prices(c.latest, c.previousClose);
        // The reply brings its own change and percentage of 7.0; the expected texts show these are
        // replaced by the computed values, or by "--" when nothing can be computed, and never
        // shown as 7.00.
        stale.set(264648, QuoteValue(7.0));
        stale.set(199112, QuoteValue(7.0));
        f.serve({stale}, 1);
        ASSERT_EQ(f.list.page().size(), 1);
        // The sign of the change colours the change, percentage and price cells alike.
        for (int column : {264648, 199112, 10}) {
            EXPECT_EQ(f.list.tableViewCell(0, column).color, c.color) << column;
        }
        EXPECT_EQ(f.list.tableViewCell(0, 264648).text, c.change);
        EXPECT_EQ(f.list.tableViewCell(0, 199112).text, c.percent);
    }
}

// Price, change and change percentage all follow each push: a push that leaves the change
// uncomputable shows no change rather than the change of the older price.
TEST(HuShenBaseTableViewController, ThePriceAndItsChangeFollowEveryPushTogether)
{
    QuoteListFixture<HuShiAGuTableViewController> f;
    f.show();
    // The row starts at 10.5 against 10.0; each push below carries only the listed fields.
    f.serve({prices(10.5, 10.0)}, 1);
    // A pushed NoValue leaves the stored field in place: the second push keeps previous close
    // 10.0, so 11.0 gives 1.00 and +10.00. A pushed 0.0 on either side turns both texts into "--"
    // until a later push makes the pair valid again.
    const struct
    {
        QList<QPair<quint32, double>> pushed;
        QString change;
        QString percent;
    } pushes[] = {
        {{{10, 0.0}}, u"--"_s, u"--"_s},
        {{{10, 11.0}, {6, NoValue}}, u"1.00"_s, u"+10.00"_s},
        {{{6, 0.0}}, u"--"_s, u"--"_s},
        {{{6, 10.0}, {10, 9.5}}, u"-0.50"_s, u"-5.00"_s},
    };
    for (const auto& push : pushes) {
        SCOPED_TRACE(push.percent.toStdString());
        // The pushed row has the code but no name, so only the listed fields reach the stored row.
        f.list.dealWithPushData({listRow(u"USHA600000"_s, {}, push.pushed)});
        EXPECT_EQ(f.list.tableViewCell(0, 264648).text, push.change);
        EXPECT_EQ(f.list.tableViewCell(0, 199112).text, push.percent);
    }
}

TEST(HuShenBaseTableViewController, TheSelectionRecordEndsBeforeTheFirstMissingValue)
{
    QuoteListFixture<HuShiAGuTableViewController> f;
    // applyChangeRule puts change 0.5 and percentage 5.0 into the full row; the inner list below
    // expects them right after the price.
    QuoteRecord full = prices(10.5, 10.0);
    HuShenBaseTableViewController::applyChangeRule(full);
    QuoteRecord noPrice = full;
    noPrice.erase(10);
    QuoteRecord noName = full;
    noName.erase(55);
    // The inner list runs name, code, price, percentage, change, market and stops at the first
    // absent value. Dropping the price keeps only name and code, and dropping the name leaves it
    // empty. A row without a code, even one with only a market, yields an empty record.
    const QVariantList fullRow{u"浦发银行"_s, u"600000"_s, 10.5, 5.0, 0.5, u"USHA"_s};
    const struct
    {
        const char* name;
        QuoteRecord row;
        QVariantList record;
    } cases[] = {
        {"full", full, {u"600000"_s, u"USHA"_s, u"HuShiAGuStock"_s, fullRow}},
        {"no price", noPrice, {u"600000"_s, u"USHA"_s, u"HuShiAGuStock"_s, fullRow.mid(0, 2)}},
        {"no name", noName, {u"600000"_s, u"USHA"_s, u"HuShiAGuStock"_s, QVariantList{}}},
        {"no key", listRow({}, u"无代码"_s, {{10, 1.0}}), {}},
        {"market only", listRow(u"USHA"_s, u"无代码"_s), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantList record = f.list.selectionRecord(c.row);
        ASSERT_EQ(record.size(), c.record.size());
        for (qsizetype i = 0; i < record.size(); ++i) {
            // Nested lists are compared element by element, doubles within 1e-9, so computed
            // changes need not match bit for bit.
            if (record[i].typeId() == QMetaType::QVariantList) {
                const QVariantList got = record[i].toList(), want = c.record[i].toList();
                ASSERT_EQ(got.size(), want.size());
                for (qsizetype j = 0; j < got.size(); ++j) {
                    if (want[j].typeId() == QMetaType::Double)
                        EXPECT_NEAR(got[j].toDouble(), want[j].toDouble(), 1e-9) << j;
                    else
                        EXPECT_EQ(got[j].toString(), want[j].toString()) << j;
                }
            } else {
                EXPECT_EQ(record[i].toString(), c.record[i].toString()) << i;
            }
        }
    }
}

TEST(HuShenBaseTableViewController, SelectingARowHandsTheRecordToTheBlockAndKeepsTheStock)
{
    QuoteListFixture<HuShiAGuTableViewController> f;
    QList<QVariantList> records;
    f.list.setRefreshRightViewBlock([&](const QVariantList& record) { records.append(record); });
    // Setting an empty block leaves the earlier one in place, since the first serve below still
    // reaches records.
    f.list.setRefreshRightViewBlock({});
    f.show();
    // The first reply selects a row by itself, which hands one record to the block before any
    // click.
    f.serve(listRows(11), 100);
    ASSERT_EQ(records.size(), 1);

    f.table()->selectRowIndexes({2});
    ASSERT_EQ(records.size(), 2);
    // The record for row 2 holds code, market and table tag, then the inner list whose first value
    // is the name.
    EXPECT_EQ(records[1].mid(0, 3), QVariantList({u"600002"_s, u"USHA"_s, u"HuShiAGuStock"_s}));
    EXPECT_EQ(records[1][3].toList().value(0).toString(), u"股票2"_s);
    EXPECT_EQ(f.list.selectedCode(), u"USHA600002"_s);
    // Selecting also writes the code and market into the table's paramsDic.
    EXPECT_EQ(f.table()->paramsDic(), (QVariantMap{{u"StockCode"_s, u"600002"_s}, {u"Market"_s, u"USHA"_s}}));

    // A keyless row: the block gets an empty record; the stock stays.
    QList<QuoteRecord> rows = f.list.page();
    rows[3] = listRow({}, u"无代码"_s);
    // The altered rows go straight into the model, so row 3 loses its code without a new reply.
    f.list.stockModel()->setMainStockTableViewDataArray(rows);
    f.table()->selectRowIndexes({3});
    EXPECT_TRUE(records.last().isEmpty());
    EXPECT_EQ(f.list.selectedCode(), u"USHA600002"_s);

    // Rows outside the page do nothing.
    const int before = int(records.size());
    // -1 lies before the page, 50 past an 11-row page, and NotFound is the table's sentinel; none
    // of them reaches the block.
    for (qint64 row : {qint64(-1), qint64(50), QVBaseTableViewController::NotFound})
        f.list.actionForTalbeViewSeclectionDidChange(row);
    EXPECT_EQ(records.size(), before);
}

TEST(HuShenBaseTableViewController, ARowBeforeThePageCountsAsBeyondIt)
{
    QuoteListFixture<HuShiAGuTableViewController> f;
    QList<QVariantList> records;
    f.list.setRefreshRightViewBlock([&](const QVariantList& record) { records.append(record); });
    f.show();
    f.serve(listRows(11), 100);
    // With the page starting at 20, row numbers are global: 3 and 19 fall before the page and send
    // nothing. 22 maps to page entry 2, code 600002.
    f.list.setBegin(20);
    f.list.actionForTalbeViewSeclectionDidChange(3);
    f.list.actionForTalbeViewSeclectionDidChange(19);
    EXPECT_EQ(records.size(), 1);
    f.list.actionForTalbeViewSeclectionDidChange(22);
    EXPECT_EQ(records.last().value(0).toString(), u"600002"_s);
}

TEST(HuShenBaseTableViewController, TheIndexListPostsItsSelection)
{
    QuoteListFixture<HuShenZhiShuTableViewController> f;
    NotificationSpy spy(f.center, {AppNotification::theSelectRowDidChangedNotification});
    f.show();
    f.serve({listRow(u"USHI000001"_s, u"上证指数"_s, {{6, 3000.0}, {10, 3030.0}}),
             listRow(u"USZI399001"_s, u"深证成指"_s, {{6, 9000.0}, {10, 9010.0}})},
            2);
    f.table()->selectRowIndexes({1});
    // Two notifications are expected: one from the selection made on the first reply, one from the
    // click on row 1.
    ASSERT_EQ(spy.count(AppNotification::theSelectRowDidChangedNotification), 2);
    const QVariantList record = spy.lastObject(AppNotification::theSelectRowDidChangedNotification).toList();
    // The index list posts the same record layout as the A-share lists, with its own table tag.
    EXPECT_EQ(record.mid(0, 3), QVariantList({u"399001"_s, u"USZI"_s, u"HuShenZhiShuStock"_s}));
}

TEST(HuShenBaseTableViewController, APanelWithoutABlockSendsNothingUntilItKnowsOne)
{
    QuoteListFixture<HeldPanel> f;
    int actions = 0;
    f.list.setRefreshRightViewBlock([&](const QVariantList&) { ++actions; });
    f.show();
    // With block -1, neither the 16-second wait nor hiding produces any write, so no page request
    // or subscription change reaches the service.
    f.timers.advance(16s);
    EXPECT_TRUE(f.service.writes().isEmpty());
    f.list.view()->hide();
    EXPECT_TRUE(f.service.writes().isEmpty());
    EXPECT_NE(QApplication::focusWidget(), f.table());

    f.show();
    f.list.setBlockID(21);
    f.list.requestForMyTable();
    // The block id goes out in hexadecimal: 21 is sent as "15".
    EXPECT_EQ(f.lastRequest(7).value(u"blockid"_s), u"15"_s);
    f.serve(listRows(11), 100);
    // With no remembered selection the reply selects no row, so the block is never called.
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(f.table()->selectedRowIndexes().empty());
}

TEST(HuShenBaseTableViewController, AShareListFillsFromTheQuoteServerAndSubscribesItsCodes)
{
    FakeQuoteServer server;
    QList<FakeQuoteServer::Row> rows;
    const char* names[] = {"浦发银行", "白云机场", "东风汽车", "中国国贸", "首创环保", "上海电力", "山东钢铁", "浙能电力",
                           "华能国际", "皖通高速", "华夏银行", "民生银行"};
    // Row i has previous close 10+i and latest previous × (1 + (6−i)/100), so its percentage is
    // 6−i. Row 0 (600000) therefore leads the descending sort with +6.00. Codes step by 4: 600000,
    // 600004, up to 600044.
    for (int i = 0; i < 12; ++i) {
        const double previous = 10.0 + i;
        const double latest = previous * (1 + (6 - i) / 100.0);
        rows.append({{5, u"USHA6000%1"_s.arg(i * 4, 2, 10, QLatin1Char('0'))}, {55, QString::fromUtf8(names[i])},
                     {6, previous}, {10, latest}, {8, latest * 1.01}, {9, previous * 0.98}, {19, 1.2e8 * (i + 1)},
                     {49, 1500.0 + i * 100}, {48, (i % 3 - 1) * 0.12}, {1968584, 0.8 + i * 0.1},
                     {1771976, 1.1}, {1247689, 3.2}, {2034120, 12.0 + i}, {3541450, 3.0e10 * (i + 1)},
                     {4065737, latest - 0.01}, {4131273, latest + 0.01}, {199112, (6 - i) * 1.0}});
    }
    server.setRows(rows);
    // Only the test's own push moves a price: a periodic push read with it, as a loaded machine
    // may have it, puts the stock back in its place before the wait can see it on top.
    server.setQuotePushPeriod(60 * 60 * 1000);
    ASSERT_TRUE(server.listen());
    LoopbackListServices fakes;
    fakes.selfStocks.setSelfStocks({u"USHA600004"_s});
    HuShiAGuTableViewController list(fakes.services());
    fakes.connect(server.port());
    list.view()->resize(1000, 320);
    list.view()->show();

    // Waits on the live socket for the first page; all twelve codes count toward allCodesNum even
    // when the page shows fewer.
    ASSERT_TRUE(waitFor([&] { return !list.page().isEmpty(); }));
    EXPECT_EQ(list.allCodesNum(), 12u);
    EXPECT_EQ(list.stockKeyOf(list.page().first()), u"USHA600000"_s);
    EXPECT_EQ(list.tableViewCell(0, 199112).text, u"+6.00"_s);
    // The latest "action=add" request must name the USHA market and the code of every row on the
    // page.
    ASSERT_TRUE(waitFor([&] { return server.requestTexts().join(u' ').contains(u"action=add"_s); }));
    QString subscription;
    for (const QString& text : server.requestTexts()) {
        if (text.contains(u"action=add"_s))
            subscription = text;
    }
    EXPECT_TRUE(subscription.contains(u"market=USHA"_s));
    for (const QuoteRecord& row : list.page())
        EXPECT_TRUE(subscription.contains(QVTools::getCodeString(list.stockKeyOf(row)))) << list.stockKeyOf(row).toStdString();

    // A push lifts the last stock of the page to the top.
    const QString last = list.stockKeyOf(list.page().last());
    // The last row has previous close 21, so a price of 99 gives the page's largest percentage,
    // which the descending sort puts first.
    server.push({{{5, last}, {10, 99.0}}}, {5, 10});
    ASSERT_TRUE(waitFor([&] { return list.stockKeyOf(list.page().first()) == last; }));

    // The grab keeps the 1000×320 size; setting QOVAN_LIST_SNAPSHOT to a path also saves the image
    // there.
    const QImage image = list.view()->grab().toImage();
    EXPECT_EQ(image.size(), QSize(1000, 320));
    if (const QByteArray path = qgetenv("QOVAN_LIST_SNAPSHOT"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
}

TEST(HuShenBaseTableViewController, TheMarketValueNeedsAPushedPriceAndNumericTotalShares)
{
    // Each row has price 11.0 and stored market value 5.0. Only a pushed price that is a real
    // value, together with numeric total shares in field 402, gives a new value: 12.34 × 1,000,000
    // = 12,340,000. Every other case keeps 5.0, and the rule never replaces the row's own price.
    const struct
    {
        const char* name;
        std::optional<QuoteValue> pushedLatest;
        std::optional<QuoteValue> shares;
        double marketValue;
    } cases[] = {
        {"price and shares", QuoteValue(12.34), QuoteValue(1000000.0), 12340000.0},
        {"no total shares yet", QuoteValue(12.34), std::nullopt, 5.0},
        {"empty total shares", QuoteValue(12.34), QuoteValue(QString()), 5.0},
        {"no-value total shares", QuoteValue(12.34), QuoteValue(NoValue), 5.0},
        {"no pushed price", std::nullopt, QuoteValue(1000000.0), 5.0},
        {"no-value price", QuoteValue(NoValue), QuoteValue(1000000.0), 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuoteRecord row = listRow(u"UHKM00005"_s, u"汇丰控股"_s, {{10, 11.0}, {3541450, 5.0}});
        if (c.shares)
            row.set(402, *c.shares);
        QuoteRecord pushed = listRow(u"UHKM00005"_s, {});
        if (c.pushedLatest)
            pushed.set(10, *c.pushedLatest);
        HuShenBaseTableViewController::applyMarketValueRule(row, pushed);
        EXPECT_DOUBLE_EQ(row.get(3541450)->toDouble(), c.marketValue);
        EXPECT_EQ(row.get(10)->toDouble(), 11.0);
    }
}


// A list covered by another in its window sends nothing: no 8-second page requests, and its
// subscription is cancelled; uncovered, it asks again at once.
TEST(HuShenBaseTableViewController, ACoveredListSendsNothingUntilUncovered)
{
    QuoteListFixture<HuShiAGuTableViewController> f;
    QWidget window;
    f.list.view()->setParent(&window);
    window.show();
    // After the first reply at least one page request (id 7) has gone out; the count is kept to
    // check the single request sent on uncovering.
    f.serve({prices(10.5, 10.0)}, 1);
    const int pages = f.requestCount(7);
    ASSERT_GE(pages, 1);

    // The list is covered through InWindowHiding while its window stays shown, and it answers with
    // a delete subscription.
    InWindowHiding::setHidden(f.list.view(), true);
    ASSERT_FALSE(f.subscriptionTexts().isEmpty());
    EXPECT_TRUE(f.subscriptionTexts().last().contains(u"action=delete"_s)) << f.subscriptionTexts().last().toStdString();
    const qsizetype written = f.service.writes().size();
    // 40 seconds span several 8-second ticks, yet no write of any kind goes out.
    f.timers.advance(40s);
    EXPECT_EQ(f.service.writes().size(), written) << "nothing sent while covered";

    InWindowHiding::setHidden(f.list.view(), false);
    EXPECT_EQ(f.requestCount(7), pages + 1);
}

// A list that leaves after a reload, before it renewed its subscription, still cancels its
// codes on the server; a code another view holds stays subscribed.
TEST(HuShenBaseTableViewController, LeavingAfterAReloadCancelsItsCodesButNotOneAnotherViewHolds)
{
    QuoteListFixture<HuShiAGuTableViewController> f;
    RecordingRequester ticker("ticker", RecordingRequester::RealTime);
    // The ticker holds 600519 in the shared pool before the list subscribes, so two holders share
    // that code.
    f.pool.subscribeCode({u"600519"_s}, u"USHA"_s, {5, 10}, &ticker);
    f.show();
    f.serve({listRow(u"USHA600000"_s, u"浦发银行"_s, {{10, 10.5}}), listRow(u"USHA600519"_s, u"贵州茅台"_s, {{10, 1688.0}})}, 2);
    ASSERT_TRUE(f.subscriptionTexts().last().contains(u"action=add&codelist=600000,600519&market=USHA"_s))
        << f.subscriptionTexts().last().toStdString();

    // Clearing the pool stands for a reload before the list renewed its subscription. Leaving must
    // still delete only 600000 and leave 600519 to the ticker, whose own unsubscribe deletes it
    // last.
    f.pool.clearDataPool();
    const qsizetype subscribed = f.subscriptionTexts().size();
    f.list.view()->hide();
    EXPECT_EQ(f.subscriptionTexts().mid(subscribed),
              QStringList{u"id=10001&instance=10001&zipversion=3&action=delete&codelist=600000&market=USHA"_s});
    f.pool.disSubscribeCode({u"600519"_s}, u"USHA"_s, &ticker);
    EXPECT_EQ(f.subscriptionTexts().last(), u"id=10001&instance=10001&zipversion=3&action=delete&codelist=600519&market=USHA"_s);
}

#include "HuShenBaseTableViewControllerTest.moc"
