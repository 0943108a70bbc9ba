/*
 * Tests the Hong Kong stock list controllers: the three leaf lists, their shared request chain,
 * their cell formatting and their local sort. After a page reply, the list asks for three
 * follow-up columns one at a time, each going out only after the previous reply: 619, then 1005,
 * then 402. The table is redrawn, row 0 is selected and the push subscription is sent only when
 * 1005 arrives. The 402 reply adds the total shares, which later pushed prices turn into a market
 * value. GangGuFixture wraps the QuoteListFixture fakes and records every selection the host
 * receives. The last test runs a list against a local FakeQuoteServer end to end.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/AllGangGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/GangGuChuangYeTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/GangGuZhuBanTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Public/QVTools.h"

#include "QuoteListFixture.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {
constexpr double NoValue = 4294967295.0;
// Expected cell colours as RGB values; cellColor results are compared with them through sameColor.
const QColor Rise(233, 51, 51), Fall(68, 169, 80), Neutral(30, 50, 65), SelfStockName(0, 150, 255);

// Compares through rgba(), so alpha must match as well and differences in colour spec are ignored.
bool sameColor(const QColor& a, const QColor& b) { return a.rgba() == b.rgba(); }

// Hong Kong rows "UHKM00001", ... with change percentages falling from 9, previous close 10.
QList<QuoteRecord> hkRows(int count, int firstCode = 1)
{
    // The rows arrive already in descending order of 199112, the list's default sort. For example,
    // i = 0 gives code UHKM00001, a change of 0.9, a price of 10.9 and a 199112 value of 9.
    QList<QuoteRecord> rows;
    for (int i = 0; i < count; ++i) {
        const double change = 0.9 - i * 0.1;
        // The number is padded to five digits with zeros, so firstCode 101 gives UHKM00101.
        rows.append(listRow(u"UHKM%1"_s.arg(firstCode + i, 5, 10, QLatin1Char('0')), u"港股%1"_s.arg(i),
                            {{6, 10.0}, {10, 10.0 + change}, {264648, change}, {199112, change * 10}, {13, 5.0e6}}));
    }
    return rows;
}

// One follow-up field of the rows' stocks.
QList<QuoteRecord> itemRows(const QList<QuoteRecord>& rows, quint32 id, double value)
{
    QList<QuoteRecord> items;
    for (const QuoteRecord& row : rows)
        items.append(listRow(row.get(5)->toText(), {}, {{id, value}}));
    return items;
}

template <class List>
struct GangGuFixture : QuoteListFixture<List>
{
    // One entry for each call of the host's selection block, in call order; tests count these to
    // see when the host was told.
    QList<QVariantList> records;

    GangGuFixture()
    {
        // Installed before the list is shown, so the selection made when the first chain completes
        // is also recorded.
        this->list.setSeletedRowDidChangedBlock([this](const QVariantList& record) { records.append(record); });
    }

    // The data-type lists of the follow-up requests, in the order they went out (one per market).
    QStringList followUps() const
    {
        QStringList types;
        for (const FakeDataServiceWrite& write : this->service.writes()) {
            const FakeQuoteRequest request = FakeQuoteRequest::parse(0, write.text);
            const QString type = request.value(u"datatype"_s);
            // Page requests list several data types, so a single type with id 1 marks a follow-up
            // write.
            if (request.id() == 1 && !type.contains(u','))
                types.append(type);
        }
        return types;
    }
    // The page, then its three follow-ups.
    void serveChain(const QList<QuoteRecord>& rows, int total, double netProfit = 1.0e9, double netAssets = 5.5,
                    double shares = 1.0e6)
    {
        // Each answer is sent only after the previous follow-up has gone out, which matches the
        // strict order of the chain.
        this->serve(rows, total);
        this->answerFollowUp(619, itemRows(rows, 619, netProfit));
        this->answerFollowUp(1005, itemRows(rows, 1005, netAssets));
        this->answerFollowUp(402, itemRows(rows, 402, shares));
    }
    const QuoteRecord* rowOf(const QString& key) const
    {
        // Returns a pointer into the current page, so it is valid only until the next page or push
        // replaces the page.
        for (const QuoteRecord& row : this->list.page()) {
            if (this->list.stockKeyOf(row) == key)
                return &row;
        }
        return nullptr;
    }
    qint64 tableRowOf(const QString& key) const
    {
        const QuoteRecord* row = rowOf(key);
        // Adds the page's offset within the whole list to the row's index in the page, giving the
        // table row; -1 means the key is not on the page.
        return row ? qint64(this->list.begin()) + (row - this->list.page().constData()) : -1;
    }
};

template <class List>
void expectLeaf(qint64 blockID, qint64 tableID)
{
    // Uses the plain fixture without show(), so it checks only the set-up state.
    QuoteListFixture<List> f;
    SCOPED_TRACE(tableID);
    EXPECT_EQ(f.list.blockID(), blockID);
    EXPECT_EQ(f.list.tableInfo(), u"GangGuStock"_s);
    EXPECT_EQ(f.list.tableID(), tableID);
    EXPECT_EQ(f.list.dataTypes(), GangGuBaseTableViewController::gangGuDataTypes());
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    ASSERT_NE(f.model(), nullptr);
    for (const auto& column : f.model()->columns()) {
        const int id = column.identifier.toInt();
        // Every column shows either one of the list's data types or one of the ids 1, 619 and
        // 1005; 625490 is requested but never shown as a column.
        EXPECT_TRUE(id == 1 || id == 619 || id == 1005 || f.list.dataTypes().contains(id)) << id;
        EXPECT_NE(id, 625490);
    }
    // Nothing goes out before the list is on screen.
    EXPECT_TRUE(f.service.writes().isEmpty());
}
}

TEST(GangGuBaseTableViewController, LeavesSetTheirBlocksAndTableIds)
{
    // The shared type list contains 625490 and 3541450 but not the follow-up ids 619, 1005 and
    // 402.
    EXPECT_EQ(GangGuBaseTableViewController::gangGuDataTypes(),
              QList<int>({5, 55, 199112, 10, 264648, 13, 19, 6, 7, 8, 9, 2034120, 1149395, 625490, 3541450}));
    expectLeaf<AllGangGuTableViewController>(11, 341);
    expectLeaf<GangGuZhuBanTableViewController>(61166, 342);
    expectLeaf<GangGuChuangYeTableViewController>(61165, 343);
}

TEST(GangGuBaseTableViewController, FollowUpsGoOutOneAfterAnotherAndTheTableIsRedrawnOnceAt1005)
{
    GangGuFixture<GangGuZhuBanTableViewController> f;
    QSignalSpy reloads(f.table(), &QVBaseTableView::dataReloaded);
    f.show();
    EXPECT_EQ(f.list.tableRequestModule()->currentRequestType(), quint64(QVTableRequestModule::BlockPage));
    EXPECT_EQ(f.lastRequest(7).value(u"sortbegin"_s), u"0"_s);
    // Reloads that happen while the list is shown are counted from this baseline.
    const int atStart = int(reloads.count());

    const QList<QuoteRecord> rows = hkRows(11);
    f.serve(rows, 60);
    // Only 619 has gone out; 1005 waits for its reply.
    EXPECT_EQ(f.followUps(), QStringList({u"619"_s}));
    EXPECT_EQ(f.list.tableRequestModule()->currentRequestType(), quint64(QVTableRequestModule::CodesData));
    // Only the page's codes are asked.
    const FakeQuoteRequest netProfit = FakeQuoteRequest::parse(0, f.followUpWrites(619).first().text);
    EXPECT_EQ(netProfit.list(u"codelist"_s).size(), 11);
    EXPECT_EQ(netProfit.value(u"market"_s), u"UHKM"_s);
    EXPECT_EQ(f.list.page().size(), 11);
    // The page holds 11 rows while the total reported by the server is 60.
    EXPECT_EQ(f.list.allCodesNum(), 60u);

    f.answerFollowUp(619, itemRows(rows, 619, 2.5e8));
    EXPECT_EQ(f.followUps(), QStringList({u"619"_s, u"1005"_s}));
    // After the 619 reply the data is only merged: no redraw, no subscription and no selection
    // until 1005 arrives.
    EXPECT_EQ(reloads.count(), atStart);
    EXPECT_TRUE(f.subscriptionTexts().isEmpty());
    EXPECT_TRUE(f.records.isEmpty());
    EXPECT_TRUE(f.table()->selectedRowIndexes().empty());

    f.answerFollowUp(1005, itemRows(rows, 1005, 3.25));
    EXPECT_EQ(f.followUps(), QStringList({u"619"_s, u"1005"_s, u"402"_s}));
    EXPECT_EQ(reloads.count(), atStart + 1);
    // The model has as many rows as the reported total, not as the page.
    EXPECT_EQ(f.model()->rowCount(), 60);
    // 2.5e8 is shown in units of 亿 (1e8) with two decimals, giving 2.50亿.
    EXPECT_EQ(f.list.tableViewCell(0, 619).text, u"2.50亿"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 1005).text, u"3.25"_s);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
    ASSERT_EQ(f.records.size(), 1);
    // The first three elements of the record are the code without its market prefix, the market,
    // and the table kind.
    EXPECT_EQ(f.records[0].mid(0, 3), QVariantList({u"00001"_s, u"UHKM"_s, u"GangGuStock"_s}));
    ASSERT_EQ(f.subscriptionTexts().size(), 1);
    EXPECT_TRUE(f.subscriptionTexts().first().contains(u"market=UHKM"_s));

    f.answerFollowUp(402, itemRows(rows, 402, 1.0e6));
    // The 402 reply merges the shares into the page without another redraw.
    EXPECT_EQ(reloads.count(), atStart + 1);
    EXPECT_EQ(f.followUps().size(), 3);
    EXPECT_EQ(f.list.page().first().get(402)->toDouble(), 1.0e6);
    EXPECT_FALSE(f.list.requestFromZero());
}

TEST(GangGuBaseTableViewController, AChainThatStopsShowsNothingNewUntilALaterReloadCompletesIt)
{
    GangGuFixture<AllGangGuTableViewController> f;
    QSignalSpy reloads(f.table(), &QVBaseTableView::dataReloaded);
    f.show();
    const QList<QuoteRecord> rows = hkRows(11);
    f.serve(rows, 11);
    f.answerFollowUp(619, itemRows(rows, 619, 1.0));
    const int before = int(reloads.count());
    // Eight seconds of fake time trigger the periodic reload, which restarts from the page
    // request.
    f.timers.advance(8s);
    // The reload restarts from the page; the unanswered 1005 never redraws.
    EXPECT_EQ(reloads.count(), before);
    EXPECT_EQ(f.followUps(), QStringList({u"619"_s, u"1005"_s}));
    EXPECT_TRUE(f.subscriptionTexts().isEmpty());
    // The new full chain is what completes the redraw and the first selection.
    f.serveChain(rows, 11);
    EXPECT_EQ(reloads.count(), before + 1);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
}

TEST(GangGuBaseTableViewController, AReloadStartedMidChainDropsTheOldChainsLateReplies)
{
    GangGuFixture<AllGangGuTableViewController> f;
    QSignalSpy reloads(f.table(), &QVBaseTableView::dataReloaded);
    f.show();
    const QList<QuoteRecord> oldRows = hkRows(11);
    f.serve(oldRows, 11);
    f.answerFollowUp(619, itemRows(oldRows, 619, 1.0));
    // Keeps the write of the old chain's 1005 request, so its instance can be answered after the
    // reload.
    const QList<FakeDataServiceWrite> lateNetAssets = f.followUpWrites(1005);
    ASSERT_EQ(lateNetAssets.size(), 1);

    // Starts a new chain while the old chain still waits for 1005.
    f.list.requestForMyTable();
    const QList<QuoteRecord> newRows = hkRows(11, 101);
    f.serve(newRows, 11);
    const int before = int(reloads.count());
    // The old chain's 1005 reply comes late: dropped, nothing shown, no 402 asked.
    f.service.injectRecords(lateNetAssets.first().instance, itemRows(oldRows, 1005, 9.0));
    EXPECT_EQ(reloads.count(), before);
    // The third entry is the new chain's 619; no 402 follows from the stale 1005.
    EXPECT_EQ(f.followUps(), QStringList({u"619"_s, u"1005"_s, u"619"_s}));
    EXPECT_EQ(f.list.stockKeyOf(f.list.page().first()), u"UHKM00101"_s);
    EXPECT_FALSE(f.list.page().first().contains(1005));

    f.answerFollowUp(619, itemRows(newRows, 619, 2.0));
    f.answerFollowUp(1005, itemRows(newRows, 1005, 4.0));
    EXPECT_EQ(reloads.count(), before + 1);
    EXPECT_EQ(f.list.tableViewCell(0, 1005).text, u"4.00"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 5).text, u"00101"_s);
}

TEST(GangGuBaseTableViewController, AFollowUpRecordLackingItsItemLeavesTheRowAsItWas)
{
    GangGuFixture<AllGangGuTableViewController> f;
    f.show();
    QList<QuoteRecord> rows = hkRows(3);
    // The page itself brought a net assets value for the second stock.
    rows[1].set(1005, QuoteValue(2.5));
    f.serve(rows, 3);
    f.answerFollowUp(619, {listRow(u"UHKM00001"_s, {}, {{619, 1.0e9}}), listRow(u"UHKM00002"_s, {}), listRow(u"UHKM00003"_s, {})});
    f.answerFollowUp(1005, {listRow(u"UHKM00001"_s, {}, {{1005, 0.004}}), listRow(u"UHKM00002"_s, {}), listRow(u"UHKM00003"_s, {})});
    // This reply has no record for 00003, and only 00001 carries 402.
    f.answerFollowUp(402, {listRow(u"UHKM00001"_s, {}, {{402, 100.0}}), listRow(u"UHKM00002"_s, {})});

    EXPECT_EQ(f.list.tableViewCell(f.tableRowOf(u"UHKM00001"_s), 619).text, u"10.00亿"_s);
    // 0.004 rounds to 0.00 at two decimals.
    EXPECT_EQ(f.list.tableViewCell(f.tableRowOf(u"UHKM00001"_s), 1005).text, u"0.00"_s);
    // 00002's follow-up record lacked 619, so the cell shows dashes.
    EXPECT_EQ(f.list.tableViewCell(f.tableRowOf(u"UHKM00002"_s), 619).text, u"--"_s);
    EXPECT_EQ(f.list.tableViewCell(f.tableRowOf(u"UHKM00002"_s), 1005).text, u"2.50"_s);
    EXPECT_EQ(f.list.tableViewCell(f.tableRowOf(u"UHKM00003"_s), 1005).text, u"--"_s);
    for (const QuoteRecord& row : f.list.page()) {
        if (f.list.stockKeyOf(row) != u"UHKM00001"_s) {
            EXPECT_FALSE(row.contains(619));
            EXPECT_FALSE(row.contains(402));
        }
    }
    // Without total shares a pushed price leaves the market value alone.
    f.list.dealWithPushData({listRow(u"UHKM00002"_s, {}, {{10, 11.0}}), listRow(u"UHKM00001"_s, {}, {{10, 11.0}})});
    EXPECT_FALSE(f.rowOf(u"UHKM00002"_s)->contains(3541450));
    EXPECT_EQ(f.list.tableViewCell(f.tableRowOf(u"UHKM00002"_s), 3541450).text, u"--"_s);
    // 00001 has 100 shares, so a price of 11 gives a market value of 1100, which is below 万 and
    // shown without a unit.
    EXPECT_EQ(f.list.tableViewCell(f.tableRowOf(u"UHKM00001"_s), 3541450).text, u"1100"_s);
}

TEST(GangGuBaseTableViewController, AFailedMarketLeavesItsRowsWithoutTheItemAndTheChainGoesOn)
{
    GangGuFixture<AllGangGuTableViewController> f;
    f.show();
    const QList<QuoteRecord> rows = hkRows(3);
    f.serve(rows, 3);
    // A failed 619 request is treated like a reply without the item, so the chain moves on to
    // 1005.
    f.service.injectFailure(f.followUpWrites(619).first().instance);
    EXPECT_EQ(f.followUps(), QStringList({u"619"_s, u"1005"_s}));
    f.answerFollowUp(1005, itemRows(rows, 1005, 1.5));
    EXPECT_EQ(f.list.tableViewCell(0, 619).text, u"--"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 1005).text, u"1.50"_s);
    // The first selection still happens once 1005 arrives, even though 619 failed.
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{0}));
}

TEST(GangGuBaseTableViewController, TheHostIsToldOnlyOnTheFirstReselectionAfterAppearing)
{
    GangGuFixture<AllGangGuTableViewController> f;
    // An empty block does not replace the fixture's block, as the next check and the later record
    // counts show.
    f.list.setSeletedRowDidChangedBlock({});
    ASSERT_TRUE(f.list.seletedRowDidChangedBlock());
    f.show();
    QList<QuoteRecord> rows = hkRows(11);
    f.serveChain(rows, 11);
    ASSERT_EQ(f.records.size(), 1);

    // The user picks a stock; a reload moves it two rows down: the selection follows silently.
    f.table()->selectRowIndexes({2});
    ASSERT_EQ(f.records.size(), 2);
    EXPECT_EQ(f.list.selectedCode(), u"UHKM00003"_s);
    // Moves the selected stock from index 2 to index 4 before the reload serves the page again.
    rows.move(2, 4);
    f.timers.advance(8s);
    f.serveChain(rows, 11);
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{4}));
    // Following a moved stock after a reload does not tell the host again.
    EXPECT_EQ(f.records.size(), 2);

    // Off screen and back: the next reselection reaches the host.
    f.list.view()->hide();
    // Showing the list again makes the next completed chain's reselection reach the host once.
    f.show();
    f.serveChain(rows, 11);
    ASSERT_EQ(f.records.size(), 3);
    EXPECT_EQ(f.records.last().value(0).toString(), u"00003"_s);
    f.timers.advance(8s);
    f.serveChain(rows, 11);
    EXPECT_EQ(f.records.size(), 3);

    // The remembered stock leaves the page: no stored selection, the highlight stays.
    rows.removeAt(4);
    rows.append(hkRows(1, 500));
    f.timers.advance(8s);
    f.serveChain(rows, 11);
    // Once the remembered stock is gone, no stored selection is left, while the view keeps
    // highlighting row 4.
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());
    EXPECT_EQ(f.table()->selectedRowIndexes(), (std::set<qint64>{4}));
}

TEST(GangGuBaseTableViewController, SelectingAStockHandsTheRecordAndRemembersIt)
{
    GangGuFixture<AllGangGuTableViewController> f;
    f.show();
    QList<QuoteRecord> rows = hkRows(4);
    // Inserted at index 2, so selecting table row 2 picks this stock.
    rows.insert(2, listRow(u"UHKM00005"_s, u"汇丰控股"_s, {{10, 60.5}, {199112, 1.2}, {264648, 0.7}}));
    rows.append(listRow(u"UHKM00700"_s, {}, {{10, 300.0}}));
    f.serveChain(rows, 6);

    f.table()->selectRowIndexes({2});
    const QVariantList record = f.records.last();
    EXPECT_EQ(record, QVariantList({u"00005"_s, u"UHKM"_s, u"GangGuStock"_s,
                                    QVariantList({u"汇丰控股"_s, u"00005"_s, 60.5, 1.2, 0.7, u"UHKM"_s})}));
    EXPECT_EQ(f.table()->paramsDic(), (QVariantMap{{u"StockCode"_s, u"00005"_s}, {u"Market"_s, u"UHKM"_s}}));
    EXPECT_EQ(f.list.selectedCode(), u"UHKM00005"_s);

    // A row without a name gives an empty inner list.
    f.table()->selectRowIndexes({5});
    EXPECT_EQ(f.records.last().value(3).toList(), QVariantList());
    EXPECT_EQ(f.records.last().value(0).toString(), u"00700"_s);
}

TEST(GangGuBaseTableViewController, APushedPriceGivesTheMarketValueOnlyAfterTheTotalShares)
{
    GangGuFixture<AllGangGuTableViewController> f;
    f.show();
    const QList<QuoteRecord> rows{listRow(u"UHKM00005"_s, u"汇丰控股"_s, {{6, 10.0}, {10, 12.0}, {3541450, 5.0e9}}),
                                  listRow(u"UHKM00011"_s, u"恒生银行"_s, {{6, 0.0}, {10, 100.0}, {264648, 1.0}, {199112, 2.0}})};
    f.serve(rows, 2);
    f.answerFollowUp(619, itemRows(rows, 619, 1.0));
    f.answerFollowUp(1005, itemRows(rows, 1005, 1.0));
    // The push comes before the 402 result: the market value stays.
    f.list.dealWithPushData({listRow(u"UHKM00005"_s, {}, {{10, 12.34}})});
    // The page's 5.0e9 still shows as 50.00亿 because no shares are known yet.
    EXPECT_EQ(f.list.tableViewCell(f.tableRowOf(u"UHKM00005"_s), 3541450).text, u"50.00亿"_s);

    f.answerFollowUp(402, itemRows(rows, 402, 1.0e6));
    // Both rows already have a price and a previous close from the page, and both now have shares
    // of 1e6 from the 402 reply.
    f.list.dealWithPushData({listRow(u"UHKM00005"_s, u"改名"_s, {{10, 12.34}, {3541450, 1.0}, {199112, 99.0}}),
                             listRow(u"UHKM00011"_s, {}, {{10, 105.0}, {13, NoValue}, {19, 7.5e7}})});
    const qint64 hsbc = f.tableRowOf(u"UHKM00005"_s);
    // The shares of 1e6 times 12.34 give 1.234e7, shown in 万 as 1234.00万; the pushed 3541450 value
    // of 1.0 is replaced.
    EXPECT_EQ(f.list.tableViewCell(hsbc, 3541450).text, u"1234.00万"_s);
    EXPECT_EQ(f.list.tableViewCell(hsbc, 10).text, u"12.340"_s);
    EXPECT_EQ(f.list.tableViewCell(hsbc, 264648).text, u"2.340"_s);
    // The change and its percent are recomputed from the previous close of 10, so 2.34 gives
    // +23.40 and the pushed 99 is dropped; the pushed name is dropped as well.
    EXPECT_EQ(f.list.tableViewCell(hsbc, 199112).text, u"+23.40"_s);
    EXPECT_EQ(f.list.tableViewCell(hsbc, 55).text, u"汇丰控股"_s);
    // A previous close of 0 leaves no change beside the new price; a no-value volume is not taken.
    const QuoteRecord* hangSeng = f.rowOf(u"UHKM00011"_s);
    ASSERT_NE(hangSeng, nullptr);
    EXPECT_FALSE(hangSeng->contains(264648));
    EXPECT_FALSE(hangSeng->contains(199112));
    EXPECT_EQ(f.list.tableViewCell(f.tableRowOf(u"UHKM00011"_s), 264648).text, u"--"_s);
    EXPECT_FALSE(hangSeng->contains(13));
    EXPECT_EQ(hangSeng->get(19)->toDouble(), 7.5e7);
    // A price of 105 times shares of 1e6 gives 1.05e8.
    EXPECT_EQ(hangSeng->get(3541450)->toDouble(), 105.0e6);
}

TEST(GangGuBaseTableViewController, FormatsAndColoursItsCells)
{
    const struct
    {
        QList<QPair<quint32, double>> numbers;
        int column;
        QString text;
        QColor color;
    } cases[] = {
        {{{1005, 0.004}}, 1005, u"0.00"_s, Neutral},
        {{{1005, -0.006}}, 1005, u"-0.01"_s, Neutral},
        {{{1005, 1.5}}, 1005, u"1.50"_s, Neutral},
        {{{199112, 0}}, 199112, u"0.00"_s, Neutral},
        {{{199112, -1.2}, {264648, -0.1}}, 199112, u"-1.20"_s, Fall},
        {{{199112, 1.234}, {264648, 0.1}}, 199112, u"+1.23"_s, Rise},
        {{{10, NoValue}, {264648, 0.2}}, 10, u"--"_s, Rise},
        {{{10, 12.3456}, {264648, NoValue}}, 10, u"12.346"_s, Neutral},
        {{{264648, NoValue}}, 264648, u"--"_s, Neutral},
        {{{199112, 3}, {264648, NoValue}}, 199112, u"+3.00"_s, Neutral},
        {{{264648, -0.5}}, 264648, u"-0.500"_s, Fall},
        {{{6, 10}}, 6, u"10.000"_s, Neutral},
        {{{6, 10}, {7, 10.5}}, 7, u"10.500"_s, Rise},
        {{{6, 10}, {8, 10}}, 8, u"10.000"_s, Neutral},
        {{{6, 10}, {9, 9.5}}, 9, u"9.500"_s, Fall},
        {{{2034120, 12.345}}, 2034120, u"12.35"_s, Neutral},
        {{{1149395, 0.8}}, 1149395, u"0.80"_s, Neutral},
        {{{13, 123456789}}, 13, u"1.23亿"_s, Neutral},
        {{{19, 56789}}, 19, u"5.68万"_s, Neutral},
        {{{619, -2.5e8}}, 619, u"-2.50亿"_s, Neutral},
        {{{3541450, 6.0e9}}, 3541450, u"60.00亿"_s, Neutral},
        {{}, 619, u"--"_s, Neutral},
        {{{625490, 1}}, 625490, u""_s, Neutral},
        {{{402, 1e6}}, 402, u""_s, Neutral},
        {{{48, 1}}, 48, u""_s, Neutral},
    };
    // The fixture is not shown; cellText and cellColor need no request.
    GangGuFixture<AllGangGuTableViewController> f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.column));
        const QuoteRecord record = listRow(u"UHKM00005"_s, u"汇丰控股"_s, c.numbers);
        EXPECT_EQ(f.list.cellText(record, c.column, 0), c.text);
        EXPECT_TRUE(sameColor(f.list.cellColor(record, c.column), c.color)) << f.list.cellColor(record, c.column).name().toStdString();
    }
    const QuoteRecord record = listRow(u"UHKM00005"_s, u"汇丰控股"_s, {{10, 60.0}, {264648, 1.0}});
    EXPECT_EQ(f.list.cellText(record, 5, 0), u"00005"_s);
    // Column 1 shows the 1-based row number, so row index 4 gives 5.
    EXPECT_EQ(f.list.cellText(record, 1, 4), u"5"_s);
    EXPECT_TRUE(sameColor(f.list.cellColor(record, 55), Neutral));
    f.selfStocks.setSelfStocks({u"UHKM00005"_s});
    EXPECT_TRUE(sameColor(f.list.cellColor(record, 55), SelfStockName));
    // The price colour follows 264648 = 1.0, a rise.
    EXPECT_TRUE(sameColor(f.list.cellColor(record, 10), Rise));
    EXPECT_TRUE(sameColor(f.list.cellColor(record, 5), Neutral));
}

TEST(GangGuBaseTableViewController, TheLocalSortPutsRowsWithoutAValueLastAndIsATotalOrder)
{
    GangGuFixture<AllGangGuTableViewController> f;
    f.show();
    QList<QuoteRecord> rows{listRow(u"UHKM00001"_s, u"甲"_s, {{19, 3.0}}), listRow(u"UHKM00002"_s, u"乙"_s, {{19, NoValue}}),
                            listRow(u"UHKM00003"_s, u"丙"_s), listRow(u"UHKM00004"_s, u"丁"_s, {{19, 1.0}}),
                            listRow(u"UHKM00005"_s, u"戊"_s, {{19, 2.0}})};
    for (bool ascending : {false, true}) {
        SCOPED_TRACE(ascending);
        // Choosing a sort column asks for a new page from position 0.
        f.table()->setSortDescriptor(QVBaseTableView::SortDescriptor{u"19"_s, ascending});
        EXPECT_EQ(f.lastRequest(7).value(u"sortid"_s), u"19"_s);
        EXPECT_EQ(f.lastRequest(7).value(u"sortbegin"_s), u"0"_s);
        f.serveChain(rows, 5);
        // The push makes the list re-sort the page locally.
        f.list.dealWithPushData({listRow(u"UHKM00003"_s, {}, {{13, 1.0}})});
        QStringList order;
        for (const QuoteRecord& row : f.list.page())
            order.append(f.list.stockKeyOf(row).mid(4));
        const QStringList expected = ascending ? QStringList({u"00004"_s, u"00005"_s, u"00001"_s})
                                               : QStringList({u"00001"_s, u"00005"_s, u"00004"_s});
        EXPECT_EQ(order.mid(0, 3), expected);
        // Rows with the no-value mark or with no value come after valued rows in both directions,
        // in the same relative order.
        EXPECT_EQ(order.mid(3), QStringList({u"00002"_s, u"00003"_s}));
    }

    // Mixed values of a follow-up column: antisymmetric and transitive, nothing equal to all.
    f.table()->setSortDescriptor(QVBaseTableView::SortDescriptor{u"619"_s, false});
    QList<QuoteRecord> mixed{listRow(u"UHKM00001"_s, {}, {{619, 5.0}}), listRow(u"UHKM00002"_s, {}, {{619, -1.0}}),
                             listRow(u"UHKM00003"_s, {}), listRow(u"UHKM00004"_s, {}, {{619, NoValue}}),
                             listRow({}, u"无代码"_s, {{619, 2.0}})};
    mixed.append(listRow(u"UHKM00006"_s, {}));
    mixed.last().set(619, QuoteValue(u"abc"_s));
    mixed.append(listRow(u"UHKM00007"_s, {}));
    mixed.last().set(619, QuoteValue(QString()));
    const QVListRowOrder order = f.list.rowOrder();
    for (const QuoteRecord& a : mixed) {
        for (const QuoteRecord& b : mixed) {
            // Every pair is antisymmetric and every triple is transitive, so the comparison stays
            // a strict total order even with text, empty or missing values.
            EXPECT_EQ(order.compare(a, b), -order.compare(b, a));
            for (const QuoteRecord& c : mixed) {
                if (order.compare(a, b) <= 0 && order.compare(b, c) <= 0) {
                    EXPECT_LE(order.compare(a, c), 0);
                }
            }
        }
    }
    // A missing value sorts after 5.0, and the text abc sorts after 5.0.
    EXPECT_EQ(order.compare(mixed[2], mixed[0]), 1);
    EXPECT_EQ(order.compare(mixed[0], mixed[5]), -1);
    // Names and codes: absent ones last, not equal to everything.
    for (const char* key : {"55", "5"}) {
        f.table()->setSortDescriptor(QVBaseTableView::SortDescriptor{QString::fromLatin1(key), true});
        const QVListRowOrder byText = f.list.rowOrder();
        // A row with no name and no code sorts after a filled row when sorting by either column.
        EXPECT_EQ(byText.compare(listRow({}, {}), listRow(u"UHKM00001"_s, u"甲"_s)), 1) << key;
        EXPECT_EQ(byText.compare(listRow(u"UHKM00001"_s, u"甲"_s), listRow({}, {})), -1) << key;
    }
}

TEST(GangGuBaseTableViewController, TheSetUpSortStartsNoRequestAndAHeaderClickAsksFromTheTop)
{
    GangGuFixture<GangGuChuangYeTableViewController> f;
    f.show();
    // Showing the list sends exactly one page request for its block; the set-up sort causes no
    // second one.
    EXPECT_EQ(f.requestCount(7), 1);
    EXPECT_EQ(f.lastRequest(7).value(u"blockid"_s), QVTools::toHex(61165));
    f.serveChain(hkRows(11), 40);
    // Scrolls to the bottom so the header click's reset to the top can be seen.
    f.table()->verticalScrollBar()->setValue(f.table()->verticalScrollBar()->maximum());
    const int before = f.requestCount(7);
    f.table()->setSortDescriptor(QVBaseTableView::SortDescriptor{u"10"_s, true});
    EXPECT_GT(f.requestCount(7), before);
    EXPECT_EQ(f.lastRequest(7).value(u"sortid"_s), u"10"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"sortbegin"_s), u"0"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"sortorder"_s), u"A"_s);
    // A header click asks from position 0 in ascending order and scrolls back to the top.
    EXPECT_EQ(f.table()->verticalScrollBar()->value(), 0);
}

TEST(GangGuBaseTableViewController, AListFillsFromTheQuoteServerWithItsFollowUps)
{
    FakeQuoteServer server;
    QList<FakeQuoteServer::Row> rows;
    const char* names[] = {"长和", "中电控股", "香港中华煤气", "汇丰控股", "电能实业", "恒生银行",
                           "新鸿基地产", "银河娱乐", "港交所", "腾讯控股", "友邦保险", "美团"};
    const int codes[] = {1, 2, 3, 5, 6, 11, 16, 27, 388, 700, 1299, 3690};
    for (int i = 0; i < 12; ++i) {
        const double previous = 20.0 + i * 5;
        // For i = 0 the previous close is 20 and the latest price 21.2, a change of +6%; the
        // percent falls by 1 for each later row.
        const double latest = previous * (1 + (6 - i) / 100.0);
        rows.append({{5, u"UHKM%1"_s.arg(codes[i], 5, 10, QLatin1Char('0'))}, {55, QString::fromUtf8(names[i])},
                     {6, previous}, {10, latest}, {7, previous}, {8, latest * 1.01}, {9, previous * 0.98},
                     {13, 1.5e7 * (i + 1)}, {19, 3.0e8 * (i + 1)}, {264648, latest - previous},
                     {199112, (6 - i) * 1.0}, {2034120, 8.0 + i}, {1149395, 0.9 + i * 0.1},
                     {3541450, 5.0e10 * (i + 1)}, {619, 1.0e9 * (i - 3)}, {1005, (i - 6) * 0.003},
                     {402, 1.0e9}});
    }
    server.setRows(rows);
    ASSERT_TRUE(server.listen());
    LoopbackListServices fakes;
    // Marks 00700 as a user-held stock, so its name colour is taken from that set during the grab.
    fakes.selfStocks.setSelfStocks({u"UHKM00700"_s});
    AllGangGuTableViewController list(fakes.services());
    QList<QVariantList> records;
    list.setSeletedRowDidChangedBlock([&](const QVariantList& record) { records.append(record); });
    fakes.connect(server.port());
    list.view()->resize(1100, 320);
    list.view()->show();

    // Waiting until 402 is asked means the page and both earlier follow-ups have already been
    // handled.
    ASSERT_TRUE(waitFor([&] { return server.requestTexts().join(u' ').contains(u"datatype=402"_s); }));
    EXPECT_EQ(list.allCodesNum(), 12u);
    EXPECT_EQ(list.stockKeyOf(list.page().first()), u"UHKM00001"_s);
    EXPECT_EQ(list.tableViewCell(0, 199112).text, u"+6.00"_s);
    // 5.0e10 is shown as 500.00亿.
    EXPECT_EQ(list.tableViewCell(0, 3541450).text, u"500.00亿"_s);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].mid(0, 3), QVariantList({u"00001"_s, u"UHKM"_s, u"GangGuStock"_s}));
    QStringList followUps;
    bool subscribedBefore402 = false;
    for (const QString& text : server.requestTexts()) {
        const FakeQuoteRequest request = FakeQuoteRequest::parse(0, text);
        if (request.id() == 1 && !request.value(u"datatype"_s).contains(u','))
            followUps.append(request.value(u"datatype"_s));
        if (text.contains(u"action=add"_s))
            subscribedBefore402 = !followUps.contains(u"402"_s) && followUps.contains(u"1005"_s);
    }
    EXPECT_EQ(followUps, QStringList({u"619"_s, u"1005"_s, u"402"_s}));
    EXPECT_TRUE(subscribedBefore402);

    // A pushed price lifts the last stock of the page to the top.
    const QString last = list.stockKeyOf(list.page().last());
    // The last row starts with a previous close of 75 and a change of -5%; a price of 99 gives
    // +32%, which sorts it first.
    server.push({{{5, last}, {10, 99.0}}}, {5, 10});
    ASSERT_TRUE(waitFor([&] { return list.stockKeyOf(list.page().first()) == last; }));
    // Its market value comes from the total shares the 402 follow-up merged.
    EXPECT_EQ(list.tableViewCell(0, 3541450).text, u"990.00亿"_s);

    const QImage image = list.view()->grab().toImage();
    EXPECT_EQ(image.size(), QSize(1100, 320));
    // Saves the grab only when the variable names a path.
    if (const QByteArray path = qgetenv("QOVAN_LIST_SNAPSHOT"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
}
