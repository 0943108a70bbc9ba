#include "GUI_Layer/Drawing/PlotItem.h"

#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartPlot.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartTextStyle.h"

#include <QPainter>
#include <QWidget>

PlotItem::PlotItem() = default;

PlotItem::~PlotItem()
{
    PlotItem::killGraph();
}

ChartHostView* PlotItem::defaultLayerHostingView() const
{
    return m_defaultLayerHostingView;
}

ChartGraph* PlotItem::graphWithIdentifier(const QString& identifier) const
{
    for (const std::unique_ptr<ChartGraph>& graph : m_graphs)
        if (graph->identifier() == identifier)
            return graph.get();
    return nullptr;
}

ChartPlot* PlotItem::getPlotWithIdentifier(const QString& identifier) const
{
    for (const std::unique_ptr<ChartGraph>& graph : m_graphs)
        if (ChartPlot* plot = graph->plotWithIdentifier(identifier))
            return plot;
    return nullptr;
}

void PlotItem::hideCurveWithIdentifier(const QString& identifier)
{
    if (ChartPlot* plot = getPlotWithIdentifier(identifier))
        plot->setHidden(true);
}

void PlotItem::showCurveWithIdentifier(const QString& identifier)
{
    if (ChartPlot* plot = getPlotWithIdentifier(identifier))
        plot->setHidden(false);
}

bool PlotItem::isCurveHidden(const QString& identifier) const
{
    const ChartPlot* plot = getPlotWithIdentifier(identifier);
    return !plot || plot->isHidden();
}

void PlotItem::showOnlyPlots(const QStringList& candidates, const QStringList& shown)
{
    for (const QString& identifier : candidates) {
        if (shown.contains(identifier))
            showCurveWithIdentifier(identifier);
        else
            hideCurveWithIdentifier(identifier);
    }
}

void PlotItem::stackChartPanes(ChartHostView* price, ChartHostView* volume, ChartHostView* index, bool indexShown)
{
    const double indexShare = indexShown ? 0.25 : 0;
    const double volumeShare = indexShown ? 0.25 : 0.3;
    const double priceShare = 1 - volumeShare - indexShare;
    if (price)
        price->setFractionalFrame(QRectF(0, volumeShare + indexShare, 1, priceShare));
    if (volume)
        volume->setFractionalFrame(QRectF(0, indexShare, 1, volumeShare));
    if (index)
        index->setFractionalFrame(QRectF(0, 0, 1, indexShare));
}

void PlotItem::setGraphBottomPadding(const QString& identifier, double padding)
{
    ChartGraph* graph = graphWithIdentifier(identifier);
    if (!graph)
        return;
    QMarginsF paddings = graph->paddings();
    paddings.setBottom(padding);
    graph->setPaddings(paddings);
}

void PlotItem::fillGraphsWhite()
{
    for (const std::unique_ptr<ChartGraph>& graph : m_graphs) {
        graph->setFill(Qt::white);
        graph->plotAreaFrame().setFill(QColor(Qt::white));
    }
}

void PlotItem::renderInView(QWidget* view, std::optional<ChartTheme> theme, bool animated)
{
    killGraph();
    auto* hostingView = new ChartHostView(view);
    hostingView->setFractionalFrame(QRectF(0, 0, 1, 1));
    generateData();
    renderInGraphHostingView(hostingView, theme, animated);
    formatAllGraphs();
    m_defaultLayerHostingView = hostingView;
}

void PlotItem::killGraph()
{
    removeHostingView(m_defaultLayerHostingView);
    m_defaultLayerHostingView = nullptr;
    m_cachedImage = QImage();
    m_graphs.clear();
}

void PlotItem::removeHostingView(ChartHostView* hostingView)
{
    if (!hostingView)
        return;
    hostingView->setHostedGraph(nullptr);
    hostingView->hide();
    hostingView->setParent(nullptr);
    // Deferred: the view may be handling one of its own events right now.
    hostingView->deleteLater();
}

void PlotItem::reloadData()
{
    for (const std::unique_ptr<ChartGraph>& graph : m_graphs)
        graph->reloadData();
}

void PlotItem::setFrameSize(const QSizeF&)
{
}

ChartGraph* PlotItem::addGraph(std::unique_ptr<ChartGraph> graph, ChartHostView* hostingView)
{
    ChartGraph* added = graph.get();
    m_graphs.push_back(std::move(graph));
    if (hostingView)
        hostingView->setHostedGraph(added);
    return added;
}

void PlotItem::applyTheme(std::optional<ChartTheme> theme, ChartGraph* graph, std::optional<ChartTheme> defaultTheme)
{
    const std::optional<ChartTheme> applied = theme ? theme : defaultTheme;
    if (applied)
        graph->applyTheme(*applied);
}

void PlotItem::setPaddingDefaultsForGraph(ChartGraph* graph) const
{
    const double top = graph->titleDisplacement().y() > 0 ? 2 * graph->titleTextStyle().fontSize : titleSize();
    graph->setPaddings(QMarginsF(titleSize(), top, titleSize(), titleSize()));
}

void PlotItem::registerPlotItem(const std::type_info&)
{
}

int PlotItem::titleCompare(const PlotItem& other) const
{
    const int bySection = QString::compare(m_section, other.m_section, Qt::CaseInsensitive);
    return bySection != 0 ? bySection : QString::compare(m_title, other.m_title, Qt::CaseInsensitive);
}

QImage PlotItem::image()
{
    if (!m_cachedImage.isNull())
        return m_cachedImage;
    QWidget view;
    view.resize(400, 300);
    renderInView(&view, std::nullopt, false);
    QImage rendered(400, 300, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    painter.setRenderHint(QPainter::Antialiasing);
    view.render(&painter);
    painter.end();
    m_cachedImage = rendered;
    return m_cachedImage;
}

void PlotItem::generateData()
{
}

void PlotItem::renderInGraphHostingView(ChartHostView*, std::optional<ChartTheme>, bool)
{
}

void PlotItem::formatAllGraphs()
{
}
