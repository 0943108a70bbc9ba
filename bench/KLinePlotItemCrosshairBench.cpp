#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartPlotSpace.h"

#include "FakeDataService.h"
#include "FakePointerService.h"
#include "FakeQuoteLoginService.h"
#include "FakeTimerFactory.h"
#include "quote/RecordTableBuilder.h"

#include "support/ApplicationBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

namespace {

using Bar = RecordTableBuilder::Bar;

PCDBFileDataModel days(int count)
{
    QList<Bar> bars;
    const QDate first(2000, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QDate day = first.addDays(i);
        const double close = 10 + std::sin(i / 30.0);
        bars.append({day.year() * 10000 + day.month() * 100 + day.day(), close, close + 0.1, close - 0.1, close,
                     1000.0 + i, 1e4, 1});
    }
    return PCDBFileDataModel(RecordTableBuilder::bars(bars).build());
}

// A shown day chart 800 high with every indicator computed (29 curves) and the crosshair
// on, at a zoom level and step size.
struct CrossChart
{
    CrossChart(int bars, std::uint64_t level, std::uint64_t stepSize, int width)
    {
        view.resize(width, 800);
        view.show();
        view.requestData(5);
        const PCDBFileDataModel table = days(bars);
        service.injectRecords(QuoteInstanceIds::KLineDefault, table.arrBody(), table.dicExt());
        view.MACDDataIsRequired();
        view.KDJDataIsRequired();
        view.RSIDataIsRequired();
        view.BOLLDataIsRequired();
        view.CCIDataIsRequired();
        view.setCurrentLevel(level);
        view.setAccumulateStepSize(stepSize);
        view.calculateKLinePlotItemState();
        KLinePlotItem& item = *view.plotItem();
        item.setPointerService(&pointer);
        item.setShowCrossLine(true);
        item.setShowFloatBox(true);
        item.setIsCrossLineShowed(true);
    }

    // A move over the price graph at a fraction of its width, then the paint it asks for.
    void moveAndPaint(double fraction)
    {
        KLinePlotItem& item = *view.plotItem();
        const ChartGraph* price = item.graphWithIdentifier("graph_plot");
        const QRectF area = price->plotAreaRect();
        const QPointF graphPoint(area.left() + fraction * area.width(), area.center().y());
        const QPointF global = price->widget()->mapToGlobal(price->widgetPointFromGraphPoint(graphPoint));
        const QMouseEvent move(QEvent::MouseMove, view.mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                               Qt::NoModifier);
        item.mouseMovedEvent(&move);
        for (const std::unique_ptr<ChartGraph>& graph : item.graphs())
            graph->widget()->repaint();
    }

    FakeDataService service;
    FakeQuoteLoginService login;
    FakeTimerFactory timers;
    FakePointerService pointer;
    KlineGraphView view{nullptr, &service, &login, &timers};
};

// Arguments: bars loaded, zoom level, step size, view width; the second case has 1,600 bar
// places.
void BM_MoveAndOverlayPaint(benchmark::State& state)
{
    CrossChart chart(int(state.range(0)), std::uint64_t(state.range(1)), std::uint64_t(state.range(2)),
                     int(state.range(3)));
    double fraction = 0.1;
    for (auto _ : state) {
        chart.moveAndPaint(fraction);
        fraction = fraction > 0.85 ? 0.1 : fraction + 0.013;
    }
    state.counters["curves"] = double(chart.view.curvesMArray().size());
    state.counters["places"] = double(chart.view.plotItem()->visibleBarCount());
}
BENCHMARK(BM_MoveAndOverlayPaint)->Args({399, 5, 1, 1200})->Args({4000, 1, 2, 910})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWithApplication(argc, argv);
}
