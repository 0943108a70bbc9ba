// Markers of the highest high and lowest low among the bars in view: an arrow and the
// price next to the bar that holds it.
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "Platform/ChartAnnotation.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartTextLayer.h"
#include "Platform/ChartTextStyle.h"
#include "Public/QVTools.h"

namespace {

const QColor MarkerColor(30, 50, 65);
// Above this lowest low the first texts drop their decimals.
constexpr double WholePriceFloor = 1000;
// A marker whose estimated x comes within this of the plot view's right edge turns left.
constexpr double RightEdgeRoom = 110;
constexpr double EstimateLead = 100;

constexpr std::int32_t LeftOfAnchor = 0;
constexpr std::int32_t RightOfAnchor = 1;

struct Marker
{
    QPointF anchor;
    QString text;
    std::int32_t side = RightOfAnchor;
};

// The text centred on the anchor plus the displacement starts or ends at the anchor.
QPointF displacementFor(const ChartLayer& layer, std::int32_t side)
{
    const double half = layer.size().width() / 2;
    return {side == LeftOfAnchor ? -half : half, 0};
}

void showMarker(std::shared_ptr<ChartAnnotation>& marker, ChartGraph* graph, const QPointF& anchor,
                const QString& text, std::int32_t side, TextMeasurer* measurer)
{
    if (!graph)
        return;
    // A marker of a graph that was killed since is made anew on the new one.
    if (marker && graph->containsAnnotation(marker)) {
        auto* layer = static_cast<ChartTextLayer*>(marker->contentLayer().get());
        layer->setText(text);
        layer->setHidden(false);
        marker->setAnchorPlotPoint(anchor);
        marker->setDisplacement(displacementFor(*layer, side));
        return;
    }
    ChartTextStyle style;
    style.color = MarkerColor;
    auto layer = std::make_shared<ChartTextLayer>(text, style, measurer);
    marker = std::make_shared<ChartAnnotation>(graph->defaultPlotSpace(), anchor);
    marker->setContentLayer(layer);
    marker->setDisplacement(displacementFor(*layer, side));
    graph->addAnnotation(marker);
}

void hideMarker(const std::shared_ptr<ChartAnnotation>& marker)
{
    if (marker && marker->contentLayer())
        marker->contentLayer()->setHidden(true);
}

} // namespace

void KLinePlotItem::showYMaxYMinInGraph(ChartGraph* graph, ChartPlotSpace*)
{
    // The search leaves the pair as it is when it finds no bar; no bar has index -1.
    std::pair<double, double> lowest{-1, 0};
    std::pair<double, double> highest{-1, 0};
    getExtremumValueAndIndexInOHLCWithContainer(lowest, 3, 0);
    getExtremumValueAndIndexInOHLCWithContainer(highest, 2, 1);
    if (lowest.first < 0 || highest.first < 0) {
        hideMarker(m_yMinAnnotation);
        hideMarker(m_yMaxAnnotation);
        return;
    }
    const auto precision = int(m_currentPrecisionType);
    const bool whole = lowest.second > WholePriceFloor;
    const double step = m_barWidth + m_barInterval;
    const double limit = (m_plotView ? m_plotView->bounds().width() : 0) - RightEdgeRoom;
    const auto markerOf = [&](const std::pair<double, double>& extreme) {
        const auto [index, value] = extreme;
        Marker marker{{index, value},
                      QStringLiteral("←") + (whole ? QString::asprintf("%.0f", value) : QVTools::stringNumber(value, precision))};
        if ((index - double(m_start)) * step + EstimateLead >= limit) {
            marker.text = QVTools::stringNumber(value, precision) + QStringLiteral("→");
            marker.side = LeftOfAnchor;
        }
        return marker;
    };
    const Marker low = markerOf(lowest);
    const Marker high = markerOf(highest);
    showYMinAnnotation(graph, low.anchor, low.text, low.side);
    showYMaxAnnotation(graph, high.anchor, high.text, high.side);
}

void KLinePlotItem::showYMaxAnnotation(ChartGraph* graph, const QPointF& anchor, const QString& text,
                                       std::int32_t side)
{
    showMarker(m_yMaxAnnotation, graph, anchor, text, side, m_cross.textMeasurer());
}

void KLinePlotItem::showYMinAnnotation(ChartGraph* graph, const QPointF& anchor, const QString& text,
                                       std::int32_t side)
{
    showMarker(m_yMinAnnotation, graph, anchor, text, side, m_cross.textMeasurer());
}
