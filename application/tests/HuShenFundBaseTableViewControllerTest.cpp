/*
 * Checks HuShenFundBaseTableViewController and its seven fund leaves: their block tags and table
 * ids, and the two-stage load in which the page comes first and a later request adds three extra
 * fields before the table reloads. It also covers where second-stage values land, how the
 * selection follows a fund across reloads, and which sort ids may be requested. Further tests
 * cover cell formatting against the volume unit read from the static code tables, push merging,
 * opening a fund, and static-table callbacks shared by several lists. FundFixture adds a temporary
 * caches path and helpers for both stages to QuoteListFixture. The last test runs an ETF list
 * against FakeQuoteServer over a real socket.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/ETFTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/HuShenClosedEndFundTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/LOFTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/ShangHaiClosedEndFundTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/ShenZhenClosedEndFundTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/StructuredFundTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/T0TableViewController.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Platform/AppPaths.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include "NotificationSpy.h"
#include "QuoteListFixture.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
constexpr double NoValue = 4294967295.0;
// The instance the static-code-table requests use; answers to them are injected under it.
constexpr long StaticTextInstance = 123456;
// The fund leaves' field list: 29 ids, with 1771976, 461256 and 526792 repeated at the end. The
// first-stage id-1 request must carry exactly this text.
const QString FundFields =
    u"5,55,199112,10,264648,48,2722266,13,1968584,1771976,49,7,6,8,9,24,30,25,31,461256,526792,19,2427336,18,14,"
    "2820564,1771976,461256,526792"_s;

// Body of a static-code-table answer for one market; the list reads back the volume unit through
// volumeunit().
QByteArray staticText(const QString& market, int volumeUnit)
{
    return u"pricedecimal=3&codedecimal=6&volumeunit=%1&market=%2&"_s.arg(volumeUnit).arg(market).toUtf8();
}

// Funds "USHJ500000", ... with prices around 1 and the extra fields of the first stage absent.
QList<QuoteRecord> fundRows(int count, const QString& market = u"USHJ"_s, int firstCode = 500000)
{
    // Row i has previous close 1.0, price 1.2 − 0.01i, change 0.2 − 0.01i and percentage 20 − i,
    // so the rows arrive in descending percentage order.
    QList<QuoteRecord> rows;
    for (int i = 0; i < count; ++i)
        rows.append(listRow(market + QString::number(firstCode + i), u"基金%1"_s.arg(i),
                            {{6, 1.0}, {10, 1.2 - i * 0.01}, {264648, 0.2 - i * 0.01}, {199112, 20.0 - i}, {13, 123456.0}}));
    return rows;
}

// The extra fields of the rows' stocks.
QList<QuoteRecord> extraRows(const QList<QuoteRecord>& rows, double volumeRatio = 1.5)
{
    // Each extra row carries only the code and the three second-stage fields: the given ratio in
    // 1771976 and fixed values in 461256 and 526792.
    QList<QuoteRecord> extra;
    for (const QuoteRecord& row : rows)
        extra.append(listRow(row.get(5)->toText(), {}, {{1771976, volumeRatio}, {461256, -12.5}, {526792, 3.25}}));
    return extra;
}

template <class List>
struct FundFixture : QuoteListFixture<List>
{
    using Base = QuoteListFixture<List>;
    // The caches path points into cacheDir, which as a member already exists when this body runs.
    FundFixture() { AppPaths::setCachesPath(cacheDir.filePath(u"caches"_s)); }
    ~FundFixture()
    {
        // Waits for the archive pool before resetting the override, so no queued task runs after
        // it; cacheDir itself goes only after this body, since members are destroyed last.
        this->archive.waitForDone();
        AppPaths::resetOverrides();
    }

    // Answers the pending static-code-table requests of both markets.
    void answerUnit(int volumeUnit)
    {
        // USHJ gets the given unit and USZJ always 200; the tests read back the USHJ unit, so 200
        // never shows in volumeunit().
        this->service.injectText(StaticTextInstance, staticText(u"USHJ"_s, volumeUnit));
        this->service.injectText(StaticTextInstance, staticText(u"USZJ"_s, 200));
    }
    // Both stages: the page, then its extra fields.
    void serveBoth(const QList<QuoteRecord>& rows, int total)
    {
        // The second serve answers the request that the first one led to, with extra fields for
        // the same codes.
        this->serve(rows, total);
        this->serve(extraRows(rows), total);
    }
    QStringList dataTypesOfRequests(int id) const
    {
        // Parses every recorded write and keeps, in write order, the datatype value of those with
        // the given request id.
        QStringList lists;
        for (const FakeDataServiceWrite& write : this->service.writes()) {
            const FakeQuoteRequest request = FakeQuoteRequest::parse(0, write.text);
            if (request.id() == id)
                lists.append(request.value(u"datatype"_s));
        }
        return lists;
    }

    QTemporaryDir cacheDir;
};

template <class List>
void expectLeaf(qint64 blockID, const QString& tableInfo, qint64 tableID)
{
    FundFixture<List> f;
    SCOPED_TRACE(tableInfo.toStdString());
    EXPECT_EQ(f.list.blockID(), blockID);
    EXPECT_EQ(f.list.tableInfo(), tableInfo);
    EXPECT_EQ(f.list.tableID(), tableID);
    // Every leaf shares fundDataTypes(), and the volume unit stays 0 until a static table answers.
    EXPECT_EQ(f.list.dataTypes(), HuShenFundBaseTableViewController::fundDataTypes());
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_EQ(f.list.volumeunit(), 0);
    ASSERT_NE(f.model(), nullptr);
    // Every column apart from column 1 comes from the data types.
    for (const auto& column : f.model()->columns()) {
        const int id = column.identifier.toInt();
        EXPECT_TRUE(id == 1 || f.list.dataTypes().contains(id)) << id;
    }
    // Set-up asks for the static code tables and no page.
    EXPECT_EQ(f.service.writtenTexts(), QStringList({u"id=32&instance=123456&zipversion=3&downloadcrc=0&market=USHJ"_s,
                                                     u"id=32&instance=123456&zipversion=3&downloadcrc=0&market=USZJ"_s}));
}

// Compares colours by their RGBA value alone.
bool sameColor(const QColor& a, const QColor& b) { return a.rgba() == b.rgba(); }
}

TEST(HuShenFundBaseTableViewController, LeavesSetTheirBlockTagsAndTableIds)
{
    // 29 matches the number of ids in FundFields.
    EXPECT_EQ(HuShenFundBaseTableViewController::fundDataTypes().size(), 29);
    expectLeaf<HuShenClosedEndFundTableViewController>(6, u"HuShenClosedEndFund"_s, 361);
    expectLeaf<ShangHaiClosedEndFundTableViewController>(4, u"ShangHaiClosedEndFund"_s, 362);
    expectLeaf<ShenZhenClosedEndFundTableViewController>(5, u"ShenZhenClosedEndFund"_s, 363);
    expectLeaf<ETFTableViewController>(53235, u"ETFFund"_s, 364);
    expectLeaf<LOFTableViewController>(61324, u"LOFFund"_s, 365);
    expectLeaf<T0TableViewController>(55564, u"T+0Fund"_s, 366);
    expectLeaf<StructuredFundTableViewController>(55313, u"StructuredFund"_s, 367);
}

TEST(HuShenFundBaseTableViewController, LoadsThePageAndThenItsExtraFieldsBeforeShowingIt)
{
    FundFixture<ETFTableViewController> f;
    QSignalSpy reloads(f.table(), &QVBaseTableView::dataReloaded);
    f.show();
    const FakeQuoteRequest first = f.lastRequest(7);
    // Block 53235 goes out in hexadecimal as "CFF3".
    EXPECT_EQ(first.value(u"blockid"_s), u"CFF3"_s);
    EXPECT_EQ(first.value(u"sortid"_s), u"199112"_s);

    const QList<QuoteRecord> rows = fundRows(11);
    f.serve(rows, 40);
    // The field list goes out as it stands, repeats included.
    EXPECT_EQ(f.dataTypesOfRequests(1), QStringList({FundFields}));
    EXPECT_EQ(f.list.page().size(), 11);
    // Answering the page sends a second id-7 request under a new instance, with the same range,
    // order, sort id and block.
    const FakeQuoteRequest second = f.lastRequest(7);
    EXPECT_NE(second.instance(), first.instance());
    for (const QString& key : {u"sortbegin"_s, u"sortcount"_s, u"sortorder"_s, u"sortid"_s, u"blockid"_s})
        EXPECT_EQ(second.value(key), first.value(key)) << key.toStdString();
    // Between the stages there is no subscription and no selection; the reload count is kept to
    // check the reload the second stage brings.
    const int reloadsBetween = int(reloads.count());
    EXPECT_TRUE(f.subscriptionTexts().isEmpty());
    EXPECT_TRUE(f.table()->selectedRowIndexes().empty());

    f.serve(extraRows(rows), 40);
    // The second id-1 request asks only for the three extra fields.
    EXPECT_EQ(f.dataTypesOfRequests(1).value(1), u"1771976,461256,526792"_s);
    EXPECT_GT(reloads.count(), reloadsBetween);
    // After the second stage the model holds 40 rows, the reply's total, although the page has 11
    // entries; prices show three decimals, as in "1.200".
    EXPECT_EQ(f.list.allCodesNum(), 40u);
    EXPECT_EQ(f.model()->rowCount(), 40);
    EXPECT_EQ(f.list.tableViewCell(0, 1771976).text, u"1.50"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 461256).text, u"-12.50"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 10).text, u"1.200"_s);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
    // section(0, 25) takes the first 26 ids, ending at 2820564, so the three trailing repeats stay
    // out of the subscription.
    ASSERT_FALSE(f.subscriptionTexts().isEmpty());
    // The push pool keeps each field once.
    EXPECT_TRUE(f.subscriptionTexts().last().endsWith(u"&datatype="_s + FundFields.section(u',', 0, 25)));
}

TEST(HuShenFundBaseTableViewController, AReloadWaitsForItsSecondStage)
{
    // "never answered" leaves the second stage pending past a tick; "failed" answers the second
    // id-7 request with bare codes and fails the id-1 request that follows.
    const struct
    {
        const char* name;
        bool fail;
    } cases[] = {{"never answered", false}, {"failed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FundFixture<LOFTableViewController> f;
        QSignalSpy reloads(f.table(), &QVBaseTableView::dataReloaded);
        f.show();
        const QList<QuoteRecord> rows = fundRows(11);
        f.serve(rows, 11);
        const int before = int(reloads.count());
        if (c.fail) {
            // A failed market counts as empty: the page shows without its extra fields.
            QList<QuoteRecord> keys;
            for (const QuoteRecord& row : rows)
                keys.append(listRow(row.get(5)->toText(), {}));
            f.service.injectRecords(f.lastRequest(7).instance(), keys);
            const FakeDataServiceWrite data = f.service.writes().last();
            ASSERT_TRUE(data.text.startsWith(u"id=1&"_s));
            f.service.injectFailure(data.instance);
            EXPECT_GT(reloads.count(), before);
            EXPECT_EQ(f.list.tableViewCell(0, 1771976).text, u"--"_s);
            EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
            continue;
        }
        // One 8-second tick without an answer brings no reload and no subscription.
        f.timers.advance(8s);
        EXPECT_EQ(reloads.count(), before);
        EXPECT_TRUE(f.subscriptionTexts().isEmpty());
        // The next tick started again with the first stage.
        EXPECT_EQ(f.dataTypesOfRequests(1).size(), 1);
        f.serveBoth(rows, 11);
        // After the tick, serveBoth first answers the new first stage, so the second id-1 request
        // again carries the full list; the extras then show, for example 526792 as "3.25".
        EXPECT_EQ(f.dataTypesOfRequests(1).value(1), FundFields);
        EXPECT_GT(reloads.count(), before);
        EXPECT_EQ(f.list.tableViewCell(0, 526792).text, u"3.25"_s);
    }
}

TEST(HuShenFundBaseTableViewController, ASecondStageValueGoesToTheRowOfItsOwnMarket)
{
    FundFixture<HuShenClosedEndFundTableViewController> f;
    f.show();
    // One fund with code 150001 in each market, USHJ first; the USHJ row already carries 1771976 =
    // 0.75 from the first stage.
    QList<QuoteRecord> rows = fundRows(1, u"USHJ"_s, 150001);
    rows.append(fundRows(1, u"USZJ"_s, 150001));
    rows[0].set(1771976, QuoteValue(0.75));
    f.serve(rows, 2);
    // The second stage answers only the USZJ fund and an unknown code. The USZJ row takes 2.50 and
    // 10.00, the USHJ row keeps 0.75 and shows "--" for 461256, and the unknown code adds no row.
    f.serve({listRow(u"USZJ150001"_s, {}, {{1771976, 2.5}, {461256, 10.0}}), listRow(u"USZJ999999"_s, {}, {{1771976, 9.0}})}, 2);
    ASSERT_EQ(f.list.page().size(), 2);
    EXPECT_EQ(f.list.stockKeyOf(f.list.page()[0]), u"USHJ150001"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 1771976).text, u"0.75"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 461256).text, u"--"_s);
    EXPECT_EQ(f.list.tableViewCell(1, 1771976).text, u"2.50"_s);
    EXPECT_EQ(f.list.tableViewCell(1, 461256).text, u"10.00"_s);
}

TEST(HuShenFundBaseTableViewController, TheSelectionFollowsTheFundAndIsDroppedWhenItLeavesThePage)
{
    FundFixture<ETFTableViewController> f;
    QList<QVariantList> records;
    f.list.setRefreshRightViewBlock([&](const QVariantList& record) { records.append(record); });
    f.show();
    QList<QuoteRecord> rows = fundRows(11);
    f.serveBoth(rows, 11);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].mid(0, 3), QVariantList({u"500000"_s, u"USHJ"_s, u"ETFFund"_s}));

    f.table()->selectRowIndexes({2});
    EXPECT_EQ(f.list.selectedCode(), u"USHJ500002"_s);
    // Swapping rows 2 and 5 moves fund 500002 to index 5 on the next reload, and the remembered
    // selection follows it.
    std::swap(rows[2], rows[5]);
    f.timers.advance(8s);
    f.serveBoth(rows, 11);
    EXPECT_EQ(f.list.selectedRowIndexs(), std::optional<std::set<qint64>>(std::set<qint64>{5}));
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{5}));

    // Removing fund 500002 from the page drops the remembered selection, while the table's own
    // selection stays on row 5.
    rows.removeAt(5);
    rows.append(fundRows(1, u"USHJ"_s, 510000));
    f.timers.advance(8s);
    f.serveBoth(rows, 11);
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{5}));
}

TEST(HuShenFundBaseTableViewController, SortsOnlyByIdsOfTheFieldList)
{
    FundFixture<T0TableViewController> f;
    f.show();
    f.serveBoth(fundRows(11), 11);
    const int requests = f.requestCount(7);
    QHeaderView* header = f.table()->horizontalHeader();
    // Neither a click on the first header section nor a sort by 3541450, which is not in the field
    // list, sends a request or changes the sort.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    f.table()->setSortDescriptor(QVBaseTableView::SortDescriptor{u"3541450"_s, false});
    EXPECT_EQ(f.requestCount(7), requests);
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_EQ(f.list.page().size(), 11);

    // Sorting by 2722266 ascending clears the page and requests from the top with sortorder "A".
    f.table()->setSortDescriptor(QVBaseTableView::SortDescriptor{u"2722266"_s, true});
    EXPECT_EQ(f.list.sortID(), 2722266);
    EXPECT_EQ(f.list.sortOrder(), u"A"_s);
    EXPECT_TRUE(f.list.page().isEmpty());
    EXPECT_EQ(f.lastRequest(7).value(u"sortbegin"_s), u"0"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"sortid"_s), u"2722266"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"sortorder"_s), u"A"_s);
}

TEST(HuShenFundBaseTableViewController, FormatsAndColoursFundCells)
{
    // RGB values of the three colours; in the cases, field 6 acts as the previous close.
    const QColor rise(233, 51, 51), fall(68, 169, 80), neutral(30, 50, 65);
    // With unit 100, volume fields are divided by it: 123456 in 13 gives 1234.56, shown as "1235",
    // and 12345678 gives "12.35万". Fields 19, 18 and 2427336 are not divided. Prices use three
    // decimals and are coloured against field 6. Columns 25 and 14 always rise and 31 and 2820564
    // always fall, even on "--". The price cell takes the colour of change 264648, and 3541450
    // shows no text.
    const struct
    {
        QList<QPair<quint32, double>> numbers;
        int column;
        QString text;
        QColor color;
    } cases[] = {
        {{{13, 123456}}, 13, u"1235"_s, neutral},
        {{{13, 12345678}}, 13, u"12.35万"_s, neutral},
        {{{49, 250}}, 49, u"3"_s, neutral},
        {{{25, 12345678}}, 25, u"12.35万"_s, rise},
        {{{31, 1000}}, 31, u"10"_s, fall},
        {{{14, 12345}}, 14, u"123"_s, rise},
        {{{2820564, 12345678}}, 2820564, u"12.35万"_s, fall},
        {{}, 14, u"--"_s, rise},
        {{{2820564, NoValue}}, 2820564, u"--"_s, fall},
        {{{6, 1.2}, {2722266, 1.2345}}, 2722266, u"1.234"_s, rise},
        {{{6, 1.2}, {24, 1.3}}, 24, u"1.300"_s, rise},
        {{{6, 1.2}, {30, 1.1}}, 30, u"1.100"_s, fall},
        {{{6, 1.2}, {24, 0}}, 24, u"0.000"_s, neutral},
        {{{6, 1.2}, {7, 1.2}}, 7, u"1.200"_s, neutral},
        {{{6, 1.2}}, 6, u"1.200"_s, neutral},
        {{{264648, -0.01}}, 10, u"--"_s, fall},
        {{{264648, 0.01}, {10, 1.21}}, 10, u"1.210"_s, rise},
        {{{264648, 0.01}}, 264648, u"0.010"_s, rise},
        {{{199112, 0}}, 199112, u"0.00"_s, neutral},
        {{{199112, 1.5}, {264648, 1}}, 199112, u"+1.50"_s, rise},
        {{{199112, -1.5}, {264648, -1}}, 199112, u"-1.50"_s, fall},
        {{{48, -0.5}}, 48, u"-0.50"_s, fall},
        {{{461256, 12.5}}, 461256, u"12.50"_s, rise},
        {{{526792, 3}}, 526792, u"3.00"_s, neutral},
        {{{1771976, 1.5}}, 1771976, u"1.50"_s, neutral},
        {{{1968584, 0.25}}, 1968584, u"0.25"_s, neutral},
        {{{19, 2.5e8}}, 19, u"2.50亿"_s, neutral},
        {{{18, 12000}}, 18, u"1.20万"_s, neutral},
        {{{2427336, 50000}}, 2427336, u"5.00万"_s, neutral},
        {{{3541450, 1e9}}, 3541450, u""_s, neutral},
    };
    FundFixture<ETFTableViewController> f;
    // The unit must arrive before the cases, since every volume text depends on it; both markets'
    // tables then sit in staticTextDic.
    f.answerUnit(100);
    ASSERT_EQ(f.list.volumeunit(), 100);
    ASSERT_EQ(f.list.staticTextDic().keys(), QStringList({u"USHJ"_s, u"USZJ"_s}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const QuoteRecord record = listRow(u"USZJ159915"_s, u"创业板ETF"_s, c.numbers);
        EXPECT_EQ(f.list.cellText(record, c.column, 0), c.text);
        EXPECT_TRUE(sameColor(f.list.cellColor(record, c.column), c.color)) << f.list.cellColor(record, c.column).name().toStdString();
    }
    const QuoteRecord record = listRow(u"USZJ159915"_s, u"创业板ETF"_s);
    // The code column drops the market, and column 1 with row index 6 shows "7". The name turns
    // from neutral to (0, 150, 255) once the fund is a self stock.
    EXPECT_EQ(f.list.cellText(record, 5, 0), u"159915"_s);
    EXPECT_EQ(f.list.cellText(record, 55, 0), u"创业板ETF"_s);
    EXPECT_EQ(f.list.cellText(record, 1, 6), u"7"_s);
    EXPECT_TRUE(sameColor(f.list.cellColor(record, 55), neutral));
    f.selfStocks.setSelfStocks({u"USZJ159915"_s});
    EXPECT_TRUE(sameColor(f.list.cellColor(record, 55), QColor(0, 150, 255)));
}

TEST(HuShenFundBaseTableViewController, VolumesShowNoValueWhileTheUnitIsUnknown)
{
    const QuoteRecord record = listRow(u"USHJ510050"_s, u"50ETF"_s,
                                       {{13, 123456}, {14, 500}, {25, 300}, {31, 200}, {49, 100}, {2820564, 400}});
    // A unit of -1 (answered) and 0 (never answered) both make every volume field "--".
    for (int unit : {-1, 0}) {
        SCOPED_TRACE(unit);
        FundFixture<ETFTableViewController> f;
        if (unit != 0)
            f.answerUnit(unit);
        EXPECT_EQ(f.list.volumeunit(), unit);
        for (int column : {13, 14, 25, 31, 49, 2820564})
            EXPECT_EQ(f.list.cellText(record, column, 0), u"--"_s) << column;
    }
    // A table without "volumeunit" leaves the unit unknown.
    FundFixture<ETFTableViewController> f;
    // Without "volumeunit" in the USHJ table the unit stays 0, even though USZJ answers with 100.
    f.service.injectText(StaticTextInstance, "pricedecimal=3&codedecimal=6&market=USHJ&");
    f.service.injectText(StaticTextInstance, staticText(u"USZJ"_s, 100));
    EXPECT_EQ(f.list.volumeunit(), 0);
    EXPECT_EQ(f.list.cellText(record, 13, 0), u"--"_s);
}

TEST(HuShenFundBaseTableViewController, APushMergesWithTheChangeRule)
{
    FundFixture<ETFTableViewController> f;
    f.show();
    // 510050 has previous close 1.2; 510300 has previous close 0.
    QList<QuoteRecord> rows{listRow(u"USHJ510050"_s, u"50ETF"_s, {{6, 1.2}, {10, 1.2}, {264648, 0.0}, {199112, 0.0}, {2722266, 1.1}}),
                            listRow(u"USHJ510300"_s, u"300ETF"_s, {{6, 0.0}, {10, 4.0}, {264648, 0.5}, {199112, 7.0}})};
    f.serveBoth(rows, 2);
    // 510050's pushed price of 1.234 gives change 0.034 and percentage 0.034 / 1.2 × 100 ≈ 2.8333.
    // Its NoValue 2722266 keeps 1.1, field 13 takes 5000, and the pushed name does not replace
    // "50ETF".
    f.list.dealWithPushData({listRow(u"USHJ510050"_s, u"改名"_s, {{10, 1.234}, {2722266, NoValue}, {13, 5000.0}}),
                             listRow(u"USHJ510300"_s, {}, {{10, 4.5}})});
    const QuoteRecord* pushed = nullptr;
    const QuoteRecord* zeroClose = nullptr;
    for (const QuoteRecord& row : f.list.page())
        (f.list.stockKeyOf(row) == u"USHJ510050"_s ? pushed : zeroClose) = &row;
    ASSERT_TRUE(pushed && zeroClose);
    EXPECT_NEAR(pushed->get(264648)->toDouble(), 0.034, 1e-9);
    EXPECT_NEAR(pushed->get(199112)->toDouble(), 2.8333333, 1e-6);
    EXPECT_EQ(pushed->get(2722266)->toDouble(), 1.1);
    EXPECT_EQ(pushed->get(13)->toDouble(), 5000.0);
    EXPECT_EQ(pushed->get(55)->toText(), u"50ETF"_s);
    // Against a previous close of 0 the new price stands without the old change.
    EXPECT_EQ(zeroClose->get(10)->toDouble(), 4.5);
    EXPECT_FALSE(zeroClose->contains(264648));
    EXPECT_FALSE(zeroClose->contains(199112));
}

TEST(HuShenFundBaseTableViewController, OpensAFundWithTheFundListContext)
{
    FundFixture<StructuredFundTableViewController> f;
    f.show();
    f.serveBoth(fundRows(11, u"USZJ"_s, 150000), 30);
    f.table()->selectRowIndexes({3});
    NotificationSpy spy(f.center, {AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification});
    // A double click first posts the jump and then the list context: request type 5, table id 367,
    // block 55313, index 3 and code USZJ150003.
    f.list.myTableIsDoubleClicked(f.list.myTable());
    ASSERT_EQ(spy.names(), QStringList({AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification}));
    const QVariantMap context = spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap();
    EXPECT_EQ(context.value(u"requesttype"_s).toInt(), 5);
    EXPECT_EQ(context.value(u"TableID"_s).toInt(), 367);
    EXPECT_EQ(context.value(u"blockid"_s).toInt(), 55313);
    EXPECT_EQ(context.value(u"Index"_s).toInt(), 3);
    EXPECT_EQ(context.value(u"SelectedCode"_s).toString(), u"USZJ150003"_s);
}

TEST(HuShenFundBaseTableViewController, ListsSetUpBackToBackBothEndWithTheUnit)
{
    FundFixture<ETFTableViewController> f;
    // The second list shares every service with the fixture's list, the static-text manager
    // included.
    LOFTableViewController second({&f.service, &f.pool, &f.timers, &f.center, &f.selfStocks, &f.staticTexts});
    second.view();
    // Each list asks for both markets, giving four static-table requests.
    EXPECT_EQ(f.requestCount(32), 4);
    f.answerUnit(100);
    // The static code tables called back the last list only.
    EXPECT_EQ(second.volumeunit(), 100);
    EXPECT_EQ(f.list.volumeunit(), 0);

    f.show();
    // Showing the first list asks again, six requests in all; once it holds its unit, hiding and
    // showing it sends no more.
    EXPECT_EQ(f.requestCount(32), 6);
    f.answerUnit(100);
    EXPECT_EQ(f.list.volumeunit(), 100);
    f.list.view()->hide();
    f.show();
    EXPECT_EQ(f.requestCount(32), 6);
}

TEST(HuShenFundBaseTableViewController, ADestroyedListRunsNothingThatWasPending)
{
    FundFixture<ETFTableViewController> f;
    auto list = std::make_unique<LOFTableViewController>(
        QVTableServices{&f.service, &f.pool, &f.timers, &f.center, &f.selfStocks, &f.staticTexts});
    int actions = 0;
    list->setRefreshRightViewBlock([&](const QVariantList&) { ++actions; });
    list->view()->resize(700, 300);
    list->view()->show();
    const FakeQuoteRequest page = f.lastRequest(7);
    // Block 61324 goes out in hexadecimal as "EF8C".
    ASSERT_EQ(page.value(u"blockid"_s), u"EF8C"_s);
    const QList<QuoteRecord> rows = fundRows(3);
    f.serve(rows, 3);
    const FakeQuoteRequest secondStage = f.lastRequest(7);
    ASSERT_NE(secondStage.instance(), page.instance());
    // The list is destroyed while its second stage and static tables are still pending.
    list.reset();

    // The late answers reach no destroyed list, so its block is never called.
    f.serve(extraRows(rows), 3);
    f.answerUnit(100);
    EXPECT_EQ(actions, 0);
    // The static code tables still serve the lists that remain.
    f.show();
    f.answerUnit(100);
    EXPECT_EQ(f.list.volumeunit(), 100);
}

TEST(HuShenFundBaseTableViewController, FundListFillsFromTheQuoteServerInTwoStages)
{
    FakeQuoteServer server;
    QList<FakeQuoteServer::Row> rows;
    for (int i = 0; i < 12; ++i) {
        // Row i has previous close 1.0 + 0.1i, latest previous × (1 + (6−i)/100) and percentage
        // 6−i, with codes 510000, 510005, up to 510055; row 0 leads the descending sort.
        const double previous = 1.0 + i * 0.1;
        const double latest = previous * (1 + (6 - i) / 100.0);
        rows.append({{5, u"USHJ5100%1"_s.arg(i * 5, 2, 10, QLatin1Char('0'))}, {55, u"基金%1号"_s.arg(i + 1)},
                     {6, previous}, {10, latest}, {264648, latest - previous}, {199112, (6 - i) * 1.0},
                     {2722266, previous * 1.01}, {13, 1.2e7 * (i + 1)}, {49, 1500.0 + i * 100}, {48, (i % 3 - 1) * 0.12},
                     {1968584, 0.8 + i * 0.1}, {1771976, 1.1 + i * 0.1}, {461256, (i % 5 - 2) * 10.0}, {526792, 3.2},
                     {24, latest - 0.001}, {30, latest + 0.001}, {25, 40000.0}, {31, 35000.0}, {14, 6.0e6}, {2820564, 5.5e6},
                     {7, previous}, {8, latest * 1.01}, {9, previous * 0.98}, {19, 1.2e8 * (i + 1)}, {18, 3000.0 + i},
                     {2427336, 40000.0}});
    }
    server.setRows(rows);
    server.setStaticTable(u"USHJ"_s, 3, 6, 100);
    ASSERT_TRUE(server.listen());
    QTemporaryDir caches;
    // Caches go to a temporary directory; the end of the test waits for the archive and resets the
    // override, as FundFixture does.
    AppPaths::setCachesPath(caches.filePath(u"caches"_s));
    FakeTimerFactory timers;
    MacDataService service{std::make_unique<MacDataServiceSocketTransport>(&timers)};
    SubscribeDataPool pool(&service);
    NotificationCenter center;
    RecordingSelfStock selfStocks;
    selfStocks.setSelfStocks({u"USHJ510010"_s});
    QThreadPool archive;
    // A single archive thread; waitForDone at the end lets its tasks finish before the override is
    // reset.
    archive.setMaxThreadCount(1);
    QVStaticTextManager staticTexts(&service, &archive);
    // The list gets the same six services the fixtures pass, here backed by a socket transport.
    ETFTableViewController list({&service, &pool, &timers, &center, &selfStocks, &staticTexts});
    service.connect(u"127.0.0.1"_s, server.port(), 5.0, nullptr, "login");
    list.view()->resize(1400, 320);
    list.view()->show();

    // Waits for both stages and the static table: twelve codes and a positive unit.
    ASSERT_TRUE(waitFor([&] { return list.allCodesNum() == 12u && list.volumeunit() > 0; }));
    EXPECT_EQ(list.stockKeyOf(list.page().first()), u"USHJ510000"_s);
    EXPECT_EQ(list.tableViewCell(0, 1771976).text, u"1.10"_s);
    EXPECT_EQ(list.tableViewCell(0, 199112).text, u"+6.00"_s);
    // Row 0's field 13 of 1.2e7, divided by a unit of 100, gives 120000, shown as "12.00万".
    EXPECT_EQ(list.tableViewCell(0, 13).text, u"12.00万"_s);
    EXPECT_EQ(list.baseTable()->selectedRowIndexes(), (std::set<qint64>{0}));

    const QImage image = list.view()->grab().toImage();
    EXPECT_EQ(image.size(), QSize(1400, 320));
    if (const QByteArray path = qgetenv("QOVAN_LIST_SNAPSHOT"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
    archive.waitForDone();
    AppPaths::resetOverrides();
}
