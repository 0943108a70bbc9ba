#include "debug/TLProcessControl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mem/TLAllocator.h"
#include "util/TLProcessList.h"

namespace pendrel {

namespace {

constexpr int kPidTextLength = 32;

// The whole of /proc/PID/cmdline; false when it cannot be read.
bool ReadCommandLine(int pid, std::string& content) {
  const std::string path = "/proc/" + std::to_string(pid) + "/cmdline";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char chunk[4096];
  ssize_t read_bytes;
  while ((read_bytes = read(fd, chunk, sizeof chunk)) > 0)
    content.append(chunk, static_cast<std::size_t>(read_bytes));
  close(fd);
  return read_bytes == 0;
}

char* PooledCopy(const char* text, std::size_t length) {
  char* copy = static_cast<char*>(TL_Allocate(static_cast<unsigned int>(length + 1)));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = 0;
  return copy;
}

}  // namespace

char** TL_GetPidCmdline(int pid, const char* first, int& count) {
  count = 0;
  std::string content;
  if (pid <= 0 || !ReadCommandLine(pid, content) || content.empty()) return nullptr;
  if (content.back() != 0) content.push_back(0);
  std::vector<const char*> arguments;
  for (std::size_t at = std::strlen(content.c_str()) + 1; at < content.size();
       at += std::strlen(content.c_str() + at) + 1)
    arguments.push_back(content.c_str() + at);
  const std::size_t entries = arguments.size() + 2;
  auto** list =
      static_cast<char**>(TL_Allocate(static_cast<unsigned int>(entries * sizeof(char*))));
  if (list == nullptr) return nullptr;
  const char* head = first != nullptr ? first : "";
  list[0] = PooledCopy(head, std::strlen(head));
  for (std::size_t i = 0; i < arguments.size(); ++i)
    list[i + 1] = PooledCopy(arguments[i], std::strlen(arguments[i]));
  list[entries - 1] = nullptr;
  count = static_cast<int>(entries);
  return list;
}

void TL_FreePidCmdline(char** list, int count) {
  if (list == nullptr) return;
  for (int i = 0; i < count; ++i) {
    if (list[i] == nullptr) continue;
    TL_Deallocate(list[i], 0);
    list[i] = nullptr;
  }
}

int SetExecuteAttrib(const char* path) {
  struct stat status;
  if (path == nullptr || stat(path, &status) != 0) return 0;
  return chmod(path, (status.st_mode & 07777) | 0111) == 0 ? 1 : 0;
}

int CheckPidIsExist(const char* path) {
  FILE* file = path != nullptr ? std::fopen(path, "rt+") : nullptr;
  if (file == nullptr) return -1;
  char text[kPidTextLength + 1] = {};
  const std::size_t length = std::fread(text, 1, kPidTextLength, file);
  text[length] = 0;
  const int pid = std::atoi(text);
  std::fclose(file);
  if (!TL_ProcessIsTerminated(static_cast<unsigned int>(pid))) return 1;
  std::fprintf(stderr, "remove invalid lock file : [%d] %s \n", pid, path);
  syslog(LOG_CRIT, "remove invalid lock file : [%d] %s \n", pid, path);
  std::remove(path);
  return 0;
}

}  // namespace pendrel
