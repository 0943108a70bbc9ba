/*
 * Tests KLineRequestModule against fake data, login and timer services. Without a chart, the
 * module requests bars and takes the 20 records injected for instance 1045. It then counts all of
 * them loaded and sends a second write for instance 1046. After the module is destroyed, a late
 * reply and its timers leave nothing active. A table test checks isOpenTime's trading windows per
 * market, with both bounds included.
 */
#include "GUI_Layer/Drawing/KLineRequestModule.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"

#include "FakeDataService.h"
#include "FakeQuoteLoginService.h"
#include "FakeTimerFactory.h"
#include "quote/RecordTableBuilder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

namespace {

// Dates run 20200101 + i, so 20 bars cover 20200101 to 20200120. Every other field is the same in
// each bar.
QList<RecordTableBuilder::Bar> requestModuleDays(int count)
{
    QList<RecordTableBuilder::Bar> bars;
    for (int i = 0; i < count; ++i)
        bars.append({20200101 + i, 10, 10.5, 9.5, 10, 1000, 1e4, 1});
    return bars;
}

} // namespace

// Without a chart: its own receiver, instance 1045, every level refreshed.
TEST(KLineRequestModule, LoadsAndRefreshesWithoutAChart)
{
    FakeDataService service;
    FakeQuoteLoginService login;
    // The fixed server time, 13:30 in Shanghai, falls inside the afternoon span that the hours
    // cases below count as open for USZA.
    login.setServerTime(QDateTime(QDate(2024, 3, 4), QTime(13, 30), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch());
    FakeTimerFactory timers;
    // The first two arguments are null, so there is no chart: the module is its own data receiver,
    // as the first write's delegate shows.
    auto module = std::make_unique<KLineRequestModule>(nullptr, nullptr, &service, &login, &timers);
    module->setMarket("USZA");
    module->setStockCode("000001");
    module->requestData(11);
    const PCDBFileDataModel table(RecordTableBuilder::bars(requestModuleDays(20), "USZA000001").build());
    // Records are injected for 1045, the first request's instance; the follow-up write uses the
    // next one, 1046.
    service.injectRecords(1045, table.arrBody(), table.dicExt());

    EXPECT_EQ(module->viewModel()->getTotalDataCount(), 20);
    EXPECT_EQ(module->localDataCount(), 20u);
    EXPECT_TRUE(module->isKLineDataAllPulled());
    // There are two writes: the initial load, then a request with start=-1&end=0 carrying the id
    // 11 passed to requestData.
    ASSERT_EQ(service.writes().size(), 2);
    EXPECT_EQ(service.writes()[0].delegate, module.get());
    EXPECT_EQ(service.writes()[1].text,
              "id=11&instance=1046&zipversion=3&code=000001&market=USZA&start=-1&end=0&datatype=7,8,9,11,13,19,7997896");

    // Injecting for 1045 after the module is gone checks that a late reply reaches no freed
    // receiver, and that no timer the module started is still running.
    module.reset();
    service.injectRecords(1045, table.arrBody(), table.dicExt());
    EXPECT_EQ(timers.activeTimerCount(), 0);
}

TEST(KLineRequestModule, JudgesMarketHoursWithBoundsIncluded)
{
    struct Case
    {
        const char* market;
        int hhmm;
        bool open;
    };
    // Times are hhmm integers, so 929 means 09:29. Most cases sit one minute either side of a
    // window bound, and each bound itself counts as open.
    for (const Case& c : {Case{"USHA", 929, false}, Case{"USHA", 930, true}, Case{"USHA", 1130, true},
                          Case{"USHA", 1131, false}, Case{"USHI", 1259, false}, Case{"USZA", 1300, true},
                          Case{"USHA", 1500, true}, Case{"USHA", 1501, false}, Case{"UHKM", 1200, true},
                          Case{"UHKM", 1630, true}, Case{"UHKM", 1631, false}, Case{"UNQS", 929, false},
                          Case{"UNQS", 930, true}, Case{"UNYN", 1630, true}, Case{"UNQS", 1631, false},
                          Case{"UFII", 1200, true}, Case{"UFII", 2200, false}}) {
        EXPECT_EQ(KLineRequestModule::isOpenTime(c.hhmm, c.market), c.open) << c.market << " " << c.hhmm;
    }
}
