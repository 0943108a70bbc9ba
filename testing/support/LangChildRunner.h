#pragma once
// Runs one test of the running test binary again in a child process under a chosen LANG, so the
// library's load-time reading of LANG happens anew. The child is the binary itself, started with
// a filter for that one test and with kLangChildVariable set to the given expectation text; the
// test body checks in the child and skips itself when that variable is absent.

namespace testsupport {

inline constexpr const char* kLangChildVariable = "PENDREL_LANG_CHILD_EXPECT";

// The child's exit code (0: the test passed), -1 when it did not end within the time limit or
// was ended by a signal. lang null: LANG unset.
int RunTestUnderLang(const char* lang, const char* testFilter, const char* expectation);

// The expectation in a child started by RunTestUnderLang, null elsewhere.
const char* LangChildExpectation();

}  // namespace testsupport
