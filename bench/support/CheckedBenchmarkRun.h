#pragma once

// Runs the benchmarks the command line names, as Google Benchmark's own main does, and gives the
// program's exit status: non-zero when an argument was not understood or a benchmark ended with
// an error (a failed check), zero otherwise.
int runCheckedBenchmarks(int& argc, char** argv);
