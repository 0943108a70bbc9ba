#include "GUI_Layer/ViewController/个股控制器/盘口数据/TickListModel.h"

#include "Deep_Layer/QuoteInstanceIds.h"

#include "FakeDataService.h"
#include "TickTrade.h"

#include <benchmark/benchmark.h>

namespace {
QuoteRecord pushedTrade(const QString& market, int dealCount)
{
    return TickTrade{.dealCount = double(dealCount), .stockKey = market + QStringLiteral("000001")}.record();
}

// One push (accepted, appended, then the 20 visible rows' cells) after `range(0)` earlier pushes;
// the held rows stop growing at the cap.
void pushAfter(benchmark::State& state, const TickListMember& member, const QString& market)
{
    FakeDataService service;
    TickListModel list(member, &service);
    list.setNumberOfRow(20);
    list.requestForDealDetailData(QStringLiteral("000001"), market);
    list.order();
    int dealCount = 1;
    for (; dealCount <= state.range(0); ++dealCount)
        service.injectPush(QuoteInstanceIds::TickPush, {pushedTrade(market, dealCount)});
    for (auto _ : state) {
        service.injectPush(QuoteInstanceIds::TickPush, {pushedTrade(market, dealCount++)});
        for (int row = 0; row < list.getDealDetailTableRowsNumber(); ++row) {
            for (int column : member.columns)
                benchmark::DoNotOptimize(list.cell(row, column).text.size());
        }
    }
}

void BM_AShareTickPush(benchmark::State& state)
{
    pushAfter(state, TickListMember::aShare(), QStringLiteral("USZA"));
}
BENCHMARK(BM_AShareTickPush)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The fund list also runs its filter over the held rows on every push.
void BM_FundTickPush(benchmark::State& state)
{
    pushAfter(state, TickListMember::fund(), QStringLiteral("USZJ"));
}
BENCHMARK(BM_FundTickPush)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}
