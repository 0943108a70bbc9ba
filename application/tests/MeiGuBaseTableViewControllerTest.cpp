/*
 * Tests the three US-stock quote lists built on MeiGuBaseTableViewController, mostly against a
 * fake data service and once against a quote server over a socket. Each list first asks for a
 * sorted page, then writes one follow-up per item in FollowUpItems for that page's codes. The page
 * is shown, selected and subscribed only when the three results other than 402 have arrived, in
 * any order; the later 402 answer is merged without another reload. MeiGuFixture adds helpers to
 * QuoteListFixture that answer these follow-ups and find shown rows by key. The tests then check
 * pushes, cell text and colour, selection callbacks, double-click notifications and the local
 * sort.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/AllMeiGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/WellKnowMGTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/ZhongGaiGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"

#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include "NotificationSpy.h"
#include "QuoteListFixture.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
// The lists treat this value as absent: a cell holding it reads "--", and a push carrying it
// leaves the cell's earlier value in place.
constexpr double NoValue = 4294967295.0;
// The follow-up items in the order the list writes them; the server test sees 1566, 1005, 1002 and
// then 402, each for UNQS before UNYN. This is also the default order in which answerFollowUps
// replies.
const QList<int> FollowUpItems{1566, 1005, 1002, 402};

// US stocks "UNQS100", "UNQS101", ... with the page fields of the all-stocks list, change %
// falling row by row.
QList<QuoteRecord> usRows(int count, const QString& market = u"UNQS"_s, int firstCode = 100)
{
    // Row i gets 20 − 0.5i in field 10, 10 − 0.5i in 264648 and 100 − 5i in 199112, so row 2 reads
    // 19.0, 9.0 and 90. A list sorted by 199112 descending therefore keeps the served order.
    // Fields 3541450 at 2.0e9 and 1566 at 2.5e8 render as 20.00亿 and 2.50亿 until a follow-up or a
    // push changes them.
    QList<QuoteRecord> rows;
    for (int i = 0; i < count; ++i) {
        rows.append(listRow(market + QString::number(firstCode + i), u"美股%1"_s.arg(i),
                            {{6, 10.0}, {10, 20.0 - i * 0.5}, {264648, 10.0 - i * 0.5}, {199112, 100.0 - i * 5},
                             {8, 21.0}, {9, 9.5}, {526792, 3.0}, {13, 1.0e6}, {3541450, 2.0e9}, {1566, 2.5e8}}));
    }
    return rows;
}

// The financial items and total shares of the rows' stocks.
QList<QuoteRecord> followUpRows(const QList<QuoteRecord>& rows)
{
    // Each answer is keyed by the row's field 5 and carries all four items. Field 1566 is negated
    // to -2.5e8, so a cell reading -2.50亿 can only have come from the follow-up. Field 402 is
    // 1.0e9, so a pushed price of 150.5 yields a market value of 1505.00亿.
    QList<QuoteRecord> answers;
    for (const QuoteRecord& row : rows)
        answers.append(listRow(row.get(5)->toText(), {}, {{1566, -2.5e8}, {1005, 1.5}, {1002, 0.004}, {402, 1.0e9}}));
    return answers;
}

// Adds to QuoteListFixture the steps that complete a page: answering each follow-up, serving a
// page together with all its follow-ups, and finding a shown row by its stock key.
template <class List>
struct MeiGuFixture : QuoteListFixture<List>
{
    // The page's follow-ups answered in the given order.
    void answerFollowUps(const QList<QuoteRecord>& rows, const QList<int>& order = FollowUpItems)
    {
        // Every answer is built from the same rows and carries all four items. The order passed
        // decides which answer completes the page, and leaving an item out keeps that follow-up
        // unanswered.
        const QList<QuoteRecord> answers = followUpRows(rows);
        for (int item : order)
            this->answerFollowUp(item, answers);
    }
    // Serves a page and answers all four follow-ups in the default order, which is everything a
    // page needs before it is shown, selected and subscribed.
    void serveAll(const QList<QuoteRecord>& rows, int total)
    {
        this->serve(rows, total);
        answerFollowUps(rows);
    }
    // Searches the shown page rather than the model, so only rows of the current page are found.
    // When no row has the key, the test is marked failed and a static empty record is returned.
    // Because it is static, the returned reference stays valid, and the caller's get or contains
    // runs on an empty record.
    const QuoteRecord& row(const QString& key) const
    {
        for (const QuoteRecord& row : this->list.page()) {
            if (this->list.stockKeyOf(row) == key)
                return row;
        }
        static const QuoteRecord none;
        ADD_FAILURE() << "no row " << key.toStdString();
        return none;
    }
    // The cell text for one column of the keyed row, passing 0 as cellText's last argument; a key
    // that is not found yields the empty record's text.
    QString cell(const QString& key, int column) const { return this->list.cellText(row(key), column, 0); }
};

// Checks one leaf list: its ids, data types and default sort (199112 descending), and that nothing
// is written before show(). It also checks that the page request starts at row 0 and carries the
// block id in upper-case hex; for example, 56391 becomes DC47.
template <class List>
void expectLeaf(qint64 blockID, qint64 tableID, const QList<int>& dataTypes, quint64 requestType)
{
    MeiGuFixture<List> f;
    SCOPED_TRACE(tableID);
    EXPECT_EQ(f.list.blockID(), blockID);
    EXPECT_EQ(f.list.tableID(), tableID);
    EXPECT_EQ(f.list.tableInfo(), u"MeiGuStock"_s);
    EXPECT_EQ(f.list.dataTypes(), dataTypes);
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    // The list writes nothing until its view is shown; only show() sends the first page request.
    EXPECT_TRUE(f.service.writes().isEmpty());
    f.show();
    const FakeQuoteRequest page = f.lastRequest(7);
    EXPECT_EQ(page.value(u"blockid"_s), QString::number(blockID, 16).toUpper());
    EXPECT_EQ(page.value(u"sortbegin"_s), u"0"_s);
    // The request type is held both by the list and by its request module, and the two must agree.
    EXPECT_EQ(f.list.tableRequestModule()->currentRequestType(), requestType);
    EXPECT_EQ(f.list.requestType(), requestType);
    f.serve(usRows(2), 2);
    QStringList asked;
    for (int id : dataTypes)
        asked.append(QString::number(id));
    // After the page is served, the last follow-up written asks for 402 alone. The service's
    // second write carries the leaf's full data-type list, in the list's own order.
    EXPECT_EQ(f.lastRequest(1).list(u"datatype"_s), QStringList{u"402"_s});
    EXPECT_EQ(FakeQuoteRequest::parse(0, f.service.writes()[1].text).list(u"datatype"_s), asked);

    // Every column of the layout is one the cells show.
    QuoteRecord full = listRow(u"UNQS100"_s, u"甲"_s);
    // Every layout column is set to 1.0 first, and then code and name are reset as text. An empty
    // cell therefore means the list renders nothing for that identifier.
    for (const auto& column : f.model()->columns())
        full.set(column.identifier.toUInt(), QuoteValue(1.0));
    full.set(5, QuoteValue(u"UNQS100"_s));
    full.set(55, QuoteValue(u"甲"_s));
    for (const auto& column : f.model()->columns())
        EXPECT_FALSE(f.list.cellText(full, column.identifier.toInt(), 0).isEmpty()) << column.identifier.toStdString();
}

// Returns the stock keys of the rows in order, so a page's row order can be compared with an
// expected list.
QList<QString> keysOf(const QList<QuoteRecord>& rows)
{
    QList<QString> keys;
    for (const QuoteRecord& row : rows)
        keys.append(QVQuoteListController::stockKeyOf(row));
    return keys;
}
}

// The all-stocks list asks for 24 data types and the selected-stock lists for 21, which lack
// 199112, 264648 and 526792. Only table 352 maps to request type 5; every other id tried,
// including 0, 341 and -352, maps to 1.
TEST(MeiGuBaseTableViewController, LeavesChooseTheirBlockTableAndRequestType)
{
    const QList<int> setA = MeiGuBaseTableViewController::allStocksDataTypes();
    const QList<int> setB = MeiGuBaseTableViewController::selectedStocksDataTypes();
    EXPECT_EQ(setA.size(), 24);
    EXPECT_EQ(setB.size(), 21);
    for (int id : {199112, 264648, 526792})
        EXPECT_FALSE(setB.contains(id)) << id;
    expectLeaf<AllMeiGuTableViewController>(56391, 351, setA, 1);
    expectLeaf<ZhongGaiGuTableViewController>(56051, 352, setB, 5);
    expectLeaf<WellKnowMGTableViewController>(54148, 353, setB, 1);
    for (const auto& [tableID, type] : QList<QPair<qint64, quint64>>{{351, 1}, {352, 5}, {353, 1}, {0, 1}, {341, 1}, {-352, 1}})
        EXPECT_EQ(MeiGuBaseTableViewController::getTableRequestTypeWithTableID(tableID), type) << tableID;
}

// Serves 11 of 40 codes and answers 1002, 1566 and 1005 out of the default order. Before the third
// answer there is no reload, subscription or selection. The third answer shows the page once,
// sizes the model to all 40 codes, selects row 0 and tells the host once, with the table info at
// index 2.
TEST(MeiGuBaseTableViewController, ThePageIsShownOnceAtTheThirdFinancialResultInAnyOrder)
{
    MeiGuFixture<AllMeiGuTableViewController> f;
    QList<QVariantList> records;
    f.list.setSeletedRowDidChangedBlock([&](const QVariantList& record) { records.append(record); });
    QSignalSpy reloads(f.table(), &QVBaseTableView::dataReloaded);
    f.show();
    const QList<QuoteRecord> rows = usRows(11);
    f.serve(rows, 40);
    // The page stands, unshown, and its four follow-ups are out.
    EXPECT_EQ(f.list.page().size(), 11);
    for (int item : FollowUpItems) {
        ASSERT_EQ(f.followUpWrites(item).size(), 1) << item;
        // Each follow-up lists all 11 codes of the page.
        EXPECT_EQ(FakeQuoteRequest::parse(0, f.followUpWrites(item)[0].text).list(u"codelist"_s).size(), 11) << item;
    }
    const qsizetype before = reloads.count();
    const QList<QuoteRecord> answers = followUpRows(rows);
    const QList<int> order{1002, 1566, 1005};
    for (int i = 0; i < order.size(); ++i) {
        EXPECT_EQ(reloads.count(), before) << order[i];
        EXPECT_TRUE(f.subscriptionTexts().isEmpty());
        EXPECT_TRUE(f.table()->selectedRowIndexes().empty());
        f.answerFollowUp(order[i], answers);
        // requestCount counts the financial results received, rising by one with each answer here.
        EXPECT_EQ(f.list.requestCount(), i + 1);
    }
    EXPECT_EQ(reloads.count(), before + 1);
    EXPECT_EQ(f.list.allCodesNum(), 40u);
    EXPECT_EQ(f.model()->rowCount(), 40);
    // The first row shows the follow-up's -2.5e8 in place of the page's +2.5e8. Field 1002 at
    // 0.004 rounds to 0.00.
    EXPECT_EQ(f.list.tableViewCell(0, 1566).text, u"-2.50亿"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 1005).text, u"1.50"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 1002).text, u"0.00"_s);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
    EXPECT_FALSE(f.subscriptionTexts().isEmpty());
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].value(2).toString(), u"MeiGuStock"_s);

    // The total shares come last and show nothing new.
    f.answerFollowUp(402, answers);
    EXPECT_EQ(reloads.count(), before + 1);
    EXPECT_EQ(f.row(u"UNQS100"_s).get(402)->toDouble(), 1.0e9);
    EXPECT_FALSE(f.list.requestFromZero());
}

// With five rows across two markets, each item goes out as two writes, one per market, and the
// four items' first writes carry four distinct instances. A result counts only once both markets'
// writes are answered. An answer carrying every item fills only the item that was asked for.
TEST(MeiGuBaseTableViewController, EachFollowUpHasItsOwnInstanceAndReachesOnlyItsOwnModule)
{
    MeiGuFixture<AllMeiGuTableViewController> f;
    f.show();
    QList<QuoteRecord> rows = usRows(3);
    rows.append(usRows(2, u"UNYN"_s, 200));
    f.serve(rows, 5);
    std::set<long> instances;
    for (int item : FollowUpItems) {
        // One request per item, written once per market.
        ASSERT_EQ(f.followUpWrites(item).size(), 2) << item;
        instances.insert(f.followUpWrites(item)[0].instance);
    }
    EXPECT_EQ(instances.size(), 4u);

    // Each answer carries every item; only the asked one is taken, and only when both markets
    // have answered does the result count.
    const QList<QuoteRecord> answers = followUpRows(rows);
    const QList<FakeDataServiceWrite> netProfit = f.followUpWrites(1566);
    // Only the first market's 1566 write has been answered, so no result is counted yet.
    f.answerData(netProfit[0], answers);
    EXPECT_EQ(f.list.requestCount(), 0);
    f.answerData(netProfit[1], answers);
    EXPECT_EQ(f.list.requestCount(), 1);
    for (const QString& key : {u"UNQS100"_s, u"UNYN201"_s}) {
        EXPECT_EQ(f.cell(key, 1566), u"-2.50亿"_s);
        EXPECT_EQ(f.cell(key, 1005), u"--"_s);
        EXPECT_FALSE(f.row(key).contains(402));
    }
    // A 402 answer never counts as a financial result, so requestCount stays at 1.
    f.answerFollowUp(402, answers);
    EXPECT_EQ(f.list.requestCount(), 1);
    EXPECT_EQ(f.cell(u"UNYN200"_s, 1002), u"--"_s);
    f.answerFollowUp(1002, answers);
    EXPECT_EQ(f.list.requestCount(), 2);
    EXPECT_EQ(f.cell(u"UNYN200"_s, 1002), u"0.00"_s);
    EXPECT_EQ(f.cell(u"UNYN200"_s, 1005), u"--"_s);
}

// Runs twice: once with answers that hold only names, and once with every follow-up failed. Either
// way the page shows once, with three results counted, and keeps its own values. UNQS100 keeps its
// positive 2.50亿 and UNQS101 keeps the name 美股1 rather than the answer's 别名.
TEST(MeiGuBaseTableViewController, AFollowUpWithoutItsItemOrFailedLeavesWhatThePageBrought)
{
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failed" : "records without the item");
        MeiGuFixture<AllMeiGuTableViewController> f;
        QSignalSpy reloads(f.table(), &QVBaseTableView::dataReloaded);
        f.show();
        QList<QuoteRecord> rows = usRows(2);
        // Row 1 loses 1566, so its cell must stay -- after empty or failed follow-ups.
        rows[1].erase(1566);
        f.serve(rows, 2);
        const qsizetype before = reloads.count();
        for (int item : FollowUpItems) {
            if (fail)
                f.failFollowUp(item);
            else
                f.answerFollowUp(item, {listRow(u"UNQS100"_s, {}), listRow(u"UNQS101"_s, u"别名"_s)});
        }
        EXPECT_EQ(reloads.count(), before + 1);
        EXPECT_EQ(f.list.requestCount(), 3);
        EXPECT_EQ(f.cell(u"UNQS100"_s, 1566), u"2.50亿"_s);
        EXPECT_EQ(f.cell(u"UNQS101"_s, 1566), u"--"_s);
        EXPECT_EQ(f.cell(u"UNQS101"_s, 55), u"美股1"_s);
        for (int item : {1005, 1002})
            EXPECT_EQ(f.cell(u"UNQS100"_s, item), u"--"_s) << item;
        // Without total shares a pushed price leaves the market value as the page brought it.
        f.list.dealWithPushData({listRow(u"UNQS100"_s, {}, {{10, 150.5}})});
        // With no 402 merged, the market value stays at the page's 2.0e9, while the pushed price
        // itself is still taken.
        EXPECT_EQ(f.cell(u"UNQS100"_s, 3541450), u"20.00亿"_s);
        EXPECT_EQ(f.cell(u"UNQS100"_s, 10), u"150.500"_s);
    }
}

// WellKnowMG never gets its 1002 answer, so the page stays held with two results counted and no
// subscription. The next reload still starts at row 0. A complete second page is then shown in
// place of the first, with its first row selected.
TEST(MeiGuBaseTableViewController, AMissingFinancialResultHoldsThePageUntilALaterReloadCompletes)
{
    MeiGuFixture<WellKnowMGTableViewController> f;
    QSignalSpy reloads(f.table(), &QVBaseTableView::dataReloaded);
    f.show();
    const QList<QuoteRecord> first = usRows(11);
    f.serve(first, 11);
    f.answerFollowUps(first, {1566, 1005, 402});
    const qsizetype before = reloads.count();
    EXPECT_EQ(f.list.requestCount(), 2);
    EXPECT_TRUE(f.subscriptionTexts().isEmpty());

    // Eight seconds on the fake timers makes the list send its next page request; the tests use
    // the same step wherever a reload is needed.
    f.timers.advance(8s);
    // Still from row 0: no page has been shown yet.
    EXPECT_EQ(f.lastRequest(7).value(u"sortbegin"_s), u"0"_s);
    const QList<QuoteRecord> second = usRows(11, u"UNYN"_s, 300);
    f.serveAll(second, 11);
    EXPECT_EQ(reloads.count(), before + 1);
    EXPECT_EQ(keysOf(f.list.page()).first(), u"UNYN300"_s);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
    EXPECT_FALSE(f.subscriptionTexts().isEmpty());
}

// The first page's 402 follow-up is answered only after the next page request has gone out. Its
// total shares are then not merged into the row that is still shown.
TEST(MeiGuBaseTableViewController, AReloadDropsTheLateTotalSharesOfThePreviousPage)
{
    MeiGuFixture<AllMeiGuTableViewController> f;
    f.show();
    const QList<QuoteRecord> rows = usRows(4);
    f.serve(rows, 4);
    f.answerFollowUps(rows, {1566, 1005, 1002});
    const QList<FakeDataServiceWrite> lateShares = f.followUpWrites(402);
    ASSERT_EQ(lateShares.size(), 1);
    f.timers.advance(8s);
    f.answerData(lateShares[0], followUpRows(rows));
    EXPECT_FALSE(f.row(u"UNQS100"_s).contains(402));
}

TEST(MeiGuBaseTableViewController, APushMergesPricesMarketValueAmplitudeAndChange)
{
    MeiGuFixture<AllMeiGuTableViewController> f;
    f.show();
    const QList<QuoteRecord> rows = usRows(3);
    f.serve(rows, 3);
    f.answerFollowUps(rows, {1566, 1005, 1002});
    // Before the total shares: the market value stays.
    f.list.dealWithPushData({listRow(u"UNQS100"_s, {}, {{10, 150.5}})});
    EXPECT_EQ(f.cell(u"UNQS100"_s, 3541450), u"20.00亿"_s);
    f.answerFollowUp(402, followUpRows(rows));
    // With 402 at 1.0e9, the pushed price of 150.5 gives 1.505e11, shown as 1505.00亿.
    f.list.dealWithPushData({listRow(u"UNQS100"_s, {}, {{10, 150.5}})});
    EXPECT_EQ(f.cell(u"UNQS100"_s, 3541450), u"1505.00亿"_s);

    // The cases push into UNQS101 one after another on the same row, so each starts from what the
    // earlier cases left. For example, the price of 12 set in the second case gives a change of
    // 2.000 in the third.
    struct Case
    {
        const char* name;
        QList<QPair<quint32, double>> pushed;
        QList<QPair<int, QString>> cells;
    };
    // In the first case, amplitude is (11 − 9) / 10 = 20.00, change is 10.5 − 10 = 0.500 and
    // change % is 0.5 / 10 = +5.00. Pushed computed fields are ignored and recomputed: with price
    // 12, previous close 10 and 1.0e9 shares, the cells read +20.00 and 120.00亿 rather than the
    // pushed 99 and 1.
    const Case cases[] = {
        {"amplitude", {{8, 11.0}, {9, 9.0}, {6, 10.0}, {10, 10.5}}, {{526792, u"20.00"_s}, {264648, u"0.500"_s}, {199112, u"+5.00"_s}}},
        {"previous close 0 keeps the amplitude; the change shows no value", {{6, 0.0}, {10, 12.0}}, {{526792, u"20.00"_s}, {264648, u"--"_s}, {199112, u"--"_s}, {10, u"12.000"_s}}},
        {"a low of 0 keeps the amplitude", {{6, 10.0}, {9, 0.0}}, {{526792, u"20.00"_s}, {264648, u"2.000"_s}}},
        {"the no-value is not taken", {{8, NoValue}, {9, 9.0}, {10, NoValue}}, {{8, u"11.000"_s}, {10, u"12.000"_s}}},
        {"pushed computed fields are not taken", {{526792, 99.0}, {199112, 99.0}, {3541450, 1.0}}, {{526792, u"20.00"_s}, {199112, u"+20.00"_s}, {3541450, u"120.00亿"_s}}},
        {"book and week values", {{25, 1200.0}, {31, 3.0e4}, {95, 30.5}, {96, 8.25}, {49, 100.0}, {2034120, 15.5}, {1149395, 2.25}},
         {{25, u"1200"_s}, {31, u"3.00万"_s}, {95, u"30.500"_s}, {96, u"8.250"_s}, {49, u"100"_s}, {2034120, u"15.50"_s}, {1149395, u"2.25"_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.list.dealWithPushData({listRow(u"UNQS101"_s, {}, c.pushed)});
        for (const auto& [column, text] : c.cells)
            EXPECT_EQ(f.cell(u"UNQS101"_s, column), text) << column;
    }
}

// ZhongGaiGu does not ask for 199112, 264648 or 526792, so those cells read -- even though the
// page holds fields 6, 10, 8 and 9. A push with previous close 10 and price 10.5 then fills them
// from the page's 11 and 9: 0.500, +5.00 and 20.00.
TEST(MeiGuBaseTableViewController, TheSelectedStocksListsShowChangeAndAmplitudeOnlyAfterAPush)
{
    MeiGuFixture<ZhongGaiGuTableViewController> f;
    f.show();
    QList<QuoteRecord> rows{listRow(u"UNYN100"_s, u"甲"_s, {{6, 10.0}, {10, 10.2}, {8, 11.0}, {9, 9.0}})};
    f.serveAll(rows, 1);
    for (int column : {199112, 264648, 526792})
        EXPECT_EQ(f.list.tableViewCell(0, column).text, u"--"_s) << column;
    // Without a previous close nothing is computed: no false 0.00.
    f.list.dealWithPushData({listRow(u"UNYN100"_s, {}, {{6, 0.0}, {10, 10.5}})});
    EXPECT_EQ(f.list.tableViewCell(0, 526792).text, u"--"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 264648).text, u"--"_s);
    f.list.dealWithPushData({listRow(u"UNYN100"_s, {}, {{6, 10.0}, {10, 10.5}})});
    EXPECT_EQ(f.list.tableViewCell(0, 264648).text, u"0.500"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 199112).text, u"+5.00"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 526792).text, u"20.00"_s);
}

// Column 10 takes its colour from the sign of 264648, and columns 7, 24 and 30 from a comparison
// with field 6: 10.5 against 10 rises, 9.5 falls, and equal or 0 stays neutral. Financial items
// stay neutral, and columns 625490 and 19 render no text. Rounding shows no negative zero: 1005 at
// -0.004 reads 0.00, while 1002 at -0.006 reads -0.01.
TEST(MeiGuBaseTableViewController, FormatsAndColoursCells)
{
    MeiGuFixture<AllMeiGuTableViewController> f;
    f.selfStocks.setSelfStocks({u"UNQS100"_s});
    const QColor rise = QVTools::riseColor();
    const QColor fall = QVTools::fallColor();
    const QColor neutral = QVTools::neutralColor();
    struct Case
    {
        int column;
        QList<QPair<quint32, double>> values;
        QString text;
        QColor colour;
    };
    // Columns 25 and 95 read as falling and columns 31 and 96 as rising whatever their value; 96
    // does so even with no value at all.
    const QList<Case> cases{
        {10, {{10, 12.3456}, {264648, 0.5}}, u"12.346"_s, rise},
        {10, {{10, 9.0}, {264648, -1.0}}, u"9.000"_s, fall},
        {264648, {{264648, NoValue}}, u"--"_s, neutral},
        {199112, {{199112, -1.2}, {264648, -0.12}}, u"-1.20"_s, fall},
        {199112, {{199112, 0.0}}, u"0.00"_s, neutral},
        {199112, {{199112, 1.234}, {264648, 0.1}}, u"+1.23"_s, rise},
        {7, {{7, 10.0}, {6, 10.0}}, u"10.000"_s, neutral},
        {7, {{7, 0.0}, {6, 10.0}}, u"0.000"_s, neutral},
        {7, {{7, 10.5}, {6, 10.0}}, u"10.500"_s, rise},
        {24, {{24, 9.5}, {6, 10.0}}, u"9.500"_s, fall},
        {30, {{30, NoValue}, {6, 10.0}}, u"--"_s, neutral},
        {25, {{25, 2.0e4}}, u"2.00万"_s, fall},
        {95, {{95, 30.0}}, u"30.000"_s, fall},
        {31, {{31, 500.0}}, u"500"_s, rise},
        {96, {{96, 5.0}}, u"5.000"_s, rise},
        {96, {}, u"--"_s, rise},
        {1002, {{1002, 0.004}}, u"0.00"_s, neutral},
        {1002, {{1002, -0.006}}, u"-0.01"_s, neutral},
        {1005, {{1005, 1.5}}, u"1.50"_s, neutral},
        {1005, {{1005, -0.004}}, u"0.00"_s, neutral},
        {1566, {{1566, -2.5e8}}, u"-2.50亿"_s, neutral},
        {3541450, {{3541450, 150.5e9}}, u"1505.00亿"_s, neutral},
        {526792, {{526792, 20.0}}, u"20.00"_s, neutral},
        {2034120, {{2034120, -3.456}}, u"-3.46"_s, neutral},
        {13, {{13, 5.0e12}}, u"5.00万亿"_s, neutral},
        {625490, {{625490, 1.0}}, QString(), neutral},
        {19, {{19, 1.0e8}}, QString(), neutral},
    };
    for (const Case& c : cases) {
        const QuoteRecord record = listRow(u"UNQS101"_s, u"乙"_s, c.values);
        EXPECT_EQ(f.list.cellText(record, c.column, 4), c.text) << c.column;
        EXPECT_EQ(f.list.cellColor(record, c.column), c.colour) << c.column << " " << c.text.toStdString();
    }
    // UNQS100 is in the fixture's self-stock list, so its name cell takes the colour (0, 150,
    // 255), while UNQS101's stays neutral. The code column shows the code without its UNQS prefix.
    const QuoteRecord selfStock = listRow(u"UNQS100"_s, u"甲"_s);
    EXPECT_EQ(f.list.cellText(selfStock, 5, 4), u"100"_s);
    EXPECT_EQ(f.list.cellText(selfStock, 1, 4), u"5"_s);
    EXPECT_EQ(f.list.cellText(selfStock, 55, 4), u"甲"_s);
    EXPECT_EQ(f.list.cellColor(selfStock, 55), QColor(0, 150, 255));
    EXPECT_EQ(f.list.cellColor(listRow(u"UNQS101"_s, u"乙"_s), 55), neutral);
}

// An empty callable passed to the setter is ignored. The host hears of the selection once after
// each time the list appears, not on reloads that only move the selected stock.
TEST(MeiGuBaseTableViewController, TheHostIsToldOnTheFirstReselectionAfterEachAppearance)
{
    MeiGuFixture<AllMeiGuTableViewController> f;
    QList<QVariantList> records;
    f.list.setSeletedRowDidChangedBlock([&](const QVariantList& record) { records.append(record); });
    // An empty callable keeps the installed one.
    f.list.setSeletedRowDidChangedBlock({});
    ASSERT_TRUE(bool(f.list.seletedRowDidChangedBlock()));
    f.show();
    QList<QuoteRecord> rows = usRows(11);
    f.serveAll(rows, 11);
    ASSERT_EQ(records.size(), 1);
    // The record holds code, market and table info, followed by an inner list of name, code,
    // fields 10, 199112 and 264648, and market. For row 0 of usRows, that is 20.0, 100.0 and 10.0.
    EXPECT_EQ(records[0], (QVariantList{u"100"_s, u"UNQS"_s, u"MeiGuStock"_s,
                                        QVariantList{u"美股0"_s, u"100"_s, 20.0, 100.0, 10.0, u"UNQS"_s}}));
    EXPECT_EQ(f.list.selectedCode(), u"UNQS100"_s);
    EXPECT_EQ(f.table()->paramsDic().value(u"StockCode"_s).toString(), u"100"_s);
    EXPECT_EQ(f.table()->paramsDic().value(u"Market"_s).toString(), u"UNQS"_s);

    // A later reload that moves the stock follows it silently.
    std::swap(rows[0], rows[2]);
    f.timers.advance(8s);
    f.serveAll(rows, 11);
    EXPECT_EQ(records.size(), 1);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{2}));

    // Back on screen: the first reselection reaches the host again.
    f.list.view()->hide();
    f.show();
    f.serveAll(rows, 11);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].value(0).toString(), u"100"_s);

    // A row without a name gives an empty inner list.
    rows[4].erase(55);
    f.timers.advance(8s);
    f.serveAll(rows, 11);
    // Selecting row 4 by hand is a reselection, so it reaches the host even though the page was
    // already shown.
    f.table()->selectRowIndexes({4});
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[2].value(3).toList(), QVariantList());

    // The remembered stock leaves the page: no remembered selection, the highlight stays.
    f.timers.advance(8s);
    f.serveAll(usRows(11, u"UNYN"_s, 500), 11);
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{4}));
    EXPECT_EQ(records.size(), 3);
}

// Double-clicking the selected row posts the jump notification and then the table context. The
// context's request type, table id and block id come from the list: 5, 352 and 56051 for
// ZhongGaiGu, and 1, 351 and 56391 for all stocks.
TEST(MeiGuBaseTableViewController, OpensAStockWithTheListsOwnRequestType)
{
    const auto open = [](auto& f, qint64 expectedType, qint64 tableID, qint64 blockID) {
        f.show();
        f.serveAll(usRows(11), 30);
        f.table()->selectRowIndexes({3});
        // The spy is created after the page is shown, so only the double-click's notifications are
        // recorded.
        NotificationSpy spy(f.center, {AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification});
        f.list.myTableIsDoubleClicked(f.list.myTable());
        ASSERT_EQ(spy.names(), QStringList({AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification}));
        const QVariantMap context = spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap();
        EXPECT_EQ(context.value(u"requesttype"_s).toLongLong(), expectedType);
        EXPECT_EQ(context.value(u"TableID"_s).toLongLong(), tableID);
        EXPECT_EQ(context.value(u"blockid"_s).toLongLong(), blockID);
        EXPECT_EQ(context.value(u"sortid"_s).toLongLong(), 199112);
        EXPECT_EQ(context.value(u"sortorder"_s).toString(), u"D"_s);
        EXPECT_EQ(context.value(u"Index"_s).toInt(), 3);
        EXPECT_EQ(context.value(u"SelectedCode"_s).toString(), u"UNQS103"_s);
    };
    {
        MeiGuFixture<ZhongGaiGuTableViewController> f;
        open(f, 5, 352, 56051);
    }
    {
        MeiGuFixture<AllMeiGuTableViewController> f;
        open(f, 1, 351, 56391);
    }
}

// The rows carry 1566 as 3, 1 and 2, an empty string, and the no-value. Sorted by 1566 in either
// direction, the three numbers order themselves and the two rows without a number come last.
// Sorted by name, the Latin names precede the Chinese one and the nameless row is last. Sorted by
// code descending, the order runs from 104 down to 100.
TEST(MeiGuBaseTableViewController, TheLocalSortIsATotalOrderWithRowsWithoutTheValueLast)
{
    MeiGuFixture<AllMeiGuTableViewController> f;
    f.show();
    QList<QuoteRecord> rows{listRow(u"UNQS100"_s, u"Beta"_s, {{1566, 3.0}}), listRow(u"UNQS101"_s, u"阿尔法"_s),
                            listRow(u"UNQS102"_s, {}, {{1566, NoValue}}), listRow(u"UNQS103"_s, u"Alpha"_s, {{1566, 1.0}}),
                            listRow(u"UNQS104"_s, u"Gamma"_s, {{1566, 2.0}})};
    rows[1].set(1566, QuoteValue(QString()));
    f.serve(rows, 5);
    // Answering with no rows completes the three financial results, so the page is shown with its
    // own 1566 values unchanged.
    f.answerFollowUps({}, {1566, 1005, 1002});
    ASSERT_EQ(f.list.page().size(), 5);
    struct Case
    {
        qint64 sortID;
        QString order;
        QStringList keys;
    };
    const Case cases[] = {
        {1566, u"D"_s, {u"UNQS100"_s, u"UNQS104"_s, u"UNQS103"_s, u"UNQS101"_s, u"UNQS102"_s}},
        {1566, u"A"_s, {u"UNQS103"_s, u"UNQS104"_s, u"UNQS100"_s, u"UNQS101"_s, u"UNQS102"_s}},
        {55, u"A"_s, {u"UNQS103"_s, u"UNQS100"_s, u"UNQS104"_s, u"UNQS101"_s, u"UNQS102"_s}},
        {5, u"D"_s, {u"UNQS104"_s, u"UNQS103"_s, u"UNQS102"_s, u"UNQS101"_s, u"UNQS100"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sortID);
        f.list.setSortID(c.sortID);
        f.list.setSortOrder(c.order);
        f.list.sortVisiblePart();
        EXPECT_EQ(keysOf(f.list.page()), c.keys) << c.order.toStdString();
        // Total: antisymmetric and transitive, and only a row compares equal to itself here.
        const QVListRowOrder order = f.list.rowOrder();
        const QList<QuoteRecord>& page = f.list.page();
        for (const QuoteRecord& a : page) {
            for (const QuoteRecord& b : page) {
                EXPECT_EQ(order.compare(a, b), -order.compare(b, a));
                // Under 1566 the two rows without a value may compare equal, so the not-equal
                // check runs only for the other sort ids.
                if (&a != &b && c.sortID != 1566) {
                    EXPECT_NE(order.compare(a, b), 0);
                }
                for (const QuoteRecord& third : page) {
                    if (order.compare(a, b) <= 0 && order.compare(b, third) <= 0) {
                        EXPECT_LE(order.compare(a, third), 0);
                    }
                }
            }
        }
    }
    // A push re-sorts the page with the same order.
    f.list.setSortID(1566);
    f.list.setSortOrder(u"D"_s);
    // A push to UNQS102 re-sorts the whole page by 1566 descending. The numbered rows keep their
    // order, and the valueless pair now ends with UNQS102 before UNQS101.
    f.list.dealWithPushData({listRow(u"UNQS102"_s, {}, {{10, 1.0}})});
    EXPECT_EQ(keysOf(f.list.page()), (QList<QString>{u"UNQS100"_s, u"UNQS104"_s, u"UNQS103"_s, u"UNQS102"_s, u"UNQS101"_s}));
}

// Setting the header's sort descriptor to 1566 ascending sends exactly one new page request, with
// sortid 1566, sortorder A and sortbegin 0. It also clears the shown page immediately.
TEST(MeiGuBaseTableViewController, AHeaderClickAsksAgainFromRowZero)
{
    MeiGuFixture<AllMeiGuTableViewController> f;
    f.show();
    const int pages = f.requestCount(7);
    f.serveAll(usRows(11), 40);
    f.table()->setSortDescriptor(QVBaseTableView::SortDescriptor{u"1566"_s, true});
    EXPECT_EQ(f.requestCount(7), pages + 1);
    const FakeQuoteRequest page = f.lastRequest(7);
    EXPECT_EQ(page.value(u"sortid"_s), u"1566"_s);
    EXPECT_EQ(page.value(u"sortorder"_s), u"A"_s);
    EXPECT_EQ(page.value(u"sortbegin"_s), u"0"_s);
    EXPECT_TRUE(f.list.page().isEmpty());
}

// Runs over MacDataService with a socket transport to FakeQuoteServer. The 12 rows alternate
// between UNQS and UNYN with codes such as UNQSAAA and UNYNBBB. Their change % falls from 6, so
// row i sorts to position i under 199112 descending.
TEST(MeiGuBaseTableViewController, AllStocksListFillsFromTheQuoteServer)
{
    FakeQuoteServer server;
    QList<FakeQuoteServer::Row> rows;
    const char* names[] = {"苹果公司", "微软", "英伟达", "亚马逊", "谷歌", "脸书", "特斯拉", "伯克希尔", "台积电", "博通",
                           "礼来", "摩根大通"};
    for (int i = 0; i < 12; ++i) {
        const double previous = 100.0 + i * 10;
        // Row i's price is its previous close × (1 + (6 − i)/100). Row 1 has a previous close of
        // 110 and a price of 115.5, so its field 95, the price × 1.3, reads 150.150.
        const double latest = previous * (1 + (6 - i) / 100.0);
        const QString market = i % 2 ? u"UNYN"_s : u"UNQS"_s;
        rows.append({{5, market + u"%1"_s.arg(QChar(u'A' + i)).repeated(3)}, {55, QString::fromUtf8(names[i])},
                     {6, previous}, {10, latest}, {7, previous * 1.001}, {8, latest * 1.01}, {9, previous * 0.98},
                     {264648, latest - previous}, {199112, (6 - i) * 1.0}, {526792, 3.0}, {13, 2.5e7 * (i + 1)},
                     {3541450, 1.0e11 * (i + 1)}, {2034120, 20.0 + i}, {1149395, 3.5}, {25, 300.0}, {24, latest - 0.01},
                     {49, 120.0}, {30, latest + 0.01}, {31, 500.0}, {95, latest * 1.3}, {96, previous * 0.7},
                     {1566, 2.0e9 * (i + 1)}, {1005, 12.5 + i}, {1002, 3.0 - i * 0.5}, {402, 1.0e9 * (i + 1)}});
    }
    server.setRows(rows);
    ASSERT_TRUE(server.listen());
    FakeTimerFactory timers;
    MacDataService service{std::make_unique<MacDataServiceSocketTransport>(&timers)};
    SubscribeDataPool pool(&service);
    NotificationCenter center;
    RecordingSelfStock selfStocks;
    selfStocks.setSelfStocks({u"UNYNBBB"_s});
    AllMeiGuTableViewController list({&service, &pool, &timers, &center, &selfStocks});
    QList<QVariantList> records;
    list.setSeletedRowDidChangedBlock([&](const QVariantList& record) { records.append(record); });
    service.connect(u"127.0.0.1"_s, server.port(), 5.0, nullptr, "login");
    list.view()->resize(1400, 320);
    list.view()->show();

    // The page is shown once three financial results have been counted and the host has been told
    // of row 0.
    ASSERT_TRUE(waitFor([&] { return list.requestCount() == 3 && !records.isEmpty(); }));
    EXPECT_EQ(list.allCodesNum(), 12u);
    EXPECT_EQ(list.stockKeyOf(list.page().first()), u"UNQSAAA"_s);
    EXPECT_EQ(list.tableViewCell(0, 1566).text, u"20.00亿"_s);
    EXPECT_EQ(list.tableViewCell(0, 1005).text, u"12.50"_s);
    EXPECT_EQ(list.tableViewCell(1, 1002).text, u"2.50"_s);
    EXPECT_EQ(list.tableViewCell(1, 95).text, QString::asprintf("%.3f", 110.0 * 1.05 * 1.3));
    EXPECT_EQ(records.first().value(2).toString(), u"MeiGuStock"_s);
    // Waits for a request text containing action=add before the follow-ups are inspected.
    ASSERT_TRUE(waitFor([&] { return server.requestTexts().join(u' ').contains(u"action=add"_s); }));
    QStringList followUps;
    for (const QString& text : server.requestTexts()) {
        const FakeQuoteRequest request = FakeQuoteRequest::parse(0, text);
        // The follow-ups are the id-1 requests that ask for a single data type; each item goes out
        // once per market, UNQS first.
        if (request.id() == 1 && !request.value(u"datatype"_s).contains(u','))
            followUps.append(request.value(u"datatype"_s) + u'@' + request.value(u"market"_s));
    }
    EXPECT_EQ(followUps, QStringList({u"1566@UNQS"_s, u"1566@UNYN"_s, u"1005@UNQS"_s, u"1005@UNYN"_s, u"1002@UNQS"_s,
                                      u"1002@UNYN"_s, u"402@UNQS"_s, u"402@UNYN"_s}));

    // The total shares merged from the 402 follow-up price the pushed market value.
    server.push({{{5, u"UNQSAAA"_s}, {10, 150.5}}}, {5, 10});
    ASSERT_TRUE(waitFor([&] { return list.tableViewCell(0, 10).text == u"150.500"_s; }));
    EXPECT_EQ(list.tableViewCell(0, 3541450).text, u"1505.00亿"_s);
    EXPECT_EQ(list.tableViewCell(0, 264648).text, u"50.500"_s);

    // The grab must match the resized view. Setting QOVAN_LIST_SNAPSHOT to a path saves the image
    // there.
    const QImage image = list.view()->grab().toImage();
    EXPECT_EQ(image.size(), QSize(1400, 320));
    if (const QByteArray path = qgetenv("QOVAN_LIST_SNAPSHOT"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
}
