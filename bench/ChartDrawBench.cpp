// Drawing through the chart kit beside bare QCustomPlot with the same sizes and points: the
// intraday chart (three graphs, seven curves) at 242, 1,210, 4,840 and 20,000 points, and a
// candlestick-sized page (4,000 bars in three panes) through the kit's bar and line plots.
// Targets: the kit within 1.5 x bare QCustomPlot at every size; the 4,000-bar page within 8 ms.
#include "GUI_Layer/Drawing/FenshiPlotItem.h"
#include "Platform/ChartBarPlot.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartPlotDataSource.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartRange.h"

#include "IntradayCurves.h"

#include "support/ApplicationBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <qcustomplot.h>

#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// A wavy series with a spike every 97 points, as a busy trading day has.
double wave(int i, double base, double swing)
{
    return base + swing * std::sin(i / 20.0) + (i % 97 == 0 ? swing : 0.0);
}

std::vector<double> valuesOf(int points, double base, double swing)
{
    std::vector<double> values;
    for (int i = 0; i < points; ++i)
        values.push_back(wave(i, base, swing));
    return values;
}

struct CurveSpec
{
    const char* identifier;
    CurveObject::CurveType type;
    int graph;
    double base;
    double swing;
};

using Type = CurveObject::CurveType;
const CurveSpec IntradayCurves[] = {
    {"fenshi_data_plot", Type::Line, 0, 10, 0.2},     {"average_data_plot", Type::Line, 0, 10, 0.1},
    {"volume_data_plot", Type::Bar, 1, 5000, 4000},   {"LiangBi_data_plot", Type::Line, 2, 1, 0.5},
    {"MACD_MACD_data_plot", Type::Bar, 2, 0, 0.02},   {"MACD_DIFF_data_plot", Type::Line, 2, 0, 0.01},
    {"MACD_DEA_data_plot", Type::Line, 2, 0, 0.01},
};

// The intraday chart in a 1200 x 800 view with `points` points per curve, its data generated
// and read once.
struct IntradayChart
{
    explicit IntradayChart(int points)
    {
        view.resize(1200, 800);
        item.setMarket("USHA");
        item.setYstepCount(4);
        item.setQuotaSapLineCount(4);
        item.setIndexSapLineCount(3);
        item.renderInView(&view, std::nullopt, false);
        std::vector<CurveObject> curves;
        for (const CurveSpec& spec : IntradayCurves)
            curves.push_back(IntradayCurves::curve(spec.identifier, spec.type, spec.graph,
                                                   IntradayCurves::seriesOf(valuesOf(points, spec.base, spec.swing)),
                                                   1.0f, QColor(60, 120, 200)));
        item.setCurvesMArray(curves);
        // Five time labels across the axis at every size, as bare QCustomPlot's own ticks.
        QStringList times(points);
        for (int label = 0; label < 5; ++label)
            times[label * (points - 1) / 4] = QString::asprintf("%02d:00", 10 + label);
        item.setTimeArrayHHmm(times);
        item.setYxias_center(10);
        item.setYxias_max(10.4);
        item.setYxias_min(9.6);
        item.setQuota_yxias_max(9000);
        item.generateData();
        item.reloadData();
    }

    void draw()
    {
        for (const std::unique_ptr<ChartGraph>& graph : item.graphs())
            benchmark::DoNotOptimize(graph->toPixmap());
    }

    QWidget view;
    FenshiPlotItem item;
};

// Bare QCustomPlot: one plot per graph of the intraday chart, at its size, with the same curves.
struct BareIntradayChart
{
    BareIntradayChart(int points, const std::vector<QSize>& sizes)
    {
        for (const QSize& size : sizes) {
            auto plot = std::make_unique<QCustomPlot>();
            plot->resize(size);
            plot->xAxis->setRange(0, points - 1);
            plots.push_back(std::move(plot));
        }
        QVector<double> keys(points);
        for (int i = 0; i < points; ++i)
            keys[i] = i;
        for (const CurveSpec& spec : IntradayCurves) {
            QCustomPlot& plot = *plots[std::size_t(spec.graph)];
            QVector<double> values(points);
            for (int i = 0; i < points; ++i)
                values[i] = wave(i, spec.base, spec.swing);
            if (spec.type == Type::Line) {
                QCPGraph* graph = plot.addGraph();
                graph->setPen(QPen(QColor(60, 120, 200), 1.0));
                graph->setData(keys, values, true);
            } else {
                auto* bars = new QCPBars(plot.xAxis, plot.yAxis);
                bars->setWidth(0.6);
                // As the kit's bars: filled, no outline.
                bars->setBrush(QColor(233, 51, 51));
                bars->setPen(Qt::NoPen);
                bars->setData(keys, values, true);
            }
        }
        for (const auto& plot : plots)
            plot->rescaleAxes();
    }

