#include "GUI_Layer/Drawing/CapitalPieChart.h"

#include "Platform/ChartAnnotation.h"
#include "Platform/ChartAttributedText.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartPiePlot.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"
#include "Platform/FrameConversion.h"
#include "Platform/PointerService.h"
#include "Platform/TextMeasurer.h"
#include "Public/QVTools.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

const QString PieGraph = QStringLiteral("graph_pie");
const QString QuotaGraph = QStringLiteral("graph_quota");
const QString PieCurve = QStringLiteral("zijin_data_plot");
const QString BarCurve = QStringLiteral("volume_zijin_data_plot");
const QString Helvetica = QStringLiteral("Helvetica");
const QColor DarkText(30, 50, 65);
const QColor LegendText(91, 91, 92);
const QColor FloatLegendBackground(212, 229, 250);
constexpr double TwoPi = 2 * std::numbers::pi;

// Slices in drawing order: inflows small, medium, large, then outflows large, medium, small.
const std::array<QColor, CapitalPieChart::SliceCount> SliceColors = {
    QColor(208, 19, 19), QColor(233, 51, 51), QColor(252, 95, 0),
    QColor(68, 203, 84), QColor(68, 169, 80), QColor(54, 147, 65)};
const std::array<const char*, CapitalPieChart::SliceCount> SliceLabels = {
    "流入小单:", "流入中单:", "流入大单:", "流出大单:", "流出中单:", "流出小单:"};
// Label length: the number of a floating legend starts after it.
constexpr qsizetype SliceLabelLength = 5;

// The colour legend: inflow swatches, a gap, outflow swatches.
struct LegendEntry
{
    QColor color;
    const char* name;
};
const std::array<LegendEntry, 7> ColourLegend = {{{SliceColors[0], "小单"},
                                                   {SliceColors[1], "中单"},
                                                   {SliceColors[2], "大单"},
                                                   {Qt::transparent, ""},
                                                   {SliceColors[3], "大单"},
                                                   {SliceColors[4], "中单"},
                                                   {SliceColors[5], "小单"}}};

const std::array<const char*, 3> BarNames = {"净大单", "净中单", "净小单"};

// A figure as a 32-bit integer, truncated toward zero and held within the type.
int toInt32(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

// Fractional part of a turn, in [0, 1).
double normalisedAngle(double radians)
{
    double turns = std::fmod(radians / TwoPi, 1.0);
    if (turns < 0)
        turns += 1;
    return turns;
}

QString wholeOrDecimal(double value)
{
    return value == std::floor(value) && std::fabs(value) < 1e15 ? QString::number(qint64(value))
                                                                  : QString::number(value);
}

const ChartTextStyle& sliceLabelStyle()
{
    static const ChartTextStyle style{QString(), PlotItem::titleSize() * 0.5, QColor(255, 255, 255)};
    return style;
}

// The gallery entry of the item, made when the program loads.
[[maybe_unused]] const bool RegisteredWithGallery = [] {
    PlotItem::registerPlotItem(typeid(CapitalPieChart));
    return true;
}();

} // namespace

CapitalPieChart::CapitalPieChart(PointerService* pointer, TextMeasurer* measurer)
    : m_pointer(pointer ? pointer : &PointerService::sharedInstance())
    , m_measurer(measurer ? measurer : &TextMeasurer::sharedInstance())
{
    setTitle(QStringLiteral("Simple Pie Chart"));
    setSection(QStringLiteral("Pie Charts"));
}

CapitalPieChart::~CapitalPieChart()
{
    CapitalPieChart::killGraph();
}

void CapitalPieChart::setSliceOffset(double offset)
{
    if (offset == m_sliceOffset)
        return;
    m_sliceOffset = offset;
    if (offset == 0.0)
        m_offsetIndex = NoSlice;
    if (!graphs().empty())
        graphs().front()->reloadData();
}

ChartHostView* CapitalPieChart::pieView() const
{
    return m_pieView;
}

ChartHostView* CapitalPieChart::quotaView() const
{
    return m_quotaView;
}

QColor CapitalPieChart::sliceColor(int index)
{
    return index >= 0 && index < SliceCount ? SliceColors[static_cast<std::size_t>(index)] : QColor();
}

// ---- Render ----------------------------------------------------------------------

