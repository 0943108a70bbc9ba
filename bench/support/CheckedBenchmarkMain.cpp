#include "CheckedBenchmarkRun.h"

// The main of every benchmark program without one of its own, in place of Google Benchmark's.
int main(int argc, char** argv)
{
    return runCheckedBenchmarks(argc, argv);
}
