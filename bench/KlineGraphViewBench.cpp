#include "GUI_Layer/Drawing/KlineGraphView.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/KLineViewModel.h"

#include "FakeDataService.h"
#include "FakeQuoteLoginService.h"
#include "FakeTimerFactory.h"
#include "quote/RecordTableBuilder.h"
#include "support/ApplicationBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace {

using Bar = RecordTableBuilder::Bar;
constexpr long Page = QuoteInstanceIds::KLineDefault;
constexpr long Refresh = QuoteInstanceIds::KLineRefreshDefault;
const QDate Start(2000, 1, 1);

// Day bars from `first` on, one a calendar day.
PCDBFileDataModel days(int count, const QDate& first)
{
    QList<Bar> bars;
    for (int i = 0; i < count; ++i) {
        const double close = 10 + std::sin(i / 30.0);
        bars.append({first.addDays(i).year() * 10000 + first.addDays(i).month() * 100 + first.addDays(i).day(), close,
                     close + 0.1, close - 0.1, close, 1000.0 + i, 1e4, 1});
    }
    return PCDBFileDataModel(RecordTableBuilder::bars(bars).build());
}

// A shown 1200 x 800 chart with every indicator of the MACD panel computed, during trading
// hours so that refreshes reach it.
struct Chart
{
    Chart()
    {
        view.resize(1200, 800);
        view.show();
        login.setServerTime(QDateTime(QDate(2024, 3, 4), QTime(10, 0), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch());
        view.showIndexWithIdentifier(0);
    }

    void inject(long instance, const PCDBFileDataModel& table)
    {
        service.injectRecords(instance, table.arrBody(), table.dicExt());
    }

    // A first page of `count` bars ending on the day before `Start` + count.
    void load(int count)
    {
        view.requestData(5);
        inject(Page, days(count, Start));
    }

    FakeDataService service;
    FakeQuoteLoginService login;
    FakeTimerFactory timers;
    KlineGraphView view{nullptr, &service, &login, &timers};
};

void BM_FirstPage(benchmark::State& state)
{
    Chart chart;
    const PCDBFileDataModel page = days(399, Start);
    for (auto _ : state) {
        chart.view.requestData(5);
        chart.inject(Page, page);
    }
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond);

void BM_OlderPage(benchmark::State& state)
{
    Chart chart;
    const int loaded = int(state.range(0));
    const PCDBFileDataModel older = days(400, Start.addDays(-399));
    for (auto _ : state) {
        state.PauseTiming();
        chart.load(loaded);
        chart.view.setRequireDataCount(400);
        chart.view.requestRequiredData();
        state.ResumeTiming();
        chart.inject(Page, older);
    }
}
BENCHMARK(BM_OlderPage)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Refresh(benchmark::State& state)
{
    Chart chart;
    chart.load(2000);
    const PCDBFileDataModel newest = days(1, Start.addDays(1999));
    for (auto _ : state)
        chart.inject(Refresh, newest);
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWithApplication(argc, argv);
}