void CapitalPieChart::renderInGraphHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme, bool)
{
    const double width = hostingView->bounds().width();
    // y up: the quota area lies at the bottom, 30 points under the pie area.
    m_pieView = new ChartHostView(hostingView);
    m_pieView->setFrame(QRectF(0, 100, width, 250));
    m_quotaView = new ChartHostView(hostingView);
    m_quotaView->setFrame(QRectF(0, 0, width, 130));
    renderPieGraphInHostingView(m_pieView, theme);
    renderQuotaViewInHostingView(m_quotaView, theme);
}

void CapitalPieChart::renderPieGraphInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme)
{
    ChartGraph* graph = addGraph(std::make_unique<ChartGraph>(hostingView->bounds().size()), hostingView);
    applyTheme(theme, graph, ChartTheme::PlainBlack);
    graph->setIdentifier(PieGraph);
    graph->setAxes({});
    addPiePlot(graph);
    ChartPlotAreaFrame& frame = graph->plotAreaFrame();
    frame.setPaddings(QMarginsF(0, 0, 0, 0));
    frame.setBorderLineStyle(std::nullopt);
    frame.setCornerRadius(0);
    frame.setPlotAreaFill(QColor(Qt::transparent));
    resetThemeToBlack();
    renderPieAnnotationsInGraph(graph);
}

void CapitalPieChart::addPiePlot(ChartGraph* pieGraph)
{
    ChartPiePlot* pie = pieGraph->addPiePlot(PieCurve);
    pie->setDataSource(this);
    const double topPadding = pieGraph->paddings().top();
    const double radius = std::min((m_pieView->bounds().width() - 2 * topPadding) / 2,
                                   (pieGraph->plotAreaFrameRect().width() - 2 * topPadding) / 2);
    pie->setPieRadius(radius);
    pie->setPieInnerRadius(radius / 2);
    pie->setStartAngle(std::numbers::pi);
    pie->setEndAngle(0.0);
    pie->setSliceDirection(ChartPiePlot::Direction::Clockwise);
    pie->setCenterAnchor(QPointF(0.5, 0.2));
    pie->setLabelOffset(-35);
    pie->setOverlayFill(QGradientStops{{0.0, QColor(0, 0, 0, 0)}});
}

void CapitalPieChart::renderPieAnnotationsInGraph(ChartGraph* pieGraph)
{
    if (m_xValueTextAnnotation)
        return;
    const double legendWidth = static_cast<float>(pieGraph->bounds().width() * 0.25);
    const QPointF displacement(9, 9);
    m_xValueTextAnnotation = annotate(pieGraph, textLayer(QStringLiteral("单位:万元"), LegendText), QPointF(0, 1),
                                      displacement);
    m_jinLiuRuAnnotation = annotate(pieGraph, textLayer(QStringLiteral("净流入\n"), QColor(0, 0, 0)),
                                    QPointF(0.48, 0.25), displacement);
    m_liurutAnnotation = annotate(pieGraph, textLayer(QStringLiteral("流入"), QColor(0, 0, 0)), QPointF(0.05, 0.1),
                                  displacement);
    m_liuchuAnnotation = annotate(pieGraph, textLayer(QStringLiteral("流出"), QColor(0, 0, 0)), QPointF(0.8, 0.1),
                                  displacement);
    addColourLegend(pieGraph, legendWidth);
}

void CapitalPieChart::addColourLegend(ChartGraph* pieGraph, double legendWidth)
{
    const double swatchWidth = legendWidth / 2;
    const double swatchHeight = legendWidth / 9;
    const QPointF anchor(0.05, 0.9);
    for (std::size_t k = 0; k < ColourLegend.size(); ++k) {
        auto swatch = std::make_shared<ChartLayer>(QRectF(0, 0, swatchWidth, swatchHeight));
        swatch->setBackgroundColor(ColourLegend[k].color);
        const double x = double(k) * swatchWidth;
        annotate(pieGraph, swatch, anchor, QPointF(x, 0));
        annotate(pieGraph, textLayer(QString::fromUtf8(ColourLegend[k].name), LegendText), anchor,
                 QPointF(x, -(legendWidth / 3) / 1.8));
    }
}

