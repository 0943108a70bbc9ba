/*
 * Queues work on the application object so it runs on that object's thread, or runs it directly
 * when the caller counts as the GUI thread, including before any application exists.
 */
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
    if (onGuiThread())
        work();
    else
        post(std::move(work));
}

bool MainQueue::onGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}
