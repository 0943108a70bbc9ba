/*
 * Tests the tick-list controllers for each market through a fake data service. They check the
 * exact requests and cancels sent when subscribing, switching to the capital pie and back, and
 * when two lists share one stock. Other tests check that every column's cells and titles fit
 * inside the table, and that column widths follow the table width rather than pushed data. Further
 * tests cover how many of the newest rows fit the height and how the capital area scrolls. Each
 * fixture clears the recorded writes after ordering, so assertions see only the writes that
 * follow.
 */
#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListViewController.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/Drawing/CapitalPieChartView.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListMember.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListModel.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/基金/FundRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/沪深/SingleStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股/GangGuRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/美股/MeiGuRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/股指期货/GuZhiQiHuoRightBottomViewController.h"
#include "Platform/TableColumnIdentifier.h"
#include "Public/QVTools.h"

#include "FakeDataService.h"
#include "TickTrade.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QHeaderView>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

namespace {

// Height above the rows taken by the switch bar and tip; resizes below add 17 pixels per row.
constexpr int SwitchAndTipHeight = 24 + 20;

// A trade of 1200 shares whose deal count is the only varying field.
QuoteRecord shownTrade(const QString& key, double dealCount)
{
    return TickTrade{.dealCount = dealCount, .shares = 1200, .stockKey = key}.record();
}

// The A-share list shown 260 wide with its view loaded, showing USZA000001.
struct ShownTickList
{
    // Ten 17-pixel rows plus 5 spare pixels fit below the switch bar. Records are cleared after
    // ordering so sent() starts empty.
    ShownTickList()
    {
        list.view()->resize(260, SwitchAndTipHeight + 17 * 10 + 5);
        list.view()->show();
        list.requestForDealDetailData("000001", "USZA");
        list.order();
        service.clearRecords();
    }

    // Pairs each recorded write's text with the instance it went to, in sending order.
    QList<std::pair<QString, long>> sent() const
    {
        QList<std::pair<QString, long>> writes;
        for (const FakeDataServiceWrite& write : service.writes())
            writes.append({write.text, write.instance});
        return writes;
    }

    FakeDataService service;
    SingleStockRightBottomViewController list{&service};
};

// The exact cancel for USZA000001 tick data on instance 20011000.
const std::pair<QString, long> TickCancel = {
    "id=10121&instance=20011000&zipversion=3&action=delete&codelist=000001&market=USZA", 20011000};

// A list of every kind, shown 260 wide over ordinary trades of its stock: four- and five-digit
// volumes, four-digit prices, times as the list writes them.
struct OrdinaryTicks
{
    using Make = std::function<std::unique_ptr<TickListViewController>(FakeDataService*)>;

    // Snapshot and history are injected in the order the member expects. The snapshot's reference
    // field is 1500, so all three trade prices lie above it.
    OrdinaryTicks(const Make& make, const QString& code, const QString& market)
        : list(make(&service)), key(market + code)
    {
        list->view()->resize(260, 300);
        list->view()->show();
        list->initObjects();
        list->requestForDealDetailData(code, market);
        list->order();
        const TickListMember& member = memberOf();
        QuoteRecord snapshot;
        snapshot.set(5, QuoteValue(key));
        snapshot.set(member.referenceField, QuoteValue(1500.0));
        QuoteRecord table;
        table.set(5, QuoteValue(key));
        const QList<QuoteRecord> rows = {trade(12345, 2345, 1688.88, 1), trade(2000, -1000, 1666.1, 2),
                                         trade(4321, 1234, 1503.3, 3)};
        if (member.historyFirst)
            service.injectRecords(member.historyInstance, rows, table);
        service.injectRecords(member.snapshotInstance, {snapshot});
        if (!member.historyFirst)
            service.injectRecords(member.historyInstance, rows, table);
    }

    // Finds the member description by the controller's class name, falling back to the A-share
    // member.
    const TickListMember& memberOf() const
    {
        for (const TickListMember* member : {&TickListMember::aShare(), &TickListMember::fund(),
                                             &TickListMember::gangGu(), &TickListMember::meiGu(),
                                             &TickListMember::guZhiQiHuo()})
            if (list->metaObject()->className() == member->className)
                return *member;
        return TickListMember::aShare();
    }

    // The volume in the list's unit: hands of 100 shares, or shares, or contracts.
    QuoteRecord trade(double volume, double openInterestChange, double price, int step) const
    {
        // Lists counting in hands get the volume × 100 as shares, so 12345 hands become 1234500
        // shares.
        const double shares = memberOf().volume == TickListMember::Volume::Hands ? volume * 100 : volume;
        TickTrade trade{.dealCount = 1234.0 * step, .shares = shares, .price = price, .stockKey = key,
                        .openInterestChange = openInterestChange};
        // Steps 1 to 3 give times 9:41:41 to 9:41:43, with deal counts 1234 × step.
        trade.seconds = TickTrade::shanghaiSeconds(9, 41, 40 + step);
        return trade.record();
    }