void CapitalPieChart::renderQuotaViewInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme)
{
    ChartGraph* graph = addGraph(std::make_unique<ChartGraph>(hostingView->bounds().size()), hostingView);
    applyTheme(theme, graph, ChartTheme::PlainBlack);
    graph->setIdentifier(QuotaGraph);
    graph->setAxes({});
    ChartPlotAreaFrame& frame = graph->plotAreaFrame();
    frame.setPaddings(QMarginsF(0, 0, 0, 0));
    frame.setBorderLineStyle(std::nullopt);
    frame.setCornerRadius(0);
    frame.setPlotAreaFill(QColor(Qt::transparent));
    renderVolumeViewIngraph(graph);
}

void CapitalPieChart::renderVolumeViewIngraph(ChartGraph* quotaGraph)
{
    if (m_bars[Large].value)
        return;
    const double width = quotaGraph->plotAreaFrameRect().width();
    for (std::size_t i = 0; i < m_bars.size(); ++i)
        m_bars[i].name = annotate(quotaGraph, textLayer(QString::fromUtf8(BarNames[i]), DarkText, Helvetica),
                                  std::nullopt, QPointF(9, 9));
    for (BarAnnotations& bar : m_bars)
        bar.value = annotate(quotaGraph, textLayer(QStringLiteral("0"), DarkText, Helvetica), std::nullopt,
                             QPointF(9, 9));
    for (BarAnnotations& bar : m_bars) {
        auto rect = std::make_shared<ChartLayer>(QRectF(0, 0, 5, 5));
        rect->setBackgroundColor(QVTools::riseColor());
        bar.rect = annotate(quotaGraph, rect, std::nullopt, QPointF(0, 0));
    }
    auto line = std::make_shared<ChartLayer>(QRectF(0, 0, width * 4 / 5, 1));
    line->setBackgroundColor(QColor(109, 123, 145));
    m_lineAnnotation = annotate(quotaGraph, line, std::nullopt, QPointF(0, 0));
    displayVolumSubViews();
}

void CapitalPieChart::killGraph()
{
    m_xValueTextAnnotation.reset();
    m_jinLiuRuAnnotation.reset();
    m_liurutAnnotation.reset();
    m_liuchuAnnotation.reset();
    m_bars = {};
    m_lineAnnotation.reset();
    m_floatLegendAnnotation.reset();
    PlotItem::killGraph();
}

std::shared_ptr<ChartAnnotation> CapitalPieChart::annotate(ChartGraph* graph, const std::shared_ptr<ChartLayer>& content,
                                                           const std::optional<QPointF>& anchor,
                                                           const QPointF& displacement)
{
    auto annotation = std::make_shared<ChartAnnotation>(graph->defaultPlotSpace(), anchor);
    annotation->setContentLayer(content);
    annotation->setDisplacement(displacement);
    graph->addAnnotation(annotation);
    return annotation;
}

std::shared_ptr<ChartTextLayer> CapitalPieChart::textLayer(const QString& text, const QColor& color,
                                                           const QString& fontName, double fontSize) const
{
    return std::make_shared<ChartTextLayer>(text, ChartTextStyle{fontName, fontSize, color}, m_measurer);
}

// ---- Themes ----------------------------------------------------------------------

void CapitalPieChart::resetThemeToWhite()
{
    // One look for both themes.
    resetThemeToBlack();
}

void CapitalPieChart::resetThemeToBlack()
{
    for (const std::unique_ptr<ChartGraph>& graph : graphs()) {
        graph->setFill(Qt::white);
        graph->plotAreaFrame().setFill(QColor(Qt::white));
    }
}

// ---- Curves ----------------------------------------------------------------------

const CurveObject* CapitalPieChart::curveWithIdentifier(const QString& identifier) const
{
    for (const CurveObject& curve : m_curvesMArray)
        if (curve.curveIdentifier() == identifier)
            return &curve;
    return nullptr;
}

std::vector<int> CapitalPieChart::amountsOf(const QString& identifier, std::size_t count) const
{
    std::vector<int> amounts(count, 0);
    if (const CurveObject* curve = curveWithIdentifier(identifier)) {
        const std::vector<double>& numbers = curve->numbers();
        for (std::size_t i = 0; i < std::min(count, numbers.size()); ++i)
            amounts[i] = toInt32(numbers[i]);
    }
    return amounts;
}

