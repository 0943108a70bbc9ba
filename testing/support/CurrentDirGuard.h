#pragma once
// Changes the current directory for the length of a test and restores the one before.

#include <string>

namespace testsupport {

class CurrentDirGuard {
 public:
  // Remembers the current directory, then changes to directory (when not empty).
  explicit CurrentDirGuard(const std::string& directory = std::string());
  ~CurrentDirGuard();
  CurrentDirGuard(const CurrentDirGuard&) = delete;
  CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

  // False when the change of the constructor failed.
  bool changed() const { return changed_; }

 private:
  std::string saved_;
  bool changed_ = false;
};

}  // namespace testsupport
