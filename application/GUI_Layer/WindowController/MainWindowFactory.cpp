#include "GUI_Layer/WindowController/MainWindowFactory.h"

#include "Platform/WindowController.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// Stand-in for the main window until it is built: a plain titled window.
class PlaceholderMainWindowController final : public WindowController
{
public:
    void windowDidLoad() override { window()->setWindowTitle(QCoreApplication::applicationName()); }
};

} // namespace

std::unique_ptr<WindowController> MainWindowFactory::create()
{
    return std::make_unique<PlaceholderMainWindowController>();
}

MainWindowFactory& MainWindowFactory::sharedInstance()
{
    static auto* factory = new MainWindowFactory;
    return *factory;
}
