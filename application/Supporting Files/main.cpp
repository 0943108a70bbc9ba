#include "Platform/AppPaths.h"
#include "Platform/LibraryLogFolder.h"
#include "Platform/QtTranslations.h"
#include "Platform/WebEngineStartup.h"
#include "Supporting Files/AppDelegate.h"
#include "Supporting Files/ApplicationRelaunch.h"
#include "Supporting Files/ApplicationShutdown.h"
#include "Trade/JYTradeDateManage.h"

#include <QApplication>
#include <QEventLoop>

int main(int argc, char* argv[])
{
    // Beijing time for the whole process, set while no other thread can read the zone.
    JYTradeDateManage::setProcessTimeZone();
    // The login window comes first; the web engine's GL context waits for the first web view.
    WebEngineStartup::deferSharedContext();
    AppPaths::moveDesktopFoldersUnderHome();
    LibraryLogFolder::install(AppPaths::logsPath());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QovanStock"));
    QtTranslations::install(app);
    AppDelegate::Collaborators with;
    with.login.relaunched = QCoreApplication::arguments().contains(ApplicationRelaunch::RelaunchedArgument);
    AppDelegate delegate(with);
    QApplication::setQuitOnLastWindowClosed(delegate.applicationShouldTerminateAfterLastWindowClosed());
    delegate.applicationDidFinishLaunching();
    const int status = QApplication::exec();

    // The final self-stock push gets its bounded wait after the last window has gone.
    QEventLoop termination;
    bool finished = false;
    delegate.applicationWillTerminate([&] {
        finished = true;
        termination.quit();
    });
    if (!finished)
        termination.exec();
    ApplicationShutdown::releaseWindows();
    return status;
}
