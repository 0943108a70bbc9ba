#include "GUI_Layer/Drawing/FenShiViewModel.h"

#include "quote/IntradayReplyBuilder.h"

#include <benchmark/benchmark.h>

namespace {
using Day = IntradayReplyBuilder;

void calculateDay(benchmark::State& state, const char* market, const PCDBFileDataModel& reply)
{
    FenShiViewModel model;
    model.setMarket(QString::fromLatin1(market));
    model.setFiveDayTotalVol(5e8);
    model.setMACDDataIsRequired(true);
    model.initDataModel(reply);
    for (auto _ : state) {
        model.calculateFenShiData();
        benchmark::DoNotOptimize(model.averageCurveData_FS().data());
    }
}

// A whole A-share day: 242 minutes over two periods.
void BM_CalculateAShareDay(benchmark::State& state)
{
    Day day;
    day.previousClose(10).aShareAxis();
    day.minutes(9, 30, 121, 10.05, 1000, 10050, 1000, 10050).minutes(13, 0, 121, 10.1, 122000, 1226100, 1000, 10100);
    calculateDay(state, "USHA", day.build());
}
BENCHMARK(BM_CalculateAShareDay)->Unit(benchmark::kMicrosecond);

// A whole US day: 09:30 to 15:59, with the volume-weighted average.
void BM_CalculateUSDay(benchmark::State& state)
{
    Day day;
    day.previousClose(100).axis({Day::packedTime(2024, 3, 4, 9, 30), Day::packedTime(2024, 3, 4, 15, 59)});
    day.minutes(9, 30, 390, 100.5, 1000, 100500, 1000, 100500);
    calculateDay(state, "UNQS", day.build());
}
BENCHMARK(BM_CalculateUSDay)->Unit(benchmark::kMicrosecond);
}
