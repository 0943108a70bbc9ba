#include "GUI_Layer/Drawing/CrosshairOverlay.h"

#include "GUI_Layer/Drawing/IndicatorTitleLayer.h"
#include "GUI_Layer/Drawing/MultiTextLayer.h"
#include "GUI_Layer/Drawing/PlotItem.h"
#include "GUI_Layer/Drawing/ThreePanePlotItem.h"
#include "Platform/ChartAnnotation.h"
#include "Platform/ChartCrosshairLine.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"
#include "Platform/TextMeasurer.h"

namespace {

const QString& PriceGraph = ThreePanePlotItem::PriceGraph;
const QString& VolumeGraph = ThreePanePlotItem::VolumeGraph;
const QString& IndexGraph = ThreePanePlotItem::IndexGraph;
const ChartTextStyle LabelStyle{QString(), 12, QColor(30, 50, 65)};
constexpr double TimeLabelDrop = -9;

void takeOff(ChartGraph* graph, const std::shared_ptr<ChartAnnotation>& annotation)
{
    if (graph && annotation)
        graph->removeAnnotation(annotation);
}

} // namespace

CrosshairOverlay::CrosshairOverlay(const PlotItem& item, double sideMargin, TextMeasurer* measurer)
    : m_item(item)
    , m_sideMargin(sideMargin)
    , m_measurer(measurer ? measurer : &TextMeasurer::sharedInstance())
{
}

CrosshairOverlay::~CrosshairOverlay() = default;

void CrosshairOverlay::setTextMeasurer(TextMeasurer* measurer)
{
    m_measurer = measurer ? measurer : &TextMeasurer::sharedInstance();
}

ChartPlotSpace* CrosshairOverlay::crossSpaceOf(const ChartGraph* graph) const
{
    if (!graph)
        return nullptr;
    const QString& id = graph->identifier();
    const QString space = id == PriceGraph    ? QStringLiteral("plot_cross_space")
                          : id == VolumeGraph ? QStringLiteral("quota_cross_space")
                          : id == IndexGraph  ? QStringLiteral("index_cross_space")
                                              : QString();
    return space.isEmpty() || m_item.graphWithIdentifier(id) != graph ? nullptr : graph->plotSpaceWithIdentifier(space);
}

QPointF CrosshairOverlay::clamped(double x, double y, const ChartGraph* graph) const
{
    if (const ChartPlotSpace* priceCross = crossSpaceOf(m_item.graphWithIdentifier(PriceGraph)))
        x = priceCross->xRange().clamp(x);
    if (const ChartPlotSpace* cross = crossSpaceOf(graph))
        y = cross->yRange().clamp(y);
    return QPointF(x, y);
}

ChartHostView* CrosshairOverlay::soleViewUnder(const QPointF& globalPoint, std::initializer_list<ChartHostView*> views)
{
    ChartHostView* under = nullptr;
    for (ChartHostView* view : views) {
        if (!view || view->isHidden() || !view->rect().contains(view->mapFromGlobal(globalPoint).toPoint()))
            continue;
        if (under)
            return nullptr;
        under = view;
    }
    return under;
}

void CrosshairOverlay::showCrossCursor() const
{
    if (ChartHostView* view = m_item.defaultLayerHostingView())
        view->setCursor(Qt::CrossCursor);
}

bool CrosshairOverlay::pointerLeft(bool showed, bool& willShow)
{
    if (!showed || willShow)
        return false;
    willShow = true;
    return true;
}

void CrosshairOverlay::pointerEntered(bool showed, bool& willShow)
{
    if (showed)
        willShow = false;
}

// ---- Lines -------------------------------------------------------------------------

void CrosshairOverlay::drawLines(double x, double y, ChartGraph* graph)
{
    if (m_item.graphs().empty() || !crossSpaceOf(graph))
        return;
    const QPointF at = clamped(x, y, graph);
    for (const QString& id : {PriceGraph, VolumeGraph, IndexGraph}) {
        ChartGraph* each = m_item.graphWithIdentifier(id);
        if (!crossSpaceOf(each))
            continue;
        CrossLines& lines = m_lines[id];
        showLine(lines.vertical, Qt::Vertical, *each, at.x());
        if (each == graph)
            showLine(lines.horizontal, Qt::Horizontal, *each, at.y());
        else if (lines.horizontal)
            each->removeCrosshairLine(lines.horizontal);
    }
}

