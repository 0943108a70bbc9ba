#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShiAGuTableViewController.h"

#include "Deep_Layer/SubscribeDataPool.h"
#include "Platform/NotificationCenter.h"

#include "FakeDataService.h"
#include "FakeTimerFactory.h"
#include "RecordingSelfStock.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {
constexpr int PageRows = 60;

// Widgets need an application object; offscreen, so the benchmark runs without a display.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "QuoteListBench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication application(argc, argv);
    }
}

QuoteRecord stock(int i, double latest)
{
    QuoteRecord row;
    row.set(5, QuoteValue(QStringLiteral("USHA%1").arg(600000 + i)));
    row.set(55, QuoteValue(QStringLiteral("股票%1").arg(i)));
    const QList<int> ids = HuShenBaseTableViewController::aShareDataTypes();
    for (int id : ids.mid(2))
        row.set(quint32(id), QuoteValue(10.0 + i * 0.37 + id % 7));
    row.set(6, QuoteValue(10.0));
    row.set(10, QuoteValue(latest));
    HuShenBaseTableViewController::applyChangeRule(row);
    return row;
}

// A list whose page holds 60 rows, the whole page in the table's window.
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

void BM_FormatAFullPageThroughTheModel(benchmark::State& state)
{
    ensureApplication();
    Page page;
    // 31 columns: the A-share columns and again the numeric ones.
    QVQuoteListLayout::Columns columns = HuShenBaseTableViewController::aShareColumns();
    columns += columns.mid(5, 13);
    QVListTableModel model(columns);
    model.setDataSource(&page.list);
    model.reloadData();
    for (auto _ : state) {
        for (int row = 0; row < PageRows; ++row) {
            for (int column = 0; column < columns.size(); ++column) {
                const QModelIndex index = model.index(row, column);
                benchmark::DoNotOptimize(model.data(index, Qt::DisplayRole));
                benchmark::DoNotOptimize(model.data(index, Qt::ForegroundRole));
            }
        }
    }
    model.setDataSource(nullptr);
}
BENCHMARK(BM_FormatAFullPageThroughTheModel);

void BM_MergeAndResortAPushBatch(benchmark::State& state)
{
    ensureApplication();
    Page page;
    QList<QuoteRecord> batch;
    for (int i = 0; i < PageRows; ++i) {
        QuoteRecord pushed;
        pushed.set(5, QuoteValue(QStringLiteral("USHA%1").arg(600000 + i)));
        pushed.set(10, QuoteValue(10.0 + (i * 37 % 60) * 0.05));
        batch.append(pushed);
    }
    for (auto _ : state)
        page.list.dealWithPushData(batch);
}
BENCHMARK(BM_MergeAndResortAPushBatch);
}
