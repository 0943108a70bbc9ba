#include "Platform/MainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

void MainQueue::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void MainQueue::runOrPost(std::function<void()> work)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        work();
    else
        post(std::move(work));
}