void CrosshairOverlay::showLine(std::shared_ptr<ChartCrosshairLine>& line, Qt::Orientation orientation,
                                ChartGraph& graph, double position) const
{
    if (!line) {
        line = std::make_shared<ChartCrosshairLine>(orientation, crossSpaceOf(&graph));
        ChartLineStyle style = ChartLineStyle::solid(1.0, m_palette.crossLine);
        style.dashPattern = {3.5, 1};
        line->setLineStyle(style);
    }
    line->setPosition(position);
    graph.addCrosshairLine(line);
}

void CrosshairOverlay::cancelLines()
{
    for (const auto& [id, lines] : m_lines) {
        ChartGraph* graph = m_item.graphWithIdentifier(id);
        for (const std::shared_ptr<ChartCrosshairLine>& line : {lines.horizontal, lines.vertical})
            if (graph && line)
                graph->removeCrosshairLine(line);
    }
    m_lines.clear();
}

// ---- Value and time labels ---------------------------------------------------------

void CrosshairOverlay::showValueLabels(ChartGraph& graph, ChartPlotSpace& space, const QPointF& at,
                                       const QString& left, const QString& right, double viewWidth)
{
    const QString& id = graph.identifier();
    auto& leftLabel = id == PriceGraph ? m_yValue : id == VolumeGraph ? m_yValueQuota : m_yValueIndex;
    auto& rightLabel = id == PriceGraph ? m_yRightValue : id == VolumeGraph ? m_yRightValueQuota : m_yRightValueIndex;
    placeValueLabel(leftLabel, graph, space, at, left, m_sideMargin, -1);
    placeValueLabel(rightLabel, graph, space, at, right, viewWidth - m_sideMargin, 1);
    takeLabelsOffExcept(graph);
}

// The label stands in the side margin, its inner edge on the plot area's; a text wider than the
// margin is fitted to it rather than cut at the view's edge.
void CrosshairOverlay::placeValueLabel(std::shared_ptr<ChartAnnotation>& label, ChartGraph& graph,
                                       ChartPlotSpace& space, const QPointF& at, const QString& text,
                                       double innerEdgeX, double outwards)
{
    showLabel(label, graph, at, text);
    auto& layer = static_cast<ChartTextLayer&>(*label->contentLayer());
    layer.fitWidth(m_sideMargin);
    const double centreX = innerEdgeX + outwards * layer.size().width() / 2;
    label->setAnchorPlotPoint(QPointF(space.plotPointForGraphPoint(QPointF(centreX, 0)).x(), at.y()));
}

void CrosshairOverlay::showLabel(std::shared_ptr<ChartAnnotation>& label, ChartGraph& graph, const QPointF& anchor,
                                 const QString& text)
{
    if (!label) {
        label = std::make_shared<ChartAnnotation>(graph.defaultPlotSpace(), anchor);
        auto layer = std::make_shared<ChartTextLayer>(text, LabelStyle, m_measurer);
        layer->setBackgroundColor(m_palette.label);
        label->setContentLayer(layer);
    } else {
        label->setAnchorPlotPoint(anchor);
        // In the full style again: a value label may have been fitted smaller before.
        std::static_pointer_cast<ChartTextLayer>(label->contentLayer())
            ->setAttributedText(ChartAttributedText(text, LabelStyle));
    }
    graph.addAnnotation(label);
}

void CrosshairOverlay::takeLabelsOffExcept(const ChartGraph& graph)
{
    const std::pair<const QString*, std::shared_ptr<ChartAnnotation>*> labels[] = {
        {&PriceGraph, &m_yValue},       {&PriceGraph, &m_yRightValue},       {&VolumeGraph, &m_yValueQuota},
        {&VolumeGraph, &m_yRightValueQuota}, {&IndexGraph, &m_yValueIndex}, {&IndexGraph, &m_yRightValueIndex}};
    for (const auto& [id, label] : labels)
        if (*id != graph.identifier())
            takeOff(m_item.graphWithIdentifier(*id), *label);
}

void CrosshairOverlay::showTimeLabel(const QPointF& anchor, const QString& text, bool underVolume)
{
    ChartGraph* volume = m_item.graphWithIdentifier(VolumeGraph);
    ChartGraph* index = m_item.graphWithIdentifier(IndexGraph);
    if (text.isEmpty()) {
        takeOff(index, m_xValue);
        takeOff(volume, m_xValueWithoutIndex);
        m_xValueWithoutIndex.reset();
        return;
    }
    ChartGraph* graph = underVolume ? volume : index;
    std::shared_ptr<ChartAnnotation>& label = underVolume ? m_xValueWithoutIndex : m_xValue;
    if (!graph)
        return;
    showLabel(label, *graph, anchor, text);
    label->setDisplacement(QPointF(0, TimeLabelDrop));
}

