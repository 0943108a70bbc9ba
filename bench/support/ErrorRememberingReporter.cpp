/*
 * Passes every reporter call on to the wrapped display reporter, writing to its output and error
 * streams, and sets a flag, read through anyError, when any reported run ended with an error.
 */
#include "ErrorRememberingReporter.h"

#include <algorithm>

ErrorRememberingReporter::ErrorRememberingReporter(benchmark::BenchmarkReporter& display)
    : m_display(display)
{
    SetOutputStream(&display.GetOutputStream());
    SetErrorStream(&display.GetErrorStream());
}

bool ErrorRememberingReporter::ReportContext(const Context& context)
{
    return m_display.ReportContext(context);
}

void ErrorRememberingReporter::ReportRuns(const std::vector<Run>& runs)
{
    // Once set, the flag stays set.
    m_anyError = m_anyError || std::any_of(runs.begin(), runs.end(), [](const Run& run) { return run.error_occurred; });
    m_display.ReportRuns(runs);
}

void ErrorRememberingReporter::Finalize()
{
    m_display.Finalize();
}
