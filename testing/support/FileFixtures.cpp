#include "support/FileFixtures.h"

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

bool MakeSparseFile(const std::string& path, long size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool cut = ftruncate(fd, size) == 0;
  return close(fd) == 0 && cut;
}

const std::vector<std::string>& HostileFileNames() {
  static const std::vector<std::string> names = {
      "with blank.txt", "it's.txt", "semi;colon.txt", "$(touch pwned)",
      "back`touch pwned`tick", "new\nline.txt", "-rf",
  };
  return names;
}

}  // namespace testsupport