    // Current widths of every header section, used to compare before and after pushes or resizes.
    QList<int> sectionSizes() const
    {
        QList<int> sizes;
        for (int column = 0; column < list->dealDetailsTable()->model()->columnCount(); ++column)
            sizes.append(list->dealDetailsTable()->horizontalHeader()->sectionSize(column));
        return sizes;
    }

    FakeDataService service;
    std::unique_ptr<TickListViewController> list;
    QString key;
};

template <typename List>
OrdinaryTicks::Make makeTickList()
{
    return [](FakeDataService* service) { return std::make_unique<List>(service); };
}

struct OrdinaryTicksCase
{
    OrdinaryTicks::Make make;
    QString code;
    QString market;
};

const QList<OrdinaryTicksCase>& everyTickList()
{
    // One case per controller, each with a code and market of its own kind.
    static const QList<OrdinaryTicksCase> cases = {
        {makeTickList<SingleStockRightBottomViewController>(), "000001", "USZA"},
        {makeTickList<FundRightBottomViewController>(), "159915", "USZJ"},
        {makeTickList<GangGuRightBottomViewController>(), "00700", "UHKM"},
        {makeTickList<MeiGuRightBottomViewController>(), "AAPL", "UNQS"},
        {makeTickList<GuZhiQiHuoRightBottomViewController>(), "IF2412", "UIFF"},
    };
    return cases;
}

} // namespace

// Two tick lists on one stock share the server's subscription: the first cancel leaves it, the
// last one sends it.
TEST(TickListViewController, ACancelLeavesTheSubscriptionAnotherListOfTheStockHolds)
{
    ShownTickList first;
    SingleStockRightBottomViewController second{&first.service};
    second.requestForDealDetailData("000001", "USZA");
    second.order();
    first.service.clearRecords();

    first.list.deleteOrder();
    EXPECT_TRUE(first.sent().isEmpty());
    second.deleteOrder();
    EXPECT_EQ(first.sent(), (QList<std::pair<QString, long>>{TickCancel}));
}

// Every cell's size hint and, when the header is visible, every title hint must fit its section,
// and the sections must fill the viewport exactly.
TEST(TickListViewController, EveryColumnShowsItsOrdinaryCellsAndTitleWholeWithinTheTable)
{
    for (const OrdinaryTicksCase& shown : everyTickList()) {
        OrdinaryTicks ticks(shown.make, shown.code, shown.market);
        SCOPED_TRACE(ticks.memberOf().className.toStdString());
        QTableView* table = ticks.list->dealDetailsTable();
        QHeaderView* header = table->horizontalHeader();
        ASSERT_EQ(table->model()->rowCount(), 3);
        int total = 0;
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            const int size = header->sectionSize(column);
            total += size;
            for (int row = 0; row < 3; ++row) {
                const QModelIndex cell = table->model()->index(row, column);
                EXPECT_LE(table->sizeHintForIndex(cell).width(), size) << cell.data().toString().toStdString();
            }
            if (!header->isHidden()) {
                EXPECT_LE(header->sectionSizeHint(column), size) << column;
            }
        }
        EXPECT_EQ(total, table->viewport()->width());
    }
}

// A much wider pushed volume lands in row 3 without changing any section width. A wider view
// widens every column, and the total still equals the viewport.
TEST(TickListViewController, ColumnsFollowTheTablesWidthNotItsPushes)
{
    OrdinaryTicks ticks(makeTickList<GuZhiQiHuoRightBottomViewController>(), "IF2412", "UIFF");
    const QList<int> before = ticks.sectionSizes();
    ticks.service.injectPush(QuoteInstanceIds::TickPush, {ticks.trade(9876543, 1, 1688.8, 9)});
    ASSERT_EQ(ticks.list->dealDetailsTable()->model()->index(3, 2).data().toString(), "9876543↑");
    EXPECT_EQ(ticks.sectionSizes(), before);

    ticks.list->view()->resize(330, 300);
    const QList<int> wider = ticks.sectionSizes();
    int total = 0;
    for (int column = 0; column < wider.size(); ++column) {
        EXPECT_GT(wider[column], before[column]) << column;
        total += wider[column];
    }
    EXPECT_EQ(total, ticks.list->dealDetailsTable()->viewport()->width());
}

