#include "Platform/FreedMemory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <malloc.h>

namespace {
// Long enough for a page switch to finish freeing what it frees.
constexpr int GatherMs = 500;
}

void FreedMemory::returnSoon()
{
    // Goes with the application that owns it.
    static QPointer<QTimer> timer;
    if (!timer) {
        if (!QCoreApplication::instance())
            return;
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(GatherMs);
        QObject::connect(timer, &QTimer::timeout, [] { returnNow(); });
    }
    timer->start();
}

void FreedMemory::returnNow()
{
    malloc_trim(0);
}
