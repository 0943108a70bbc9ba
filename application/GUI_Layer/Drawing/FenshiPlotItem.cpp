/*
 * Draws a stock's intraday chart in three stacked panes (price, volume and an indicator) and
 * serves as the data source for every plot in them. renderInGraphHostingView makes the three host
 * views and builds one graph per pane. After that, each reloadData runs generateData, which copies
 * the curve points into series and derives ranges, ticks and label tables from them and from the
 * kept values the setters store. It then resets each graph's axes and plot spaces and puts the
 * crosshair back. The crosshair follows either real mouse events or key steps. A key step moves a
 * virtual pointer and stores a synthetic move event, and that event is replayed after each reload.
 * Axis labels are built on request from the label tables, which are keyed by tick position.
 */
#include "GUI_Layer/Drawing/FenshiPlotItem.h"

#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/Drawing/ChartNumberText.h"
#include "GUI_Layer/Drawing/CrosshairPalette.h"
#include "GUI_Layer/Drawing/FenShiFloatBoxModel.h"
#include "GUI_Layer/Drawing/IndexIndicatorTitleModel.h"
#include "GUI_Layer/Drawing/IndicatorTitleLayer.h"
#include "GUI_Layer/Drawing/MultiTextLayer.h"
#include "GUI_Layer/Drawing/QVPlotAxisLabel.h"
#include "GUI_Layer/Drawing/VolumeUnit.h"
#include "Platform/ChartAnnotation.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartBarPlot.h"
#include "Platform/ChartCrosshairLine.h"
#include "Platform/ChartGradient.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"
#include "Platform/ChartTextStyle.h"
#include "Platform/TextMeasurer.h"
#include "Platform/VirtualPointer.h"
#include "Public/QVTools.h"

#include <QLocale>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Plot identifiers, matched against each curve's identifier; a curve reaches the series and
// colours below only under one of these names.
const QString PriceCurve = QStringLiteral("fenshi_data_plot");
const QString AverageCurve = QStringLiteral("average_data_plot");
const QString VolumeCurve = QStringLiteral("volume_data_plot");
const QString LiangBiCurve = QStringLiteral("LiangBi_data_plot");
const QString MacdCurve = QStringLiteral("MACD_MACD_data_plot");
const QString DiffCurve = QStringLiteral("MACD_DIFF_data_plot");
const QString DeaCurve = QStringLiteral("MACD_DEA_data_plot");

// A kept value equal to this counts as unknown, exactly as 0 does.
constexpr double NoValue = 4294967295.0;
// Plot-area insets where the axis labels stand.
constexpr double SideLabelWidth = 49;
// Top and bottom insets of the indicator pane; the bottom one also leaves room for the time labels
// in the volume pane.
constexpr double IndexPaddingTop = 22;
constexpr double IndexPaddingBottom = 18;
// Width one time label needs when deciding whether the x labels must be thinned.
constexpr double TimeLabelWidth = 50;
// Height one indicator label needs; a shorter area shows only the end labels.
constexpr double IndexLabelHeight = 20;

// The number a tick position stands for: the one its own text reads back as, so the
// label tables can be looked up by it.
double decimalOf(const char* format, double value)
{
    return ChartNumberText::readBack(format, value);
}

QString numberText(double value)
{
    // Prints the shortest text that reads back as the same double, so 10.5 prints "10.5" and not
    // "10.50".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// Describes one pane for buildGraph: the graph identifier, its paddings, a new name for the
// default plot space (empty keeps the name), extra plot spaces to add, and whether the axes are
// reset before or after those spaces are added.
struct FenshiPlotItem::GraphLayout
{
    QString identifier;
    QMarginsF paddings;
    QString dataSpaceIdentifier;
    QStringList furtherSpaces;
    bool axesBeforeSpaces;
};

// A price-axis range: its centre, its ends, and the margin by which the ends stand beyond the
// outermost labels.
struct FenshiPlotItem::PriceRange
{
    double center;
    double max;
    double min;
    double margin;
};

FenshiPlotItem::FenshiPlotItem()
    : ThreePanePlotItem(SideLabelWidth)
{
    setTitle(QStringLiteral("Gradient Scatter Plot"));
    setSection(QStringLiteral("Line Plots"));
    // Only the White and Black themes switch the crosshair to the standard palette; any other
    // theme keeps the crosshair's own palette.
    const quint64 theme = QVThemeManager::currentThemeType();
    if (theme == QVThemeManager::White || theme == QVThemeManager::Black)
        m_cross.palette() = CrosshairPalette::standard();
}

FenshiPlotItem::~FenshiPlotItem()
{
    // Qualified call: the annotation is taken off the price graph before the base class drops the
    // graphs.
    FenshiPlotItem::killGraph();
}

// ---- Render ----------------------------------------------------------------------

void FenshiPlotItem::renderInGraphHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme, bool)
{
    // The three panes are parented to the given host. m_plotView, m_quotaView and m_indexView are
    // later compared against a view to tell which pane it is.
    m_plotView = new ChartHostView(hostingView);
    m_quotaView = new ChartHostView(hostingView);
    m_indexView = new ChartHostView(hostingView);
    stackChartPanes(m_plotView, m_quotaView, m_indexView, true);
    renderPlotViewPlotInHostingView(m_plotView, theme);
    renderQuotaViewInHostingView(m_quotaView, theme);
    renderIndexViewInHostingView(m_indexView, theme);
}

void FenshiPlotItem::renderPlotViewPlotInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme)
{
    // Price pane: 8 px at the top, a renamed default space, and the crosshair space added after
    // the axes are first reset.
    buildGraph(hostingView, theme,
               {PriceGraph, QMarginsF(0, 8, 0, 0), QStringLiteral("fenshi_data_plotspace"),
                {QStringLiteral("plot_cross_space")}, true});
}

void FenshiPlotItem::renderQuotaViewInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme)
{
    // Volume pane: the bottom inset holds the time labels. Its data and crosshair spaces are added
    // before the axes are reset.
    buildGraph(hostingView, theme,
               {VolumeGraph, QMarginsF(0, 0, 0, IndexPaddingBottom), QString(),
                {QStringLiteral("volume_data_plot_space"), QStringLiteral("quota_cross_space")}, false});
}

void FenshiPlotItem::renderIndexViewInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme)
{
    buildGraph(hostingView, theme,
               {IndexGraph, QMarginsF(0, IndexPaddingTop, 0, IndexPaddingBottom), QString(),
                {QStringLiteral("index_data_plot_space"), QStringLiteral("index_cross_space")}, false});
}

ChartGraph* FenshiPlotItem::buildGraph(ChartHostView* hostingView, std::optional<ChartTheme> theme,
                                       const GraphLayout& layout)
{
    // A null host gives a graph of empty size; addGraph takes ownership of it.
    const QSizeF size = hostingView ? hostingView->bounds().size() : QSizeF();
    ChartGraph* graph = addGraph(std::make_unique<ChartGraph>(size), hostingView);
    applyTheme(theme, graph, ChartTheme::PlainBlack);
    graph->setIdentifier(layout.identifier);
    graph->setPaddings(layout.paddings);
    ChartPlotAreaFrame& frame = graph->plotAreaFrame();
    // The side insets leave room for the left and right price labels that stand beside the axis
    // lines.
    frame.setPaddings(QMarginsF(SideLabelWidth, 0, SideLabelWidth, 0));
    frame.setBorderLineStyle(std::nullopt);
    frame.setCornerRadius(0);
    frame.setPlotAreaFill(QColor(Qt::transparent));
    if (!layout.dataSpaceIdentifier.isEmpty())
        graph->defaultPlotSpace()->setIdentifier(layout.dataSpaceIdentifier);
    // Each of the three resets also runs during every reload; at build time they set up the axes,
    // including the right axis, which is created only here.
    const auto resetAxes = [this, graph] {
        resetXaxis(graph);
        resetYaxis(graph);
        resetYRightaxis(graph);
    };
    if (layout.axesBeforeSpaces)
        resetAxes();
    for (const QString& identifier : layout.furtherSpaces)
        graph->addPlotSpace(identifier);
    if (!layout.axesBeforeSpaces)
        resetAxes();
    return graph;
}

