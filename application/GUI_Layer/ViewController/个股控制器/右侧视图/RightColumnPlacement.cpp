#include "RightColumnPlacement.h"

#include <QWidget>

void placeViewInHost(ViewController& controller, QWidget* host)
{
    QWidget* view = controller.view();
    view->setGeometry(host ? host->rect() : QRect());
    if (host) {
        view->setParent(host);
        // Showing also lays out its subviews, so panels placed in them next copy real bounds.
        view->show();
    }
}
