#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

// The main of a benchmark that needs widgets: the application lives in main, so it is gone
// before Qt's own clean-up at exit. Offscreen, so it runs without a display.
inline int runBenchmarksWithApplication(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