// ---- Scales ----------------------------------------------------------------------

void FenshiPlotItem::generateData()
{
    // The order matters. setProperties fills the series that calculateMaxMinValue reads.
    // calculateXaxis sets m_xaxis_length. calculateFenShiY sets m_volumeMaximum for
    // calculateVolumeY. calculateIndexY uses the MACD extreme computed above.
    setProperties();
    calculateMaxMinValue();
    calculateXaxis();
    calculateFenShiY();
    calculateVolumeY();
    calculateIndexY();
}

void FenshiPlotItem::calculateMaxMinValue()
{
    // Starting above 0 keeps an empty or all-zero MACD series from giving an indicator axis of
    // zero height; a missing value at a minute counts as 0.
    m_index_macd_yxias_max = 0.001;
    for (std::size_t i = 0; i < m_MACD_MACD_Data.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        widenMacdRange(MACD_MACD_WithXPoint(index).value_or(0), MACD_DIFF_WithXPoint(index).value_or(0),
                       MACD_DEA_WithXPoint(index).value_or(0));
    }
}

void FenshiPlotItem::calculateXaxis()
{
    m_xStartPosition = 0;
    std::vector<std::pair<int, QString>> labels;
    // Without times, the axis has a fixed 242 slots with five labels at slots 0, 60, 120, 181 and
    // 241.
    if (m_timeArrayHHmm.isEmpty()) {
        labels = {{0, QStringLiteral("09:30")}, {60, QStringLiteral("10:30")}, {120, QStringLiteral("11:30")},
                  {181, QStringLiteral("14:00")}, {241, QStringLiteral("15:00")}};
        m_xaxis_length = 242;
    } else {
        bool previousLabelled = false;
        // A slot is labelled when its text has more than four characters, the text from the fourth
        // character on is "00" or "30", and the slot before was not labelled. For example, "11:30"
        // at slot 120 followed by "13:00" at slot 121 labels only "11:30".
        for (int slot = 0; slot < m_timeArrayHHmm.size(); ++slot) {
            const QString& text = m_timeArrayHHmm.at(slot);
            const QString minutes = text.mid(3);
            const bool labelled = text.size() > 4 && (minutes == QLatin1String("00") || minutes == QLatin1String("30"))
                                  && !previousLabelled;
            if (labelled)
                labels.emplace_back(slot, text);
            previousLabelled = labelled;
        }
        // One slot per time text, so the axis spans exactly the times given.
        m_xaxis_length = m_timeArrayHHmm.size();
    }
    // Thinned to every other label when they would not fit the volume plot area.
    const double width = (m_quotaView ? m_quotaView->bounds().width() : 0) - 2 * SideLabelWidth;
    // For example, five labels need 250 px; in a 200 px area only labels 0, 2 and 4 are kept.
    const bool thin = static_cast<double>(labels.size()) * TimeLabelWidth > width;
    m_xminorTickLocations.clear();
    m_xmajorTickLocations.clear();
    m_xlabelTexts.clear();
    for (std::size_t i = 0; i < labels.size(); i += thin ? 2 : 1) {
        // The slot number goes through the same text round trip that timeLabel's lookup uses, so
        // the keys match.
        const double position = decimalOf("%.2f", labels[i].first);
        m_xminorTickLocations.insert(position);
        m_xlabelTexts[position] = labels[i].second;
    }
}

// n is the number of label steps on each side of the centre, and step is the smallest price move
// for the current precision.
FenshiPlotItem::PriceRange FenshiPlotItem::priceRangeFromKeptValues() const
{
    const int n = m_ystepCount;
    const double c = m_keptCenter;
    const double step = QVTools::getMinDealValue(static_cast<int>(m_currentPrecisionType));
    const auto symmetric = [c](double max, double min) {
        const double h = std::max(max - c, c - min);
        return PriceRange{c, c + h + 0.001 * h, c - h - 0.001 * h, 0.001 * h};
    };
    // With a known volume maximum, the range is symmetric around the centre and covers the farther
    // of the kept high and low, plus 0.1%. For example, centre 10, n 2, step 0.01, high 10.3, low
    // 9.8: 0.5 / 4 ≥ 0.01, h = 0.3, giving 10.3003 to 9.6997 with a margin of 0.0003.
    if (m_keptQuotaMax != NoValue && m_keptQuotaMax != 0) {
        if (step <= (m_keptMax - m_keptMin) / (2.0 * n))
            return symmetric(m_keptMax, m_keptMin);
        // When the kept high and low span less than one smallest step per label, the labels are
        // spaced by that step instead, with no margin.
        return {c, c + n * step, c - n * step, 0};
    }
    // Without volume, the range is n steps on each side of the centre; prices above 1000 use a
    // step of 1.
    const double noDataStep = c > 1000 ? 1.0 : step;
    PriceRange range = symmetric(c + n * noDataStep, c - n * noDataStep);
    // An unknown centre gives a fixed range from 0 to 8 around 4. The margin is kept from the
    // symmetric range.
    if (c == NoValue || c == 0) {
        range.max = 8;
        range.center = 4;
        range.min = 0;
    }
    return range;
}

void FenshiPlotItem::calculateFenShiY()
{
    const PriceRange range = priceRangeFromKeptValues();
    m_yxias_center = range.center;
    m_yxias_max = range.max;
    m_yxias_min = range.min;
    // Ticks are always made, but the label texts of a pane are filled only when its scale is
    // known. An unknown volume maximum falls back to VolumeStandInMaximum.
    m_priceScaleKnown = m_keptCenter != NoValue && m_keptCenter != 0;
    m_volumeScaleKnown = m_keptQuotaMax != NoValue && m_keptQuotaMax != 0;
    m_volumeMaximum = m_volumeScaleKnown ? m_keptQuotaMax : VolumeStandInMaximum;
    fillPriceLabels(range.margin);
}

void FenshiPlotItem::fillPriceLabels(double labelMargin)
{
    m_yminorTickLocations.clear();
    m_ylabelTexts.clear();
    // The centre is the only major tick.
    m_ymajorTickLocations = {m_yxias_center};
    const int n = m_ystepCount;
    // Labels span the range without its margin, in 2n equal steps. For example, with top 10.3,
    // bottom 9.7 and n 2, the ticks are 9.7, 9.85, 10, 10.15 and 10.3.
    const double top = m_yxias_max - labelMargin;
    const double bottom = m_yxias_min + labelMargin;
    std::optional<double> lowest;
    for (int i = -n; n > 0 && i <= n; ++i) {
        const double value = m_yxias_center + i * ((top - bottom) / (2.0 * n));
        const double position = decimalOf("%f", value);
        // Above 1000 the labels are whole numbers; otherwise they are printed at the current
        // precision.
        const QString text = top > 1000 ? QString::asprintf("%.0f", value)
                                        : QVTools::stringNumber(value, static_cast<int>(m_currentPrecisionType));
        m_yminorTickLocations.insert(position);
        if (!m_priceScaleKnown)
            continue;
        m_ylabelTexts[position] = text;
        // Tracks the lowest value of the printed texts; priceLabel lifts the label with that
        // value. With no labels it is 0.
        lowest = std::min(lowest.value_or(text.toDouble()), text.toDouble());
    }
    m_ymin_text = lowest.value_or(0);
}

