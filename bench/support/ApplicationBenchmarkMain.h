#pragma once

#include "CheckedBenchmarkRun.h"

#include <QApplication>

// The main of a benchmark that needs widgets: the application lives in main, so it is gone
// before Qt's own clean-up at exit. Offscreen, so it runs without a display.
inline int runBenchmarksWithApplication(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return runCheckedBenchmarks(argc, argv);
}
