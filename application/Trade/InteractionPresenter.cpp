#include "Trade/InteractionPresenter.h"

namespace {
InteractionPresenter* (*sharedFactory)() = nullptr;
} // namespace

void InteractionPresenter::setSharedFactory(InteractionPresenter* (*factory)())
{
    sharedFactory = factory;
}

InteractionPresenter& InteractionPresenter::sharedInstance()
{
    if (!sharedFactory)
        qFatal("No interaction presenter: the widget layer is not linked in");
    static InteractionPresenter* const presenter = sharedFactory();
    return *presenter;
}
