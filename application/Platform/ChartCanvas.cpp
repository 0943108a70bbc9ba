#include "Platform/ChartCanvas.h"

#include "Platform/ChartGraphLayerable.h"
#include "Platform/FreedMemory.h"

#include <QResizeEvent>
#include <QWheelEvent>

ChartCanvas::ChartCanvas(ChartGraph* graph)
    : m_graph(graph)
{
    hideOwnAxes();
    // QCustomPlot keeps every pointer event it ignores; a wheel (below) goes on.
    setAttribute(Qt::WA_NoMousePropagation, false);
    setBackground(Qt::NoBrush);
    setAutoAddPlottableToLegend(false);
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmBuffered);
    new ChartGraphLayerable(this, QStringLiteral("background"), ChartGraphLayerable::Stage::Background);
    new ChartGraphLayerable(this, QStringLiteral("grid"), ChartGraphLayerable::Stage::Lines);
    new ChartGraphLayerable(this, QStringLiteral("axes"), ChartGraphLayerable::Stage::Labels);
    new ChartGraphLayerable(this, QStringLiteral("legend"), ChartGraphLayerable::Stage::Legend);
    new ChartGraphLayerable(this, QStringLiteral("overlay"), ChartGraphLayerable::Stage::Overlay);
}

void ChartCanvas::hideOwnAxes()
{
    axisRect()->setAutoMargins(QCP::msNone);
    axisRect()->setBackground(Qt::NoBrush);
    for (QCPAxis* axis : axisRect()->axes()) {
        axis->setVisible(false);
        // Hidden axes still make ticks and their labels at every replot unless told not to.
        axis->setTicks(false);
        axis->setTickLabels(false);
        axis->grid()->setVisible(false);
    }
}

void ChartCanvas::markNeedsReplot()
{
    m_needsReplot = true;
    update();
}

void ChartCanvas::markNeedsOverlayReplot()
{
    m_needsOverlayReplot = true;
    update();
}

void ChartCanvas::paintEvent(QPaintEvent* event)
{
    if (viewport() != rect()) {
        setViewport(rect());
        m_needsReplot = true;
    }
    if (m_needsReplot) {
        m_needsReplot = false;
        m_buffersReleased = false;
        m_needsOverlayReplot = false;
        replot(rpQueuedRefresh);
    } else if (m_needsOverlayReplot) {
        m_needsOverlayReplot = false;
        layer(QStringLiteral("overlay"))->replot();
    }
    QCustomPlot::paintEvent(event);
}

// QCustomPlot replots at once with the new size, and its constructor has queued a replot too: at
// an empty size their paint buffers would be null pixmaps. The next paint at a real size replots.
void ChartCanvas::resizeEvent(QResizeEvent* event)
{
    if (event->size().isEmpty()) {
        m_needsReplot = true;
        return;
    }
    // Hidden with its buffers gone: the layout follows, the drawing waits for the next paint.
    if (m_buffersReleased) {
        setViewport(rect());
        updateLayout();
        return;
    }
    QCustomPlot::resizeEvent(event);
}

// A page not shown keeps its charts but not their pictures: each buffer shrinks to a pixel (the
// layers keep theirs), and the next paint replots them all at full size.
void ChartCanvas::hideEvent(QHideEvent* event)
{
    QCustomPlot::hideEvent(event);
    for (const QSharedPointer<QCPAbstractPaintBuffer>& buffer : std::as_const(mPaintBuffers))
        buffer->setSize(QSize(1, 1));
    m_buffersReleased = true;
    m_needsReplot = true;
    FreedMemory::returnSoon();
}

// QCustomPlot takes every wheel event; the page around a chart pages or switches with it.
// Its other pointer handlers accept theirs, so only the wheel travels up.
void ChartCanvas::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
