// Layout side of the candlestick drawing item: the hosting views and graphs, the window of
// bars, the extremes of that window, the axes and ranges, and the reload sequence.
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/FrameConversion.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Starting value of the minimum scans in calcuMaxMinValue, so the first value a scan finds
// replaces it.
constexpr double LargestFloat = 3.4028234663852886e38;
// Top padding of every graph, kept free for its title row unless titles are disabled.
constexpr double TitleHeight = 22;
// Left and right padding of each plot area, the room for the side axis labels.
constexpr double SideLabelWidth = 55;
// Side of a setting button and of the image laid over it.
constexpr double ButtonSize = 18;

// Identifiers of the plot spaces and axes of one graph, as namesOf builds them from the graph
// identifier.
struct GraphNames
{
    QString dataSpace;
    QString crossSpace;
    QString xAxis;
    QString yAxis;
};

// Any identifier other than the price or volume graph gets the index data space; the cross space
// and both axes take the prefix that namePrefixOf returns for the graph.
GraphNames namesOf(const QString& graph)
{
    using Item = ThreePanePlotItem;
    const QString prefix = Item::namePrefixOf(graph);
    const QString dataSpace = graph == Item::PriceGraph    ? QStringLiteral("ohlc_data_plot_space")
                              : graph == Item::VolumeGraph ? QStringLiteral("volume_data_plot_space")
                                                           : QStringLiteral("index_data_plot_space");
    return {dataSpace, prefix + QStringLiteral("_cross_space"), prefix + QStringLiteral("_xxias"),
            prefix + QStringLiteral("_yxias")};
}

// Keeps a setting button at its distance from the top and right edges of its view.
class TopRightPin : public QObject
{
public:
    // Parented to the button, the pin is deleted with it; it filters the view's events and places
    // the button once straight away.
    TopRightPin(QWidget* button, QWidget* view)
        : QObject(button)
        , m_button(button)
    {
        view->installEventFilter(this);
        place();
    }

    // Returning false lets the view handle its resize as usual; only events of the button's own
    // parent move the button.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_button->parentWidget() && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    void place()
    {
        // Recomputed from the view's current size: the 18-wide button starts at width - 20, which
        // leaves 2 units to the right edge.
        const QWidget* view = m_button->parentWidget();
        FrameConversion::place(m_button, QRectF(view->width() - 20, view->height() - 19, ButtonSize, ButtonSize));
    }

    QWidget* m_button;
};

// A lookup's text as a number; a missing value counts as 0.
double numberOf(const QString& text)
{
    // Text that holds no number reads 0 as well, so the scans treat it like a missing value.
    return text.toDouble();
}

} // namespace

// ---- State ---------------------------------------------------------------------------

void KLinePlotItem::setKLinePlotItemStateWithBarWidth(double barWidth, double barInterval, std::int64_t barCount)
{
    // The existing-bar count is three below the visible one, for example 57 for 60 visible bars.
    m_barWidth = barWidth;
    m_barInterval = barInterval;
    m_visibleBarCount = barCount;
    m_existBarCount = barCount - 3;
    resetCurvesWidths();
    // The start is set only once graphs exist: with m_xxias_length 100 and 57 bars it is 43, and
    // with 101 or more bars it is 0.
    if (!graphs().empty())
        m_start = double(m_existBarCount) >= m_xxias_length + 1 ? 0
                                                                : std::int64_t(m_xxias_length - double(m_existBarCount));
}

void KLinePlotItem::resetProperties()
{
    // With the shift cleared, the next calculateVisibleCount puts the window back at the newest
    // bars.
    m_moveCount = 0;
}

// ---- Render --------------------------------------------------------------------------

void KLinePlotItem::renderInGraphHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme, bool)
{
    // The three views are children of the host; their fractional frames give the prices half its
    // height and the volume and index a quarter each.
    m_plotView = new ChartHostView(hostingView);
    m_quotaView = new ChartHostView(hostingView);
    m_indexView = new ChartHostView(hostingView);
    m_plotView->setFractionalFrame(QRectF(0, 0.5, 1, 0.5));
    m_quotaView->setFractionalFrame(QRectF(0, 0.25, 1, 0.25));
    m_indexView->setFractionalFrame(QRectF(0, 0, 1, 0.25));
    renderPlotViewPlotInHostingView(m_plotView, theme);
    renderQuotaViewInHostingView(m_quotaView, theme);
    renderIndexViewInHostingView(m_indexView, theme);
    // The buttons come after the views, since addSettingButton does nothing without a view.
    if (!m_disableAllSettingBtn) {
        addKLineMASettingBtn();
        addKLineVOLMASettingBtn();
    }
}

