#pragma once

#include "GUI_Layer/Drawing/PlotItem.h"
#include "Platform/ChartPlotDataSource.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <array>
#include <cstdint>
#include <random>

// A candlestick demonstration over eight bars of random data, created by nothing: a close
// line with a gradient area fill and the candlesticks, dated by day, with a legend.
//
// The bars are drawn once, on the first render, from a generator the seed fixes; later renders
// keep them. The item serves both plots' records. Main thread only.
class CandlestickPlot : public PlotItem, public ChartPlotDataSource
{
public:
    // Fields of a bar, numbered as the candlestick plot asks for them.
    enum Field { Date = 0, Open = 1, High = 2, Low = 3, Close = 4 };
    using Bar = std::array<double, 5>;

    static constexpr int BarCount = 8;
    static constexpr double SecondsPerDay = 86400;

    explicit CandlestickPlot(std::uint32_t seed = std::random_device{}());

    ChartGraph* graph() const;
    // The bars in date order; a bar's date is in seconds from referenceDate().
    const QList<Bar>& plotData() const { return m_plotData; }
    // Twelve hours after the platform's reference date (the Unix epoch): noon of
    // 1970-01-01, UTC.
    static QDateTime referenceDate();

    void generateData() override;
    void renderInGraphHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme, bool animated) override;

    qsizetype numberOfRecords(const ChartPlot& plot) override;
    std::optional<double> numberForPlot(const ChartPlot& plot, int field, qsizetype recordIndex) override;

private:
    double nextRandom();
    void addAxes(ChartGraph& graph) const;
    void addCloseLine(ChartGraph& graph);
    void addCandlesticks(ChartGraph& graph);

    std::mt19937 m_random;
    QPointer<ChartGraph> m_graph;
    QList<Bar> m_plotData;
};
