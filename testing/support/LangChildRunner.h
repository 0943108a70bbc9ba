#pragma once
// Runs one test of the running test binary again in a fresh process (support/FreshProcessRunner.h)
// under a chosen LANG, so the library's load-time reading of LANG happens anew. The test body
// checks in the child, where the given expectation text is its argument, and skips itself when
// there is none.

namespace testsupport {

// The child's exit code (0: the test passed), -1 when it did not end within the time limit or
// was ended by a signal. lang null: LANG unset.
int RunTestUnderLang(const char* lang, const char* testFilter, const char* expectation);

// The expectation in a child started by RunTestUnderLang, null elsewhere.
const char* LangChildExpectation();

}  // namespace testsupport