std::vector<double> CapitalPieChart::sliceWidths() const
{
    const CurveObject* pie = curveWithIdentifier(PieCurve);
    if (!pie)
        return {};
    const std::vector<double>& numbers = pie->numbers();
    const double sum = std::accumulate(numbers.begin(), numbers.end(), 0.0);
    std::vector<double> widths;
    for (const double number : numbers)
        widths.push_back(sum == 0 ? std::nan("") : number / sum);
    return widths;
}

ChartPiePlot* CapitalPieChart::piePlot() const
{
    const ChartGraph* graph = graphWithIdentifier(PieGraph);
    if (!graph || graph->plots().empty())
        return nullptr;
    return dynamic_cast<ChartPiePlot*>(graph->plots().front());
}

// ---- Pie data source ---------------------------------------------------------------

qsizetype CapitalPieChart::numberOfRecords(const ChartPlot& plot)
{
    const CurveObject* curve = curveWithIdentifier(plot.identifier());
    return curve ? qsizetype(curve->count()) : 0;
}

std::optional<double> CapitalPieChart::numberForPlot(const ChartPlot&, int field, qsizetype recordIndex)
{
    const CurveObject* pie = curveWithIdentifier(PieCurve);
    if (!pie)
        return std::nullopt;
    if (field != ChartPiePlot::FieldSliceWidth)
        return double(recordIndex);
    const std::vector<double>& numbers = pie->numbers();
    if (recordIndex < 0 || std::size_t(recordIndex) >= numbers.size())
        return std::nullopt;
    return numbers[std::size_t(recordIndex)];
}

std::optional<QColor> CapitalPieChart::sliceFillForPiePlot(const ChartPiePlot&, qsizetype recordIndex)
{
    const QColor color = sliceColor(int(recordIndex));
    return color.isValid() ? std::optional(color) : std::nullopt;
}

double CapitalPieChart::radialOffsetForPiePlot(const ChartPiePlot&, qsizetype recordIndex)
{
    return std::uint64_t(recordIndex) == m_offsetIndex ? m_sliceOffset : 0.0;
}

std::shared_ptr<ChartLayer> CapitalPieChart::dataLabelForPlot(const ChartPlot&, qsizetype recordIndex)
{
    const CurveObject* pie = curveWithIdentifier(PieCurve);
    m_plotData = pie ? pie->numbers() : std::vector<double>();
    float total = 0;
    for (const double number : m_plotData)
        total += float(number);
    QString text;
    if (total == 0) {
        text = QStringLiteral("0");
    } else if (recordIndex >= 0 && std::size_t(recordIndex) < m_plotData.size()) {
        const int percent = siSheLiuRuWuQuOu(total, float(m_plotData[std::size_t(recordIndex)]));
        if (percent >= 6)
            text = QStringLiteral("%1%").arg(percent);
    }
    return std::make_shared<ChartTextLayer>(text, sliceLabelStyle(), m_measurer);
}

int CapitalPieChart::siSheLiuRuWuQuOu(float total, float value)
{
    // Hundredths of a percent, then tenths, then whole percent; each step rounds up only
    // above its half, and the float path decides the digits.
    const float share = value / total;
    const float hundredths = share * 100.0f * 100.0f;
    if (!std::isfinite(hundredths))
        return 0;
    int c = static_cast<int>(std::clamp(hundredths, float(std::numeric_limits<int>::min()), 2147483520.0f));
    c = c % 10 > 4 ? c / 10 + 1 : c / 10;
    return c % 10 > 5 ? c / 10 + 1 : c / 10;
}

// ---- Net bars and totals -----------------------------------------------------------

