/*
 * Holds a graph's model (plot spaces, axes, plots, legend, annotations and crosshair lines) and
 * the ChartCanvas it draws on. Setters store the value and then mark the canvas for a full replot
 * or an overlay-only one. Geometry helpers move between plot-area points, graph points and widget
 * coordinates, using the canvas height for the last step. Annotations and crosshair lines are
 * shared and point back to their graph, so add, remove and the destructor keep that pointer in
 * step with the lists. A hosting view reparents the canvas through setHostingView and
 * leaveHostingView.
 */
#include "Platform/ChartGraph.h"

#include "Platform/ChartAnnotation.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartBarPlot.h"
#include "Platform/ChartCanvas.h"
#include "Platform/ChartCrosshairLine.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/ChartPiePlot.h"
#include "Platform/ChartPlotAreaFrame.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTradingRangePlot.h"
#include "Platform/FrameConversion.h"

#include <algorithm>

namespace {

struct ThemeLook
{
    QColor graphFill;
    QColor frameFill;
    std::optional<ChartLineStyle> frameBorder;
    ChartLineStyle axisLine;
};

// Any theme not named here, Slate and Stocks, gets the default look; applyTheme returns before
// reaching this for NullMarker.
ThemeLook lookOf(ChartTheme theme)
{
    switch (theme) {
    case ChartTheme::Slate:
        return {QColor(70, 80, 95), QColor(90, 100, 115), ChartLineStyle::solid(1.0, QColor(50, 60, 70)),
                ChartLineStyle::solid(1.0, QColor(210, 215, 220))};
    case ChartTheme::Stocks:
        return {QColor(0, 0, 0), QColor(15, 25, 50), ChartLineStyle::solid(1.0, QColor(255, 255, 255)),
                ChartLineStyle::solid(1.0, QColor(255, 255, 255))};
    default:
        return {QColor(0, 0, 0), QColor(0, 0, 0), std::nullopt, ChartLineStyle::solid(1.0, QColor(255, 255, 255))};
    }
}

// Width and height are not clamped. With rect (0, 0, 200, 100) and 20 on each side, the result is
// (20, 20, 160, 60).
QRectF inset(const QRectF& rect, const QMarginsF& paddings)
{
    // y up: the bottom padding moves the origin.
    return QRectF(rect.x() + paddings.left(), rect.y() + paddings.bottom(),
                  rect.width() - paddings.left() - paddings.right(),
                  rect.height() - paddings.top() - paddings.bottom());
}

template <typename Item>
void eraseItem(std::vector<std::shared_ptr<Item>>& items, const ChartOverlayItem* item)
{
    std::erase_if(items, [item](const std::shared_ptr<Item>& each) { return each.get() == item; });
}

template <typename Item>
std::shared_ptr<Item> findIdentified(const std::vector<std::shared_ptr<Item>>& items, const QString& identifier)
{
    // The first match in list order wins; null when none matches.
    for (const std::shared_ptr<Item>& item : items)
        if (item->identifier() == identifier)
            return item;
    return nullptr;
}

} // namespace

ChartGraph::ChartGraph(const QSizeF& size)
    : m_canvas(new ChartCanvas(this))
    , m_plotAreaFrame(std::make_unique<ChartPlotAreaFrame>(this))
{
    // A default QSizeF is invalid, so a graph built without a size starts at 0 by 0.
    m_canvas->resize(size.isValid() ? size.toSize() : QSize(0, 0));
    // The default plot space is created first and has an empty identifier; defaultPlotSpace reads
    // the front of this list.
    m_plotSpaces.push_back(std::make_unique<ChartPlotSpace>(this, QString()));
    // The axes are created after the space so that both can refer to it.
    m_axes = {std::make_shared<ChartAxis>(ChartCoordinate::X, defaultPlotSpace()),
              std::make_shared<ChartAxis>(ChartCoordinate::Y, defaultPlotSpace())};
}

ChartGraph::~ChartGraph()
{
    // Plots are destroyed here, before any other member, since each was built with this graph.
    m_plots.clear();
    // Annotations and lines are shared and may outlive the graph, so their back-pointer is
    // cleared.
    for (const std::shared_ptr<ChartAnnotation>& annotation : m_annotations)
        annotation->m_graph = nullptr;
    for (const std::shared_ptr<ChartCrosshairLine>& line : m_crosshairLines)
        line->m_graph = nullptr;
    // The QPointer is null when the view has already been destroyed.
    if (m_hostingView)
        m_hostingView->setHostedGraph(nullptr);
    // The QPointer is null once the canvas has been deleted. forgetGraph makes the layerables draw
    // nothing until the deferred deletion runs.
    if (m_canvas) {
        // Deferred: the surface may be handling one of its own events right now.
        m_canvas->forgetGraph();
        m_canvas->deleteLater();
    }
}

