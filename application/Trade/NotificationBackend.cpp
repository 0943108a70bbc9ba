#include "Trade/NotificationBackend.h"

#include <QtGlobal>

namespace {
NotificationBackend* (*sharedFactory)() = nullptr;
} // namespace

void NotificationBackend::setSharedFactory(NotificationBackend* (*factory)())
{
    sharedFactory = factory;
}

NotificationBackend& NotificationBackend::sharedInstance()
{
    if (!sharedFactory)
        qFatal("No notification backend: the widget layer is not linked in");
    static NotificationBackend* const backend = sharedFactory();
    return *backend;
}
