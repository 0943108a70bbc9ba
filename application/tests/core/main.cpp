#include "RealHomeWatch.h"
#include "TemporaryHome.h"
#include "TradeEngineWatch.h"
#include "support/CrashReport.h"

#include <gtest/gtest.h>
#include <QGuiApplication>

// The core's tests need an event loop and Gui's value types, never a widget.
int main(int argc, char* argv[])
{
    // Before the application: no test reaches the user's own files.
    TemporaryHome home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    RealHomeWatch::install(home);
    TradeEngineWatch::install();
    testsupport::CrashReport::Install();
    return RUN_ALL_TESTS();
}