void FenshiPlotItem::calculateVolumeY()
{
    const double q = m_volumeMaximum;
    // The axis reaches 0.1% above the maximum, so the highest bar is not cut at the edge.
    m_quota_yxias_max = 1.001 * q;
    m_yminorTickLocations_quota.clear();
    m_ymajorTickLocations_quota.clear();
    m_ylabelTexts_quota.clear();
    const int k = m_quotaSapLineCount;
    if (k <= 0)
        return;
    // Ticks stand at 0, s, …, (k−1)s; the maximum itself gets none. For example, q = 3,000,000 and
    // k = 3 give ticks at 0, 1,000,000 and 2,000,000.
    const double s = q / k;
    // Every label takes the unit of the second-highest line; the top line has none.
    const QString unitMaximum = QString::asprintf("%f", q - s);
    for (int i = 0; i < k; ++i) {
        const double value = i * s;
        const double position = decimalOf("%.2f", value);
        m_yminorTickLocations_quota.insert(position);
        if (m_volumeScaleKnown)
            m_ylabelTexts_quota[position] =
                i == 0 ? getUnit(q - s) : withUnit(QString::asprintf("%f", value), unitMaximum);
    }
}

void FenshiPlotItem::calculateIndexY()
{
    double top = 0;
    double bottom = 0;
    // Type 4 uses the LiangBi range; every other type uses the symmetric MACD range.
    if (m_indexType == 4) {
        // A LiangBi range of 0 at both ends becomes 0 to 1, so the axis has height.
        if (m_index_liangbi_yxias_max == 0 && m_index_liangbi_yxias_min == 0) {
            m_index_liangbi_yxias_max = 1;
            m_index_liangbi_yxias_min = 0;
        }
        m_index_yxias_max = 1.001 * m_index_liangbi_yxias_max;
        m_index_yxias_min = 0.999 * m_index_liangbi_yxias_min;
        // The label ends undo the 0.1% widening, so the texts read the series range while the
        // ticks span the whole axis.
        top = m_index_yxias_max / 1.001;
        bottom = m_index_yxias_min / 0.999;
    } else {
        m_index_yxias_max = 1.001 * m_index_macd_yxias_max;
        m_index_yxias_min = -m_index_yxias_max;
        top = m_index_yxias_max / 1.001;
        bottom = -top;
    }
    fillIndexLabels(top, bottom);
}

void FenshiPlotItem::fillIndexLabels(double top, double bottom)
{
    m_yminorTickLocations_index.clear();
    m_ymajorTickLocations_index.clear();
    m_ylabelTexts_index.clear();
    const std::int64_t k = m_indexSapLineCount;
    if (k <= 0)
        return;
    // k + 1 ticks run from the axis bottom to its top, and their texts run over the label range.
    // For example, a MACD maximum of 0.5 with k 2 gives positions −0.5005, 0 and 0.5005 with texts
    // −0.50, 0.00 and 0.50.
    const double textStep = (top - bottom) / static_cast<double>(k);
    const double positionStep = (m_index_yxias_max - m_index_yxias_min) / static_cast<double>(k);
    // Without an indicator view, the height is negative, so only the end labels keep their texts.
    const double areaHeight = (m_indexView ? m_indexView->bounds().height() : 0) - IndexPaddingBottom - IndexPaddingTop;
    // Too low for every label: only the ends keep their texts.
    const bool endsOnly = areaHeight < IndexLabelHeight * static_cast<double>(k);
    for (std::int64_t i = 0; i <= k; ++i) {
        const double position = decimalOf("%f", m_index_yxias_min + static_cast<double>(i) * positionStep);
        const double value = bottom + static_cast<double>(i) * textStep;
        const bool blank = endsOnly && i > 0 && i < k;
        m_yminorTickLocations_index.insert(position);
        // Steps under 0.01 print three decimals; larger steps print two.
        m_ylabelTexts_index[position] = blank ? QString() : QString::asprintf(textStep < 0.01 ? "%.3f" : "%.2f", value);
    }
}

// ---- Axes and plot spaces --------------------------------------------------------

double FenshiPlotItem::priceLabelStep() const
{
    // After generateData the price range is symmetric around its centre, so location and length
    // equal m_yxias_min and the whole span. They fall back to those values when there are no
    // steps.
    return m_ystepCount > 0 ? (m_yxias_max - m_yxias_min) / (2.0 * m_ystepCount) : 0;
}

double FenshiPlotItem::priceRangeLocation() const
{
    return m_ystepCount > 0 ? m_yxias_center - m_ystepCount * priceLabelStep() : m_yxias_min;
}

double FenshiPlotItem::priceRangeLength() const
{
    return m_ystepCount > 0 ? 2.0 * m_ystepCount * priceLabelStep() : m_yxias_max - m_yxias_min;
}

// Ranges are given as location and length; graphs with other identifiers and null spaces are left
// as they are.
void FenshiPlotItem::setYRange(ChartGraph* graph, ChartPlotSpace* space) const
{
    if (!space)
        return;
    if (graph->identifier() == PriceGraph)
        space->setYRange({priceRangeLocation(), priceRangeLength()});
    else if (graph->identifier() == VolumeGraph)
        space->setYRange({0, m_quota_yxias_max});
    else if (graph->identifier() == IndexGraph)
        space->setYRange({m_index_yxias_min, m_index_yxias_max - m_index_yxias_min});
}

void FenshiPlotItem::resetXaxis(ChartGraph* graph)
{
    if (!graph)
        return;
    // Slots 0 through m_xaxis_length − 1 fill the width. The range is set even when the graph has
    // no x axis.
    graph->defaultPlotSpace()->setXRange({0, m_xaxis_length - 1});
    const std::shared_ptr<ChartAxis> axis = firstAxis(graph, ChartCoordinate::X);
    if (!axis)
        return;
    const QString& id = graph->identifier();
    if (id == PriceGraph) {
        axis->setIdentifier(QStringLiteral("plot_xxias"));
        // Half the price range below its bottom: out of sight.
        axis->setOrthogonalPosition(m_yxias_min - (m_yxias_max - m_yxias_min) / 2);
    } else if (id == VolumeGraph) {
        axis->setIdentifier(QStringLiteral("quota_xxias"));
        axis->setOrthogonalPosition(0);
    } else if (id == IndexGraph) {
        axis->setIdentifier(QStringLiteral("index_xxias"));
        axis->setOrthogonalPosition(m_index_yxias_min);
    }
    prepareGridAxis(*axis);
    axis->setMinorGridLineStyle(axisStyle());
    axis->setMajorTickLocations(m_xmajorTickLocations);
    axis->setMinorTickLocations(m_xminorTickLocations);
}

// Sets the default space's y range first, then copies in the tick tables of the graph's pane.
void FenshiPlotItem::resetYaxis(ChartGraph* graph)
{
    if (!graph)
        return;
    setYRange(graph, graph->defaultPlotSpace());
    const std::shared_ptr<ChartAxis> axis = firstAxis(graph, ChartCoordinate::Y);
    if (!axis)
        return;
    const QString& id = graph->identifier();
    if (id == PriceGraph) {
        axis->setIdentifier(QStringLiteral("plot_yxias"));
        axis->setMajorTickLocations(m_ymajorTickLocations);
        axis->setMinorTickLocations(m_yminorTickLocations);
    } else if (id == VolumeGraph) {
        axis->setIdentifier(QStringLiteral("quota_yxias"));
        axis->setMajorTickLocations(m_ymajorTickLocations_quota);
        axis->setMinorTickLocations(m_yminorTickLocations_quota);
    } else if (id == IndexGraph) {
        axis->setIdentifier(QStringLiteral("index_yxias"));
        axis->setMajorTickLocations(m_ymajorTickLocations_index);
        axis->setMinorTickLocations(m_yminorTickLocations_index);
    }
    axis->setOrthogonalPosition(0);
    prepareGridAxis(*axis);
    axis->setMinorGridLineStyle(axisStyle());
}

