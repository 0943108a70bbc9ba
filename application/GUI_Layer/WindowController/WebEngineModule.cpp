#include "GUI_Layer/WindowController/WebEngineModule.h"

#include "GUI_Layer/WindowController/WebViewWindowController.h"

WebWindow* WebEngineModule::createWebWindow(NotificationCenter* center, const WebLinkPolicy& policy, QObject* parent)
{
    return new WebViewWindowController(center, policy, parent);
}

// The module's entry point, which WebModuleLoader looks up by name.
extern "C" Q_DECL_EXPORT WebModule* qovanWebModule()
{
    static WebEngineModule module;
    return &module;
}