void CapitalPieChart::displayVolumSubViews()
{
    const ChartGraph* quota = graphWithIdentifier(QuotaGraph);
    const double graphHeight = quota ? quota->bounds().height() : 0;
    const double graphWidth = quota ? quota->bounds().width() : 0;
    const double frameWidth = quota ? quota->plotAreaFrameRect().width() : 0;
    const std::vector<int> nets = amountsOf(BarCurve, m_bars.size());
    const double highest = std::max(0, *std::max_element(nets.begin(), nets.end()));
    const double lowest = std::min(0, *std::min_element(nets.begin(), nets.end()));
    const double range = highest - lowest;
    displayLiuRuLiuChuViews();

    BarLayout layout;
    layout.unit = range == 0 ? 0 : (graphHeight - 4 * graphWidth / 15) / range;
    // Three rows of text fit above the tallest bar, one under the deepest.
    layout.lineY = graphHeight - graphWidth / 5 - highest * layout.unit;
    layout.columnWidth = frameWidth / 5;
    layout.rowHeight = graphWidth / 15;
    if (m_lineAnnotation)
        m_lineAnnotation->contentLayer()->setFrame(QRectF(0, layout.lineY, frameWidth, 1));
    for (std::size_t i = 0; i < m_bars.size(); ++i)
        layOutBar(BarIndex(i), nets[i], double(2 * i) * layout.columnWidth, layout);
}

void CapitalPieChart::layOutBar(BarIndex index, int amount, double x, const BarLayout& layout)
{
    const BarAnnotations& bar = m_bars[index];
    if (!bar.rect)
        return;
    const QColor inflow = sliceColor(2 - index);
    const QColor outflow = sliceColor(3 + index);
    const std::shared_ptr<ChartLayer>& rect = bar.rect->contentLayer();
    const std::shared_ptr<ChartLayer>& name = bar.name->contentLayer();
    const double height = std::abs(double(amount)) * layout.unit;
    const QString text = amount > 0 ? QStringLiteral("+%1").arg(amount) : amount < 0 ? QString::number(amount) : QString();
    std::shared_ptr<ChartTextLayer> value = textLayer(text, amount < 0 ? outflow : inflow, Helvetica, 16);
    if (amount < 0) {
        rect->setFrame(QRectF(x, layout.lineY - height, layout.columnWidth, height));
        rect->setBackgroundColor(outflow);
        name->setFrame(QRectF(QPointF(x, layout.lineY), name->size()));
        value->setFrame(QRectF(QPointF(x, layout.lineY - height - value->size().height()), value->size()));
    } else {
        // A zero bar's name stands where a rising bar's would, one row under the line.
        rect->setFrame(QRectF(x, layout.lineY, layout.columnWidth, height));
        rect->setBackgroundColor(inflow);
        name->setFrame(QRectF(QPointF(x, layout.lineY - layout.rowHeight), name->size()));
        value->setFrame(QRectF(QPointF(x, layout.lineY + height), value->size()));
    }
    bar.value->setContentLayer(value);
}

void CapitalPieChart::displayLiuRuLiuChuViews()
{
    const std::vector<int> slices = amountsOf(PieCurve, SliceCount);
    const qint64 in = qint64(slices[0]) + slices[1] + slices[2];
    const qint64 out = qint64(slices[3]) + slices[4] + slices[5];
    const qint64 net = in - out;

    ChartAttributedText netText(net >= 0 ? QStringLiteral("净流入\n+%1").arg(net) : QStringLiteral("净流入\n-%1").arg(-net),
                                ChartTextStyle{Helvetica, 14, DarkText});
    netText.setFont(3, netText.string().size(), Helvetica, 20);
    netText.setColor(4, netText.string().size(), net >= 0 ? QVTools::riseColor() : QVTools::fallColor());
    ChartAttributedText inText(QStringLiteral("流入%1").arg(in), ChartTextStyle{Helvetica, 14, DarkText});
    inText.setColor(2, inText.string().size(), QVTools::riseColor());
    ChartAttributedText outText(QStringLiteral("流出%1").arg(out), ChartTextStyle{Helvetica, 14, DarkText});
    outText.setColor(2, outText.string().size(), QVTools::fallColor());

    const std::pair<const std::shared_ptr<ChartAnnotation>&, const ChartAttributedText&> totals[] = {
        {m_jinLiuRuAnnotation, netText}, {m_liurutAnnotation, inText}, {m_liuchuAnnotation, outText}};
    for (const auto& [annotation, text] : totals)
        if (annotation)
            annotation->setContentLayer(std::make_shared<ChartTextLayer>(text, m_measurer));
}

// ---- Hover legend ------------------------------------------------------------------

