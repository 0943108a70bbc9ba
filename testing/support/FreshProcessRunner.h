#pragma once
// Runs one test of the running test binary again in a newly started copy of it, so the test meets
// a process of its own: the library's load-time work done anew and none of the memory that
// earlier tests freed. The copy is started with a filter for that one test and with
// kFreshProcessVariable set to a text of the caller's; the test body finds that text with
// FreshProcessArgument and does its part in the copy.

#include <chrono>
#include <functional>

#include "support/SanitizerBuild.h"

namespace testsupport {

inline constexpr const char* kFreshProcessVariable = "PENDREL_FRESH_PROCESS_ARGUMENT";

// prepare, when given, runs in the forked child just before the copy starts (its environment).
// The copy's exit code (0: its test passed), -1 when it did not end within the time limit or was
// ended by a signal. The default limit grows in a sanitized build (WorkLimit).
int RunTestInFreshProcess(const char* testFilter, const char* argument,
                          const std::function<void()>& prepare = {},
                          std::chrono::milliseconds limit = WorkLimit(std::chrono::seconds(20)));

// The argument in a copy started by RunTestInFreshProcess, null elsewhere.
const char* FreshProcessArgument();

}  // namespace testsupport
