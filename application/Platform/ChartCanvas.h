#pragma once

#include <qcustomplot.h>

class ChartGraph;

// The QCustomPlot widget a graph draws on. Its own axis rectangle only carries the axes
// that plottables need; the graph's fills, axes, labels and overlay are drawn by
// layerables of the kit. Redraws are gathered and made at the next paint; the overlay
// layer has its own buffer and is redrawn alone when only overlay items changed. An empty
// canvas keeps its last viewport, so that no replot ever draws into an empty buffer. A hidden
// canvas lets its paint buffers go (a window-sized picture each) and replots when next painted.
class ChartCanvas final : public QCustomPlot
{
public:
    explicit ChartCanvas(ChartGraph* graph);

    // Null once the graph is gone; the kit's layerables then draw nothing.
    ChartGraph* graph() const { return m_graph; }
    void forgetGraph() { m_graph = nullptr; }

    void markNeedsReplot();
    void markNeedsOverlayReplot();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Charts take no wheel: it goes on to the views around them.
    void wheelEvent(QWheelEvent* event) override;

private:
    void hideOwnAxes();

    ChartGraph* m_graph;
    bool m_needsReplot = true;
    bool m_needsOverlayReplot = false;
    bool m_buffersReleased = false;
};
