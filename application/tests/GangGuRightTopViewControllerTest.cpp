/*
 * Tests the HK quote panel on fake and live quote services. The fixture shows the panel on UHKM
 * 00700, which writes five requests, one per instance. Replies are injected as records keyed by
 * market and code, and a reply under any other key is ignored. Four of the replies are counted and
 * the fourth reloads both tables, while the share-count reply only feeds the derived cells; pushes
 * under the order instance update the values and reload at once. Tests read captions, value texts
 * and colours through the models' shown cells, the title labels and the notification spy, and a
 * few check geometry inside the HK right column.
 */
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股/GangGuRightTopViewController.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股/GangGuRightTopTableModel.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightColumnPlacement.h"
#include "Platform/TableColumnIdentifier.h"

#include "LiveQuoteSession.h"
#include "NotificationSpy.h"
#include "PanelRowsProbe.h"
#include "QuoteColors.h"
#include "TopPanelServices.h"
#include "WaitFor.h"
#include "quote/FieldRecord.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using HkModel = GangGuRightTopModel;
using HkTable = GangGuRightTopModel::Table;

namespace {

constexpr double HkNoValue = QuoteDataTypeIds::NoValue;
constexpr long HkSnapshot = 2016071101;
constexpr long HkEps = 2016071102;
constexpr long HkHigh52 = 2016071103;
constexpr long HkLow52 = 2016071104;
constexpr long HkShares = 2016071105;
const QString HkTitleNotification = u"fkTitleViewDataShouldUpdateNotification"_s;
// Records are keyed by market followed by code; replies under any other key belong to another
// stock and are dropped.
const QString HkKey = u"UHKM00700"_s;

// A full snapshot for the panel. Its values produce the rise case of the title rules (+4.000 and
// +1.00% against 400), and the totals 1234567 and 234567 leave 1000000 as the inner volume.
QuoteFields hkSnapshotFields()
{
    return {{55, u"示例控股"_s}, {6, 400.0},     {10, 404.0},    {7, 401.0},      {8, 406.0},      {9, 398.0},
            {13, 1234567.0},     {3541450, 3.8e12}, {19, 4.9e9}, {1968584, 0.13}, {1771976, 1.08}, {1149395, 3.2},
            {2034120, 18.5},     {14, 234567.0},  {94, u"股"_s}, {191, 0.2},      {93, 100.0}};
}

// The HK panel shown on UHKM 00700, driven in the container's order (it has no reset).
struct HkFixture : TopPanelServices
{
    // The panel gets its fixed width and is switched to 00700, which writes the five requests that
    // every test starts from.
    HkFixture() : panel(data(), panelServices())
    {
        panel.view()->resize(GangGuRightTopViewController::Width, 330);
        switchTo(u"00700"_s);
    }

    void switchTo(const QString& code)
    {
        TopPanelServices::switchTo(panel, [] {}, code, u"UHKM"_s);
    }

    void reply(long instance, const QuoteFields& fields, const QString& key = HkKey)
    {
        // Injects one record as a reply under the given instance; the key defaults to 00700 on
        // UHKM.
        service.injectRecords(instance, {fieldRecord(key, fields)});
    }
    // The four counted replies, so that the tables reload.
    void allReplies(const QuoteFields& snapshot = hkSnapshotFields())
    {
        reply(HkSnapshot, snapshot);
        reply(HkEps, {{1002, 2.5}});
        reply(HkHigh52, {{970, 420.0}});
        // The fourth counted reply is the one that reloads the tables. The share-count instance is
        // left out because it is never counted.
        reply(HkLow52, {{971, 300.0}});
    }
    // Pushes arrive under instance 10001, the same id and instance the order text carries.
    void push(const QuoteFields& fields) { service.injectPush(10001, {fieldRecord(HkKey, fields)}); }

    HkModel::Cell shown(HkTable table, int row, int identifier) const
    {
        // Reads through the model the table displays, so the text and colour are what the view
        // shows.
        return (table == HkTable::Quote ? panel.quatoDataModel() : panel.financialDataModel())->shownCell(row, identifier);
    }

