/*
 * Measures how long SubscribeDataPool takes to hand out one push. Twenty CountingSubscriber
 * objects each subscribe the same 600 codes under "USHA" with fields 5 and 10. Each pass then
 * hands the pool a single PCDBFileDataModel that holds all 600 rows. The subscribers only add up
 * how many rows they are given.
 */
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/SubscribeDataPool.h"

#include "FakeDataService.h"

#include <benchmark/benchmark.h>

namespace {
class CountingSubscriber : public ReceiveDispatchData
{
public:
    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>&) override {}
    bool handlesRealTimeData() const override { return true; }
    void receiveRealTimeData(const QList<QuoteRecord>& rows) override { received += rows.size(); }

    qsizetype received = 0;
};

// One 600-row push to 20 subscribers that each hold every pushed code.
void BM_DispatchOnePushToTwentySubscribers(benchmark::State& state)
{
    constexpr int Codes = 600;
    constexpr int Subscribers = 20;
    FakeDataService service;
    SubscribeDataPool pool(&service);
    std::vector<CountingSubscriber> subscribers(Subscribers);
    QStringList codes;
    QList<QuoteRecord> rows;
    for (int i = 0; i < Codes; ++i) {
        // Codes are kept bare, and the rows carry the market prefix in field 5; i = 0 gives code
        // "600000" and key "USHA600000".
        codes.append(QStringLiteral("%1").arg(600000 + i));
        QuoteRecord row;
        row.set(5, QuoteValue(QStringLiteral("USHA") + codes.last()));
        row.set(10, QuoteValue(10.0 + i));
        rows.append(row);
    }
    for (CountingSubscriber& subscriber : subscribers)
        pool.subscribeCode(codes, QStringLiteral("USHA"), {5, 10}, &subscriber);
    auto push = std::make_shared<PCDBFileDataModel>();
    push->setArrBody(rows);
    for (auto _ : state)
        pool.receiveStuffData(push);
    // Reading the tally keeps the work that feeds it from being optimised away.
    benchmark::DoNotOptimize(subscribers.front().received);
    // Counts every row as reaching every subscriber, so 100 passes report 100 × 600 × 20 =
    // 1,200,000 items.
    state.SetItemsProcessed(state.iterations() * Codes * Subscribers);
}
BENCHMARK(BM_DispatchOnePushToTwentySubscribers)->Unit(benchmark::kMicrosecond);
}
