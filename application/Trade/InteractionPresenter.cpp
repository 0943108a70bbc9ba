/*
 * Routes the shared presenter through SharedFactory, which either gives the registered factory's
 * presenter or stops with the given message.
 */
#include "Trade/InteractionPresenter.h"

#include "Platform/SharedFactory.h"

void InteractionPresenter::setSharedFactory(InteractionPresenter* (*factory)())
{
    SharedFactory<InteractionPresenter>::set(factory);
}

InteractionPresenter& InteractionPresenter::sharedInstance()
{
    return SharedFactory<InteractionPresenter>::instance("No interaction presenter: the widget layer is not linked in");
}