    NotificationSpy spy{center, {HkTitleNotification}};
    GangGuRightTopViewController panel;
};

// One snapshot request with id 1, then four with id 2, each naming 00700 on UHKM; the share-count
// request comes fifth.
const QStringList HkRequestTexts = {
    u"id=1&instance=2016071101&zipversion=3&codelist=00700&market=UHKM&datatype=5,55,7,6,8,9,10,13,3541450,19,1968584,"
    u"1771976,1149395,2034120,14,15,94,191,93"_s,
    u"id=2&instance=2016071102&zipversion=3&codelist=00700&market=UHKM&datatype=5,1002"_s,
    u"id=2&instance=2016071103&zipversion=3&codelist=00700&market=UHKM&datatype=5,970"_s,
    u"id=2&instance=2016071104&zipversion=3&codelist=00700&market=UHKM&datatype=5,971"_s,
    u"id=2&instance=2016071105&zipversion=3&codelist=00700&market=UHKM&datatype=5,402,407"_s,
};
// The order subscribes with action=add under instance 10001 and covers the fields the pushes
// update.
const QString HkOrderText =
    u"id=10001&instance=10001&zipversion=3&action=add&codelist=00700&market=UHKM&datatype=5,55,7,6,8,9,10,13,19,1968584,"
    u"1771976,1149395,2034120,14,15,970,971,94,191,93"_s;

} // namespace

TEST(GangGuRightTopViewController, FiveRequestsInOrderAndNothingWithoutAMarket)
{
    HkFixture f;
    EXPECT_EQ(f.service.writtenTexts(), HkRequestTexts);
    QList<long> instances;
    for (const FakeDataServiceWrite& write : f.service.writes())
        instances.append(write.instance);
    // Both the request texts and the order of their instances are checked.
    EXPECT_EQ(instances, (QList<long>{HkSnapshot, HkEps, HkHigh52, HkLow52, HkShares}));

    f.service.clearRecords();
    // An empty market writes nothing, and a market that holds an extra & parameter is refused as
    // well.
    f.panel.requestForStateData(u"00700"_s, QString());
    f.panel.requestForStateData(u"00700"_s, u"UHKM&id=1"_s);
    EXPECT_TRUE(f.service.writes().isEmpty());
}

TEST(GangGuRightTopViewController, OrdersAfterEveryAcceptedReplyButNotForAnotherStock)
{
    HkFixture f;
    f.service.clearRecords();
    // Keys that differ in code, in market, or in both are ignored even under the expected
    // instances; none of them is counted and no share count is kept.
    f.reply(HkSnapshot, hkSnapshotFields(), u"UHKM00701"_s);
    f.reply(HkEps, {{1002, 2.5}}, u"UHKG00700"_s);
    f.reply(HkShares, {{402, 1.0e10}}, u"UHKM00005"_s);
    EXPECT_TRUE(f.service.writes().isEmpty());
    EXPECT_EQ(f.panel.panelModel().requestCount(), 0);
    EXPECT_TRUE(f.panel.panelModel().guben().isEmpty());

    f.allReplies();
    f.reply(HkShares, {{402, 1.0e10}, {407, 8.0e9}});
    // Five accepted replies, the four counted ones plus the share counts, each write the same
    // order.
    EXPECT_EQ(f.service.writtenTexts(), QStringList(5, HkOrderText));
    // Share counts are kept as whole-number strings, so 1.0e10 becomes 10000000000.
    EXPECT_EQ(f.panel.panelModel().guben(), u"10000000000"_s);
    EXPECT_EQ(f.panel.panelModel().liuTongGu(), u"8000000000"_s);
}