void KLinePlotItem::renderPlotViewPlotInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme)
{
    // The price graph keeps 8 units under it only while titles are shown; its plot area always
    // keeps 8 at the top.
    buildGraph(hostingView, theme, PriceGraph, m_disableAllIndexTitle ? 0 : 8, 8);
}

void KLinePlotItem::renderQuotaViewInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme)
{
    buildGraph(hostingView, theme, VolumeGraph, 22, 0);
}

void KLinePlotItem::renderIndexViewInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme)
{
    buildGraph(hostingView, theme, IndexGraph, 18, 0);
}

void KLinePlotItem::buildGraph(ChartHostView* hostingView, std::optional<ChartTheme> theme, const QString& identifier,
                               double bottomPadding, double plotAreaTopPadding)
{
    // Without a host the graph starts at an empty size.
    const QSizeF size = hostingView ? hostingView->bounds().size() : QSizeF();
    ChartGraph* graph = addGraph(std::make_unique<ChartGraph>(size), hostingView);
    applyTheme(theme, graph, ChartTheme::Slate);
    graph->setIdentifier(identifier);
    // Disabled titles take the top padding away from every graph.
    graph->setPaddings(QMarginsF(0, m_disableAllIndexTitle ? 0 : TitleHeight, 0, bottomPadding));
    ChartPlotAreaFrame& frame = graph->plotAreaFrame();
    frame.setPaddings(QMarginsF(SideLabelWidth, plotAreaTopPadding, SideLabelWidth, 0));
    frame.setBorderLineStyle(std::nullopt);
    frame.setCornerRadius(0);
    frame.setPlotAreaFill(QColor(Qt::transparent));
    const GraphNames names = namesOf(identifier);
    // Each graph gets its data space and a separate cross space, which resetCrossRange later keeps
    // on the same ranges.
    graph->addPlotSpace(names.dataSpace);
    graph->addPlotSpace(names.crossSpace);
    // The axes are reset after the spaces exist; before any curve, resetXaxis spans the whole x
    // length.
    resetXaxis(graph);
    resetYaxis(graph);
    resetYRightaxis(graph);
    listenToPointer(graph);
}

void KLinePlotItem::addKLineMASettingBtn()
{
    addSettingButton(m_kLineMASettingBtn, m_plotView, 0);
}

void KLinePlotItem::addKLineVOLMASettingBtn()
{
    addSettingButton(m_kLineVOLMASettingBtn, m_quotaView, 1);
}

void KLinePlotItem::addSettingButton(QPointer<QPushButton>& button, ChartHostView* hostingView, int tag)
{
    // Without a view no button is made and the pointer stays as it was.
    if (!hostingView)
        return;
    // A QPointer turns null once its button is deleted, so a later render makes a new one; a live
    // button is kept.
    if (!button) {
        button = new QPushButton(hostingView);
        button->setFlat(true);
        // A click leaves the keys to the page: the arrows and Space go on reaching the chart.
        button->setFocusPolicy(Qt::NoFocus);
        // The tag is 0 for the price view and 1 for the volume view, the same values as the
        // indexSettingType that kLineSettingFinishedWithKey dispatches on.
        button->setProperty("tag", tag);
        auto* image = new QLabel(button);
        image->setGeometry(0, 0, int(ButtonSize), int(ButtonSize));
        image->setPixmap(QPixmap(QStringLiteral(":/images/setting0.png")));
        image->setScaledContents(true);
        // Clicks pass through the image to the button beneath it.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        // TopRightPin keeps the button in place on resizes and is deleted along with it.
        new TopRightPin(button, hostingView);
        button->show();
    }
}

// ---- Window and extremes ---------------------------------------------------------------

void KLinePlotItem::generateData()
{
    // The order matters: the window start is needed by the scan of extremes, and the extremes by
    // setDefaultValue and the y calculations.
    setProperties();
    calculateVisibleCount();
    calcuMaxMinValue();
    selectXaxisType();
    setDefaultValue();
    calculateOHLCY();
    calculateVolumeY();
    calculateIndexY();
}

