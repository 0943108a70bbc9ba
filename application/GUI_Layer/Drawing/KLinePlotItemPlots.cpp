// Plots of the candlestick drawing item and the data source that serves them the window.
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "Platform/ChartBarPlot.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartTradingRangePlot.h"

#include <algorithm>

namespace {

// The volume series is recognised by this identifier in two places: numberForPlot passes its y
// values through volumeTipOf, and barFillForBarPlot colours its bars by OHLC state.
const QString VolumeCurve = QStringLiteral("volume_data_plot");
// Bar plots with this identifier are coloured from the index data; bar plots matching neither
// identifier are drawn transparent.
const QString MacdBarCurve = QStringLiteral("MACD_MACD_data_plot");

// Lines show only while their settings say so; lines without the setting start hidden.
bool isLineShown(const CurveObject& curve)
{
    const std::optional<CurveProperty>& property = curve.curveProperty();
    // A curve with no property at all, or whose lineExist is unset, counts as hidden.
    return property && property->lineExist.value_or(false);
}

// The same styling is used when a line plot is created and again in resetCurvesProperty, so a
// restyle matches what a fresh plot would get.
void applyLineStyle(ChartLinePlot& plot, const CurveObject& curve)
{
    plot.setLineStyle(curve.lineStyle());
    plot.setHidden(!isLineShown(curve));
}

} // namespace

// ---- Plots ---------------------------------------------------------------------------

void KLinePlotItem::addPlotToGraph()
{
    // After the first call, a later call only restyles the price graph's line plots and adds no
    // plots. Curves added to m_curvesMArray after that never get a plot.
    if (m_curvesExist) {
        resetCurvesProperty();
        return;
    }
    // The array is indexed by curvePosition: 0 is the price graph, 1 the volume graph and 2 the
    // index graph. An entry is null when that graph is absent.
    ChartGraph* const graphsByPosition[] = {graphWithIdentifier(PriceGraph), graphWithIdentifier(VolumeGraph),
                                            graphWithIdentifier(IndexGraph)};
    // Because target starts as null, leading curves whose position is outside 0 to 2 are skipped.
    ChartGraph* target = nullptr;
    for (const CurveObject& curve : m_curvesMArray) {
        const std::int64_t position = curve.curvePosition();
        // Another position keeps the graph of the curve before.
        if (position >= 0 && position <= 2)
            target = graphsByPosition[position];
        // The identifier is recorded even when the index graph is absent and no plot gets added
        // for the curve.
        if (position == 2)
            m_allCurvesInIndexGraphIdentifierMArr.append(curve.curveIdentifier());
        if (target)
            addPlotForCurve(curve, target);
    }
    // The flag is set only after the loop, so the next call takes the restyle branch.
    m_curvesExist = true;
}

void KLinePlotItem::addPlotForCurve(const CurveObject& curve, ChartGraph* target)
{
    // Pie curves get no plot, so numberOfRecords and numberForPlot are never asked about them.
    switch (curve.curveType()) {
    case CurveObject::CurveType::Line: {
        ChartLinePlot* plot = target->addLinePlot(curve.curveIdentifier());
        // Every plot reads its records back from this item through the data-source methods at the
        // end of this file.
        plot->setDataSource(this);
        applyLineStyle(*plot, curve);
        break;
    }
    case CurveObject::CurveType::TradingRange:
        addTradingRangePlot(curve, target);
        break;
    case CurveObject::CurveType::Bar:
        addBarPlot(curve, target);
        break;
    case CurveObject::CurveType::Pie:
        break;
    }
}

void KLinePlotItem::addTradingRangePlot(const CurveObject& curve, ChartGraph* target)
{
    ChartTradingRangePlot* plot = target->addTradingRangePlot(curve.curveIdentifier());
    // Rising bars are outlined in the rise colour and left unfilled. Falling bars are outlined and
    // filled in the fall colour.
    plot->setIncreaseLineStyle(ChartLineStyle::solid(1.0, riseColor()));
    plot->setIncreaseFill(std::nullopt);
    plot->setDecreaseLineStyle(ChartLineStyle::solid(1.0, fallColor()));
    plot->setDecreaseFill(fallColor());
    plot->setDataSource(this);
    // Only the position 0 plot is a clickable candlestick kept as m_ohlcPlot, and a second such
    // curve replaces the stored pointer. A position 2 plot is drawn as OHLC sticks. A position 1
    // plot keeps its default bar style and is not tracked.
    if (curve.curvePosition() == 0) {
        plot->setBarStyle(ChartTradingRangePlot::BarStyle::Candlestick);
        plot->setBarClickHandler([this](qsizetype) { barClicked(); });
        m_ohlcPlot = plot;
    } else if (curve.curvePosition() == 2) {
        plot->setBarStyle(ChartTradingRangePlot::BarStyle::OpenHighLowClose);
        m_bollOHLCPlot = plot;
    }
    // Widths are reapplied after each addition, so a new plot takes the current zoom straight
    // away.
    resetCurvesWidths();
}

void KLinePlotItem::addBarPlot(const CurveObject& curve, ChartGraph* target)
{
    const std::int64_t position = curve.curvePosition();
    // Bar curves placed on the price graph get no plot.
    if (position != 1 && position != 2)
        return;
    ChartBarPlot* plot = target->addBarPlot(curve.curveIdentifier());
    plot->setLineStyle(std::nullopt);
    plot->setBaseValue(0);
    plot->setDataSource(this);
    (position == 1 ? m_volumePlot : m_macd_macdPlot) = plot;
    resetCurvesWidths();
}