TEST(GangGuRightTopViewController, CaptionsRowByRow)
{
    HkFixture f;
    const QStringList quote[] = {{u"开盘"_s, u"总市值"_s}, {u"昨收"_s, u"成交额"_s}, {u"最高"_s, u"换手率"_s},
                                 {u"最低"_s, u"市净率"_s}, {u"振幅"_s, u"市盈(动)"_s}, {u"总量"_s, u"外盘"_s},
                                 {u"量比"_s, u"内盘"_s}};
    const QStringList financial[] = {{u"每股盈利"_s, u"交易单位"_s}, {u"买卖价差"_s, u"每手股数"_s},
                                     {u"52周最高"_s, u"52周最低"_s}};
    // Seven quote rows and three financial rows, with their captions in columns 1 and 2.
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ((QStringList{f.shown(HkTable::Quote, row, 1).text, f.shown(HkTable::Quote, row, 2).text}), quote[row]);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ((QStringList{f.shown(HkTable::Financial, row, 1).text, f.shown(HkTable::Financial, row, 2).text}),
                  financial[row]);
    QStringList identifiers;
    for (int column = 0; column < 4; ++column)
        identifiers.append(f.panel.quatoDataModel()->headerData(column, Qt::Horizontal, TableColumnIdentifier::Role).toString());
    // Caption and value columns alternate: 1 and 2 hold captions, and 11 and 22 hold the values
    // beside them.
    EXPECT_EQ(identifiers, (QStringList{u"1"_s, u"11"_s, u"2"_s, u"22"_s}));
    EXPECT_EQ(f.panel.quatoDataTable()->rowHeight(0), 19);
    EXPECT_EQ(f.panel.financialDataTable()->rowHeight(0), 17);
}

TEST(GangGuRightTopViewController, EmptyBeforeAnyData)
{
    HkFixture f;
    for (const auto table : {HkTable::Quote, HkTable::Financial}) {
        for (int row = 0; row < HkModel::rowCount(table); ++row) {
            for (const int column : {11, 22}) {
                SCOPED_TRACE(testing::Message() << int(table) << " " << row << " " << column);
                // The P/E value cell (quote row 4, column 22) reads 亏损 even before any data, the
                // same text it shows when its field has no value.
                const bool priceEarnings = table == HkTable::Quote && row == 4 && column == 22;
                EXPECT_EQ(f.shown(table, row, column).text, priceEarnings ? u"亏损"_s : u"--"_s);
            }
        }
    }
}