void KLinePlotItem::calculateVisibleCount()
{
    // Without graphs the start stays as it is.
    if (graphs().empty())
        return;
    const double last = m_xxias_length;
    const auto shown = double(m_existBarCount);
    // For example, with last 100, 57 bars and a shift of -10, the start is -10 + 43 = 33.
    m_start = shown >= last + 1 ? 0 : std::int64_t(m_moveCount + (last - shown));
    // A shift past the newest bar is pulled back: a shift of +10 gives 53, and since 100 < 57 + 53
    // the start returns to 43.
    if (last < shown + double(m_start))
        m_start = std::int64_t(last - shown);
    // A shift of -50 gives -7, which is clamped to the oldest bar, 0.
    if (m_start < 0)
        m_start = 0;
}

void KLinePlotItem::calcuMaxMinValue()
{
    const std::int64_t records = currentDataCount();
    m_isWindowEmpty = records == 0;
    // Without a candle there is no price scale to find: a fixed one stands in.
    if (m_isWindowEmpty) {
        m_yxias_max = 10;
        m_yxias_min = 0;
        return;
    }
    // A window that reaches past the records leaves the previous extremes in place.
    if (std::uint64_t(m_existBarCount + m_start) > std::uint64_t(records))
        return;
    // Maxima start at 0 and minima at LargestFloat so that the scan moves them; the MACD maximum
    // starts at 0.1 rather than 0.
    m_yxias_max = 0;
    m_yxias_min = LargestFloat;
    m_quota_yxias_max = 0;
    m_index_macd_yxias_max = 0.1;
    m_index_boll_yxias_max = 0;
    m_index_boll_yxias_min = LargestFloat;
    m_index_cci_yxias_max = -LargestFloat;
    m_index_cci_yxias_min = LargestFloat;
    // The loop includes both ends, so it visits count + 1 positions: start 43 with count 57 scans
    // 43 to 100.
    const auto count = std::int32_t(std::min(m_visibleBarCount, m_existBarCount));
    for (std::int64_t x = m_start; count >= 0 && x <= m_start + count; ++x)
        scanPosition(std::int32_t(x));
    // Padding keeps the extremes off the plot edges: a maximum of 20 and a minimum of 10 become
    // 20.02 and 9.99.
    m_yxias_max *= 1.001;
    m_yxias_min *= 0.999;
    m_index_macd_yxias_max *= 1.001;
    // The MACD range is symmetric around zero: a maximum of 0.5 becomes 0.5005 and the minimum
    // -0.5005.
    m_index_macd_yxias_min = -m_index_macd_yxias_max;
    m_index_boll_yxias_max *= 1.001;
    m_index_boll_yxias_min *= 0.999;
    m_index_cci_yxias_max *= 1.001;
    m_index_cci_yxias_min *= 0.999;
}

void KLinePlotItem::scanPosition(std::int32_t x)
{
    // Fields 2 and 3 of the bar are taken as its top and bottom, and each of the eight averages
    // can widen them.
    double top = numberOf(ohlcWithXPoint(x, 2));
    double bottom = numberOf(ohlcWithXPoint(x, 3));
    for (int k = 1; k <= 8; ++k) {
        const double average = numberOf(MAWithXPoint(k, x));
        top = std::max(top, average);
        // Lines not started yet read 0 and never lower the minimum.
        if (average != 0)
            bottom = std::min(bottom, average);
    }
    if (top > m_yxias_max)
        m_yxias_max = top;
    // The price minimum only takes nonzero bottoms.
    if (bottom != 0 && bottom < m_yxias_min)
        m_yxias_min = bottom;

    m_quota_yxias_max = std::max(m_quota_yxias_max, numberOf(volumeWithXPoint(x)));

    widenMacdRange(numberOf(MACD_MACD_WithXPoint(x)), numberOf(MACD_DIFF_WithXPoint(x)),
                   numberOf(MACD_DEA_WithXPoint(x)));

    // The Bollinger maximum also takes the bar top, so the candles fit the band scale; its minimum
    // takes the lower band and the bottom, each only when nonzero.
    m_index_boll_yxias_max = std::max({m_index_boll_yxias_max, numberOf(BOLL_UPPER_WithXPoint(x)), top});
    const double lower = numberOf(BOLL_LOWER_WithXPoint(x));
    if (lower != 0)
        m_index_boll_yxias_min = std::min(m_index_boll_yxias_min, lower);
    if (bottom != 0)
        m_index_boll_yxias_min = std::min(m_index_boll_yxias_min, bottom);

    const double cci = numberOf(CCI_CCI_WithXPoint(x));
    // The CCI extremes take every value, zero included, and can go below zero.
    m_index_cci_yxias_min = std::min(m_index_cci_yxias_min, cci);
    m_index_cci_yxias_max = std::max(m_index_cci_yxias_max, cci);
}

