/*
 * A demonstration item that makes eight random OHLC bars once and serves them to two plots it
 * creates: a white close line and candlesticks. generateData fills m_plotData from the seeded
 * generator. renderInGraphHostingView builds the graph, axes, plots and legend, then reloads,
 * which pulls records back through numberOfRecords and numberForPlot. The plot identifiers tell
 * numberForPlot which plot is asking.
 */
#include "GUI_Layer/Drawing/CandlestickPlot.h"

#include "Platform/ChartAxis.h"
#include "Platform/ChartAxisLabel.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"
#include "Platform/ChartTradingRangePlot.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

const QString CloseLineIdentifier = QStringLiteral("Data Source Plot");
const QString CandlesIdentifier = QStringLiteral("OHLC");
const QColor White(255, 255, 255);
// 43200 seconds; it pads the x range before the first bar and places the y axis there.
constexpr double HalfDay = CandlestickPlot::SecondsPerDay / 2;

} // namespace

CandlestickPlot::CandlestickPlot(std::uint32_t seed)
    : m_random(seed)
{
    setTitle(QStringLiteral("Candlestick Plot"));
    setSection(QStringLiteral("Financial Plots"));
}

ChartGraph* CandlestickPlot::graph() const
{
    return m_graph;
}

QDateTime CandlestickPlot::referenceDate()
{
    return QDateTime(QDate(1970, 1, 1), QTime(12, 0), QTimeZone::utc());
}

// Uniform in [0, 1), from the generator's output alone, so a seed gives the same bars with any
// standard library.
double CandlestickPlot::nextRandom()
{
    // mt19937 yields 32-bit values, so dividing by 2^32 keeps the largest result,
    // 4294967295/4294967296, below 1.
    return static_cast<double>(m_random()) / 4294967296.0;
}

void CandlestickPlot::generateData()
{
    // Bars that already exist are kept.
    if (!m_plotData.isEmpty())
        return;
    for (int i = 0; i < BarCount; ++i) {
        // Open is uniform in [1, 4); close is within ±0.0625 of open. High and low are each drawn
        // within ±0.25 of open but never fall inside the open–close span. For example, open 2,
        // close 2.05 and a high draw of 1.9 give a high of 2.05.
        const double open = 1 + 3 * nextRandom();
        const double close = open + (nextRandom() - 0.5) * 0.125;
        const double high = std::max({open, close, open + (nextRandom() - 0.5) * 0.5});
        const double low = std::min({open, close, open + (nextRandom() - 0.5) * 0.5});
        // Bar i is dated i days, in seconds.
        m_plotData.append({i * SecondsPerDay, open, high, low, close});
    }
}

void CandlestickPlot::renderInGraphHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme, bool)
{
    ChartGraph* graph = addGraph(std::make_unique<ChartGraph>(hostingView->bounds().size()), hostingView);
    // m_graph is a QPointer, so it becomes null once that graph is destroyed; each render points
    // it at the newest graph.
    m_graph = graph;
    applyTheme(theme, graph, ChartTheme::Stocks);
    graph->plotAreaFrame().setBorderLineStyle(ChartLineStyle::solid(1, White));
    const double title = titleSize();
    // Left 1.5, top 0.5, right 0.5 and bottom 1.25 title sizes.
    graph->setPaddings(QMarginsF(1.5 * title, 0.5 * title, 0.5 * title, 1.25 * title));
    ChartPlotSpace* space = graph->defaultPlotSpace();
    // The x range runs from -43200 to 8·86400 = 691200, so bar 0 has half a day to its left and
    // the last bar, at 604800, has a day and a half to its right.
    space->setXRange(ChartRange{-HalfDay, m_plotData.size() * SecondsPerDay});
    space->setYRange(ChartRange{0, 4});
    addAxes(*graph);
    addCloseLine(*graph);
    addCandlesticks(*graph);
    ChartLegend legend;
    legend.textStyle.color = White;
    legend.borderLineStyle = ChartLineStyle::solid(1, White);
    legend.cornerRadius = 5;
    graph->setLegend(legend);
    // Reloads only after both plots have their data source.
    graph->reloadData();
}

// A month-day label at each whole day in the range, narrow enough for a small chart; the y
// axis stands half a day before the first bar.
void CandlestickPlot::addAxes(ChartGraph& graph) const
{
    ChartAxis& x = *graph.axes().at(0);
    ChartTextStyle whiteText;
    whiteText.color = White;
    std::set<double> days;
    std::vector<std::shared_ptr<ChartAxisLabel>> labels;
    const ChartRange range = graph.defaultPlotSpace()->xRange();
    // Starts at the first whole day at or after the range minimum: ceil(-0.5) days gives 0. It
    // runs to 691200, which gives nine labels, 01-01 to 01-09.
    for (double day = std::ceil(range.minimum() / SecondsPerDay) * SecondsPerDay; day <= range.maximum();
         day += SecondsPerDay) {
        days.insert(day);
        // Seconds are added to the noon reference, so each label is the UTC calendar day of that
        // noon.
        const QDate date = referenceDate().addSecs(static_cast<qint64>(day)).date();
        auto label = std::make_shared<ChartAxisLabel>(
            std::make_shared<ChartTextLayer>(date.toString(QStringLiteral("MM-dd")), whiteText));
        label->setTickLocation(day);
        label->setOffset(x.labelOffset());
        labels.push_back(std::move(label));
    }
    x.setMajorTickLocations(days);
    x.setAxisLabels(std::move(labels));
    // The y axis crosses at -HalfDay, the left edge of the x range.
    graph.axes().at(1)->setOrthogonalPosition(-HalfDay);
}

void CandlestickPlot::addCloseLine(ChartGraph& graph)
{
    ChartLinePlot* line = graph.addLinePlot(CloseLineIdentifier);
    line->setTitle(QStringLiteral("Close Values"));
    line->setDataSource(this);
    line->setLineStyle(ChartLineStyle::solid(1, White));
    line->setAreaFill(ChartGradient{QColor(255, 255, 255, 153), QColor(255, 255, 255, 0), -90});
    // The area fill reaches down to y 0.
    line->setAreaBaseValue(0);
}

void CandlestickPlot::addCandlesticks(ChartGraph& graph)
{
    ChartTradingRangePlot* candles = graph.addTradingRangePlot(CandlesIdentifier);
    candles->setDataSource(this);
    candles->setIncreaseLineStyle(ChartLineStyle::solid(2, White));
    candles->setDecreaseLineStyle(ChartLineStyle::solid(2, White));
    candles->setBarWidth(15);
    candles->setBarCornerRadius(3);
    candles->setIncreaseFill(QColor(0, 255, 0));
    candles->setDecreaseFill(QColor(255, 0, 0));
}

qsizetype CandlestickPlot::numberOfRecords(const ChartPlot&)
{
    return m_plotData.size();
}

std::optional<double> CandlestickPlot::numberForPlot(const ChartPlot& plot, int field, qsizetype recordIndex)
{
    // An out-of-range index gives no number.
    if (recordIndex < 0 || recordIndex >= m_plotData.size())
        return std::nullopt;
    const Bar& bar = m_plotData.at(recordIndex);
    if (plot.identifier() == CloseLineIdentifier) {
        // For the close line, x is the bar's date and y its close; any other field gets 0.
        if (field == ChartPlot::FieldX)
            return bar[Date];
        return field == ChartPlot::FieldY ? bar[Close] : 0;
    }
    // For the candlesticks, the field number indexes the bar directly, so the Field enum must
    // match the array order; fields outside 0 to 4 give 0.
    return field >= Date && field <= Close ? bar[static_cast<std::size_t>(field)] : 0;
}
