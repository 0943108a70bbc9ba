#pragma once

#include <QObject>
#include <QPointer>

class ChartGraph;

// Something drawn on a graph's overlay, which is redrawn alone when such an item
// changes: pointer moves then never redraw the plots.
class ChartOverlayItem : public QObject
{
public:
    ~ChartOverlayItem() override;

    // The graph showing the item; null while it is shown nowhere.
    ChartGraph* graph() const;

protected:
    ChartOverlayItem() = default;
    void setNeedsDisplay() const;

private:
    friend class ChartGraph;
    QPointer<ChartGraph> m_graph;
};
