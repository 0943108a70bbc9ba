// Drawing through the chart kit beside bare QCustomPlot with the same sizes and points: the
// intraday chart (three graphs, seven curves) at 242, 1,210, 4,840 and 20,000 points, and the
// real candlestick page with 4,000 day bars on screen in its three panes (each checked to have
// painted) beside the same candles in QCPFinancial.
// Targets: the kit within 1.5 x bare QCustomPlot at every size; the 4,000-bar page within 8 ms.
// Run with --benchmark_repetitions and --benchmark_enable_random_interleaving so that each
// figure and its anchor share the machine's load.
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FenshiPlotItem.h"
#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "Platform/ChartBarPlot.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartTradingRangePlot.h"

#include "FakeDataService.h"
#include "FakeQuoteLoginService.h"
#include "FakeTimerFactory.h"
#include "IntradayCurves.h"
#include "quote/RecordTableBuilder.h"

#include "support/ApplicationBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <qcustomplot.h>

#include <QDate>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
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

using DayBar = RecordTableBuilder::Bar;

// Day bars from 2000-01-01 on, one a calendar day, swinging a few percent with a spike every
// 97 days.
PCDBFileDataModel dayBars(int count)
{
    QList<DayBar> bars;
    const QDate first(2000, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QDate day = first.addDays(i);
        const double open = wave(i, 10, 1);
        const double close = wave(i + 3, 10, 1);
        bars.append({day.year() * 10000 + day.month() * 100 + day.day(), open, std::max(open, close) + 0.15,
                     std::min(open, close) - 0.15, close, 1000.0 + 900 * std::sin(i / 7.0), 1e4, 1});
    }
    return PCDBFileDataModel(RecordTableBuilder::bars(bars).build());
}

// The real candlestick page: a shown 1200 x 800 day chart of 4,000 bars in its three panes,
// price 400 px high with its moving averages, volume 200 px with its averages and MACD 200 px,
// zoomed out so that every bar is on screen.
struct KLinePage
{
    static constexpr int Bars = 4000;
    static constexpr int PaneHeights[] = {400, 200, 200};

    KLinePage()
    {
        view.resize(1200, 800);
        view.show();
        view.requestData(5);
        const PCDBFileDataModel table = dayBars(Bars);
        service.injectRecords(QuoteInstanceIds::KLineDefault, table.arrBody(), table.dicExt());
        view.showIndexWithIdentifier(0);
        view.MACDDataIsRequired();
        view.setIndexViewHidden(false);
        // The narrowest level, with room for every bar loaded (the chart keeps three places
        // free at the newest end).
        view.setCurrentLevel(1);
        view.plotItem()->setKLinePlotItemStateWithBarWidth(1, 0, Bars + 3);
        view.plotItem()->reloadData();
    }

    const std::vector<std::unique_ptr<ChartGraph>>& panes() const { return view.plotItem()->graphs(); }

    // Why the page is not the one named, or nothing.
    std::optional<std::string> layoutFault() const
    {
        if (panes().size() != std::size(PaneHeights))
            return "the page has " + std::to_string(panes().size()) + " panes";
        for (std::size_t pane = 0; pane < panes().size(); ++pane) {
            const QSize size = panes()[pane]->size().toSize();
            if (size != QSize(1200, PaneHeights[pane]))
                return "pane " + std::to_string(pane) + " is " + std::to_string(size.width()) + " x "
                       + std::to_string(size.height()) + " px";
        }
        return drawingFault();
    }

    // Each pane's drawing shows its rising and falling candles or bars.
    std::optional<std::string> drawingFault() const
    {
        for (std::size_t pane = 0; pane < panes().size(); ++pane) {
            const QImage image = panes()[pane]->toPixmap().toImage();
            bool rise = false;
            bool fall = false;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y) | 0xff000000;
                    rise = rise || pixel == KLinePlotItem::riseColor().rgb();
                    fall = fall || pixel == KLinePlotItem::fallColor().rgb();
                }
            if (!rise || !fall)
                return "pane " + std::to_string(pane) + " shows no rising or no falling bars";
        }
        return std::nullopt;
    }

    // Every pane drawn into a pixmap of its size; the first pane that was not, or nothing.
    std::optional<std::size_t> draw()
    {
        std::optional<std::size_t> unpainted;
        for (std::size_t pane = 0; pane < panes().size(); ++pane) {
            const QPixmap pixmap = panes()[pane]->toPixmap();
            if ((pixmap.isNull() || pixmap.size() != panes()[pane]->size().toSize()) && !unpainted)
                unpainted = pane;
            benchmark::DoNotOptimize(pixmap);
        }
        return unpainted;
    }

    qsizetype candles() const
    {
        qsizetype count = 0;
        for (const std::unique_ptr<ChartGraph>& graph : panes())
            for (ChartPlot* plot : graph->plots())
                if (const auto* ranges = dynamic_cast<const ChartTradingRangePlot*>(plot); ranges && !plot->isHidden())
                    count += ranges->bars().size();
        return count;
    }

    FakeDataService service;
    FakeQuoteLoginService login;
    FakeTimerFactory timers;
    KlineGraphView view{nullptr, &service, &login, &timers};
};

