/*
 * Runs the test through RunTestInFreshProcess, setting or unsetting LANG in the forked child, so
 * the new copy starts with that environment.
 */
#include "support/LangChildRunner.h"

#include <cstdlib>

#include "support/FreshProcessRunner.h"

namespace testsupport {

int RunTestUnderLang(const char* lang, const char* testFilter, const char* expectation) {
  return RunTestInFreshProcess(testFilter, expectation, [lang] {
    if (lang != nullptr)
      setenv("LANG", lang, 1);
    else
      unsetenv("LANG");
  });
}

const char* LangChildExpectation() { return FreshProcessArgument(); }

}  // namespace testsupport
