#pragma once
// The log channels for one test: a chosen log date (TL_SetLogClock), the current directory in a
// temporary folder, and every channel, the writer, the rollover counter and the performance
// channel reset when the object goes. One object at a time.

#include <ctime>
#include <string>

#include "support/CurrentDirGuard.h"
#include "support/TempTree.h"

namespace testsupport {

class LogTestSetup {
 public:
  // The log clock reads now (local noon of 9 March 2024 by default).
  explicit LogTestSetup(time_t now = NoonOf(2024, 3, 9));
  ~LogTestSetup();
  LogTestSetup(const LogTestSetup&) = delete;
  LogTestSetup& operator=(const LogTestSetup&) = delete;

  void SetNow(time_t now);
  // The clock the object installs: what it reads now. A test's own clock that wraps it calls
  // this, never what TL_SetLogClock handed back: the writer thread may read the new clock
  // before that value is stored.
  static time_t Now();
  static time_t NoonOf(int year, int month, int day);
  // "YYYYMMDD" of a time in local time.
  static std::string DateDigits(time_t t);

  const TempTree& tree() const { return tree_; }
  std::string Path(const std::string& relative) const { return tree_.Path(relative); }

 private:
  TempTree tree_;
  CurrentDirGuard cwd_;
};

}  // namespace testsupport
