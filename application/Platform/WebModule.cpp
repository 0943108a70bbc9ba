#include "Platform/WebModule.h"

#include "Platform/WebModuleLoader.h"

WebModule* WebModule::shared()
{
    static WebModuleLoader loader;
    return loader.module();
}
