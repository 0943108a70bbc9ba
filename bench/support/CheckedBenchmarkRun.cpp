#include "CheckedBenchmarkRun.h"

#include "ErrorRememberingReporter.h"

#include <benchmark/benchmark.h>

#include <memory>

int runCheckedBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The display the flags ask for, owned here as the library owns it when it makes its own.
    const std::unique_ptr<benchmark::BenchmarkReporter> display(benchmark::CreateDefaultDisplayReporter());
    ErrorRememberingReporter reporter(*display);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.anyError() ? 1 : 0;
}