void ChartGraph::setFill(const QColor& fill)
{
    m_fill = fill;
    // The canvas background is set here as well, so the graph fill shows even where no layerable
    // draws.
    m_canvas->setBackground(QBrush(fill));
    setNeedsDisplay();
}

void ChartGraph::setPaddings(const QMarginsF& paddings)
{
    m_paddings = paddings;
    setNeedsDisplay();
}

void ChartGraph::setHidden(bool hidden)
{
    m_hidden = hidden;
    // Visibility reaches the canvas only while it is hosted; setHostingView applies m_hidden when
    // a view takes the canvas.
    if (m_hostingView)
        m_canvas->setVisible(!hidden);
}

void ChartGraph::applyTheme(ChartTheme theme)
{
    if (theme == ChartTheme::NullMarker)
        return;
    const ThemeLook look = lookOf(theme);
    setFill(look.graphFill);
    m_plotAreaFrame->setFill(look.frameFill);
    // A nullopt border, as in the default look, removes the frame border.
    m_plotAreaFrame->setBorderLineStyle(look.frameBorder);
    // Only axes in the list at this moment get the style; axes set later through setAxes keep
    // their own.
    for (const std::shared_ptr<ChartAxis>& axis : m_axes) {
        axis->setAxisLineStyle(look.axisLine);
        axis->setMajorTickLineStyle(look.axisLine);
        axis->setMinorTickLineStyle(look.axisLine);
    }
}

void ChartGraph::setLegend(const std::optional<ChartLegend>& legend)
{
    m_legend = legend;
    setNeedsDisplay();
}

ChartPlotSpace* ChartGraph::addPlotSpace(const QString& identifier)
{
    // Identifiers are not checked for duplicates; lookups return the first space that matches.
    m_plotSpaces.push_back(std::make_unique<ChartPlotSpace>(this, identifier));
    return m_plotSpaces.back().get();
}

ChartPlotSpace* ChartGraph::plotSpaceWithIdentifier(const QString& identifier) const
{
    for (const std::unique_ptr<ChartPlotSpace>& space : m_plotSpaces)
        if (space->identifier() == identifier)
            return space.get();
    return nullptr;
}

std::vector<ChartPlotSpace*> ChartGraph::plotSpaces() const
{
    std::vector<ChartPlotSpace*> result;
    for (const std::unique_ptr<ChartPlotSpace>& space : m_plotSpaces)
        result.push_back(space.get());
    return result;
}

void ChartGraph::setAxes(std::vector<std::shared_ptr<ChartAxis>> axes)
{
    m_axes = std::move(axes);
    setNeedsDisplay();
}

std::shared_ptr<ChartAxis> ChartGraph::axisWithIdentifier(const QString& identifier) const
{
    return findIdentified(m_axes, identifier);
}

template <typename Plot>
Plot* ChartGraph::addPlotOfKind(const QString& identifier)
{
    // m_plots owns the plot; the returned pointer is valid while the graph lives.
    auto* plot = new Plot(this, identifier);
    m_plots.emplace_back(plot);
    setNeedsDisplay();
    return plot;
}

ChartLinePlot* ChartGraph::addLinePlot(const QString& identifier)
{
    return addPlotOfKind<ChartLinePlot>(identifier);
}

ChartBarPlot* ChartGraph::addBarPlot(const QString& identifier)
{
    return addPlotOfKind<ChartBarPlot>(identifier);
}

ChartPiePlot* ChartGraph::addPiePlot(const QString& identifier)
{
    return addPlotOfKind<ChartPiePlot>(identifier);
}

ChartTradingRangePlot* ChartGraph::addTradingRangePlot(const QString& identifier)
{
    return addPlotOfKind<ChartTradingRangePlot>(identifier);
}

std::vector<ChartPlot*> ChartGraph::plots() const
{
    std::vector<ChartPlot*> result;
    for (const std::unique_ptr<ChartPlot>& plot : m_plots)
        result.push_back(plot.get());
    return result;
}

ChartPlot* ChartGraph::plotWithIdentifier(const QString& identifier) const
{
    for (const std::unique_ptr<ChartPlot>& plot : m_plots)
        if (plot->identifier() == identifier)
            return plot.get();
    return nullptr;
}

void ChartGraph::reloadData()
{
    for (const std::unique_ptr<ChartPlot>& plot : m_plots)
        plot->reloadData();
}