void KLinePlotItem::resetCurvesProperty()
{
    const ChartGraph* price = graphWithIdentifier(PriceGraph);
    if (!price)
        return;
    // Only line plots on the price graph are restyled; line plots on the volume and index graphs
    // keep the style they had.
    for (ChartPlot* plot : price->plots()) {
        auto* line = dynamic_cast<ChartLinePlot*>(plot);
        // The cast gives null for trading-range and bar plots, so those plots are skipped.
        const CurveObject* curve = line ? curveWithIdentifier(line->identifier()) : nullptr;
        if (curve)
            applyLineStyle(*line, *curve);
    }
}

void KLinePlotItem::resetCurvesWidths()
{
    // A slot is one bar plus its gap, in points. For example, a width of 6 and an interval of 2
    // give a slot of 8.
    const double slot = m_barWidth + m_barInterval;
    if (m_ohlcPlot)
        m_ohlcPlot->setBarWidth(m_barWidth);
    if (m_bollOHLCPlot)
        m_bollOHLCPlot->setStickLength(m_barWidth * 0.5);
    // Bar widths count in slots; a zoom state without a slot keeps the old ones.
    if (slot <= 0)
        return;
    // Bar plots take their width as a share of a slot. With a slot of 8, volume bars are 6/8 =
    // 0.75 wide and MACD bars are 1/8 = 0.125 wide.
    if (m_volumePlot)
        m_volumePlot->setBarWidth(m_barWidth / slot);
    if (m_macd_macdPlot)
        m_macd_macdPlot->setBarWidth(1 / slot);
}

// ---- Data source ---------------------------------------------------------------------

std::int64_t KLinePlotItem::firstShownPosition() const
{
    // Once the window is scrolled (m_start above 0), the first shown record lies one past m_start,
    // so m_start 10 gives 11. Otherwise the value is 1 or 0. For example, 101 records, a 100-bar
    // window and no scroll give 1, so records 1 to 100 are shown.
    if (m_start > 0)
        return m_start + 1;
    // One bar more than the window at the newest end: the window ends on the newest bar
    // rather than leaving it out.
    return m_moveCount == 0 && currentDataCount() == m_existBarCount + 1 ? 1 : 0;
}

KLinePlotItem::ShownElements KLinePlotItem::shownElementsOf(const CurveObject& curve) const
{
    // lead is how many records the series lacks against the full data, counted at the oldest end.
    const auto elements = std::int64_t(curve.count());
    const std::int64_t lead = currentDataCount() - elements;
    const std::int64_t first = firstShownPosition();
    ShownElements shown;
    // A series that starts inside the window is served from its first element.
    shown.first = std::max<std::int64_t>(0, first - lead);
    shown.count = std::max<std::int64_t>(0, m_existBarCount - std::max<std::int64_t>(0, lead - first));
    // An empty curve gives last = -1, which elementOf turns into no value.
    shown.last = elements - 1;
    return shown;
}

std::optional<std::size_t> KLinePlotItem::elementOf(const CurveObject& curve, qsizetype recordIndex) const
{
    const ShownElements shown = shownElementsOf(curve);
    // Record indexes past the series' end are clamped to its last element, so the final value
    // repeats rather than vanishing.
    if (shown.last < 0 || recordIndex < 0 || recordIndex >= shown.count)
        return std::nullopt;
    return std::size_t(std::min<std::int64_t>(shown.first + recordIndex, shown.last));
}

qsizetype KLinePlotItem::numberOfRecords(const ChartPlot& plot)
{
    const CurveObject* curve = curveWithIdentifier(plot.identifier());
    // A plot whose identifier matches no curve has zero records.
    return curve ? qsizetype(shownElementsOf(*curve).count) : 0;
}

std::optional<double> KLinePlotItem::numberForPlot(const ChartPlot& plot, int field, qsizetype recordIndex)
{
    const CurveObject* curve = curveWithIdentifier(plot.identifier());
    const std::optional<std::size_t> element = curve ? elementOf(*curve, recordIndex) : std::nullopt;
    if (!element)
        return std::nullopt;
    // Trading-range curves are read from bars, and other types from points. Each container is
    // bounds-checked separately, because elementOf bounds only by count().
    if (curve->curveType() == CurveObject::CurveType::TradingRange)
        return tradingRangeField(*curve, *element, field);
    if (*element >= curve->points().size())
        return std::nullopt;
    const CurvePoint& point = curve->points()[*element];
    // X is the point's own x value, not its record position.
    if (field == ChartPlot::FieldX)
        return double(point.x);
    if (field == ChartPlot::FieldY && plot.identifier() == VolumeCurve)
        return volumeTipOf(point.y);
    return point.y;
}

std::optional<double> KLinePlotItem::tradingRangeField(const CurveObject& curve, std::size_t element, int field) const
{
    const std::vector<CurveBar>& bars = curve.bars();
    if (element >= bars.size())
        return std::nullopt;
    // The location is the element index within the curve, not the shifted record position.
    if (field == ChartTradingRangePlot::FieldLocation)
        return double(element);
    const CurveBar& bar = bars[element];
    if (!isHighEqualToLow(bar))
        return fieldOfBar(bar, field);
    // A bar without range or body is widened by its close against the one before.
    const CurveBar& previous = bars[element == 0 ? 0 : element - 1];
    return changeOHCLDataToVisibleInData(bar, field, isStockUpWithCurrentData(bar, previous));
}

std::optional<QColor> KLinePlotItem::barFillForBarPlot(const ChartBarPlot& plot, qsizetype recordIndex)
{
    // The record index is shifted by the first shown position into the absolute data position that
    // the colour lookups take.
    const auto position = std::uint64_t(firstShownPosition() + recordIndex);
    if (plot.identifier() == VolumeCurve)
        return getVolumeBarColorsAccordingToOHLCState(position);
    if (plot.identifier() == MacdBarCurve)
        return getIndexBarColorsAccordingIndexData(position);
    return QColor(Qt::transparent);
}
