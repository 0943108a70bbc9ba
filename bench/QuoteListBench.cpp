#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShiAGuTableViewController.h"

#include "Deep_Layer/SubscribeDataPool.h"
#include "Platform/NotificationCenter.h"

#include "FakeDataService.h"
#include "FakeTimerFactory.h"
#include "RecordingSelfStock.h"
#include "support/ApplicationBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {
constexpr int PageRows = 60;

QString stockKey(int i)
{
    return QStringLiteral("USHA%1").arg(600000 + i);
}

QuoteRecord stock(int i, double latest)
{
    QuoteRecord row;
    row.set(5, QuoteValue(stockKey(i)));
    row.set(55, QuoteValue(QStringLiteral("股票%1").arg(i)));
    const QList<int> ids = HuShenBaseTableViewController::aShareDataTypes();
    for (int id : ids.mid(2))
        row.set(quint32(id), QuoteValue(10.0 + i * 0.37 + id % 7));
    row.set(6, QuoteValue(10.0));
    row.set(10, QuoteValue(latest));
    HuShenBaseTableViewController::applyChangeRule(row);
    return row;
}

QuoteRecord pushed(int i, quint32 id, double value)
{
    QuoteRecord record;
    record.set(5, QuoteValue(stockKey(i)));
    record.set(id, QuoteValue(value));
    return record;
}

// A list whose page holds 60 rows, the whole page in the table's window, sorted by change
// percentage as the list sorts it first.
struct Page
{
    Page()
    {
        list.view();
        QList<QuoteRecord> rows;
        for (int i = 0; i < PageRows; ++i)
            rows.append(stock(i, 12.0 - i * 0.03));
        list.setCount(PageRows + 1);
        list.setDownPreloadCount(1);
        QuoteRecord extension;
        extension.set(34056, QuoteValue(PageRows));
        list.applyRequestData(rows, extension);
    }

    FakeDataService service;
    SubscribeDataPool pool{&service};
    FakeTimerFactory timers;
    NotificationCenter center;
    RecordingSelfStock selfStocks;
    HuShiAGuTableViewController list{{&service, &pool, &timers, &center, &selfStocks}};
};

// Every cell's text and colour once per row version: each pass reloads the model first.
void BM_FormatAFullPageThroughTheModel(benchmark::State& state)
{
    Page page;
    // 31 columns: the A-share columns and again the numeric ones.
    QVQuoteListLayout::Columns columns = HuShenBaseTableViewController::aShareColumns();
    columns += columns.mid(5, 13);
    QVListTableModel model(columns);
    model.setDataSource(&page.list);
    for (auto _ : state) {
        model.reloadData();
        for (int row = 0; row < PageRows; ++row) {
            for (int column = 0; column < columns.size(); ++column) {
                const QModelIndex index = model.index(row, column);
                benchmark::DoNotOptimize(model.data(index, Qt::DisplayRole));
                benchmark::DoNotOptimize(model.data(index, Qt::ForegroundRole));
            }
        }
    }
    model.setDataSource(nullptr);
    state.counters["target_us"] = 1000;
}
BENCHMARK(BM_FormatAFullPageThroughTheModel)->Unit(benchmark::kMicrosecond);

// Pushes two batches in turn, so every push brings new values to the rows it reaches.
void pushInTurn(benchmark::State& state, const QList<QuoteRecord>& first, const QList<QuoteRecord>& second)
{
    Page page;
    bool turn = false;
    for (auto _ : state) {
        page.list.dealWithPushData(turn ? second : first);
        turn = !turn;
    }
}

// One record for a row in the middle of the page, a new volume: repainted where it stands.
void BM_PushOneRecordLeavingTheOrder(benchmark::State& state)
{
    pushInTurn(state, {pushed(30, 13, 1e6)}, {pushed(30, 13, 2e6)});
    state.counters["target_us"] = 10;
}
BENCHMARK(BM_PushOneRecordLeavingTheOrder)->Unit(benchmark::kMicrosecond);

// One record whose price moves its row from the top of the page to the bottom and back.
void BM_PushOneRecordMovingItsRow(benchmark::State& state)
{
    pushInTurn(state, {pushed(0, 10, 8.0)}, {pushed(0, 10, 12.0)});
}
BENCHMARK(BM_PushOneRecordMovingItsRow)->Unit(benchmark::kMicrosecond);

QList<QuoteRecord> everyRow(quint32 id, const std::function<double(int)>& valueOfRow)
{
    QList<QuoteRecord> batch;
    for (int i = 0; i < PageRows; ++i)
        batch.append(pushed(i, id, valueOfRow(i)));
    return batch;
}

// A record for every row of the page, new volumes: no row moves.
void BM_PushSixtyRecordsLeavingTheOrder(benchmark::State& state)
{
    pushInTurn(state, everyRow(13, [](int) { return 1e6; }), everyRow(13, [](int) { return 2e6; }));
}
BENCHMARK(BM_PushSixtyRecordsLeavingTheOrder)->Unit(benchmark::kMicrosecond);

// A record for every row of the page, new prices that reorder it.
void BM_PushSixtyRecordsReordering(benchmark::State& state)
{
    pushInTurn(state, everyRow(10, [](int i) { return 10.0 + (i * 37 % 60) * 0.05; }),
               everyRow(10, [](int i) { return 10.0 + (i * 23 % 60) * 0.05; }));
}
BENCHMARK(BM_PushSixtyRecordsReordering)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWithApplication(argc, argv);
}