void KLinePlotItem::setDefaultValue()
{
    // A price scale without spread has no steps to divide: fixed scales stand in, with 8 steps up
    // to 10, and for the volume and MACD as well.
    if (m_yxias_max == m_yxias_min) {
        m_ystepCount = 8;
        m_yxias_max = 10.0;
        m_quota_yxias_max = VolumeStandInMaximum;
        m_index_macd_yxias_max = 1.02;
        m_index_macd_yxias_min = -1.02;
    }
    if (m_quota_yxias_max == QuoteDataTypeIds::NoValue || m_quota_yxias_max == 0)
        m_quota_yxias_max = VolumeStandInMaximum;
}

// ---- Axes and ranges -------------------------------------------------------------------

ChartRange KLinePlotItem::windowXRange() const
{
    // Before curves exist the whole x length shows; after that a window of visible + 1 starts half
    // a bar before the start, so start 43 with 60 visible spans 42.5 to 103.5.
    if (m_curvesMArray.empty())
        return {0, m_xxias_length};
    return {double(m_start) - 0.5, double(m_visibleBarCount) + 1};
}

// Ranges are an origin and a length, so the index range runs from its minimum over max - min; an
// unknown graph gets nothing and its range is left alone.
std::optional<ChartRange> KLinePlotItem::yRangeOf(const QString& graph) const
{
    if (graph == PriceGraph)
        return ChartRange{m_ohlc_yrange_origin, m_ohlc_yrange_length};
    if (graph == VolumeGraph)
        return ChartRange{0, m_quota_yxias_max};
    if (graph == IndexGraph)
        return ChartRange{m_index_yxias_min, m_index_yxias_max - m_index_yxias_min};
    return std::nullopt;
}

void KLinePlotItem::resetXaxis(ChartGraph* graph)
{
    if (!graph)
        return;
    graph->defaultPlotSpace()->setXRange(windowXRange());
    const std::shared_ptr<ChartAxis> axis = firstAxis(graph, ChartCoordinate::X);
    if (!axis)
        return;
    const QString id = graph->identifier();
    axis->setIdentifier(namesOf(id).xAxis);
    // Each x axis crosses at the bottom of its graph's y range: the price origin, 0 for volume,
    // the index minimum.
    axis->setOrthogonalPosition(id == PriceGraph ? m_ohlc_yrange_origin : id == VolumeGraph ? 0 : m_index_yxias_min);
    prepareGridAxis(*axis);
    axis->setMajorTickLocations(m_xmajorTickLocations);
    axis->setMinorTickLocations(m_xminorTickLocations);
    // Day separators of the minute charts up to 30 minutes.
    const quint64 cycle = kLineCycleType();
    // Cycles 15 to 18 draw the minor ticks as a dashed light grey grid; other cycles and graphs
    // draw no minor grid.
    if (id == PriceGraph && cycle >= 15 && cycle <= 18) {
        ChartLineStyle dashed = ChartLineStyle::solid(0.25, QColor(211, 211, 211));
        dashed.dashPattern = {5, 5};
        axis->setMinorGridLineStyle(dashed);
    } else {
        axis->setMinorGridLineStyle(std::nullopt);
    }
}

const std::set<double>& KLinePlotItem::majorYTicksOf(const QString& graph) const
{
    // Every identifier other than price and volume shares the index ticks.
    return graph == PriceGraph ? m_ymajorTickLocations
         : graph == VolumeGraph ? m_ymajorTickLocations_quota
                                : m_ymajorTickLocations_index;
}

const std::set<double>& KLinePlotItem::minorYTicksOf(const QString& graph) const
{
    return graph == PriceGraph ? m_yminorTickLocations
         : graph == VolumeGraph ? m_yminorTickLocations_quota
                                : m_yminorTickLocations_index;
}

