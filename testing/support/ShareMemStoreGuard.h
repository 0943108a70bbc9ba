#pragma once
// Gives one test a key store of named shared-memory blocks of its own: the registry folder
// (XDG_DATA_HOME) points at a new temporary folder while the guard lives. On destruction the
// segments of the numbers handed out meanwhile that nobody has attached any more are removed, and
// the variable is put back.
//
// System V keys are shared by all processes of the user, so tests that run at once would meet
// under the same numbers; SeedCounter moves this process's numbers to a range of its own.

#include <string>

#include "support/TempTree.h"

namespace testsupport {

class ShareMemStoreGuard {
 public:
  ShareMemStoreGuard();
  ~ShareMemStoreGuard();
  ShareMemStoreGuard(const ShareMemStoreGuard&) = delete;
  ShareMemStoreGuard& operator=(const ShareMemStoreGuard&) = delete;

  // The temporary folder that XDG_DATA_HOME names.
  const TempTree& home() const { return home_; }

  // Sets the store's counter to a base derived from the process id whose next 64 keys are free;
  // returns it (0 when the store cannot be written).
  unsigned int SeedCounter();

  // The number the store holds for name (0 when none), read from its file as another process
  // would.
  static unsigned int NumberOf(const std::string& name);

 private:
  void RemoveUnattachedSegments() const;

  TempTree home_;
  std::string saved_;
  bool hadValue_ = false;
  unsigned int firstNumber_;
};

// A block name unique to this process, run and tag.
std::string UniqueBlockName(const std::string& tag);

}  // namespace testsupport
