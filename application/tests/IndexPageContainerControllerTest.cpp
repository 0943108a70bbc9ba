#include "AGuTestLayout.h"
#include "FakeContainerParts.h"
#include "FamilyPageFixture.h"
#include "IndexTopPanelTable.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/IndexStockRightBottomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerLayout.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/指数/IndexPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightCustomViewController.h"
#include "quote/FakeQuoteRequest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The family page on the index container at the A-share test frames, its constituents table the
// real one on the page's fake data service; "closeHistoryFSNotification" posts join the log.
struct IndexPage : family_page::FamilyPage<IndexPageContainerController>
{
    explicit IndexPage(std::function<void(IndexPageContainerController::Parts&)> moreParts = {})
        : FamilyPage(familyTestLayout(u"IndexPageContainerController"_s, FamilyPageContainerLayout::Menu::Charts),
                     RightCustomViewController::TopHeight, true,
                     [this, moreParts](IndexPageContainerController::Parts& parts, RecordingPageChildren&) {
                         parts.makeConstituents = [this] {
                             return std::make_unique<IndexStockRightBottomViewController>(QVTableServices{
                                 .dataService = &service, .timers = &timers, .notifications = &center});
                         };
                         if (moreParts)
                             moreParts(parts);
                     })
    {
    }

    IndexStockRightBottomViewController& constituents() const { return *container->indexPanKouBottomVC(); }
    // The sorted pages of a block the constituents asked for, by block id as sent.
    QStringList constituentsRequests() const
    {
        QStringList blocks;
        for (const FakeDataServiceWrite& write : service.writes()) {
            const FakeQuoteRequest request = FakeQuoteRequest::parse(0, write.text);
            if (request.id() == 7)
                blocks.append(request.value(u"blockid"_s));
        }
        return blocks;
    }
};

} // namespace

// ---- Start-up

TEST(IndexPageContainerController, StartsWithTheIndexPanelsAndTheNewsListWithBothItsTables)
{
    IndexPage p;
    EXPECT_TRUE(p.container->stockCode().isNull()) << "a missing stock stays missing";
    EXPECT_TRUE(p.container->market().isNull());
    EXPECT_TRUE(p.menu().fenshiBtn->isSelected());
    EXPECT_NE(p.menu().geguZiliaoBtn, nullptr) << "the index page has the company profile";
    EXPECT_EQ(p.doubles.top->view()->parentWidget(), p.container->rightColumnHolder()->rightTopView());
    EXPECT_EQ(p.constituents().view()->parentWidget(), p.container->rightColumnHolder()->rightBottomView());
    EXPECT_EQ(p.doubles.ticks, nullptr) << "no tick list is made";
    EXPECT_EQ(p.doubles.related, nullptr) << "no related quotes are made";
    EXPECT_FALSE(p.startLog.contains(u"news hideRightView"_s));
    EXPECT_TRUE(p.doubles.top->openURLBlock) << "the forum button opens the forum page";
    EXPECT_FALSE(p.outlets().fenShiKLineStateControlView->backgroundColor().isValid())
        << "the state strip has no colour of its own";
    EXPECT_FALSE(p.container->kLineStateControlVC()->ex_rightControlBlock()) << "no ex-rights callback";
    EXPECT_EQ(p.container->requestCodeModule(), nullptr);
    EXPECT_TRUE(p.constituentsRequests().isEmpty());
}

TEST(IndexPageContainerController, TheProgramsRegistryMakesItUnderItsClassName)
{
    family_page::expectTheProgramsRegistryMakes<IndexPageContainerController>(u"IndexPageContainerController"_s);
}

// ---- Page update

