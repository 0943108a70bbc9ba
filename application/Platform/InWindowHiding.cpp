/*
 * Keeps the hidden mark in a dynamic property on the view, so that the view's own property-change
 * event tells listeners through isChange(), while the view's enabled state and its stacking order
 * carry out the hiding.
 */
#include "Platform/InWindowHiding.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* HiddenProperty = "inWindowHidden";
}

void InWindowHiding::setHidden(QWidget* view, bool hidden)
{
    if (!view)
        return;
    // Setting the property only when it changes means a repeated call sends no change event.
    // Enabling and restacking are applied on every call.
    if (isHidden(view) != hidden)
        view->setProperty(HiddenProperty, hidden);
    view->setEnabled(!hidden);
    if (hidden)
        view->lower();
    else
        view->raise();
}

bool InWindowHiding::isHidden(const QWidget* view)
{
    // A view with no property set counts as shown.
    return view && view->property(HiddenProperty).toBool();
}

bool InWindowHiding::isChange(const QEvent* event)
{
    return event && event->type() == QEvent::DynamicPropertyChange
        && static_cast<const QDynamicPropertyChangeEvent*>(event)->propertyName() == HiddenProperty;
}
