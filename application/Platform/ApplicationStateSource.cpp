#include "Platform/ApplicationStateSource.h"

#include "Platform/GuiApplicationStateSource.h"

ApplicationStateSource::~ApplicationStateSource() = default;

ApplicationStateSource& ApplicationStateSource::sharedInstance()
{
    static auto* source = new GuiApplicationStateSource;
    return *source;
}
