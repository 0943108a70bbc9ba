/*
 * Makes the production main window controller, and keeps one process-wide factory that is never
 * deleted.
 */
#include "GUI_Layer/WindowController/MainWindowFactory.h"

#include "GUI_Layer/WindowController/QVMainWindowController.h"

std::unique_ptr<WindowController> MainWindowFactory::create()
{
    return std::make_unique<QVMainWindowController>();
}

MainWindowFactory& MainWindowFactory::sharedInstance()
{
    static auto* factory = new MainWindowFactory;
    return *factory;
}