void FenshiPlotItem::resetYRightaxis(ChartGraph* graph)
{
    if (!graph)
        return;
    // A null slot means this graph has no right axis.
    std::shared_ptr<ChartAxis>* right = rightAxisOf(graph->identifier());
    if (!right)
        return;
    // The first call only creates the axis; it is positioned and given the left axis's ticks from
    // the next reset on.
    if (!*right) {
        addRightAxis(*graph, *right).setAxisLineStyle(axisStyle());
        return;
    }
    (*right)->setOrthogonalPosition(m_xaxis_length - 1);
    if (const std::shared_ptr<ChartAxis> left = firstAxis(graph, ChartCoordinate::Y)) {
        (*right)->setMajorTickLocations(left->majorTickLocations());
        (*right)->setMinorTickLocations(left->minorTickLocations());
    }
}

void FenshiPlotItem::resetCrossRange(ChartGraph* graph)
{
    if (!graph)
        return;
    const QString& id = graph->identifier();
    // Any identifier other than the price and volume ones is taken as the indicator graph's
    // crosshair space.
    const QString crossId = id == PriceGraph    ? QStringLiteral("plot_cross_space")
                            : id == VolumeGraph ? QStringLiteral("quota_cross_space")
                                                : QStringLiteral("index_cross_space");
    ChartPlotSpace* space = graph->plotSpaceWithIdentifier(crossId);
    if (!space)
        return;
    // The crosshair space copies the data ranges, so the crosshair's coordinates are minute slots
    // and values of that pane.
    space->setXRange({0, m_xaxis_length - 1});
    setYRange(graph, space);
}

void FenshiPlotItem::resetQuotaYaxis(ChartGraph* graph)
{
    // Only the volume pane holds this space; for other graphs this does nothing.
    ChartPlotSpace* space = graph ? graph->plotSpaceWithIdentifier(QStringLiteral("volume_data_plot_space")) : nullptr;
    if (!space)
        return;
    space->setYRange({0, m_quota_yxias_max});
    space->setXRange({0, m_xaxis_length - 1});
}

void FenshiPlotItem::resetIndexYaxis(ChartGraph* graph)
{
    // Only the indicator pane holds this space.
    ChartPlotSpace* space = graph ? graph->plotSpaceWithIdentifier(QStringLiteral("index_data_plot_space")) : nullptr;
    if (!space)
        return;
    space->setYRange({m_index_yxias_min, m_index_yxias_max - m_index_yxias_min});
    space->setXRange({0, m_xaxis_length - 1});
}

// ---- Plots -----------------------------------------------------------------------

void FenshiPlotItem::addPlotToGraph()
{
    // Plots are made once, for all three panes at the first reset; curves added after that get no
    // new plot.
    if (m_curvesExist)
        return;
    ChartGraph* targets[] = {graphWithIdentifier(PriceGraph), graphWithIdentifier(VolumeGraph),
                             graphWithIdentifier(IndexGraph)};
    for (const CurveObject& curve : m_curvesMArray) {
        const std::int64_t position = curve.curvePosition();
        // Position 0 is the price pane, 1 the volume pane and 2 the indicator pane. Indicator
        // curves are recorded even when their graph is missing, and curves at other positions get
        // no plot.
        if (position == 2)
            m_allCurvesInIndexGraphIdentifierMArr.append(curve.curveIdentifier());
        if (position >= 0 && position <= 2 && targets[position])
            addPlotForCurve(curve, targets[position]);
    }
    m_curvesExist = true;
}

void FenshiPlotItem::addPlotForCurve(const CurveObject& curve, ChartGraph* target)
{
    if (curve.curveType() == CurveObject::CurveType::Line) {
        ChartLinePlot* plot = target->addLinePlot(curve.curveIdentifier());
        plot->setLineStyle(curve.lineStyle());
        plot->setDataSource(this);
        // Only the price line gets the vertical gradient fill; other lines stay unfilled.
        if (curve.curveIdentifier() == PriceCurve)
            plot->setAreaFill(ChartGradient{QColor(180, 229, 250, qRound(0.2 * 255)),
                                            QColor(248, 249, 251, qRound(0.1 * 255)), -90});
        return;
    }
    // Bar curves in the price pane get no plot. Volume bars have a fixed width of 0.5, and
    // indicator bars get a width derived from the volume area.
    if (curve.curveType() != CurveObject::CurveType::Bar || curve.curvePosition() == 0)
        return;
    ChartBarPlot* bars = target->addBarPlot(curve.curveIdentifier());
    bars->setLineStyle(std::nullopt);
    bars->setBarWidth(curve.curvePosition() == 1 ? 0.5 : perBarWidth());
    bars->setDataSource(this);
}

double FenshiPlotItem::perBarWidth() const
{
    const ChartGraph* volume = graphs().size() < 2 ? nullptr : graphWithIdentifier(VolumeGraph);
    const double width = volume ? volume->plotAreaRect().width() : 0;
    // For example, 242 slots over a 484 px area give 0.5. The result is 0 when the volume pane is
    // missing or has no width yet.
    return width > 0 ? m_xaxis_length / width : 0;
}

void FenshiPlotItem::updateMacdBarWidth()
{
    // Made while the volume area had no width: the first reload that finds one sets it.
    const ChartGraph* index = graphWithIdentifier(IndexGraph);
    auto* bars = index ? dynamic_cast<ChartBarPlot*>(index->plotWithIdentifier(MacdCurve)) : nullptr;
    if (bars && bars->barWidth() == 0)
        bars->setBarWidth(perBarWidth());
}

void FenshiPlotItem::resetPlotBaseValue(ChartGraph* graph)
{
    auto* price = graph ? dynamic_cast<ChartLinePlot*>(graph->plotWithIdentifier(PriceCurve)) : nullptr;
    // The gradient's base lies m_quotaSapLineCount label steps below the axis bottom. For example,
    // bottom 9.7, three lines and a step of 0.15 put it at 9.25.
    if (price)
        price->setAreaBaseValue(m_yxias_min - m_quotaSapLineCount * priceLabelStep());
}

// ---- Reload ----------------------------------------------------------------------

void FenshiPlotItem::reloadData()
{
    generateData();
    for (const std::unique_ptr<ChartGraph>& graph : graphs()) {
        // The indicator title is refreshed with the last minute's values on every reload.
        resetaxis(graph.get());
        if (graph->identifier() == IndexGraph)
            initIndexTitle(graph.get());
    }
    PlotItem::reloadData();
    // A crosshair pinned to the newest minute moves on to the new newest minute; otherwise the
    // stored pointer event is replayed, so the crosshair redraws where the pointer is.
    if (m_isCrossLineShouldMoveWhenDataReload && m_isCrossLineShowed)
        resetFenShiCrossLinePositionToRight(m_currentFenShiTypeItem);
    else
        mouseMovedEvent(m_currentEvent.get());
}

void FenshiPlotItem::resetaxis(ChartGraph* graph)
{
    // Plots must exist before the bar width and the area base can be looked them up.
    addPlotToGraph();
    updateMacdBarWidth();
    resetPlotBaseValue(graph);
    resetXaxis(graph);
    resetYaxis(graph);
    resetYRightaxis(graph);
    resetQuotaYaxis(graph);
    resetCrossRange(graph);
    relabelFirstAxes(graph);
}

void FenshiPlotItem::killGraph()
{
    // The annotation pointer is cleared even when there is no price graph to take it from.
    if (ChartGraph* price = graphWithIdentifier(PriceGraph); price && m_symbolTextAnnotation)
        price->removeAnnotation(m_symbolTextAnnotation);
    m_symbolTextAnnotation.reset();
    ThreePanePlotItem::killGraph();
}