void ChartGraph::addAnnotation(const std::shared_ptr<ChartAnnotation>& annotation)
{
    // Adding twice does nothing, and an annotation on another graph is removed there first, so it
    // stands on one graph at a time.
    if (containsAnnotation(annotation))
        return;
    if (ChartGraph* other = annotation->graph())
        other->removeAnnotation(annotation);
    m_annotations.push_back(annotation);
    annotation->m_graph = this;
    setNeedsOverlayDisplay();
}

void ChartGraph::removeAnnotation(const std::shared_ptr<ChartAnnotation>& annotation)
{
    if (!containsAnnotation(annotation))
        return;
    eraseItem(m_annotations, annotation.get());
    annotation->m_graph = nullptr;
    setNeedsOverlayDisplay();
}

bool ChartGraph::containsAnnotation(const std::shared_ptr<ChartAnnotation>& annotation) const
{
    return std::find(m_annotations.begin(), m_annotations.end(), annotation) != m_annotations.end();
}

void ChartGraph::addCrosshairLine(const std::shared_ptr<ChartCrosshairLine>& line)
{
    // Follows the same steps as addAnnotation: no duplicates, and a line is moved from any other
    // graph.
    if (std::find(m_crosshairLines.begin(), m_crosshairLines.end(), line) != m_crosshairLines.end())
        return;
    if (ChartGraph* other = line->graph())
        other->removeCrosshairLine(line);
    m_crosshairLines.push_back(line);
    line->m_graph = this;
    setNeedsOverlayDisplay();
}

void ChartGraph::removeCrosshairLine(const std::shared_ptr<ChartCrosshairLine>& line)
{
    // Decides by the line's back-pointer, not by searching the list.
    if (line->graph() != this)
        return;
    eraseItem(m_crosshairLines, line.get());
    line->m_graph = nullptr;
    setNeedsOverlayDisplay();
}

QSizeF ChartGraph::size() const
{
    return m_canvas->size();
}

QRectF ChartGraph::plotAreaFrameRect() const
{
    // A 300 by 200 graph with the default 20-point paddings gets a frame rect of (20, 20, 260,
    // 160).
    return inset(bounds(), m_paddings);
}

QRectF ChartGraph::plotAreaRect() const
{
    return inset(plotAreaFrameRect(), m_plotAreaFrame->paddings());
}

QPointF ChartGraph::graphPointFromPlotAreaPoint(const QPointF& point) const
{
    const QRectF area = plotAreaRect();
    // Plot-area points have their origin at the plot area's bottom-left corner, so converting is
    // only an offset by that corner.
    return point + QPointF(area.x(), area.y());
}

QPointF ChartGraph::plotAreaPointFromGraphPoint(const QPointF& point) const
{
    const QRectF area = plotAreaRect();
    return point - QPointF(area.x(), area.y());
}

QPointF ChartGraph::widgetPointFromGraphPoint(const QPointF& point) const
{
    // The conversion uses the current canvas height, so the same graph point maps elsewhere after
    // a resize.
    return FrameConversion::toQt(point, size().height());
}

QPointF ChartGraph::graphPointFromWidgetPoint(const QPointF& point) const
{
    return FrameConversion::fromQt(point, size().height());
}

QRectF ChartGraph::widgetRectFromGraphRect(const QRectF& rect) const
{
    return FrameConversion::toQt(rect, size().height());
}

ChartCanvas* ChartGraph::canvas() const
{
    return m_canvas;
}

ChartHostView* ChartGraph::hostingView() const
{
    return m_hostingView;
}

QWidget* ChartGraph::widget() const
{
    return m_canvas;
}

QPixmap ChartGraph::toPixmap() const
{
    // The viewport is set to the whole canvas first, since an empty canvas keeps its last
    // viewport; the pixmap then covers the current size.
    m_canvas->setViewport(m_canvas->rect());
    return m_canvas->toPixmap();
}

void ChartGraph::setNeedsDisplay()
{
    // Only marks the canvas; drawing happens at its next paint.
    m_canvas->markNeedsReplot();
}

void ChartGraph::setNeedsOverlayDisplay()
{
    m_canvas->markNeedsOverlayReplot();
}

void ChartGraph::setHostingView(ChartHostView* view)
{
    m_hostingView = view;
    // The canvas becomes a child of the view, fills the view's rect and follows m_hidden.
    m_canvas->setParent(view);
    m_canvas->setGeometry(view->rect());
    m_canvas->setVisible(!m_hidden);
}

void ChartGraph::leaveHostingView()
{
    m_hostingView = nullptr;
    // Qt hides a widget whose parent changes, so the canvas stays unseen until a view hosts it
    // again.
    m_canvas->setParent(nullptr);
}