TEST(GangGuRightTopViewController, ValueCellsWithTheirFormatsAndColours)
{
    const struct
    {
        const char* name;
        QuoteFields snapshot;
        long instance;
        QuoteFields reply;
        HkTable table;
        int row;
        int column;
        // Expected text. EPS shows three decimals with a sign, so 0.004 rounds to 0. Volumes of
        // 1234567 and 234567 show as 123.46万 and 23.46万, and their difference of 1000000 shows as
        // 100.00万.
        QString text;
        // Expected colour. The open and the low compare with the previous close of 400, so 401
        // rises and 398 falls. With no previous close, the open stays neutral, and a zero previous
        // close leaves the amplitude as --.
        QColor color;
    } cases[] = {
        {"EPS near zero", {}, HkEps, {{1002, 0.004}}, HkTable::Financial, 0, 11, u"0"_s, QuoteColors::Neutral},
        {"EPS negative", {}, HkEps, {{1002, -0.25}}, HkTable::Financial, 0, 11, u"-0.250"_s, QuoteColors::Fall},
        {"EPS positive", {}, HkEps, {{1002, 1.5}}, HkTable::Financial, 0, 11, u"1.500"_s, QuoteColors::Rise},
        {"EPS no value", {}, HkEps, {{1002, HkNoValue}}, HkTable::Financial, 0, 11, u"--"_s, QuoteColors::Neutral},
        {"inner volume", {}, 0, {}, HkTable::Quote, 6, 22, u"100.00万"_s, QuoteColors::Fall},
        {"outer volume", {}, 0, {}, HkTable::Quote, 5, 22, u"23.46万"_s, QuoteColors::Rise},
        {"volume", {}, 0, {}, HkTable::Quote, 5, 11, u"123.46万"_s, QuoteColors::Neutral},
        {"open above", {}, 0, {}, HkTable::Quote, 0, 11, u"401.000"_s, QuoteColors::Rise},
        {"low below", {}, 0, {}, HkTable::Quote, 3, 11, u"398.000"_s, QuoteColors::Fall},
        {"amplitude", {}, 0, {}, HkTable::Quote, 4, 11, u"2.00%"_s, QuoteColors::Neutral},
        {"turnover", {}, 0, {}, HkTable::Quote, 2, 22, u"0.13%"_s, QuoteColors::Neutral},
        {"market value", {}, 0, {}, HkTable::Quote, 0, 22, u"3.80万亿"_s, QuoteColors::Neutral},
        {"P/B no value", {{1149395, HkNoValue}}, 0, {}, HkTable::Quote, 3, 22, u"--"_s, QuoteColors::Neutral},
        {"P/E no value", {{2034120, HkNoValue}}, 0, {}, HkTable::Quote, 4, 22, u"亏损"_s, QuoteColors::Neutral},
        {"zero previous close", {{6, 0.0}}, 0, {}, HkTable::Quote, 4, 11, u"--"_s, QuoteColors::Neutral},
        {"no previous close", {{6, QVariant()}}, 0, {}, HkTable::Quote, 0, 11, u"401.000"_s, QuoteColors::Neutral},
        {"trading unit", {}, 0, {}, HkTable::Financial, 0, 22, u"股"_s, QuoteColors::Neutral},
        {"spread", {}, 0, {}, HkTable::Financial, 1, 11, u"0.200"_s, QuoteColors::Rise},
        {"shares per hand", {}, 0, {}, HkTable::Financial, 1, 22, u"100"_s, QuoteColors::Rise},
        {"52-week high", {}, HkHigh52, {{970, 420.0}}, HkTable::Financial, 2, 11, u"420.000"_s, QuoteColors::Neutral},
    };
    // Each case starts a fresh fixture, merges its snapshot changes over the full snapshot, and
    // sends the four counted replies.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HkFixture f;
        f.allReplies(withFields(hkSnapshotFields(), c.snapshot));
        // An instance of 0 means the case needs no extra reply. Otherwise the extra reply arrives
        // after the fourth reply's reload, so nothing shows it until the push that follows.
        if (c.instance != 0) {
            f.reply(c.instance, c.reply);
            f.push({});  // a push reloads the tables
        }
        EXPECT_EQ(f.shown(c.table, c.row, c.column).text, c.text);
        EXPECT_EQ(f.shown(c.table, c.row, c.column).color, c.color);
    }
}

TEST(GangGuRightTopViewController, TablesReloadOnTheFourthCountedReply)
{
    HkFixture f;
    const std::pair<long, QuoteFields> replies[] = {
        {HkSnapshot, hkSnapshotFields()}, {HkEps, {{1002, 2.5}}}, {HkHigh52, {{970, 420.0}}}, {HkLow52, {{971, 300.0}}}};
    QList<int> reloads;
    // Each counted reply is followed by a share-count reply; the reload counts show that it is
    // never counted.
    for (const auto& [instance, fields] : replies) {
        f.reply(instance, fields);
        f.reply(HkShares, {{402, 1.0e10}});  // never counted
        reloads.append(f.panel.panelModel().tablesReloadCount());
    }
    // The fourth counted reply reloads the tables and resets the counter to 0.
    EXPECT_EQ(reloads, (QList<int>{0, 0, 0, 1}));
    EXPECT_EQ(f.panel.panelModel().requestCount(), 0);
    EXPECT_EQ(f.shown(HkTable::Financial, 0, 11).text, u"2.500"_s);
    EXPECT_EQ(f.panel.stockNameTF()->text(), u"示例控股"_s);
}

