/*
 * Builds a demo chart with red axes: generateData fills the tick sets and label tables, and
 * rendering reads them to style the axes. Run generateData first; otherwise the label rows come
 * out empty. Rendering removes any earlier panes and then adds two child views to the hosting
 * view. The first gets a graph whose x range is the time length and whose y range runs from min to
 * max. The second child view gets no graph. Both views are QPointers, so a view destroyed
 * elsewhere reads back as null.
 */
#include "GUI_Layer/Drawing/CurveFenshi.h"

#include "GUI_Layer/Drawing/DemoGraphStyle.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartAxisLabel.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"

#include <QSizeF>

namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor White(255, 255, 255);
// Time labels sit at quarters of the length, both ends included, so there are five.
constexpr int TimeLabelCount = 5;

// One Helvetica axis label of the given colour, placed at a tick location and pushed out from the
// axis by the given offset.
std::shared_ptr<ChartAxisLabel> label(const QString& text, const QColor& colour, double location, double offset)
{
    ChartTextStyle style;
    style.fontName = QStringLiteral("Helvetica");
    style.color = colour;
    auto made = std::make_shared<ChartAxisLabel>(std::make_shared<ChartTextLayer>(text, style));
    made->setTickLocation(location);
    made->setOffset(offset);
    return made;
}

void setRedLines(ChartAxis& axis)
{
    DemoGraphStyle::setAxisLines(axis, Red, 0.6, 1.2, 0.6);
    axis.setMajorTickLineStyle(std::nullopt);
    axis.setMinorTickLineStyle(std::nullopt);
}

} // namespace

CurveFenshi::CurveFenshi()
{
    setTitle(QStringLiteral("Axis"));
    setSection(QStringLiteral("Demos"));
}

CurveFenshi::~CurveFenshi()
{
    // The qualified call runs this class's killGraph, which takes the panes out before the base's
    // teardown.
    CurveFenshi::killGraph();
}

ChartHostView* CurveFenshi::trendView() const
{
    return m_trendView;
}

ChartHostView* CurveFenshi::quotaView() const
{
    return m_quotaView;
}

void CurveFenshi::generateData()
{
    // For a length of 240, the major tick is at 120 and the minor ticks are at 0, 60, 120, 180 and
    // 240.
    m_xmajorTickLocations = {m_xxias_length / 2};
    m_xminorTickLocations.clear();
    for (int quarter = 0; quarter < TimeLabelCount; ++quarter)
        m_xminorTickLocations.insert(m_xxias_length * quarter / 4);
    m_xlabelTexts = {QStringLiteral("9:30"), QStringLiteral("10:30"), QStringLiteral("11:30"), QStringLiteral("14:00"),
                     QStringLiteral("15:00")};
    m_ymajorTickLocations = {m_yxias_center};
    m_yminorTickLocations.clear();
    m_ylabelTexts.clear();
    // Example: centre 10, max 10.7 and 7 steps give a step of 0.1. A step count of 0 gives step 0
    // and a single level at the centre.
    const double step = m_ystepCount != 0 ? (m_yxias_max - m_yxias_center) / m_ystepCount : 0;
    // 2·count+1 levels, e.g. 15 from 9.30 to 10.70; equal levels collapse into one set and map
    // entry (emplace keeps the first), and a negative count gives none.
    for (int k = -m_ystepCount; k <= m_ystepCount; ++k) {
        const double level = m_yxias_center + step * k;
        m_yminorTickLocations.insert(level);
        m_ylabelTexts.emplace(level, QString::asprintf("%.2f", level));
    }
}

void CurveFenshi::renderInGraphHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme, bool)
{
    // Clears the previous panes so a second render replaces them instead of stacking views.
    removePanes();
    const QSizeF size = hostingView->bounds().size();
    m_trendView = new ChartHostView(hostingView);
    m_trendView->setFrame(QRectF(0, 0, size.width(), size.height()));
    m_quotaView = new ChartHostView(hostingView);
    // The second pane starts at 30% of the height and is 30% wide and tall; setFrameSize later
    // lays both panes out differently.
    m_quotaView->setFrame(QRectF(0, 0.3 * size.height(), 0.3 * size.width(), 0.3 * size.height()));
    renderTrendView(theme);
}

void CurveFenshi::renderTrendView(std::optional<ChartTheme> theme)
{
    ChartGraph* graph = addGraph(std::make_unique<ChartGraph>(m_trendView->bounds().size()), m_trendView);
    DemoGraphStyle::apply(*graph, theme);
    graph->plotAreaFrame().setBorderLineStyle(ChartLineStyle::solid(1.0, Red));
    ChartPlotSpace* space = graph->defaultPlotSpace();
    space->setXRange(ChartRange{0, m_xxias_length});
    space->setYRange(ChartRange{m_yxias_min, m_yxias_max - m_yxias_min});
    styleXAxis(*graph->axes().at(0));
    styleYAxis(*graph->axes().at(1));
}

void CurveFenshi::styleXAxis(ChartAxis& axis) const
{
    setRedLines(axis);
    // Places the time axis at the lowest price, along the edge of the y range.
    axis.setOrthogonalPosition(m_yxias_min);
    axis.setMajorTickLocations(m_xmajorTickLocations);
    axis.setMinorTickLocations(m_xminorTickLocations);
    // Time labels sit half a major tick further out than the axis's own label offset.
    const double offset = axis.labelOffset() + axis.majorTickLength() / 2;
    std::vector<std::shared_ptr<ChartAxisLabel>> labels;
    for (int quarter = 0; quarter < TimeLabelCount; ++quarter)
        labels.push_back(label(m_xlabelTexts.value(quarter), Red, m_xxias_length * quarter / 4, offset));
    axis.setAxisLabels(std::move(labels));
}

void CurveFenshi::styleYAxis(ChartAxis& axis) const
{
    setRedLines(axis);
    // The price axis sits at x 0, the start of the time range.
    axis.setOrthogonalPosition(0);
    axis.setMajorTickLocations(m_ymajorTickLocations);
    axis.setMinorTickLocations(m_yminorTickLocations);
    std::vector<std::shared_ptr<ChartAxisLabel>> labels;
    for (const auto& [level, text] : m_ylabelTexts) {
        // Above the centre is red and below is green. The k = 0 level equals the centre exactly,
        // so it is white.
        const QColor colour = level > m_yxias_center ? Red : level < m_yxias_center ? Green : White;
        labels.push_back(label(text, colour, level, axis.labelOffset()));
    }
    axis.setAxisLabels(std::move(labels));
}

void CurveFenshi::setFrameSize(const QSizeF& size)
{
    // Both panes share the top-to-bottom split in halves; the second is half as wide. A view
    // already gone is skipped.
    const double half = size.height() / 2;
    if (m_trendView)
        m_trendView->setFrame(QRectF(0, 0, size.width(), half));
    if (m_quotaView)
        m_quotaView->setFrame(QRectF(0, half, size.width() / 2, half));
}

void CurveFenshi::killGraph()
{
    removePanes();
    PlotItem::killGraph();
}

void CurveFenshi::removePanes()
{
    removeHostingView(m_trendView);
    removeHostingView(m_quotaView);
    // Nulled so trendView() and quotaView() report no pane after removal.
    m_trendView = nullptr;
    m_quotaView = nullptr;
}
