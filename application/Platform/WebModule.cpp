/*
 * Routes both static accessors to one loader, made on the first call and kept for the life of the
 * process.
 */
#include "Platform/WebModule.h"

#include "Platform/WebModuleLoader.h"

namespace {
WebModuleLoader& loader()
{
    static WebModuleLoader held;
    return held;
}
}

WebModule* WebModule::shared()
{
    return loader().module();
}

WebModule* WebModule::loaded()
{
    return loader().loadedModule();
}
