#include "GUI_Layer/Drawing/ThreePanePlotItem.h"

#include "GUI_Layer/Drawing/CrosshairPalette.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartLineStyle.h"
#include "Platform/VirtualPointer.h"
#include "Public/QVTools.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Without the indicator graph the time labels stand under the volume graph.
constexpr double TimeLabelPadding = 18;

} // namespace

const QString ThreePanePlotItem::PriceGraph = QStringLiteral("graph_plot");
const QString ThreePanePlotItem::VolumeGraph = QStringLiteral("graph_volume");
const QString ThreePanePlotItem::IndexGraph = QStringLiteral("graph_index");

ThreePanePlotItem::ThreePanePlotItem(double sideLabelWidth)
    : m_pointer(std::make_unique<VirtualPointer>())
    , m_cross(*this, sideLabelWidth)
{
}

ThreePanePlotItem::~ThreePanePlotItem() = default;

ChartHostView* ThreePanePlotItem::plotView() const
{
    return m_plotView;
}

ChartHostView* ThreePanePlotItem::quotaView() const
{
    return m_quotaView;
}

ChartHostView* ThreePanePlotItem::indexView() const
{
    return m_indexView;
}

void ThreePanePlotItem::setCurvePosition(std::int64_t position, bool hidden)
{
    if (position == 2)
        setHostingView(m_indexView, hidden);
}

void ThreePanePlotItem::setHostingView(ChartHostView* hostingView, bool hidden)
{
    if (!hostingView || hostingView != m_indexView || hostingView->isHidden() == hidden)
        return;
    stackChartPanes(m_plotView, m_quotaView, m_indexView, !hidden);
    hostingView->setHidden(hidden);
    setVolumeAreaBottomPadding(hidden ? TimeLabelPadding : 0);
}

void ThreePanePlotItem::setVolumeAreaBottomPadding(double padding)
{
    setGraphBottomPadding(VolumeGraph, padding);
}

void ThreePanePlotItem::showIndexPlotsWithIdentifiers(const QStringList& identifiers)
{
    showOnlyPlots(m_allCurvesInIndexGraphIdentifierMArr, identifiers);
}

void ThreePanePlotItem::killGraph()
{
    // Crosshair items stand on the graphs going away, and the right axes belong to them.
    m_cross.dropItems();
    m_yRightAxis.reset();
    m_yRightAxis_quota.reset();
    m_yRightAxis_index.reset();
    PlotItem::killGraph();
}

void ThreePanePlotItem::setMarket(const QString& market)
{
    if (market.isNull() || market == m_market)
        return;
    m_market = market;
    m_currentPrecisionType = static_cast<std::uint64_t>(QVTools::getPrecisionTypeWithMarket(market));
}

double ThreePanePlotItem::quotaViewHeight() const
{
    return m_quotaView ? m_quotaView->bounds().height() : 0;
}

bool ThreePanePlotItem::isVeryLittleVolume(double volume) const
{
    const double height = quotaViewHeight();
    return height > 0 && volume > 0 && volume < 2 * m_quota_yxias_max / height;
}

double ThreePanePlotItem::veryLittleVolumeToOnepx(double volume) const
{
    return isVeryLittleVolume(volume) ? 2 * m_quota_yxias_max / quotaViewHeight() : volume;
}

void ThreePanePlotItem::widenMacdRange(double macd, double diff, double dea)
{
    double magnitude = std::fabs(macd) < Epsilon ? macd : std::fabs(macd);
    for (const double line : {diff, dea}) {
        if (std::fabs(line) >= Epsilon)
            magnitude = std::max(magnitude, std::fabs(line));
    }
    if (magnitude > m_index_macd_yxias_max) {
        m_index_macd_yxias_max = magnitude;
        m_index_macd_yxias_min = -magnitude;
    }
}

void ThreePanePlotItem::setPointerService(PointerService* service)
{
    m_pointer = std::make_unique<VirtualPointer>(service);
}

void ThreePanePlotItem::mouseEnteredEvent(const QEvent*)
{
    CrosshairOverlay::pointerEntered(m_isCrossLineShowed, m_isCrossLineWillShow);
}

