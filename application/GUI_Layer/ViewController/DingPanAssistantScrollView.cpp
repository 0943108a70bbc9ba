/*
 * Holds one scroll area that fills it with no margins and filters that area's viewport: while
 * scrolling is off, each wheel over it is copied to the nearest enclosing scroll area and then
 * swallowed.
 */
#include "GUI_Layer/ViewController/DingPanAssistantScrollView.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

DingPanAssistantScrollView::DingPanAssistantScrollView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void DingPanAssistantScrollView::setDocumentView(QAbstractScrollArea* area)
{
    m_documentView = area;
    layout()->addWidget(area);
    // The filter goes on the viewport because wheel events arrive there, not at the scroll area
    // itself.
    area->viewport()->installEventFilter(this);
}

bool DingPanAssistantScrollView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || m_scrollEnable || !m_documentView || watched != m_documentView->viewport())
        return QWidget::eventFilter(watched, event);
    // Qt hands a synthesised wheel event to its receiver only, so it is passed on by hand.
    if (QAbstractScrollArea* outer = enclosingScrollArea()) {
        const std::unique_ptr<QEvent> copy(event->clone());
        QCoreApplication::sendEvent(outer->viewport(), copy.get());
    }
    // The wheel is swallowed even when there is no outer area, so a wheel never scrolls the table
    // while scrolling is off.
    return true;
}

QAbstractScrollArea* DingPanAssistantScrollView::enclosingScrollArea() const
{
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(above))
            return area;
    }
    return nullptr;
}