// ---- Indicator switch and visibility ---------------------------------------------

void FenshiPlotItem::showIndex_LiangBi()
{
    // The indicator range depends on m_indexType, so every scale is regenerated; only the
    // indicator graph's axes and spaces are reset before the chosen plots are shown.
    m_indexType = 4;
    generateData();
    resetAllObjectsForGraph(graphWithIdentifier(IndexGraph));
    showIndexPlotsWithIdentifiers({LiangBiCurve});
}

void FenshiPlotItem::showIndex_MACD()
{
    m_indexType = 0;
    generateData();
    resetAllObjectsForGraph(graphWithIdentifier(IndexGraph));
    showIndexPlotsWithIdentifiers({MacdCurve, DiffCurve, DeaCurve});
}

// Like resetaxis for the indicator graph, but it makes no plots; it refreshes the title and
// reloads the graph at once.
void FenshiPlotItem::resetAllObjectsForGraph(ChartGraph* graph)
{
    if (!graph)
        return;
    resetXaxis(graph);
    resetYaxis(graph);
    resetYRightaxis(graph);
    resetIndexYaxis(graph);
    resetCrossRange(graph);
    relabelFirstAxes(graph);
    initIndexTitle(graph);
    graph->reloadData();
}

// ---- Data source -----------------------------------------------------------------

void FenshiPlotItem::setProperties()
{
    // Each known curve's points are copied into its series. A series whose curve is absent keeps
    // its old points, and with duplicate identifiers the last curve wins.
    const std::pair<const QString*, Series*> fields[] = {
        {&PriceCurve, &m_realLineData}, {&VolumeCurve, &m_volumeData},   {&LiangBiCurve, &m_liangBi_Data},
        {&MacdCurve, &m_MACD_MACD_Data}, {&DiffCurve, &m_MACD_DIFF_Data}, {&DeaCurve, &m_MACD_DEA_Data}};
    for (const CurveObject& curve : m_curvesMArray)
        for (const auto& [identifier, series] : fields)
            if (curve.curveIdentifier() == *identifier)
                *series = curve.points();
}

const CurvePoint* FenshiPlotItem::pointOfCurve(const QString& identifier, std::int32_t index) const
{
    // Null for an unknown identifier or an index outside the curve.
    const CurveObject* curve = curveWithIdentifier(identifier);
    if (!curve || index < 0 || static_cast<std::size_t>(index) >= curve->points().size())
        return nullptr;
    return &curve->points()[static_cast<std::size_t>(index)];
}

qsizetype FenshiPlotItem::numberOfRecords(const ChartPlot& plot)
{
    const CurveObject* curve = curveWithIdentifier(plot.identifier());
    // Plots without a matching curve have no records.
    return curve ? static_cast<qsizetype>(curve->count()) : 0;
}

std::optional<double> FenshiPlotItem::numberForPlot(const ChartPlot& plot, int field, qsizetype recordIndex)
{
    const CurveObject* curve = curveWithIdentifier(plot.identifier());
    if (!curve || recordIndex < 0 || static_cast<std::size_t>(recordIndex) >= curve->points().size())
        return std::nullopt;
    const CurvePoint& point = curve->points()[static_cast<std::size_t>(recordIndex)];
    if (field == ChartPlot::FieldX)
        return static_cast<double>(point.x);
    // Volume y values pass through veryLittleVolumeToOnepx; every other field and plot gives the
    // raw y.
    if (field == ChartPlot::FieldY && plot.identifier() == VolumeCurve)
        return veryLittleVolumeToOnepx(point.y);
    return point.y;
}

std::optional<QColor> FenshiPlotItem::barFillForBarPlot(const ChartBarPlot& plot, qsizetype recordIndex)
{
    if (plot.identifier() == VolumeCurve)
        return volumeBarColor(recordIndex);
    if (plot.identifier() == MacdCurve)
        return getIndexBarColorsAccordingIndexData(static_cast<std::uint64_t>(recordIndex));
    // Bars of any other plot are transparent.
    return QColor(Qt::transparent);
}

QColor FenshiPlotItem::volumeBarColor(qsizetype index) const
{
    const auto size = static_cast<qsizetype>(m_realLineData.size());
    // The first minute and indices outside the price series have no previous price, so they are
    // neutral.
    if (index <= 0 || index >= size)
        return QVTools::neutralColor();
    const double price = m_realLineData[static_cast<std::size_t>(index)].y;
    const double previous = m_realLineData[static_cast<std::size_t>(index - 1)].y;
    // A price above the previous one rises, one equal within Epsilon is neutral, and anything else
    // falls. For example, 10.01 after 10.00 gives the rise colour.
    if (price - previous > Epsilon || price > previous)
        return QVTools::riseColor();
    if (std::fabs(price - previous) < Epsilon || price == previous)
        return QVTools::neutralColor();
    return QVTools::fallColor();
}

QColor FenshiPlotItem::getIndexBarColorsAccordingIndexData(std::uint64_t index) const
{
    if (index < m_MACD_MACD_Data.size())
        return m_MACD_MACD_Data[index].y >= 0 ? QVTools::riseColor() : QVTools::fallColor();
    return QVTools::riseColor();
}

// ---- Values of one minute --------------------------------------------------------

std::int64_t FenshiPlotItem::currentDataCount() const
{
    // Used as one past the newest minute's slot.
    return static_cast<std::int64_t>(m_realLineData.size());
}

QString FenshiPlotItem::timeWithXPoint(std::int32_t index) const
{
    return index >= 0 && index < m_timeArrayHHmm.size() ? m_timeArrayHHmm.at(index) : QString();
}

QString FenshiPlotItem::newPriceWithXPoint(std::int32_t index) const
{
    const CurvePoint* point = pointOfCurve(PriceCurve, index);
    return point ? numberText(point->y) : QStringLiteral("--");
}

QString FenshiPlotItem::junJiaWithXPoint(std::int32_t index) const
{
    // Sector indices have no average price.
    const CurvePoint* point = m_market == QLatin1String("URFI") ? nullptr : pointOfCurve(AverageCurve, index);
    return point ? numberText(point->y) : QStringLiteral("--");
}

QString FenshiPlotItem::jinEWithXPoint(std::int32_t index) const
{
    if (m_jinEData.empty())
        return QString();
    if (index < 0 || static_cast<std::size_t>(index) >= m_jinEData.size())
        return QStringLiteral("--");
    const auto i = static_cast<std::size_t>(index);
    // The series is a running total: the minute's amount is the step from the one before.
    return numberText(i == 0 ? m_jinEData[0].y : m_jinEData[i].y - m_jinEData[i - 1].y);
}

QString FenshiPlotItem::volumeWithXPoint(std::int32_t index) const
{
    if (m_volumeData.empty())
        return QString();
    // An empty series gives an empty text, and an index outside it gives "--". Values are shown as
    // stored, not differenced.
    if (index < 0 || static_cast<std::size_t>(index) >= m_volumeData.size())
        return QStringLiteral("--");
    return numberText(m_volumeData[static_cast<std::size_t>(index)].y);
}

std::optional<double> FenshiPlotItem::lastOrAt(const Series& series, std::int32_t index)
{
    if (series.empty() || index < 0)
        return std::nullopt;
    // An index past the end reads the last point; for example, index 10 of a 3-point series reads
    // point 2. A negative index or an empty series gives none.
    return series[std::min(static_cast<std::size_t>(index), series.size() - 1)].y;
}

std::optional<double> FenshiPlotItem::LiangBiWithXPoint(std::int32_t index) const
{
    return lastOrAt(m_liangBi_Data, index);
}

std::optional<double> FenshiPlotItem::MACD_MACD_WithXPoint(std::int32_t index) const
{
    return lastOrAt(m_MACD_MACD_Data, index);
}

