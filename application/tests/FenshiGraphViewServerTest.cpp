#include "GUI_Layer/Drawing/FenshiGraphView.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "GUI_Layer/Drawing/FenShiViewModel.h"
#include "GUI_Layer/Drawing/FenshiPlotItem.h"

#include "RecordingSelfStock.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"
#include "quote/LoopbackQuoteService.h"

#include <gtest/gtest.h>

namespace {

int recordCount(const FenshiGraphView& view)
{
    const PCDBFileDataModel* day = view.viewModel() ? view.viewModel()->dataModel() : nullptr;
    return day ? int(day->arrBody().size()) : 0;
}

} // namespace

// Through the real data service over loopback: the day's curve, the subscription and the
// pushed minutes of the fake quote server.
TEST(FenshiGraphView, DrawsTheServersDayAndMergesItsPushedMinutes)
{
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    server.setIntradayPushPeriod(20);
    LoopbackQuoteService loopback(server.port());
    auto& [timers, center, service, delegate] = loopback;

    RecordingSelfStock selfStock;
    FenshiGraphView view(nullptr, &service, &selfStock);
    view.resize(640, 420);
    view.show();
    view.setMarket("USHA");
    view.setStockCode("600000");
    view.requestData();

    const int minutesSoFar = server.intradayDay().minutesSoFar();
    ASSERT_TRUE(waitFor([&] { return recordCount(view) >= minutesSoFar && view.zuiGao(); }));
    EXPECT_EQ(view.plotItem()->xaxis_length(), 242);
    EXPECT_EQ(view.plotItem()->timeArrayHHmm().size(), 242);
    EXPECT_EQ(view.plotItem()->realLineData().size(), std::size_t(minutesSoFar));
    EXPECT_DOUBLE_EQ(*view.zuiGao(), 7.12);
    EXPECT_DOUBLE_EQ(view.viewModel()->y_lastClose_FS(), 7.08);

    ASSERT_TRUE(waitFor([&] { return recordCount(view) >= minutesSoFar + 2; }));
    EXPECT_EQ(server.intradaySubscriptions(), QStringList({"USHA600000"}));
    EXPECT_EQ(view.plotItem()->realLineData().size(), std::size_t(recordCount(view)));

    view.deleteOrder();
    ASSERT_TRUE(waitFor([&] { return server.intradaySubscriptions().isEmpty(); }));
}
