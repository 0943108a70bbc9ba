#pragma once

#include "Platform/ChartTheme.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

class ChartGraph;
class ChartHostView;
class ChartPlot;
class QSizeF;
class QWidget;

// Base of the chart drawing items: owns the graphs of one chart and the hosting view
// that shows them inside a chart view, and runs the one render sequence.
//
// Render: drop the old graphs and hosting view, put a new hosting view over the view's
// whole bounds (following its size), generateData(), the render hook (which builds the
// graphs; defaultLayerHostingView() is still null there), formatAllGraphs(), then keep
// the hosting view. A null view gives a hosting view with a zero frame attached nowhere.
//
// Destroying an item runs the base killGraph(); a subclass that extends killGraph()
// runs its own in its destructor. Main thread only.
class PlotItem
{
public:
    PlotItem();
    virtual ~PlotItem();
    PlotItem(const PlotItem&) = delete;
    PlotItem& operator=(const PlotItem&) = delete;

    // In the order added; the chart items add price, volume, then indicator graph.
    const std::vector<std::unique_ptr<ChartGraph>>& graphs() const { return m_graphs; }
    ChartGraph* graphWithIdentifier(const QString& identifier) const;
    ChartHostView* defaultLayerHostingView() const;
    QString section() const { return m_section; }
    void setSection(const QString& section) { m_section = section; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QImage cachedImage() const { return m_cachedImage; }
    void setCachedImage(const QImage& image) { m_cachedImage = image; }

    void renderInView(QWidget* view, std::optional<ChartTheme> theme, bool animated);
    // Removes the hosting view from its view, detaches and drops the graphs, and forgets
    // the cached image. Running it twice does nothing more.
    virtual void killGraph();
    // Every graph, in order, reloads its plots' data.
    virtual void reloadData();

    // The first plot of that identifier over the graphs in order; null when none.
    ChartPlot* getPlotWithIdentifier(const QString& identifier) const;
    // No plot of that identifier: nothing changes.
    void hideCurveWithIdentifier(const QString& identifier);
    void showCurveWithIdentifier(const QString& identifier);
    // True when no plot carries the identifier.
    bool isCurveHidden(const QString& identifier) const;
    // Of the candidates, those listed are shown and the others hidden.
    void showOnlyPlots(const QStringList& candidates, const QStringList& shown);
    // The price, volume and indicator hosting views stacked from the top over their
    // superview: shares 0.5, 0.25 and 0.25 with the indicator pane, 0.7 and 0.3 without.
    static void stackChartPanes(ChartHostView* price, ChartHostView* volume, ChartHostView* index, bool indexShown);
    // The bottom padding of the first graph of that identifier.
    void setGraphBottomPadding(const QString& identifier, double padding);
    // Every graph and its plot-area frame filled solid white.
    void fillGraphsWhite();
    virtual void setFrameSize(const QSizeF& size);

    // Appends the graph; with a hosting view, that view shows it.
    ChartGraph* addGraph(std::unique_ptr<ChartGraph> graph, ChartHostView* hostingView = nullptr);
    // A theme is applied; the null marker applies nothing; no theme applies the default
    // (nothing when that is null too).
    void applyTheme(std::optional<ChartTheme> theme, ChartGraph* graph, std::optional<ChartTheme> defaultTheme);
    // The standard padding of the chart items, in points.
    static double titleSize() { return 24.0; }
    // titleSize() on each side; the top twice the title's font size when the title is
    // displaced upwards.
    void setPaddingDefaultsForGraph(ChartGraph* graph) const;

    // Gallery members: nothing that draws uses them. Registration keeps no record.
    static void registerPlotItem(const std::type_info& itemClass);
    // Negative, zero or positive: by section, then by title, ignoring case.
    int titleCompare(const PlotItem& other) const;
    // The item rendered once into a new 400 x 300 view, kept in cachedImage().
    QImage image();
    QString imageUID() const { return m_title; }
    QString imageTitle() const { return m_title; }
    QImage imageRepresentation() { return image(); }

    // Shows no graph in the view any more, takes it out of its superview and deletes it
    // once its events are done. Null does nothing.
    static void removeHostingView(ChartHostView* hostingView);

    // Hooks of the render sequence; the base does nothing.
    virtual void generateData();
    virtual void renderInGraphHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme, bool animated);
    virtual void formatAllGraphs();

private:
    std::vector<std::unique_ptr<ChartGraph>> m_graphs;
    QPointer<ChartHostView> m_defaultLayerHostingView;
    QString m_section;
    QString m_title;
    QImage m_cachedImage;
};
