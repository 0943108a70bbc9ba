#include "Platform/ChartHostView.h"

#include "Platform/ChartGraph.h"
#include "Platform/FrameConversion.h"

#include <QEvent>

ChartHostView::ChartHostView(QWidget* parent)
    : QWidget(parent)
{
    if (parent)
        show();
}

ChartHostView::~ChartHostView()
{
    // The graph's surface is the graph's own: it must outlive this view's children.
    setHostedGraph(nullptr);
}

ChartGraph* ChartHostView::hostedGraph() const
{
    return m_hostedGraph;
}

void ChartHostView::setHostedGraph(ChartGraph* graph)
{
    if (m_hostedGraph == graph)
        return;
    if (m_hostedGraph)
        m_hostedGraph->leaveHostingView();
    if (graph && graph->hostingView())
        graph->hostingView()->setHostedGraph(nullptr);
    m_hostedGraph = graph;
    if (graph)
        graph->setHostingView(this);
}

void ChartHostView::setFrame(const QRectF& frame)
{
    m_frame = frame;
    m_fractional = false;
    followParent();
    place();
}

void ChartHostView::setFractionalFrame(const QRectF& shares)
{
    m_frame = shares;
    m_fractional = true;
    followParent();
    place();
}

QRectF ChartHostView::frame() const
{
    return FrameConversion::frame(this);
}

bool ChartHostView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedParent && watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ChartHostView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_hostedGraph)
        m_hostedGraph->widget()->setGeometry(rect());
}

void ChartHostView::followParent()
{
    QWidget* parent = parentWidget();
    if (parent == m_watchedParent)
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = parent;
    if (parent)
        parent->installEventFilter(this);
}

void ChartHostView::place()
{
    const QWidget* parent = parentWidget();
    const QSizeF parentSize = parent ? QSizeF(parent->size()) : QSizeF(0, 0);
    const QRectF frame = m_fractional ? QRectF(m_frame.x() * parentSize.width(), m_frame.y() * parentSize.height(),
                                               m_frame.width() * parentSize.width(),
                                               m_frame.height() * parentSize.height())
                                      : m_frame;
    FrameConversion::place(this, frame);
}
