#include "Platform/ChartOverlayItem.h"

#include "Platform/ChartGraph.h"

ChartOverlayItem::~ChartOverlayItem() = default;

ChartGraph* ChartOverlayItem::graph() const
{
    return m_graph;
}

void ChartOverlayItem::setNeedsDisplay() const
{
    if (m_graph)
        m_graph->setNeedsOverlayDisplay();
}