void CapitalPieChart::mouseMovedEvent(const QMouseEvent* event)
{
    ChartGraph* pieGraph = graphWithIdentifier(PieGraph);
    if (!event || !m_pieView || !pieGraph)
        return;
    const QPointF inView = FrameConversion::fromQt(m_pieView->mapFromGlobal(m_pointer->globalPosition()),
                                                   m_pieView->height());
    if (!m_pieView->bounds().contains(inView))
        return;
    // The pie graph fills its area: the area's points are the graph's.
    plotSpaceMouseMoved(pieGraph->defaultPlotSpace(), event, inView);
}

void CapitalPieChart::plotSpaceMouseMoved(ChartPlotSpace* space, const QEvent*, const QPointF& graphPoint)
{
    const QPointF point = space->graph()->plotAreaPointFromGraphPoint(graphPoint);
    const std::uint64_t index = sliceIndexAtPlotAreaPoint(point);
    if (index == NoSlice) {
        if (m_floatLegendAnnotation && m_floatLegendAnnotation->contentLayer())
            m_floatLegendAnnotation->contentLayer()->setHidden(true);
        return;
    }
    showFloatLegend(index, point);
}

std::uint64_t CapitalPieChart::sliceIndexAtPlotAreaPoint(const QPointF& point) const
{
    const ChartPiePlot* pie = piePlot();
    if (!pie || pie->recordCount() == 0)
        return NoSlice;
    const QPointF centre = pie->centerInPlotArea();
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    const double distance = dx * dx + dy * dy;
    const bool inRing = distance >= pie->pieInnerRadius() * pie->pieInnerRadius()
                        && distance <= pie->pieRadius() * pie->pieRadius();
    const double angle = normalisedAngle(std::atan2(dy, dx));
    double start = normalisedAngle(pie->startAngle());
    // A pie that spans less than a whole turn shares that span among its slices.
    double widthFactor = 1;
    if (const std::optional<double> end = pie->endAngle()) {
        const double span = std::abs(*end - pie->startAngle());
        widthFactor = span != TwoPi ? TwoPi / (TwoPi - span) : 1;
    }
    const std::vector<double> widths = sliceWidths();
    for (qsizetype i = 0; i < pie->recordCount(); ++i) {
        if (std::size_t(i) >= widths.size() || std::isnan(widths[std::size_t(i)]))
            continue;
        const double end = start - widths[std::size_t(i)] / widthFactor;
        const bool within = (angle <= start && angle >= end) || (end < 0 && end <= angle - 1);
        if (within && inRing)
            return std::uint64_t(i);
        start = end;
    }
    return NoSlice;
}

void CapitalPieChart::showFloatLegend(std::uint64_t index, const QPointF& plotAreaPoint)
{
    ChartGraph* pieGraph = graphWithIdentifier(PieGraph);
    if (!pieGraph || index >= std::uint64_t(SliceCount))
        return;
    if (!m_floatLegendAnnotation)
        m_floatLegendAnnotation = annotate(pieGraph, nullptr, std::nullopt, QPointF(0, 0));
    const CurveObject* pie = curveWithIdentifier(PieCurve);
    const std::vector<double> numbers = pie ? pie->numbers() : std::vector<double>();
    const QString amount = index < numbers.size() ? wholeOrDecimal(numbers[index]) : QString();
    ChartAttributedText text(QString::fromUtf8(SliceLabels[index]) + amount, ChartTextStyle{Helvetica, 14, QColor(0, 0, 0)});
    if (text.string().size() > SliceLabelLength)
        text.setColor(SliceLabelLength, text.string().size(), sliceColor(int(index)));
    auto layer = std::make_shared<ChartTextLayer>(text, m_measurer);
    layer->setBackgroundColor(FloatLegendBackground);
    const QSizeF size = layer->size();
    const double graphWidth = pieGraph->bounds().width();
    double x = std::max(-20.0, plotAreaPoint.x() - 50);
    if (x + size.width() > graphWidth - 35)
        x = graphWidth - size.width() - 35;
    layer->setFrame(QRectF(QPointF(x, plotAreaPoint.y() + 20), size));
    m_floatLegendAnnotation->setContentLayer(layer);
}

void CapitalPieChart::mouseExitedEvent(const QEvent* event)
{
    if (event && m_floatLegendAnnotation && m_floatLegendAnnotation->contentLayer())
        m_floatLegendAnnotation->contentLayer()->setHidden(true);
}
