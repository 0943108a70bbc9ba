/*
 * Changes the working directory for a scope and changes back on destruction; getcwd fills saved_
 * first, so a failed chdir still restores.
 */
#include "support/CurrentDirGuard.h"

#include <unistd.h>

#include <climits>

namespace testsupport {

CurrentDirGuard::CurrentDirGuard(const std::string& directory) {
  char buffer[PATH_MAX];
  // A getcwd failure, such as a path over PATH_MAX, leaves saved_ empty, and the destructor then
  // does not change back.
  if (getcwd(buffer, sizeof(buffer)) != nullptr) saved_ = buffer;
  // An empty directory counts as changed without calling chdir, so changed() is true and only the
  // restore in the destructor takes effect.
  changed_ = directory.empty() || chdir(directory.c_str()) == 0;
}

CurrentDirGuard::~CurrentDirGuard() {
  if (!saved_.empty() && chdir(saved_.c_str()) != 0) saved_.clear();
}

}  // namespace testsupport
