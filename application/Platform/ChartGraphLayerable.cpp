#include "Platform/ChartGraphLayerable.h"

#include "Platform/ChartCanvas.h"
#include "Platform/ChartGraphPainter.h"

ChartGraphLayerable::ChartGraphLayerable(ChartCanvas* canvas, const QString& layer, Stage stage)
    : QCPLayerable(canvas, layer)
    , m_canvas(canvas)
    , m_stage(stage)
{
}

QRect ChartGraphLayerable::clipRect() const
{
    // QCPLayer moves clip rectangles up one pixel; this one is the whole widget.
    return m_canvas->viewport().translated(0, 1);
}

void ChartGraphLayerable::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    // Directly, not through QCPPainter::setAntialiasing, which also shifts everything by
    // half a pixel: the kit draws at the coordinates it computes.
    painter->setRenderHint(QPainter::Antialiasing, true);
}

void ChartGraphLayerable::draw(QCPPainter* painter)
{
    const ChartGraph* graph = m_canvas->graph();
    if (!graph)
        return;
    const ChartGraphPainter graphPainter(*graph, painter);
    switch (m_stage) {
    case Stage::Background:
        graphPainter.drawBackground();
        break;
    case Stage::Lines:
        graphPainter.drawAxisLines();
        break;
    case Stage::Labels:
        graphPainter.drawFrameBorderAndLabels();
        break;
    case Stage::Legend:
        graphPainter.drawLegend();
        break;
    case Stage::Overlay:
        graphPainter.drawOverlay();
        break;
    }
}
