#include "RightColumnPlacement.h"

#include "Platform/AutoresizingMask.h"

#include <QWidget>

void placeViewInHost(ViewController& controller, QWidget* host)
{
    // Showing also lays out its subviews, so panels placed in them next copy real bounds.
    if (host)
        AutoresizingMask::fill(controller.view(), host);
    else
        controller.view()->setGeometry(QRect());
}
