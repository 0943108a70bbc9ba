/*
 * Both functions forward to the shared factory of NotificationBackend; sharedInstance passes the
 * message shown when no factory was registered.
 */
#include "Trade/NotificationBackend.h"

#include "Platform/SharedFactory.h"

void NotificationBackend::setSharedFactory(NotificationBackend* (*factory)())
{
    SharedFactory<NotificationBackend>::set(factory);
}

NotificationBackend& NotificationBackend::sharedInstance()
{
    return SharedFactory<NotificationBackend>::instance("No notification backend: the widget layer is not linked in");
}
