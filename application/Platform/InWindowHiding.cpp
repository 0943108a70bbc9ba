#include "Platform/InWindowHiding.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* HiddenProperty = "inWindowHidden";
}

void InWindowHiding::setHidden(QWidget* view, bool hidden)
{
    if (!view)
        return;
    view->setProperty(HiddenProperty, hidden);
    view->setEnabled(!hidden);
    if (hidden)
        view->lower();
    else
        view->raise();
}

bool InWindowHiding::isHidden(const QWidget* view)
{
    return view && view->property(HiddenProperty).toBool();
}