// Forty history rows arrive but only ten fit. Row 9's third cell reads 12↑ from 1200 shares, and
// column 3's identifier is "18".
TEST(TickListViewController, FitsTheNewestRowsBelowTheSwitchBarAndRedrawsOnResize)
{
    ShownTickList shown;
    QuoteRecord snapshot;
    snapshot.set(5, QuoteValue(QStringLiteral("USZA000001")));
    snapshot.set(6, QuoteValue(10.4));
    shown.service.injectRecords(QuoteInstanceIds::TickSnapshot, {snapshot});
    QList<QuoteRecord> rows;
    for (int i = 1; i <= 40; ++i)
        rows.append(shownTrade("USZA000001", 4 * i));
    QuoteRecord key;
    key.set(5, QuoteValue(QStringLiteral("USZA000001")));
    shown.service.injectRecords(QuoteInstanceIds::TickHistory, rows, key);

    QTableView* table = shown.list.dealDetailsTable();
    ASSERT_EQ(table->model()->rowCount(), 10);
    EXPECT_EQ(table->model()->columnCount(), 4);
    EXPECT_EQ(table->model()->headerData(3, Qt::Horizontal, TableColumnIdentifier::Role).toString(), "18");
    EXPECT_EQ(table->model()->index(9, 2).data().toString(), "12↑");
    EXPECT_EQ(table->model()->index(9, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QVTools::riseColor());

    // After shrinking to four rows, a push with deal count 170 follows the last history count of
    // 160 (4 × 40), and its cell reads 10.
    shown.list.view()->resize(260, SwitchAndTipHeight + 17 * 4);
    EXPECT_EQ(table->model()->rowCount(), 4);
    shown.service.injectPush(QuoteInstanceIds::TickPush, {shownTrade("USZA000001", 170)});
    EXPECT_EQ(table->model()->index(3, 3).data().toString(), "10");
}

// Switching to capital hides the tick table, points the pie at the stock, and sends three writes
// in order: tick cancel, capital snapshot, capital push.
TEST(TickListViewController, CapitalButtonCancelsTheTicksAndPointsThePieAtTheStock)
{
    ShownTickList shown;
    shown.list.capitalBtnClicked();

    EXPECT_TRUE(shown.list.capitalBtn()->isSelected());
    EXPECT_FALSE(shown.list.detailBtn()->isSelected());
    EXPECT_TRUE(shown.list.dealDetailsScrollView()->isHidden());
    EXPECT_FALSE(shown.list.capitalScrollView()->isHidden());
    EXPECT_EQ(shown.list.capitalPieView()->stockCode(), "000001");
    EXPECT_EQ(shown.list.capitalPieView()->market(), "USZA");
    const auto sent = shown.sent();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], TickCancel);
    EXPECT_EQ(sent[1].second, QuoteInstanceIds::CapitalFlowSnapshot);
    EXPECT_EQ(sent[2].second, QuoteInstanceIds::CapitalFlowPush);
}

// Going back first deletes the capital push, cancels the ticks, then requests snapshot, history
// and push again, in that order.
TEST(TickListViewController, BackToTicksCancelsThePieAndRequestsAndSubscribesAgain)
{
    ShownTickList shown;
    shown.list.capitalBtnClicked();
    shown.service.clearRecords();
    shown.list.detailBtnClicked();

    EXPECT_TRUE(shown.list.detailBtn()->isSelected());
    EXPECT_FALSE(shown.list.dealDetailsScrollView()->isHidden());
    EXPECT_TRUE(shown.list.capitalScrollView()->isHidden());
    const auto sent = shown.sent();
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[0].second, QuoteInstanceIds::CapitalFlowPushDelete);
    EXPECT_EQ(sent[1], TickCancel);
    EXPECT_EQ(sent[2].second, QuoteInstanceIds::TickSnapshot);
    EXPECT_EQ(sent[3].second, QuoteInstanceIds::TickHistory);
    EXPECT_EQ(sent[4].second, QuoteInstanceIds::TickPush);
}

// Below 360 the document stays 360 high and the scroll bar is forced on. At 400 the document takes
// the full height and the scroll bar is off.
TEST(TickListViewController, ALowCapitalAreaScrollsOverADocumentOfAtLeast360)
{
    ShownTickList shown;
    shown.list.capitalBtnClicked();
    // The layout is activated before resizing so the scroll area height reflects the new size.
    shown.list.view()->layout()->activate();
    shown.list.view()->resize(260, SwitchAndTipHeight + 300);

    QScrollArea* area = shown.list.capitalScrollView();
    ASSERT_EQ(area->height(), 300);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(shown.list.viewForCapital()->height(), 360);

    shown.list.view()->resize(260, SwitchAndTipHeight + 400);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(shown.list.viewForCapital()->height(), 400);
}

// The fund list hides the capital switch and keeps details selected. The Hong Kong list builds no
// switch view or pie and shows three columns, fitting six 17-pixel rows into a height with no
// switch bar.
TEST(TickListViewController, MembersLoadTheirOwnControls)
{
    FakeDataService service;
    FundRightBottomViewController fund(&service);
    fund.view();
    EXPECT_TRUE(fund.capitalBtn()->isHidden());
    EXPECT_TRUE(fund.detailBtn()->isSelected());
    EXPECT_TRUE(fund.capitalScrollView()->isHidden());

    GangGuRightBottomViewController gangGu(&service);
    gangGu.view()->resize(260, 17 * 6);
    gangGu.view()->show();
    EXPECT_EQ(gangGu.detailAndCapitalSwitchView(), nullptr);
    EXPECT_EQ(gangGu.capitalPieView(), nullptr);
    EXPECT_EQ(gangGu.dealDetailsTable()->model()->columnCount(), 3);
    EXPECT_EQ(gangGu.model().numberOfRow(), 6);
}