std::optional<double> FenshiPlotItem::MACD_DIFF_WithXPoint(std::int32_t index) const
{
    return lastOrAt(m_MACD_DIFF_Data, index);
}

std::optional<double> FenshiPlotItem::MACD_DEA_WithXPoint(std::int32_t index) const
{
    return lastOrAt(m_MACD_DEA_Data, index);
}

std::optional<QVariantMap> FenshiPlotItem::getIndexIndicatorDataWithXPoint(std::int32_t index) const
{
    std::vector<std::pair<QString, std::optional<double>>> values;
    QVariantMap data;
    // Type 0 carries the MACD title and three values, and type 4 the LiangBi value; any other type
    // gives no record.
    if (m_indexType == 0) {
        data.insert(QStringLiteral("Title"), QStringLiteral("MACD(12,26,9)"));
        values = {{QStringLiteral("MACD"), MACD_MACD_WithXPoint(index)},
                  {QStringLiteral("DIFF"), MACD_DIFF_WithXPoint(index)},
                  {QStringLiteral("DEA"), MACD_DEA_WithXPoint(index)}};
    } else if (m_indexType == 4) {
        data.insert(QStringLiteral("Title"), QStringLiteral("量比"));
        values = {{QStringLiteral("LiangBi"), LiangBiWithXPoint(index)}};
    } else {
        return std::nullopt;
    }
    // The first missing value ends the record.
    for (const auto& [key, value] : values) {
        if (!value)
            break;
        data.insert(key, *value);
    }
    return data;
}

void FenshiPlotItem::initIndexTitle(ChartGraph* graph)
{
    // One past the last record: every series shows its last value.
    const auto index = static_cast<std::int32_t>(std::min<std::int64_t>(currentDataCount(), INT32_MAX));
    resetIndexIndicatorAnnotationInGraph(graph, std::nullopt, getIndexIndicatorDataWithXPoint(index));
}

// ---- Units -----------------------------------------------------------------------

QString FenshiPlotItem::withUnit(double value)
{
    // The unit is chosen by the value itself.
    return VolumeUnit::of(value).format(value);
}

QString FenshiPlotItem::withUnit(const QString& value)
{
    return withUnit(value.toDouble());
}

QString FenshiPlotItem::withUnit(const QString& value, const QString& maxValue)
{
    // The unit is chosen by maxValue, so several values can share one unit.
    return VolumeUnit::of(maxValue.toDouble()).format(value.toDouble());
}

QString FenshiPlotItem::getUnit(double maxValue)
{
    return VolumeUnit::of(maxValue).text();
}

// ---- Plain fields ----------------------------------------------------------------

void FenshiPlotItem::setYxias_center(double value)
{
    m_yxias_center = value;
    // The kept copy survives generateData, which rewrites the live field from the kept values.
    m_keptCenter = value;
}

void FenshiPlotItem::setYxias_max(double value)
{
    m_yxias_max = value;
    m_keptMax = value;
}

void FenshiPlotItem::setYxias_min(double value)
{
    m_yxias_min = value;
    m_keptMin = value;
}

void FenshiPlotItem::setQuota_yxias_max(double value)
{
    m_quota_yxias_max = value;
    m_keptQuotaMax = value;
}

void FenshiPlotItem::setCurrentEvent(const QMouseEvent* event)
{
    // The event is cloned and owned here, so it can be replayed after the caller's event is gone;
    // null clears it.
    m_currentEvent.reset(event ? static_cast<QMouseEvent*>(event->clone()) : nullptr);
}

// ---- Crosshair --------------------------------------------------------------------

void FenshiPlotItem::resetFenShiCrossLinePositionToLeft(std::uint64_t fenShiType)
{
    m_currentFenShiTypeItem = fenShiType;
    // −1 steps to the left and 1 to the right.
    resetFenShiCrossLineWithDirection(-1, fenShiType);
}

void FenshiPlotItem::resetFenShiCrossLinePositionToRight(std::uint64_t fenShiType)
{
    m_currentFenShiTypeItem = fenShiType;
    resetFenShiCrossLineWithDirection(1, fenShiType);
}

void FenshiPlotItem::resetFenShiCrossLineWithDirection(int direction, std::uint64_t fenShiType)
{
    m_currentFenShiTypeItem = fenShiType;
    m_cross.showCrossCursor();
    m_isCrossLineShouldMoveWhenDataReload = false;
    const std::int64_t newest = currentDataCount() - 1;
    ChartGraph* price = graphWithIdentifier(PriceGraph);
    // The first step shows the crosshair. A step left enters at the newest minute and pins it
    // there; a step right enters at slot 0.
    if (!m_isCrossLineShowed) {
        m_isCrossLineShowed = true;
        const std::int64_t minute = direction == -1 ? newest : 0;
        m_isCrossLineShouldMoveWhenDataReload = direction == -1;
        const double y = newPriceWithXPoint(static_cast<std::int32_t>(minute)).toDouble();
        if (price)
            moveCursorCenterTo(price->defaultPlotSpace(), static_cast<double>(minute), y);
        return;
    }
    // Later steps start from the pane under the pointer, or the price pane when none is.
    ChartHostView* view = hostingViewUnderPointer();
    if (!view)
        view = m_plotView;
    ChartGraph* graph = view ? view->hostedGraph() : nullptr;
    if (!graph)
        return;
    ChartPlotSpace* space = graph->defaultPlotSpace();
    const QPointF pointer = m_pointer->globalPosition();
    m_cursor_position_x = pointer.x();
    const QPointF graphPoint = graph->graphPointFromWidgetPoint(graph->widget()->mapFromGlobal(pointer));
    const double x = space->plotPointForGraphPoint(graphPoint).x();
    // Rounds the pointer's slot and steps from it; for example, x 12.4 gives 12, and a step right
    // gives 13.
    std::int64_t minute = static_cast<std::int64_t>(std::trunc(x + 0.5)) + (direction == -1 ? -1 : 1);
    // Reaching the newest minute pins the crosshair there, so reloads carry it to later minutes.
    if (minute >= newest) {
        minute = newest;
        m_isCrossLineShouldMoveWhenDataReload = true;
    }
    // Keeps the slot on the axis; with no data the newest slot is −1, and the clamp gives 0.
    minute = std::max<std::int64_t>(std::min<std::int64_t>(minute, static_cast<std::int64_t>(m_xaxis_length - 1)), 0);
    moveCursorCenterTo(space, static_cast<double>(minute), valueOfMinuteIn(view, static_cast<std::int32_t>(minute)));
}

double FenshiPlotItem::valueOfMinuteIn(const ChartHostView* view, std::int32_t index) const
{
    // Empty or "--" texts read as 0.
    if (view == m_quotaView)
        return volumeWithXPoint(index).toDouble();
    if (view == m_indexView) {
        if (m_indexType == 0)
            return MACD_MACD_WithXPoint(index).value_or(0);
        return m_indexType == 4 ? LiangBiWithXPoint(index).value_or(0) : 0;
    }
    return newPriceWithXPoint(index).toDouble();
}

void FenshiPlotItem::moveCursorCenterTo(ChartPlotSpace* space, double x, double y)
{
    ChartGraph* graph = space ? space->graph() : nullptr;
    ChartHostView* view = graph ? graph->hostingView() : nullptr;
    // Nothing happens while the crosshair is hidden or the space has no view.
    if (!m_isCrossLineShowed || !view)
        return;
    const QPointF viewPoint = convertPointToView(view, QPointF(x, y));
    const QPointF global = VirtualPointer::globalPointOfViewPoint(*view, viewPoint);
    m_pointer->stepTo(global, m_cursor_position_x);
    // The synthetic move becomes the stored event, so mouseMovedEvent can tell the move's echo
    // from a real move.
    m_currentEvent = VirtualPointer::syntheticMove(*view, global, m_currentEvent.get());
    if (m_showCrossLine) {
        drawCrossLine(x, y, graph);
        displayPriceAndDataAtPoint(x, y, graph, space);
    }
    if (m_showFloatBox)
        displayDetailDataAtPoint(viewPoint, QPointF(x, y), graph, space);
}

