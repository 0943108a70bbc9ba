#include "support/SysVShareMem.h"

#include <sys/shm.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace testsupport {

std::string SysVShareMemUnavailable() {
  const int id = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
  if (id >= 0) {
    shmctl(id, IPC_RMID, nullptr);
    return std::string();
  }
  if (errno == ENOSYS || errno == EPERM)
    return std::string("System V shared memory is not available here: ") + std::strerror(errno);
  return std::string();
}

int SysVSegmentIdAt(const void* address) {
  const std::uintptr_t where = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, path;
    unsigned long inode = 0;
    fields >> range >> perms >> offset >> device >> inode >> path;
    const std::size_t dash = range.find('-');
    if (dash == std::string::npos || path.rfind("/SYSV", 0) != 0) continue;
    const std::uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
    const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
    if (where >= start && where < end) return static_cast<int>(inode);
  }
  return -1;
}

bool SysVSegmentExists(int id) {
  shmid_ds status;
  return id >= 0 && shmctl(id, IPC_STAT, &status) == 0;
}

}  // namespace testsupport
