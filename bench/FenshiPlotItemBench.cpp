#include "GUI_Layer/Drawing/FenshiPlotItem.h"
#include "Platform/ChartGraph.h"

#include "support/ApplicationBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QPixmap>
#include <QWidget>

#include <cmath>

namespace {

FenshiPlotItem::Series seriesOf(int minutes, double base, double swing)
{
    FenshiPlotItem::Series series;
    for (int i = 0; i < minutes; ++i)
        series.push_back({i, base + swing * std::sin(i / 20.0), QString()});
    return series;
}

CurveObject curveOf(const char* identifier, CurveObject::CurveType type, int position, FenshiPlotItem::Series points)
{
    CurveObject curve;
    curve.setCurveIdentifier(identifier);
    curve.setCurveType(type);
    curve.setCurvePosition(position);
    curve.setCurveData(std::move(points));
    if (type == CurveObject::CurveType::Line)
        curve.setCurveProperty(CurveProperty{1.0f, QColor(60, 120, 200), std::nullopt});
    return curve;
}

// A full day of minutes in an 1200 x 800 chart view, with the scale values the view sets.
struct Day
{
    explicit Day(int minutes)
    {
        view.resize(1200, 800);
        item.setMarket("USHA");
        item.setYstepCount(4);
        item.setQuotaSapLineCount(4);
        item.setIndexSapLineCount(3);
        item.renderInView(&view, std::nullopt, false);
        using Type = CurveObject::CurveType;
        item.setCurvesMArray({curveOf("fenshi_data_plot", Type::Line, 0, seriesOf(minutes, 10, 0.2)),
                              curveOf("average_data_plot", Type::Line, 0, seriesOf(minutes, 10, 0.1)),
                              curveOf("volume_data_plot", Type::Bar, 1, seriesOf(minutes, 5000, 4000)),
                              curveOf("LiangBi_data_plot", Type::Line, 2, seriesOf(minutes, 1, 0.5)),
                              curveOf("MACD_MACD_data_plot", Type::Bar, 2, seriesOf(minutes, 0, 0.02)),
                              curveOf("MACD_DIFF_data_plot", Type::Line, 2, seriesOf(minutes, 0, 0.01)),
                              curveOf("MACD_DEA_data_plot", Type::Line, 2, seriesOf(minutes, 0, 0.01))});
        QStringList times;
        for (int i = 0; i < minutes; ++i)
            times << QString::asprintf("%02d:%02d", 9 + (30 + i) / 60, (30 + i) % 60);
        item.setTimeArrayHHmm(times);
        item.setYxias_center(10);
        item.setYxias_max(10.2);
        item.setYxias_min(9.8);
        item.setQuota_yxias_max(9000);
    }

    QWidget view;
    FenshiPlotItem item;
};

void BM_GenerateAndReload(benchmark::State& state)
{
    Day day(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        day.item.generateData();
        day.item.reloadData();
    }
}
BENCHMARK(BM_GenerateAndReload)->Arg(242)->Arg(390)->Unit(benchmark::kMicrosecond);

void BM_GenerateReloadAndDraw(benchmark::State& state)
{
    Day day(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        day.item.generateData();
        day.item.reloadData();
        for (const std::unique_ptr<ChartGraph>& graph : day.item.graphs())
            benchmark::DoNotOptimize(graph->toPixmap());
    }
}
BENCHMARK(BM_GenerateReloadAndDraw)->Arg(242)->Arg(390)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWithApplication(argc, argv);
}