void KLinePlotItem::resetYaxis(ChartGraph* graph)
{
    if (!graph)
        return;
    const QString id = graph->identifier();
    const std::shared_ptr<ChartAxis> axis = firstAxis(graph, ChartCoordinate::Y);
    // Styled at the first render; a render over an existing curve list styles it too.
    if (axis && (m_curvesMArray.empty() || axis->identifier().isEmpty())) {
        axis->setIdentifier(namesOf(id).yAxis);
        axis->setOrthogonalPosition(0);
        prepareGridAxis(*axis);
        ChartLineStyle minorGrid = axisStyle();
        minorGrid.join = Qt::RoundJoin;
        axis->setMinorGridLineStyle(minorGrid);
    }
    // Ranges and the crossing point are set only once curves exist; the y axis crosses half a bar
    // before the start, at the window's left edge.
    if (!m_curvesMArray.empty()) {
        if (const std::optional<ChartRange> range = yRangeOf(id))
            graph->defaultPlotSpace()->setYRange(*range);
        if (axis)
            axis->setOrthogonalPosition(double(m_start) - 0.5);
    }
    if (!axis)
        return;
    // Ticks are set on every call, with or without curves.
    axis->setMajorTickLocations(majorYTicksOf(id));
    axis->setMinorTickLocations(minorYTicksOf(id));
}

void KLinePlotItem::resetYRightaxis(ChartGraph* graph)
{
    // rightAxisOf gives the slot of the graph's right axis, or null for a graph without one.
    std::shared_ptr<ChartAxis>* right = graph ? rightAxisOf(graph->identifier()) : nullptr;
    if (!right)
        return;
    const QString id = graph->identifier();
    // The first call only creates and styles the axis; its position and ticks are set on later
    // calls, such as from resetaxis.
    if (!*right) {
        ChartAxis& axis = addRightAxis(*graph, *right);
        axis.setAxisLineStyle(axisStyle(id == IndexGraph ? 1.0 : 0.5));
        axis.setMajorGridLineStyle(std::nullopt);
        axis.setMinorGridLineStyle(std::nullopt);
        return;
    }
    (*right)->setOrthogonalPosition(double(m_visibleBarCount + m_start) + 0.5);
    (*right)->setMajorTickLocations(majorYTicksOf(id));
    (*right)->setMinorTickLocations(minorYTicksOf(id));
}

void KLinePlotItem::resetQuotaYaxis(ChartGraph* graph)
{
    // Called for every graph, it only acts on the one that added the volume data space.
    ChartPlotSpace* space = graph ? graph->plotSpaceWithIdentifier(QStringLiteral("volume_data_plot_space")) : nullptr;
    if (!space)
        return;
    space->setYRange({0, m_quota_yxias_max});
    space->setXRange({double(m_start) - 0.5, double(m_visibleBarCount) + 1});
}

void KLinePlotItem::resetIndexYaxis(ChartGraph* graph)
{
    // Only the graph that added the index data space is changed.
    ChartPlotSpace* space = graph ? graph->plotSpaceWithIdentifier(QStringLiteral("index_data_plot_space")) : nullptr;
    if (!space)
        return;
    space->setYRange({m_index_yxias_min, m_index_yxias_max - m_index_yxias_min});
    space->setXRange({double(m_start) - 0.5, double(m_visibleBarCount) + 1});
}

void KLinePlotItem::resetCrossRange(ChartGraph* graph)
{
    if (!graph)
        return;
    // The cross space is kept on the same x window and y range as the data, so a crosshair point
    // maps to the same bar and value.
    ChartPlotSpace* space = graph->plotSpaceWithIdentifier(namesOf(graph->identifier()).crossSpace);
    const std::optional<ChartRange> range = yRangeOf(graph->identifier());
    if (!space || !range)
        return;
    space->setXRange({double(m_start) - 0.5, double(m_visibleBarCount) + 1});
    space->setYRange(*range);
}

void KLinePlotItem::resetPlotBaseValue(ChartGraph* graph)
{
    // Graphs other than price and a zero step count are left alone, as the step count divides
    // below; with min 10, max 18, 8 steps and m_quotaSapLineCount 4, the base is 14.
    if (!graph || graph->identifier() != PriceGraph || m_ystepCount == 0)
        return;
    // Only an intraday price line has an area to base; the candlestick chart has none.
    if (auto* line = dynamic_cast<ChartLinePlot*>(graph->plotWithIdentifier(QStringLiteral("fenshi_data_plot"))))
        line->setAreaBaseValue(m_yxias_min + double(m_quotaSapLineCount) * (m_yxias_max - m_yxias_min)
                                                 / double(m_ystepCount));
}

