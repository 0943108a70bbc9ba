#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListViewController.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/Drawing/CapitalPieChartView.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListModel.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/基金/FundRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/沪深/SingleStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股/GangGuRightBottomViewController.h"
#include "Platform/TableColumnIdentifier.h"
#include "Public/QVTools.h"

#include "FakeDataService.h"
#include "TickTrade.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

namespace {

constexpr int SwitchAndTipHeight = 24 + 20;

QuoteRecord shownTrade(const QString& key, double dealCount)
{
    return TickTrade{.dealCount = dealCount, .shares = 1200, .stockKey = key}.record();
}

// The A-share list shown 260 wide with its view loaded, showing USZA000001.
struct ShownTickList
{
    ShownTickList()
    {
        list.view()->resize(260, SwitchAndTipHeight + 17 * 10 + 5);
        list.view()->show();
        list.requestForDealDetailData("000001", "USZA");
        list.order();
        service.clearRecords();
    }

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

const std::pair<QString, long> TickCancel = {
    "id=10121&instance=20011000&zipversion=3&action=delete&codelist=000001&market=USZA", 20011000};

} // namespace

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

    shown.list.view()->resize(260, SwitchAndTipHeight + 17 * 4);
    EXPECT_EQ(table->model()->rowCount(), 4);
    shown.service.injectPush(QuoteInstanceIds::TickPush, {shownTrade("USZA000001", 170)});
    EXPECT_EQ(table->model()->index(3, 3).data().toString(), "10");
}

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

TEST(TickListViewController, ALowCapitalAreaScrollsOverADocumentOfAtLeast360)
{
    ShownTickList shown;
    shown.list.capitalBtnClicked();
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