// Bare QCustomPlot: a plot per pane of the page at its size, with as many candles
// (QCPFinancial, one pixel wide), bars and lines as the page shows there.
struct BareKLinePage
{
    explicit BareKLinePage(const KLinePage& page)
    {
        const PCDBFileDataModel table = dayBars(KLinePage::Bars);
        QVector<double> keys(KLinePage::Bars);
        for (int i = 0; i < KLinePage::Bars; ++i)
            keys[i] = i;
        for (const std::unique_ptr<ChartGraph>& graph : page.view.plotItem()->graphs()) {
            auto plot = std::make_unique<QCustomPlot>();
            plot->resize(graph->size().toSize());
            for (ChartPlot* item : graph->plots()) {
                if (item->isHidden())
                    continue;
                if (dynamic_cast<ChartTradingRangePlot*>(item))
                    addCandles(*plot, keys);
                else if (dynamic_cast<ChartBarPlot*>(item))
                    addBars(*plot, keys);
                else if (dynamic_cast<ChartLinePlot*>(item))
                    addLine(*plot, keys, int(plot->graphCount()));
            }
            plot->rescaleAxes();
            plots.push_back(std::move(plot));
        }
    }

    // False when a plot was not drawn.
    bool draw()
    {
        bool painted = true;
        for (const auto& plot : plots) {
            const QPixmap pixmap = plot->toPixmap();
            painted = painted && !pixmap.isNull();
            benchmark::DoNotOptimize(pixmap);
        }
        return painted;
    }

    static void addCandles(QCustomPlot& plot, const QVector<double>& keys)
    {
        QVector<double> open, high, low, close;
        for (int i = 0; i < keys.size(); ++i) {
            const double o = wave(i, 10, 1);
            const double c = wave(i + 3, 10, 1);
            open.append(o);
            high.append(std::max(o, c) + 0.15);
            low.append(std::min(o, c) - 0.15);
            close.append(c);
        }
        auto* candles = new QCPFinancial(plot.xAxis, plot.yAxis);
        candles->setChartStyle(QCPFinancial::csCandlestick);
        candles->setWidthType(QCPFinancial::wtAbsolute);
        candles->setWidth(1);
        candles->setTwoColored(true);
        candles->setBrushPositive(Qt::NoBrush);
        candles->setBrushNegative(QColor(68, 169, 80));
        candles->setPenPositive(QPen(QColor(233, 51, 51)));
        candles->setPenNegative(QPen(QColor(68, 169, 80)));
        candles->setData(keys, open, high, low, close, true);
    }

    static void addBars(QCustomPlot& plot, const QVector<double>& keys)
    {
        QVector<double> values;
        for (int i = 0; i < keys.size(); ++i)
            values.append(1000.0 + 900 * std::sin(i / 7.0));
        auto* bars = new QCPBars(plot.xAxis, plot.yAxis);
        bars->setWidth(0.6);
        bars->setBrush(QColor(233, 51, 51));
        bars->setPen(Qt::NoPen);
        bars->setData(keys, values, true);
    }

    static void addLine(QCustomPlot& plot, const QVector<double>& keys, int period)
    {
        QVector<double> values;
        for (int i = 0; i < keys.size(); ++i)
            values.append(wave(i + 5 * period, 10, 1.0 / (period + 1)));
        QCPGraph* line = plot.addGraph();
        line->setPen(QPen(QColor(60, 120, 200), 1.0));
        line->setData(keys, values, true);
    }

    std::vector<std::unique_ptr<QCustomPlot>> plots;
};

void BM_KLinePage4000Bars(benchmark::State& state)
{
    KLinePage page;
    if (const std::optional<std::string> fault = page.layoutFault()) {
        state.SkipWithError(fault->c_str());
        return;
    }
    for (auto _ : state) {
        if (const std::optional<std::size_t> pane = page.draw()) {
            state.SkipWithError(("pane " + std::to_string(*pane) + " did not paint").c_str());
            break;
        }
    }
    state.counters["candles"] = double(page.candles());
    state.counters["panes"] = double(page.panes().size());
    int lines = 0;
    for (const std::unique_ptr<ChartGraph>& graph : page.panes())
        for (ChartPlot* plot : graph->plots())
            lines += dynamic_cast<ChartLinePlot*>(plot) && !plot->isHidden();
    state.counters["lines"] = lines;
}
BENCHMARK(BM_KLinePage4000Bars)->Unit(benchmark::kMicrosecond);

void BM_KLinePage4000BarsBareQCustomPlot(benchmark::State& state)
{
    const KLinePage page;
    if (const std::optional<std::string> fault = page.layoutFault()) {
        state.SkipWithError(fault->c_str());
        return;
    }
    BareKLinePage bare(page);
    for (auto _ : state) {
        if (!bare.draw()) {
            state.SkipWithError("a plot did not paint");
            break;
        }
    }
}
BENCHMARK(BM_KLinePage4000BarsBareQCustomPlot)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWithApplication(argc, argv);
}
