#pragma once
// When a test binary run whole dies of a signal, its log otherwise ends at the last test's name:
// a fault on another thread, or after the tests, leaves nothing. This names the test that was
// running (or that none was) and writes the faulting thread's stack to standard error, then lets
// the signal end the process as before. Installed in every binary that links the library tests'
// support whole; the application's binaries install it from their main. Not installed under a
// sanitizer, whose own report says more.

namespace testsupport {

class CrashReport {
 public:
  static void Install();
};

}  // namespace testsupport