void ThreePanePlotItem::mouseExitedEvent(const QEvent*)
{
    if (CrosshairOverlay::pointerLeft(m_isCrossLineShowed, m_isCrossLineWillShow) && m_showCrossLine) {
        cancelCrossLine();
        cancelDisplayPriceAndData();
    }
}

bool ThreePanePlotItem::escToCancelCross()
{
    if (!m_showCrossLine || !m_isCrossLineShowed)
        return false;
    cancelCrossLine();
    m_isCrossLineShowed = false;
    cancelDisplayPriceAndData();
    return true;
}

void ThreePanePlotItem::resetThemeToWhite()
{
    // The charts look the same in both themes.
    resetThemeToBlack();
}

void ThreePanePlotItem::resetThemeToBlack()
{
    m_cross.palette() = CrosshairPalette::standard();
    fillGraphsWhite();
}

const CurveObject* ThreePanePlotItem::curveWithIdentifier(const QString& identifier) const
{
    for (const CurveObject& curve : m_curvesMArray)
        if (curve.curveIdentifier() == identifier)
            return &curve;
    return nullptr;
}

ChartHostView* ThreePanePlotItem::hostingViewUnderPointer() const
{
    return CrosshairOverlay::soleViewUnder(m_pointer->globalPosition(), {m_plotView, m_quotaView, m_indexView});
}

void ThreePanePlotItem::relabelFirstAxes(ChartGraph* graph)
{
    for (const ChartCoordinate coordinate : {ChartCoordinate::X, ChartCoordinate::Y})
        if (const std::shared_ptr<ChartAxis> axis = firstAxis(graph, coordinate))
            axis->setNeedsRelabel();
}

std::shared_ptr<ChartAxis> ThreePanePlotItem::firstAxis(const ChartGraph* graph, ChartCoordinate coordinate)
{
    for (const std::shared_ptr<ChartAxis>& axis : graph->axes())
        if (axis->coordinate() == coordinate)
            return axis;
    return nullptr;
}

void ThreePanePlotItem::prepareAxis(ChartAxis& axis, ChartAxisDelegate* delegate)
{
    axis.setTickDirection(ChartSign::None);
    axis.setMajorTickLength(0);
    axis.setMinorTickLength(0);
    axis.setDelegate(delegate);
}

QString ThreePanePlotItem::namePrefixOf(const QString& graph)
{
    return graph == PriceGraph    ? QStringLiteral("plot")
           : graph == VolumeGraph ? QStringLiteral("quota")
                                  : QStringLiteral("index");
}

std::shared_ptr<ChartAxis>* ThreePanePlotItem::rightAxisOf(const QString& graph)
{
    return graph == PriceGraph    ? &m_yRightAxis
           : graph == VolumeGraph ? &m_yRightAxis_quota
           : graph == IndexGraph  ? &m_yRightAxis_index
                                  : nullptr;
}

ChartAxis& ThreePanePlotItem::addRightAxis(ChartGraph& graph, std::shared_ptr<ChartAxis>& slot)
{
    auto axis = std::make_shared<ChartAxis>(ChartCoordinate::Y, graph.defaultPlotSpace());
    axis->setIdentifier(namePrefixOf(graph.identifier()) + QStringLiteral("_yxias_right"));
    axis->setTickLabelDirection(ChartSign::Positive);
    axis->setMajorTickLineStyle(std::nullopt);
    axis->setMinorTickLineStyle(std::nullopt);
    prepareAxis(*axis, this);
    slot = axis;
    graph.setAxes({firstAxis(&graph, ChartCoordinate::X), firstAxis(&graph, ChartCoordinate::Y), axis});
    return *axis;
}

void ThreePanePlotItem::prepareGridAxis(ChartAxis& axis)
{
    prepareAxis(axis, this);
    axis.setAxisLineStyle(axisStyle());
    axis.setMajorTickLineStyle(axisStyle());
    axis.setMajorGridLineStyle(axisStyle());
}

ChartLineStyle ThreePanePlotItem::axisStyle(double width)
{
    return ChartLineStyle::solid(width, QColor(229, 229, 229));
}
