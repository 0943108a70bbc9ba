#include "Platform/WebEngineStartup.h"

#include "InputAtRest.h"
#include "RealHomeWatch.h"
#include "TemporaryHome.h"
#include "TradeEngineWatch.h"
#include "support/CrashReport.h"

#include <gtest/gtest.h>
#include <QApplication>

// Widgets need one QApplication per test process; ctest sets QT_QPA_PLATFORM=offscreen.
int main(int argc, char* argv[])
{
    // Before the application: no test reaches the user's own files.
    TemporaryHome home;
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The web engine refuses to start as root with its sandbox on.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // As the program: the web engine's GL context comes with the first web view.
    WebEngineStartup::deferSharedContext();
    QApplication app(argc, argv);
    // Between tests the pointer rests outside every window, not over where windows open.
    InputAtRest::settle();
    ::testing::InitGoogleTest(&argc, argv);
    RealHomeWatch::install(home);
    TradeEngineWatch::install();
    testsupport::CrashReport::Install();
    return RUN_ALL_TESTS();
}
