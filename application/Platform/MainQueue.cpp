#include "Platform/MainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

void MainQueue::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}