TEST(GangGuRightTopViewController, TitleRules)
{
    const struct
    {
        const char* name;
        QuoteFields changes;
        // Price, change and change percentage. The price carries ↑ on a rise, and a missing or
        // no-value latest price turns all three into --.
        QStringList texts;
        // The colour of the change percentage label: the rise colour for 404 against 400, neutral
        // when the change is zero or unknown.
        QColor color;
    } cases[] = {
        {"rise", {}, {u"404.000↑"_s, u"+4.000"_s, u"+1.00%"_s}, QuoteColors::Rise},
        {"zero change", {{10, 400.0}}, {u"400.000"_s, u"0.000"_s, u"0.00%"_s}, QuoteColors::Neutral},
        {"no latest", {{10, QVariant()}}, {u"--"_s, u"--"_s, u"--"_s}, QuoteColors::Neutral},
        {"no-value latest", {{10, HkNoValue}}, {u"--"_s, u"--"_s, u"--"_s}, QuoteColors::Neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HkFixture f;
        // The snapshot alone sets the title, with no counted reload needed.
        f.reply(HkSnapshot, withFields(hkSnapshotFields(), c.changes));
        EXPECT_EQ((QStringList{f.panel.nowPriceTF()->text(), f.panel.zhangDieTF()->text(), f.panel.zhangFuTF()->text()}),
                  c.texts);
        EXPECT_EQ(f.panel.zhangFuTF()->palette().color(QPalette::WindowText), c.color);
    }
}

TEST(GangGuRightTopViewController, TitleNotificationEndsWhereTheChangeIsUnknown)
{
    HkFixture f;
    f.reply(HkSnapshot, withFields(hkSnapshotFields(), {{6, QVariant()}}));
    // Without a previous close, the notification's second list carries only the price 404.
    EXPECT_EQ(f.spy.lastObject(HkTitleNotification),
              QVariant(QVariantList{QVariantList{u"示例控股"_s, u"00700"_s, u"SingleStock"_s}, QVariantList{404.0}}));
    // A push that brings a previous close of 400 adds the change percentage 1.00 and the change
    // 4.000, both as strings.
    f.push({{6, 400.0}});
    EXPECT_EQ(f.spy.lastObject(HkTitleNotification).toList().value(1),
              QVariant(QVariantList{404.0, u"1.00"_s, u"4.000"_s}));
}

TEST(GangGuRightTopViewController, LongNameIsCutAndTheCodeFollows)
{
    HkFixture f;
    f.reply(HkSnapshot, withFields(hkSnapshotFields(), {{55, QString(40, u'长')}}));
    f.panel.view()->show();
    QCoreApplication::processEvents();
    const QRect name = f.panel.stockNameTF()->geometry();
    EXPECT_EQ(name.width(), GangGuRightTopViewController::NameWidthLimit);
    // The name label is capped at NameWidthLimit. right() is inclusive, so right() + 1 is the
    // first pixel after the label, and the code starts 8 pixels past that.
    EXPECT_EQ(f.panel.stockCodeTF()->geometry().left(), name.right() + 1 + 8);
}

TEST(GangGuRightTopViewController, PushWorksOutMarketValueTurnoverAndInnerVolume)
{
    HkFixture f;
    f.allReplies();
    f.reply(HkShares, {{402, 1.0e10}, {407, 1.0e9}});
    f.spy.clear();
    // 410 times 1.0e10 shares is 4.1e12, shown as 4.10万亿. A volume of 2000000 over 1.0e9
    // circulating shares is 0.20%, and 2000000 less 500000 leaves 1500000, shown as 150.00万. The
    // no-value open leaves the shown open at 401.000.
    f.push({{10, 410.0}, {13, 2000000.0}, {14, 500000.0}, {7, HkNoValue}});
    EXPECT_EQ(f.shown(HkTable::Quote, 0, 22).text, u"4.10万亿"_s);
    EXPECT_EQ(f.shown(HkTable::Quote, 2, 22).text, u"0.20%"_s);
    EXPECT_EQ(f.shown(HkTable::Quote, 6, 22).text, u"150.00万"_s);
    EXPECT_EQ(f.shown(HkTable::Quote, 0, 11).text, u"401.000"_s);
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"410.000↑"_s);
    // The push sends the title notification exactly once.
    EXPECT_EQ(f.spy.count(HkTitleNotification), 1);

    // With a circulating share count of zero, turnover shows -- instead of a quotient.
    f.reply(HkShares, {{407, 0.0}});
    f.push({{13, 2100000.0}});
    EXPECT_EQ(f.shown(HkTable::Quote, 2, 22).text, u"--"_s);
}

