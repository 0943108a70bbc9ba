#pragma once

#include "Platform/ChartLegend.h"
#include "Platform/ChartTextStyle.h"
#include "Platform/ChartTheme.h"

#include <QColor>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

class ChartAnnotation;
class ChartAxis;
class ChartBarPlot;
class ChartCanvas;
class ChartCrosshairLine;
class ChartHostView;
class ChartLinePlot;
class ChartPlot;
class ChartPlotAreaFrame;
class ChartPiePlot;
class ChartPlotSpace;
class ChartTradingRangePlot;
class QPixmap;
class QWidget;

// One graph of a chart: fill and paddings, a plot-area frame, named plot spaces, axes,
// plots, and an overlay of annotations and crosshair lines. A hosting view shows it
// (ChartHostView::setHostedGraph) at the size of the view's bounds.
//
// Geometry is in points with the origin at the graph's bottom-left corner, y up
// ("graph points"); the plot area lies inside the graph's paddings plus the frame's.
// A new graph has a default plot space with ranges 0 to 1 and two axes in it, a
// horizontal and a vertical one, both at 0.
//
// Changes are drawn at the next paint: plots, axes and fills redraw everything, overlay
// items redraw only the overlay. Main thread only.
class ChartGraph : public QObject
{
public:
    explicit ChartGraph(const QSizeF& size = QSizeF());
    ~ChartGraph() override;

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    // Transparent by default.
    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);
    // 20 points on each side by default.
    QMarginsF paddings() const { return m_paddings; }
    void setPaddings(const QMarginsF& paddings);
    ChartPlotAreaFrame& plotAreaFrame() const { return *m_plotAreaFrame; }
    // Style and displacement of the graph's title, read by padding defaults.
    ChartTextStyle titleTextStyle() const { return m_titleTextStyle; }
    void setTitleTextStyle(const ChartTextStyle& style) { m_titleTextStyle = style; }
    QPointF titleDisplacement() const { return m_titleDisplacement; }
    void setTitleDisplacement(const QPointF& displacement) { m_titleDisplacement = displacement; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    // Fills, frame border and axis lines of a built-in look; NullMarker changes nothing.
    void applyTheme(ChartTheme theme);

    ChartPlotSpace* defaultPlotSpace() const { return m_plotSpaces.front().get(); }
    ChartPlotSpace* addPlotSpace(const QString& identifier);
    // The first space of that identifier, the default one included; null when none.
    ChartPlotSpace* plotSpaceWithIdentifier(const QString& identifier) const;
    std::vector<ChartPlotSpace*> plotSpaces() const;

    // Only the listed axes are drawn, in list order.
    const std::vector<std::shared_ptr<ChartAxis>>& axes() const { return m_axes; }
    void setAxes(std::vector<std::shared_ptr<ChartAxis>> axes);
    std::shared_ptr<ChartAxis> axisWithIdentifier(const QString& identifier) const;

    // Plots are drawn in the order they were added, in the default plot space.
    ChartLinePlot* addLinePlot(const QString& identifier);
    ChartBarPlot* addBarPlot(const QString& identifier);
    ChartPiePlot* addPiePlot(const QString& identifier);
    ChartTradingRangePlot* addTradingRangePlot(const QString& identifier);
    std::vector<ChartPlot*> plots() const;
    ChartPlot* plotWithIdentifier(const QString& identifier) const;
    // Every plot reads its records again from its data source.
    void reloadData();

    // No legend by default.
    std::optional<ChartLegend> legend() const { return m_legend; }
    void setLegend(const std::optional<ChartLegend>& legend);

    // Annotations of the plot area; an annotation stands once on one graph.
    void addAnnotation(const std::shared_ptr<ChartAnnotation>& annotation);
    void removeAnnotation(const std::shared_ptr<ChartAnnotation>& annotation);
    bool containsAnnotation(const std::shared_ptr<ChartAnnotation>& annotation) const;
    const std::vector<std::shared_ptr<ChartAnnotation>>& annotations() const { return m_annotations; }
    void addCrosshairLine(const std::shared_ptr<ChartCrosshairLine>& line);
    void removeCrosshairLine(const std::shared_ptr<ChartCrosshairLine>& line);
    const std::vector<std::shared_ptr<ChartCrosshairLine>>& crosshairLines() const { return m_crosshairLines; }

    QSizeF size() const;
    QRectF bounds() const { return QRectF(QPointF(0, 0), size()); }
    QRectF plotAreaFrameRect() const;
    QRectF plotAreaRect() const;
    QPointF graphPointFromPlotAreaPoint(const QPointF& point) const;
    QPointF plotAreaPointFromGraphPoint(const QPointF& point) const;
    // Graph points to and from the drawing surface's widget coordinates (Qt's).
    QPointF widgetPointFromGraphPoint(const QPointF& point) const;
    QPointF graphPointFromWidgetPoint(const QPointF& point) const;
    QRectF widgetRectFromGraphRect(const QRectF& rect) const;

    // The surface the graph draws on; a hosting view shows it.
    QWidget* widget() const;
    ChartCanvas* canvas() const;
    ChartHostView* hostingView() const;
    // Draws the graph as it stands, at its size.
    QPixmap toPixmap() const;

    void setNeedsDisplay();
    void setNeedsOverlayDisplay();

private:
    friend class ChartHostView;
    void setHostingView(ChartHostView* view);
    void leaveHostingView();
    template <typename Plot>
    Plot* addPlotOfKind(const QString& identifier);

    QPointer<ChartCanvas> m_canvas;
    QPointer<ChartHostView> m_hostingView;
    QString m_identifier;
    QColor m_fill = Qt::transparent;
    QMarginsF m_paddings{20, 20, 20, 20};
    std::unique_ptr<ChartPlotAreaFrame> m_plotAreaFrame;
    ChartTextStyle m_titleTextStyle;
    QPointF m_titleDisplacement;
    bool m_hidden = false;
    std::vector<std::unique_ptr<ChartPlotSpace>> m_plotSpaces;
    std::vector<std::shared_ptr<ChartAxis>> m_axes;
    std::vector<std::unique_ptr<ChartPlot>> m_plots;
    std::optional<ChartLegend> m_legend;
    std::vector<std::shared_ptr<ChartAnnotation>> m_annotations;
    std::vector<std::shared_ptr<ChartCrosshairLine>> m_crosshairLines;
};
