#pragma once

#include <QString>
#include <QVariant>

// One posted notification: its name, written exactly as the design names it, and
// its object (a text, a number, a map or a list; invalid when posted without one).
struct Notification
{
    QString name;
    QVariant object;
};