// A new stock starts without the previous one's values, share counts and counter.
TEST(GangGuRightTopViewController, SwitchingStocksForgetsThePreviousStock)
{
    HkFixture f;
    f.allReplies();
    f.reply(HkShares, {{402, 1.0e10}, {407, 1.0e9}});
    f.reply(HkSnapshot, hkSnapshotFields());  // a fifth reply leaves the counter at 1
    ASSERT_EQ(f.panel.panelModel().requestCount(), 1);

    // Switching clears the values, the share counts and the counter for the new stock, while the
    // reload count carries on from 1.
    f.switchTo(u"00005"_s);
    const HkModel& model = f.panel.panelModel();
    EXPECT_EQ(model.requestCount(), 0);
    EXPECT_TRUE(model.guben().isEmpty());
    EXPECT_TRUE(model.liuTongGu().isEmpty());
    EXPECT_EQ(model.title().price.text, u"--"_s);
    for (int row = 0; row < HkModel::QuoteRows; ++row) {
        const QString text = model.cell(HkTable::Quote, row, 22).text;
        EXPECT_TRUE(text == u"--"_s || text == u"亏损"_s) << row << " " << text.toStdString();
    }

    f.reply(HkShares, {{402, 1.0e10}});  // the previous stock's late share counts
    EXPECT_TRUE(model.guben().isEmpty());
    const QString newKey = u"UHKM00005"_s;
    // The new stock's snapshot leaves out the market value, and with no share counts either, its
    // market value stays --.
    f.reply(HkSnapshot, withFields(hkSnapshotFields(), {{3541450, QVariant()}}), newKey);
    f.reply(HkEps, {{1002, 1.0}}, newKey);
    f.reply(HkHigh52, {}, newKey);
    // The reload count goes from 1 to 2 only on the fourth counted reply for 00005.
    EXPECT_EQ(model.tablesReloadCount(), 1);
    f.reply(HkLow52, {}, newKey);
    EXPECT_EQ(model.tablesReloadCount(), 2);
    EXPECT_EQ(f.shown(HkTable::Quote, 0, 22).text, u"--"_s);
    // An empty 52-week reply leaves that cell as --.
    EXPECT_EQ(f.shown(HkTable::Financial, 2, 11).text, u"--"_s);
}

TEST(GangGuRightTopViewController, FillsFromTheQuoteServerAndFollowsItsPushes)
{
    LiveQuoteSession live;
    ASSERT_TRUE(live.listening);
    // One server row for UHKM00700 that holds the snapshot, EPS, 52-week and share-count fields
    // the panel asks for.
    live.server.setRows({{{5, u"UHKM00700"_s}, {55, u"示例控股"_s}, {6, 400.0}, {10, 404.0}, {13, 1234567.0},
                          {14, 234567.0}, {1002, 2.5}, {970, 420.0}, {971, 300.0}, {402, 1.0e10}, {407, 1.0e9}}});
    TopPanelServices services;
    GangGuRightTopViewController panel({&live.service, &live.pool, &live.center}, services.panelServices());
    panel.view()->show();

    panel.requestForStateData(u"00700"_s, u"UHKM"_s);
    // A single reload means all four counted replies arrived from the server.
    ASSERT_TRUE(waitFor([&] { return panel.panelModel().tablesReloadCount() == 1; }));
    EXPECT_EQ(panel.stockNameTF()->text(), u"示例控股"_s);
    EXPECT_EQ(panel.nowPriceTF()->text(), u"404.000↑"_s);
    EXPECT_EQ(panel.quatoDataModel()->shownCell(6, 22).text, u"100.00万"_s);
    EXPECT_EQ(panel.financialDataModel()->shownCell(0, 11).text, u"2.500"_s);
    // The panel's order shows up as the server's only quote subscription.
    ASSERT_TRUE(waitFor([&] { return live.server.quoteSubscriptions() == QStringList{u"UHKM00700"_s}; }));
    ASSERT_TRUE(waitFor([&] { return !panel.panelModel().guben().isEmpty(); }));

    live.server.pushQuotes();
    // The server's push moves the latest price, and the panel's title follows it.
    ASSERT_TRUE(waitFor([&] { return panel.nowPriceTF()->text() == u"404.010↑"_s; }));
    // Cancelling the order must leave the server with no subscription.
    panel.deleteOrder();
    ASSERT_TRUE(waitFor([&] { return live.server.quoteSubscriptions().isEmpty(); }));
}