// ---- Reload ----------------------------------------------------------------------------

void KLinePlotItem::reloadData()
{
    // Data and ranges come first, so each graph's axes and titles use the new window.
    generateData();
    for (const std::unique_ptr<ChartGraph>& graph : graphs()) {
        resetaxis(graph.get());
        const QString id = graph->identifier();
        // Each graph gets its own title; the price graph also places its high and low markers.
        if (id == PriceGraph) {
            initOHLCTitle(graph.get());
            showYMaxYMinInGraph(graph.get(), graph->defaultPlotSpace());
        } else if (id == VolumeGraph) {
            initVolumeTitle(graph.get());
        } else if (id == IndexGraph) {
            initIndexTitle(graph.get());
        }
    }
    // The base reload runs after the axes are set, and followReload runs last.
    PlotItem::reloadData();
    followReload();
}

void KLinePlotItem::resetaxis(ChartGraph* graph)
{
    // The plots are added before resetPlotBaseValue looks up the intraday line.
    addPlotToGraph();
    resetPlotBaseValue(graph);
    resetXaxis(graph);
    resetYaxis(graph);
    resetYRightaxis(graph);
    resetQuotaYaxis(graph);
    resetCrossRange(graph);
    // Relabelling comes last, after the ranges and ticks are set.
    relabelAxes(graph);
}

void KLinePlotItem::relabelAxes(ChartGraph* graph)
{
    relabelFirstAxes(graph);
    // The right axis's shifts follow the range even where its ticks stay.
    if (std::shared_ptr<ChartAxis>* right = graph ? rightAxisOf(graph->identifier()) : nullptr; right && *right)
        (*right)->setNeedsRelabel();
}

bool KLinePlotItem::isCrossLineDrawn() const
{
    // While a crosshair is on screen and not about to appear, the titles stay on its bar and the
    // init methods leave them alone.
    return m_isCrossLineShowed && !m_isCrossLineWillShow;
}

std::int32_t KLinePlotItem::newestBarIndex() const
{
    // The newest bar's index is m_xxias_length, the same value calculateVisibleCount uses as the
    // last position.
    return std::int32_t(m_xxias_length);
}

void KLinePlotItem::initOHLCTitle(ChartGraph* graph)
{
    if (isCrossLineDrawn())
        return;
    // Only the price title looks up its graph when given none.
    if (!graph)
        graph = graphWithIdentifier(PriceGraph);
    resetOHLCIndicatorAnnotationInGraph(graph, std::nullopt, getOHLCIndicatorDataWithXPoint(newestBarIndex()));
}

void KLinePlotItem::initVolumeTitle(ChartGraph* graph)
{
    // A null graph is passed on as it is, unlike in initOHLCTitle.
    if (!isCrossLineDrawn())
        resetVolumeIndicatorAnnotationInGraph(graph, std::nullopt, getVolumeIndicatorDataWithXPoint(newestBarIndex()));
}

void KLinePlotItem::initIndexTitle(ChartGraph* graph)
{
    if (!isCrossLineDrawn())
        resetIndexIndicatorAnnotationInGraph(graph, std::nullopt, getIndexIndicatorDataWithXPoint(newestBarIndex()));
}

QPushButton* KLinePlotItem::kLineMASettingBtn() const
{
    return m_kLineMASettingBtn;
}

QPushButton* KLinePlotItem::kLineVOLMASettingBtn() const
{
    return m_kLineVOLMASettingBtn;
}

void KLinePlotItem::killGraph()
{
    // The buttons, right axes and plots go with the views and graphs; a new render makes
    // the plots again.
    m_curvesExist = false;
    m_ohlcPlot = nullptr;
    m_bollOHLCPlot = nullptr;
    m_volumePlot = nullptr;
    m_macd_macdPlot = nullptr;
    m_allCurvesInIndexGraphIdentifierMArr.clear();
    // The button pointers are nulled as well, so addSettingButton makes new buttons on the next
    // render.
    m_kLineMASettingBtn = nullptr;
    m_kLineVOLMASettingBtn = nullptr;
    ThreePanePlotItem::killGraph();
}