QPointF FenshiPlotItem::convertPointToView(const ChartHostView* view, const QPointF& dataPoint) const
{
    const ChartGraph* graph = view ? view->hostedGraph() : nullptr;
    if (!graph)
        return QPointF();
    const QRectF area = graph->plotAreaRect();
    const double width = area.width();
    const double height = area.height();
    const double left = graph->paddings().left() + graph->plotAreaFrame().paddings().left();
    const double bottom = graph->paddings().bottom() + graph->plotAreaFrame().paddings().bottom();
    const double n = m_xaxis_length - 1;
    const double x = dataPoint.x();
    const double y = dataPoint.y();
    // A single-slot axis has no width per minute: the point stays on the left padding.
    const double vx = n == 0 ? left : left + width * x / n + (n / 2 - x) * height / (n * n);
    // y rises from the bottom insets by the value's share of the pane's range; a range of zero
    // height leaves it at the bottom.
    const auto share = [](double value, double low, double high) { return high == low ? 0 : (value - low) / (high - low); };
    double vy = bottom;
    if (view == m_plotView)
        vy += share(y, m_yxias_min, m_yxias_max) * height;
    else if (view == m_quotaView)
        vy += share(y, 0, m_quota_yxias_max) * height;
    else if (view == m_indexView)
        vy += share(y, m_index_yxias_min, m_index_yxias_max) * height;
    return QPointF(vx, vy);
}

void FenshiPlotItem::mouseMovedEvent(const QMouseEvent* event)
{
    // The stored event comes back after a reload; any other event at the point a key step
    // moved the pointer to is that move's echo.
    if (!event || !m_pointer->acceptMove(*event, m_currentEvent.get()))
        return;
    // Any accepted move unpins the crosshair from the newest minute.
    m_isCrossLineShouldMoveWhenDataReload = false;
    // Hidden while the pointer is outside: a replayed event draws nothing.
    if (!m_isCrossLineShowed || m_isCrossLineWillShow)
        return;
    ChartHostView* view = hostingViewUnderPointer();
    ChartGraph* graph = view ? view->hostedGraph() : nullptr;
    if (!graph)
        return;
    const QPointF widgetPoint = graph->widget()->mapFromGlobal(event->globalPosition());
    pointerMovedInPlotSpace(graph->defaultPlotSpace(), event, graph->graphPointFromWidgetPoint(widgetPoint));
}

bool FenshiPlotItem::pointerMovedInPlotSpace(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint)
{
    if (m_isCrossLineShowed)
        followPointer(space, event, graphPoint);
    // Always reports the move as handled.
    return true;
}

void FenshiPlotItem::followPointer(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint)
{
    ChartGraph* graph = space ? space->graph() : nullptr;
    if (!graph)
        return;
    const QPointF data = space->plotPointForGraphPoint(graphPoint);
    // x snaps to the nearest minute slot; y follows the pointer.
    const double minute = snappedMinute(data.x());
    if (m_showCrossLine) {
        drawCrossLine(minute, data.y(), graph);
        displayPriceAndDataAtPoint(minute, data.y(), graph, space);
        m_cross.showCrossCursor();
    }
    if (m_showFloatBox)
        displayDetailDataAtPoint(graphPoint, QPointF(minute, data.y()), graph, space);
    // The event is stored unless it is the stored one already or null.
    if (event && event != m_currentEvent.get())
        setCurrentEvent(event);
}

bool FenshiPlotItem::pointerDownInPlotSpace(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint)
{
    const ChartGraph* price = graphWithIdentifier(PriceGraph);
    const bool press = event && event->button() == Qt::LeftButton
                       && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick);
    // Only a left-button press or double click in the price pane's default space counts, and a
    // stored event that comes back is ignored.
    if (!price || space != price->defaultPlotSpace() || !press || event == m_currentEvent.get())
        return true;
    setCurrentEvent(event);
    if (event->type() != QEvent::MouseButtonDblClick)
        return true;
    // A double click shows the crosshair at the pointer. A second double click hides it only when
    // cross lines are shown, so a float-box-only crosshair stays.
    if (!m_isCrossLineShowed) {
        m_isCrossLineShowed = true;
        followPointer(space, nullptr, graphPoint);
    } else if (m_showCrossLine) {
        cancelCrossLine();
        m_isCrossLineShowed = false;
        cancelDisplayPriceAndData();
    }
    return true;
}

double FenshiPlotItem::snappedMinute(double x)
{
    // Rounds halves up for positive slots; 3.5 gives 4 and 3.49 gives 3.
    return std::trunc(x + 0.5);
}

void FenshiPlotItem::drawCrossLine(double x, double y, ChartGraph* graph)
{
    m_cross.drawLines(x, y, graph);
}

void FenshiPlotItem::cancelCrossLine()
{
    m_cross.cancelLines();
}

// ---- Value and time labels ---------------------------------------------------------

void FenshiPlotItem::displayPriceAndDataAtPoint(double x, double y, ChartGraph* graph, ChartPlotSpace* space)
{
    // Labels use the point clamped by m_cross; value labels are drawn only when the graph has a
    // crosshair space.
    const QPointF at = m_cross.clamped(x, y, graph);
    if (graph && space && m_cross.crossSpaceOf(graph)) {
        const QString& id = graph->identifier();
        const double viewWidth = m_plotView ? m_plotView->bounds().width() : 0;
        if (id == PriceGraph) {
            const QString price = at.y() > 1000 ? QString::asprintf("%.0f", at.y())
                                                : QVTools::stringNumber(at.y(), static_cast<int>(m_currentPrecisionType));
            // The distance uses the price rounded to two decimals. For example, 10.30 against a
            // centre of 10 gives "3.00%".
            const double rounded = QString::asprintf("%.2f", at.y()).toDouble();
            const double c = m_yxias_center;
            // A base price of 0 gives no distance.
            const QString distance = c == 0 ? QStringLiteral("--")
                                            : QString::asprintf("%.2f%%", std::fabs(rounded - c) / c * 100);
            m_cross.showValueLabels(*graph, *space, at, price, distance, viewWidth);
        } else if (id == VolumeGraph) {
            const QString volume = withUnit(at.y());
            m_cross.showValueLabels(*graph, *space, at, volume, volume, viewWidth);
        } else {
            const QString value = QString::asprintf(QVTools::precisionToFit(at.y()).toLatin1().constData(), at.y());
            m_cross.showValueLabels(*graph, *space, at, value, value, viewWidth);
        }
    }
    // The time label stands at the bottom of the indicator axis and reads the clamped slot's time;
    // it is also told whether the indicator pane is hidden.
    m_cross.showTimeLabel(QPointF(at.x(), m_index_yxias_min), timeWithXPoint(static_cast<std::int32_t>(at.x())),
                          m_indexView && m_indexView->isHidden());
}

void FenshiPlotItem::cancelDisplayPriceAndData()
{
    m_cross.cancelReadOut();
}

// ---- Floating box and indicator title ------------------------------------------------