// At the panel's width every caption and value of both tables shows whole: captions take what
// their texts need and the values share the rest.
TEST(GangGuRightTopViewController, EveryCellShowsWholeAtThePanelsWidth)
{
    HkFixture f;
    // A market value in 亿 gives the widest value text the table has to fit.
    f.allReplies(withFields(hkSnapshotFields(), {{3541450, 2.62889e11}}));
    ASSERT_EQ(f.shown(HkTable::Quote, 0, 22).text, u"2628.89亿"_s);
    f.panel.view()->show();
    // Posted layout events run before any column width is read.
    QCoreApplication::sendPostedEvents();
    for (QTableView* table : {f.panel.quatoDataTable(), f.panel.financialDataTable()}) {
        // The style pads item text by one focus-frame margin plus one pixel on each side, so twice
        // that is added to each text's advance.
        const int textMargins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            for (int column = 0; column < table->model()->columnCount(); ++column) {
                const QString text = table->model()->index(row, column).data().toString();
                SCOPED_TRACE(text.toStdString());
                EXPECT_LE(table->fontMetrics().horizontalAdvance(text) + textMargins, table->columnWidth(column));
            }
        }
    }
}

// The HK page's right column: the ticks start right below the quote panel's last row.
TEST(GangGuPanKouContainerViewController, TheTopSlotEndsWithTheHKQuotePanelsLastRow)
{
    HkFixture f;
    GangGuPanKouContainerViewController holder;
    holder.view()->resize(GangGuRightTopViewController::Width, 800);
    placeViewInHost(f.panel, holder.rightTopView());
    holder.view()->show();
    QWidget* slot = holder.rightTopView();
    QWidget* lastArea = f.panel.financialDataScrollView();
    // The bottom of the financial table's scroll area, mapped into the top slot, must land exactly
    // on the slot's bottom edge.
    EXPECT_EQ(lastArea->mapTo(slot, QPoint(0, lastArea->height())).y(), slot->height());
    // The bottom slot must start right at that edge, with no gap or overlap.
    EXPECT_EQ(holder.rightBottomView()->y(), slot->height());
}

// In its 270-point slot the HK panel shows both tables whole: every row ends inside its area,
// the areas inside the slot, and nothing of a cut row is drawn below the last one.
TEST(GangGuRightTopViewController, BothTablesShowWholeRowsInTheirSlot)
{
    HkFixture f;
    f.allReplies();
    GangGuPanKouContainerViewController holder;
    holder.view()->resize(GangGuRightTopViewController::Width, 800);
    holder.view()->show();
    placeViewInHost(f.panel, holder.rightTopView());
    // Processing events lets the placement and the layout settle before any geometry is read.
    QCoreApplication::processEvents();
    QWidget* slot = holder.rightTopView();
    // The panel must fill the slot, and the slot's height must be the holder's TopHeight.
    ASSERT_EQ(f.panel.view()->size(), slot->size());
    ASSERT_EQ(slot->height(), GangGuPanKouContainerViewController::TopHeight);
    for (QTableView* table : {f.panel.quatoDataTable(), f.panel.financialDataTable()}) {
        // The bottom of the lowest row that is drawn, which must lie below the table's top.
        const int bottom = panel_rows::lowestShownRowBottom(*table);
        EXPECT_GT(bottom, table->y());
        QWidget* area = table->parentWidget();
        const int bottomInSlot = area->mapTo(slot, QPoint(0, bottom)).y();
        // Mapped into the slot, that bottom must not pass the part of the table that the slot
        // shows.
        EXPECT_LE(bottomInSlot, panel_rows::shownBottomIn(*table, *slot)) << "a row is cut";
        // Rendered as the slot shows it: nothing below the last whole row down to the area's border.
        const int areaBottom = panel_rows::shownBottomIn(*area, *slot);
        EXPECT_EQ(panel_rows::inkBetween(*slot, bottomInSlot, areaBottom - 1), 0) << "text below the last whole row";
    }
}
