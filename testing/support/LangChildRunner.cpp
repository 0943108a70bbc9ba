#include "support/LangChildRunner.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/ForkRunner.h"

namespace testsupport {

int RunTestUnderLang(const char* lang, const char* testFilter, const char* expectation) {
  const std::string filter = std::string("--gtest_filter=") + testFilter;
  const ChildResult result = RunInChild([&] {
    if (lang != nullptr)
      setenv("LANG", lang, 1);
    else
      unsetenv("LANG");
    setenv(kLangChildVariable, expectation, 1);
    execl("/proc/self/exe", "lang-child", filter.c_str(), "--gtest_brief=1",
          static_cast<char*>(nullptr));
    return 127;
  });
  return result.finished ? result.ExitCode() : -1;
}

const char* LangChildExpectation() { return std::getenv(kLangChildVariable); }

}  // namespace testsupport
