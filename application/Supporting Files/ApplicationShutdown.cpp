#include "Supporting Files/ApplicationShutdown.h"

#include "Platform/WebModule.h"

#include <QCoreApplication>
#include <QEvent>

void ApplicationShutdown::releaseWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (WebModule* web = WebModule::loaded())
        web->releasePages();
    // The engine ends a page's web contents with posted work.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