void CrosshairOverlay::cancelReadOut()
{
    ChartGraph* price = m_item.graphWithIdentifier(PriceGraph);
    ChartGraph* volume = m_item.graphWithIdentifier(VolumeGraph);
    ChartGraph* index = m_item.graphWithIdentifier(IndexGraph);
    const std::pair<ChartGraph*, std::shared_ptr<ChartAnnotation>*> shown[] = {
        {price, &m_yValue},      {price, &m_yRightValue},       {price, &m_float},
        {volume, &m_yValueQuota}, {volume, &m_yRightValueQuota}, {volume, &m_xValueWithoutIndex},
        {index, &m_yValueIndex},  {index, &m_yRightValueIndex},  {index, &m_xValue}};
    for (const auto& [graph, annotation] : shown) {
        if (!graph || !*annotation || !graph->containsAnnotation(*annotation))
            continue;
        graph->removeAnnotation(*annotation);
        annotation->reset();
    }
}

// ---- Floating box and title rows ---------------------------------------------------

void CrosshairOverlay::showFloatBox(ChartGraph& price, const std::optional<QPointF>& anchor, const QStringList& texts,
                                   const QList<ChartTextStyle>& styles)
{
    if (m_float) {
        auto layer = std::static_pointer_cast<MultiTextLayer>(m_float->contentLayer());
        layer->setTexts(texts);
        layer->setTextStyles(styles);
        price.addAnnotation(m_float);
        return;
    }
    auto layer = std::make_shared<MultiTextLayer>(QRectF(), m_measurer);
    layer->setTexts(texts);
    layer->setTextStyles(styles);
    layer->setBorderWidth(1.0);
    layer->setBorderColor(QColor(214, 221, 227));
    layer->setBackgroundColor(m_palette.floatLayer);
    m_float = std::make_shared<ChartAnnotation>(price.defaultPlotSpace(), anchor);
    m_float->setContentLayer(layer);
    price.addAnnotation(m_float);
}

void CrosshairOverlay::placeFloatBox(ChartGraph& price, double pointerX, double viewWidth)
{
    if (!m_float)
        return;
    const QSizeF size = m_float->contentLayer()->size();
    const double leftSlot = m_sideMargin + size.width() / 2;
    const double rightSlot = viewWidth - m_sideMargin - size.width() / 2;
    if (pointerX >= rightSlot - size.width() / 2)
        m_floatBoxX = leftSlot;
    else if (pointerX <= leftSlot + size.width() / 2)
        m_floatBoxX = rightSlot;
    else
        m_floatBoxX = m_floatBoxX == leftSlot ? leftSlot : rightSlot;
    const double top = price.paddings().top() + price.plotAreaFrame().paddings().top();
    const double centreY = price.size().height() - top - size.height() / 2;
    m_float->setAnchorPlotPoint(price.defaultPlotSpace()->plotPointForGraphPoint(QPointF(m_floatBoxX, centreY)));
}

void CrosshairOverlay::showTitleRow(TitleRow row, ChartGraph& graph, const QStringList& texts,
                                    const QList<ChartTextStyle>& styles, const QColor& background)
{
    std::shared_ptr<ChartAnnotation>& title = m_titles[row];
    const double widthMax = 2 * graph.bounds().width();
    if (title) {
        auto layer = std::static_pointer_cast<IndicatorTitleLayer>(title->contentLayer());
        layer->setWidthMax(widthMax);
        layer->setTexts(texts);
        layer->setTextStyles(styles);
        graph.addAnnotation(title);
        return;
    }
    auto layer = std::make_shared<IndicatorTitleLayer>(texts, styles, widthMax, m_measurer);
    layer->setBackgroundColor(background);
    layer->setBorderWidth(1.0);
    layer->setBorderColor(QColor(212, 221, 226));
    title = std::make_shared<ChartAnnotation>(ChartRectAnchor::TopLeft);
    title->setContentAnchorPoint(QPointF(0, 0));
    title->setContentLayer(layer);
    graph.addAnnotation(title);
}

void CrosshairOverlay::dropItems()
{
    m_lines.clear();
    for (std::shared_ptr<ChartAnnotation>* annotation :
         {&m_yValue, &m_yRightValue, &m_yValueQuota, &m_yRightValueQuota, &m_yValueIndex, &m_yRightValueIndex,
          &m_xValue, &m_xValueWithoutIndex, &m_float})
        annotation->reset();
    for (std::shared_ptr<ChartAnnotation>& title : m_titles)
        title.reset();
}
