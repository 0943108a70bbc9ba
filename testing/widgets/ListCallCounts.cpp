#include "ListCallCounts.h"

#include <QKeyEvent>
#include <QWidget>

void ListCallCounts::recordKey(const QKeyEvent& event)
{
    keys.append(event.key());
}

QWidget* ListCallCounts::plainView(const QString& name)
{
    auto* plain = new QWidget;
    plain->setObjectName(name);
    return plain;
}