TEST(IndexPageContainerController, APageUpdateCancelsRestartsTheTopPanelAndAsksTheConstituentsByMarket)
{
    IndexPage p;
    p.show(u"1A0001"_s, u"USHI"_s);
    // "?" lines: the constituents table takes itself off the data service before its request.
    EXPECT_EQ(family_page::without(family_page::without(p.doubles.log, u"news "_s), u"? "_s),
              QStringList({u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"kline deleteOrder"_s, u"kline remove"_s,
                           u"top deleteOrder"_s, u"top remove"_s, u"top deleteOrder"_s, u"top remove"_s,
                           u"top clearCacheDataAndReset"_s, u"top requestForStateData 1A0001 USHI"_s,
                           u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"fenshi requestData 1A0001 USHI"_s,
                           u"top changeUpdateSelfStockButtonState"_s}));
    EXPECT_EQ(p.doubles.log.constLast(), u"news requestForNewsTable 1A0001 USHI"_s);
    EXPECT_FALSE(p.doubles.top->updateSelfStockBtn()->isEnabled()) << "until the panel's own state";
    EXPECT_EQ(p.constituentsRequests(), QStringList{u"15"_s}) << "block 21 for Shanghai";

    p.doubles.log.clear();
    p.show(u"1A0001"_s, u"USHI"_s);
    EXPECT_EQ(p.constituentsRequests(), QStringList{u"15"_s}) << "the same market asks for nothing";
    EXPECT_TRUE(p.doubles.log.contains(u"top clearCacheDataAndReset"_s));
    EXPECT_EQ(p.doubles.log.count(u"top requestForStateData 1A0001 USHI"_s), 1);

    p.show(u"399001"_s, u"USZI"_s);
    EXPECT_EQ(p.constituentsRequests(), QStringList({u"15"_s, u"1B"_s})) << "block 27 for Shenzhen";
}

TEST(IndexPageContainerController, TheCompanyProfileFromTheIntradayModeKeepsTheTitleStrip)
{
    IndexPage p;
    p.show(u"1A0001"_s, u"USHI"_s);
    const double stripHeight = p.frames().titleStrip.height();
    p.container->geguClick(p.menu().geguZiliaoBtn);
    p.runMainQueue();
    EXPECT_TRUE(p.menu().geguZiliaoBtn->isSelected());
    const PageContainerPaneFrames frames = p.frames();
    EXPECT_FALSE(frames.titleStripHidden);
    EXPECT_FALSE(p.outlets().viewForFKTitle->isHidden());
    EXPECT_EQ(frames.titleStrip.height(), stripHeight);
    EXPECT_EQ(frames.titleStrip.y() + stripHeight, frames.chartArea.height()) << "at the top of the chart area";
    EXPECT_TRUE(p.doubles.header->headerView()->isHidden()) << "the title view itself hides";
}

TEST(IndexPageContainerController, BothThemesReachTheTopPanelAndTheChartsOnly)
{
    family_page::expectBothThemesPaintEveryPaneButTheTopBarWhiteAndPassTheThemeOn<IndexPage>(
        5, {u"top"_s, u"fenshi"_s, u"kline"_s});
}

TEST(IndexPageContainerController, LeavingTheScreenCancelsTheChartsAndTheTopPanel)
{
    IndexPage p;
    p.show(u"1A0001"_s, u"USHI"_s);
    p.doubles.log.clear();
    p.container->deleteOrderIndexVC();
    EXPECT_EQ(p.doubles.log, QStringList({u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"kline deleteOrder"_s,
                                          u"kline remove"_s, u"top deleteOrder"_s, u"top remove"_s}));
}

// ---- Replies

// The top panel's tables come back under the shared cancel id, where each chart's own cancel
// registers it again (the intraday chart's within its request for the new index): neither chart
// takes them for its own.
TEST(IndexPageContainerController, TheTopPanelsTablesUnderTheSharedCancelIdChangeNeitherChart)
{
    FakeContainerParts charts;
    FenshiGraphView* intraday = nullptr;
    KlineGraphView* kline = nullptr;
    IndexPage p([&](IndexPageContainerController::Parts& parts) {
        parts.services.dataService = &charts.service;
        parts.children.makeIntradayChart = [&] { return intraday = charts.createFenshiGraphView(); };
        parts.children.makeKLineChart = [&] { return kline = charts.createKlineGraphView(); };
    });
    p.show(u"1A0001"_s, u"USHI"_s);
    ASSERT_TRUE(intraday && kline);
    kline->deleteOrder();
    const QList<ReceiveDispatchData*> cancelled = charts.service.mapTable().value(QuoteInstanceIds::ChartPushDelete);
    ASSERT_TRUE(cancelled.contains(intraday->dataRequester()));
    ASSERT_TRUE(cancelled.contains(kline->dataRequester()));

    charts.service.clearRecords();
    const PCDBFileDataModel table = indexTopPanelTable("USHI1A0001");
    charts.service.injectRecords(QuoteInstanceIds::ChartPushDelete, table.arrBody(), table.dicExt());
    EXPECT_TRUE(intraday->curvesMArray().empty());
    EXPECT_FALSE(intraday->fenShiHasData());
    EXPECT_FALSE(intraday->zuiGao());
    EXPECT_FALSE(kline->kLineHasData());
    EXPECT_TRUE(charts.service.writes().isEmpty()) << "no subscription follows";
}
