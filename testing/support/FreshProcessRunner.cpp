/*
 * RunInChild forks; the child runs prepare, sets kFreshProcessVariable to the argument and
 * replaces itself with its own binary through /proc/self/exe, filtered to the one test.
 */
#include "support/FreshProcessRunner.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/ForkRunner.h"

namespace testsupport {

int RunTestInFreshProcess(const char* testFilter, const char* argument,
                          const std::function<void()>& prepare, std::chrono::milliseconds limit) {
  const std::string filter = std::string("--gtest_filter=") + testFilter;
  const ChildResult result = RunInChild([&] {
    if (prepare) prepare();
    setenv(kFreshProcessVariable, argument, 1);
    execl("/proc/self/exe", "fresh-process", filter.c_str(), "--gtest_brief=1",
          static_cast<char*>(nullptr));
    // Reached only when execl fails; the child then exits with 127.
    return 127;
  }, limit);
  // ExitCode is -1 when a signal ended the copy, so a killed copy and a timed-out one both give
  // -1.
  return result.finished ? result.ExitCode() : -1;
}

const char* FreshProcessArgument() { return std::getenv(kFreshProcessVariable); }

}  // namespace testsupport
