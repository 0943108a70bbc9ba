#pragma once

#include <benchmark/benchmark.h>

#include <vector>

// Shows the runs through the display reporter it wraps and remembers whether any of them ended
// with an error, so that a benchmark whose check failed fails the program, not only its line.
class ErrorRememberingReporter final : public benchmark::BenchmarkReporter
{
public:
    explicit ErrorRememberingReporter(benchmark::BenchmarkReporter& display);

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    bool anyError() const { return m_anyError; }

private:
    benchmark::BenchmarkReporter& m_display;
    bool m_anyError = false;
};