    void draw()
    {
        for (const auto& plot : plots)
            benchmark::DoNotOptimize(plot->toPixmap());
    }

    std::vector<std::unique_ptr<QCustomPlot>> plots;
};

std::vector<QSize> graphSizes(const FenshiPlotItem& item)
{
    std::vector<QSize> sizes;
    for (const std::unique_ptr<ChartGraph>& graph : item.graphs())
        sizes.push_back(graph->size().toSize());
    return sizes;
}

void BM_IntradayKit(benchmark::State& state)
{
    IntradayChart chart(int(state.range(0)));
    for (auto _ : state)
        chart.draw();
}
BENCHMARK(BM_IntradayKit)->Arg(242)->Arg(1210)->Arg(4840)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_IntradayBareQCustomPlot(benchmark::State& state)
{
    const int points = int(state.range(0));
    const IntradayChart kit(points);
    BareIntradayChart bare(points, graphSizes(kit.item));
    for (auto _ : state)
        bare.draw();
}
BENCHMARK(BM_IntradayBareQCustomPlot)->Arg(242)->Arg(1210)->Arg(4840)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A crosshair move: only the overlay is drawn again.
void BM_IntradayCrosshairMove(benchmark::State& state)
{
    IntradayChart chart(int(state.range(0)));
    ChartGraph& price = *chart.item.graphs().front();
    chart.view.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(price.widget()->grab());
    int minute = 0;
    for (auto _ : state) {
        chart.item.drawCrossLine(minute++ % int(state.range(0)), 10, &price);
        benchmark::DoNotOptimize(price.widget()->grab());
    }
}
BENCHMARK(BM_IntradayCrosshairMove)->Arg(242)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A candlestick page: 4,000 bars and their moving averages over a price, a volume and an MACD
// pane, 1200 wide, each pane with its bars and lines served from arrays.
class KLinePage : public ChartPlotDataSource
{
public:
    static constexpr int Bars = 4000;

    KLinePage()
    {
        addPane(480, 10, 2, {5, 10, 20, 60});
        addPane(160, 5000, 4000, {5, 10});
        addPane(160, 0, 0.05, {12, 26});
    }

    void draw()
    {
        for (const std::unique_ptr<ChartGraph>& graph : m_graphs)
            benchmark::DoNotOptimize(graph->toPixmap());
    }

    qsizetype numberOfRecords(const ChartPlot&) override { return Bars; }
    std::optional<double> numberForPlot(const ChartPlot& plot, int field, qsizetype record) override
    {
        if (field == ChartPlot::FieldX)
            return double(record);
        return m_values.at(plot.identifier())[std::size_t(record)];
    }
    std::optional<QColor> barFillForBarPlot(const ChartBarPlot&, qsizetype record) override
    {
        return record % 2 ? QColor(233, 51, 51) : QColor(68, 169, 80);
    }

private:
    void addPane(int height, double base, double swing, const std::vector<int>& averages)
    {
        auto graph = std::make_unique<ChartGraph>(QSizeF(1200, height));
        graph->setPaddings(QMarginsF(0, 0, 0, 0));
        graph->defaultPlotSpace()->setXRange(ChartRange(-0.5, Bars));
        graph->defaultPlotSpace()->setYRange(ChartRange(base - 2 * swing, 2 * swing + 1));
        const QString pane = QString::number(m_graphs.size());
        ChartBarPlot* bars = graph->addBarPlot(pane + QStringLiteral("bars"));
        bars->setBarWidth(0.6);
        bars->setBaseValue(base - 2 * swing);
        serve(bars, base, swing, 1);
        for (int period : averages) {
            ChartLinePlot* line = graph->addLinePlot(pane + QString::number(period));
            line->setLineStyle(ChartLineStyle::solid(1.0, QColor(60, 120, 200)));
            serve(line, base, swing, period);
        }
        m_graphs.push_back(std::move(graph));
    }

    void serve(ChartPlot* plot, double base, double swing, int period)
    {
        std::vector<double>& values = m_values[plot->identifier()];
        for (int i = 0; i < Bars; ++i)
            values.push_back(wave(i + period, base, swing / std::sqrt(period)));
        plot->setDataSource(this);
        plot->reloadData();
    }

    std::vector<std::unique_ptr<ChartGraph>> m_graphs;
    std::map<QString, std::vector<double>> m_values;
};

void BM_KLinePage4000Bars(benchmark::State& state)
{
    KLinePage page;
    for (auto _ : state)
        page.draw();
}
BENCHMARK(BM_KLinePage4000Bars)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWithApplication(argc, argv);
}