void FenshiPlotItem::displayDetailDataAtPoint(const QPointF& pointerPoint, const QPointF& dataPoint, ChartGraph*,
                                              ChartPlotSpace*)
{
    // The clamped x is truncated to its slot, which both the indicator title and the float box
    // read.
    const double x = m_cross.clamped(dataPoint.x(), 0, nullptr).x();
    const auto i = static_cast<std::int32_t>(x);
    resetIndexIndicatorAnnotationInGraph(graphWithIdentifier(IndexGraph), std::nullopt,
                                         getIndexIndicatorDataWithXPoint(i));
    ChartGraph* price = graphWithIdentifier(PriceGraph);
    if (!price)
        return;
    // The centre is printed with six decimals; the other entries come from the minute readers,
    // which give "--" or an empty text where there is no value.
    const QVariantMap box{{QStringLiteral("时间"), timeWithXPoint(i)},
                          {QStringLiteral("最新"), newPriceWithXPoint(i)},
                          {QStringLiteral("均价"), junJiaWithXPoint(i)},
                          {QStringLiteral("成交量"), volumeWithXPoint(i)},
                          {QStringLiteral("昨收"), QString::asprintf("%f", m_yxias_center)},
                          {QStringLiteral("金额"), jinEWithXPoint(i)}};
    showFloatAnnotationInGraph(price, std::nullopt, box);
    m_cross.placeFloatBox(*price, pointerPoint.x(), m_plotView ? m_plotView->bounds().width() : 0);
}

void FenshiPlotItem::showFloatAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>& anchor,
                                                const QVariantMap& data)
{
    if (!graph)
        return;
    const FenShiFloatBoxModel model(data, floatLayerTextColor(), m_market);
    m_cross.showFloatBox(*graph, anchor, model.texts(), model.textStyles());
}

void FenshiPlotItem::resetIndexIndicatorAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>&,
                                                          const std::optional<QVariantMap>& data)
{
    if (!graph)
        return;
    // With no data, the title is made from an empty map.
    const IndexIndicatorTitleModel model(data.value_or(QVariantMap()), m_indexType);
    m_cross.showTitleRow(CrosshairOverlay::IndexTitle, *graph, model.texts(), model.textStyles(),
                         QColor(248, 249, 251));
}

void FenshiPlotItem::hideAllGraphs()
{
    for (const std::unique_ptr<ChartGraph>& graph : graphs())
        graph->setHidden(true);
}

void FenshiPlotItem::showAllGraphs()
{
    for (const std::unique_ptr<ChartGraph>& graph : graphs())
        graph->setHidden(false);
}

// ---- Axis labels -------------------------------------------------------------------

void FenshiPlotItem::axisWillRelabelMinorTicks(ChartAxis& axis, const std::set<double>& minorTickLocations)
{
    const QString& id = axis.identifier();
    std::function<std::shared_ptr<ChartAxisLabel>(double)> make;
    // The price pane's x axis and axes of any other identifier get no labels here. The right price
    // axis shows percentages.
    if (id == QLatin1String("quota_xxias") || id == QLatin1String("index_xxias"))
        make = [this](double l) { return timeLabel(l); };
    else if (id == QLatin1String("plot_yxias") || id == QLatin1String("plot_yxias_right"))
        make = [this, &axis, right = id.endsWith(QLatin1String("right"))](double l) {
            return priceLabel(axis, l, right);
        };
    else if (id == QLatin1String("quota_yxias") || id == QLatin1String("quota_yxias_right"))
        make = [this, &axis](double l) { return volumeLabel(axis, l); };
    else if (id == QLatin1String("index_yxias") || id == QLatin1String("index_yxias_right"))
        make = [this, &axis](double l) { return indexLabel(axis, l); };
    else
        return;
    std::vector<std::shared_ptr<ChartAxisLabel>> labels;
    // Every minor tick gets a label, even when its text is empty.
    for (const double location : minorTickLocations) {
        labels.push_back(make(location));
        labels.back()->setTickLocation(location);
    }
    axis.setAxisLabels(std::move(labels));
}

QColor FenshiPlotItem::colourAgainst(double location, double base) const
{
    // Within Epsilon of the base the label takes the float-box text colour; above the base it
    // takes the rise colour and below it the fall colour.
    if (std::fabs(location - base) < Epsilon)
        return floatLayerTextColor();
    return location > base ? QVTools::riseColor() : QVTools::fallColor();
}

std::shared_ptr<ChartAxisLabel> FenshiPlotItem::timeLabel(double location) const
{
    const QString text = QVPlotAxisLabel::textAt(m_xlabelTexts, location);
    auto label = std::make_shared<ChartAxisLabel>(QVPlotAxisLabel::textLayer(text, QVTools::neutralColor()));
    label->setOffset(0);
    return label;
}

std::shared_ptr<ChartAxisLabel> FenshiPlotItem::priceLabel(const ChartAxis& axis, double location,
                                                           bool percentage) const
{
    // Compared at the six decimals the tick positions are printed with.
    const double base = decimalOf("%f", m_yxias_center);
    const QString price = QVPlotAxisLabel::textAt(m_ylabelTexts, location);
    QString text = price;
    // Without a base price the per-cent side says so; without a price label it stays empty.
    if (percentage && m_yxias_center == 0) {
        text = QStringLiteral("--");
    } else if (percentage && !price.isEmpty()) {
        const double c = m_yxias_center;
        // For example, a tick at 10.3 with a centre of 10 reads "3.00%".
        if (std::fabs(location - base) < Epsilon)
            text = QStringLiteral("0.00%");
        else
            text = QString::asprintf("%.2f%%", std::fabs(location - c) / c * 100);
    }
    // The label showing the lowest value is lifted by 5.
    const double offsetY = !price.isEmpty() && price.toDouble() == m_ymin_text ? 5 : 0;
    auto label = QVPlotAxisLabel::withText(text, colourAgainst(location, base), axis.labelOffset(), offsetY,
                                           m_cross.textMeasurer());
    // The label stands beside its axis line within the plot area's side inset.
    std::static_pointer_cast<ChartTextLayer>(label->contentLayer())->fitWidth(SideLabelWidth - axis.labelOffset());
    return label;
}

std::shared_ptr<ChartAxisLabel> FenshiPlotItem::volumeLabel(const ChartAxis& axis, double location) const
{
    // Recovers the maximum and line step that calculateVolumeY used, so the unit label can be
    // recognised by its text.
    const double top = m_quota_yxias_max / 1.001;
    const double step = m_quotaSapLineCount > 0 ? top / m_quotaSapLineCount : 0;
    const QString text = QVPlotAxisLabel::textAt(m_ylabelTexts_quota, location);
    // The unit label stands at the foot of the axis: lifted clear of the time labels.
    auto label = QVPlotAxisLabel::withText(text, QVTools::neutralColor(), 0, text == getUnit(top - step) ? 7 : 0);
    label->setOffset(axis.labelOffset());
    return label;
}

std::shared_ptr<ChartAxisLabel> FenshiPlotItem::indexLabel(const ChartAxis& axis, double location) const
{
    const double step = m_indexSapLineCount > 0
                            ? (m_index_yxias_max - m_index_yxias_min) / static_cast<double>(m_indexSapLineCount)
                            : 0;
    // Like the indicator labels, steps under 0.01 print three decimals.
    const char* format = m_indexSapLineCount > 0 && step < 0.01 ? "%.3f" : "%.2f";
    const QString text = QVPlotAxisLabel::textAt(m_ylabelTexts_index, location);
    const double value = text.toDouble();
    // The range ends move inwards so their labels stay inside the graph.
    double offsetY = 0;
    // The range ends are compared after the same formatting as the label; for example, a maximum
    // of 0.5 and the text "0.50" both read 0.5.
    if (value == decimalOf(format, m_index_liangbi_yxias_max) || value == decimalOf(format, m_index_macd_yxias_max))
        offsetY = -7;
    else if (value == decimalOf(format, m_index_liangbi_yxias_min) || value == decimalOf(format, -m_index_macd_yxias_max))
        offsetY = 5;
    auto label = QVPlotAxisLabel::withText(text, colourAgainst(location, 0), 0, offsetY);
    label->setOffset(axis.labelOffset());
    return label;
}
