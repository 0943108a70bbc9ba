/*
 * Constructs the page base, passing parent and centre straight through.
 */
#include "QVPageBaseViewController.h"

QVPageBaseViewController::QVPageBaseViewController(QObject* parent, NotificationCenter* center)
    : QVBaseViewController(parent, center)
{
}
