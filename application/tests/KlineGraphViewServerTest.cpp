#include "GUI_Layer/Drawing/KlineGraphView.h"

#include "Deep_Layer/MacDataService.h"
#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"

#include "FakeQuoteLoginService.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"
#include "quote/LoopbackQuoteService.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

// Through the real data service over loopback: the fake quote server's newest bars, then an
// older page when the user scrolls past the first bar; pushed bars change nothing.
TEST(KlineGraphView, DrawsTheServersBarsAndPagesInOlderOnes)
{
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    LoopbackQuoteService loopback(server.port());
    auto& [timers, center, service, delegate] = loopback;

    // After the close, so that no refresh joins the pages.
    FakeQuoteLoginService login;
    login.setServerTime(QDateTime(QDate(2024, 3, 4), QTime(20, 0), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch());
    KlineGraphView view(nullptr, &service, &login, &timers);
    view.resize(910, 600);
    view.show();
    view.setMarket("USHA");
    view.setStockCode("600000");
    view.requestData(5);
    view.order();

    ASSERT_TRUE(waitFor([&] { return view.localDataCount() == 399; }));
    const QList<FakeKLineSeries::Bar> series = server.kLineSeries().bars("USHA600000", 5);
    EXPECT_EQ(view.plotItem()->ohlcData()->size(), 399u);
    EXPECT_EQ(view.viewModel()->ohlcData_KL()->back().time, series.last().time);
    const double earliest = view.viewModel()->ohlcData_KL()->front().time;

    server.pushKLineBar("USHA600000");
    view.moveKLineWithSteps(-1000);
    ASSERT_TRUE(waitFor([&] { return view.localDataCount() == 798; }));
    const FakeQuoteRequest older = server.requests().last();
    EXPECT_EQ(older.value("start"), "-400");
    EXPECT_EQ(older.value("end"), QString::number(qint64(earliest)));
    EXPECT_EQ(view.viewModel()->ohlcData_KL()->front().time, series[2000 - 798].time);
    EXPECT_FALSE(view.isKLineDataAllPulled());

    view.deleteOrder();
    ASSERT_TRUE(waitFor([&] { return server.requests().last().value("action") == "delete"; }));
    EXPECT_EQ(view.localDataCount(), 798u);
}
