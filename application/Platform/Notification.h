#pragma once

#include <QString>
#include <QVariant>

// One posted notification: its name, matched exactly, and its object (a text, a
// number, a map or a list; invalid when posted without one).
struct Notification
{
    QString name;
    QVariant object;
};
