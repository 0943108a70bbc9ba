#include "util/xml/TLRegistryFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "file/TLPathUtil.h"

namespace pendrel {
namespace {

constexpr char kFolderName[] = "qovan_reg/";

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
    return std::string();
  return found->pw_dir;
}

std::string WithSlash(std::string path) {
  if (path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string TL_GetRegistryFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && *data == '/') return WithSlash(data) + kFolderName;
  const std::string home = HomeFolder();
  if (home.empty()) return std::string();
  return WithSlash(home) + ".local/share/" + kFolderName;
}

std::string TL_MakeRegistryFolder() {
  const std::string folder = TL_GetRegistryFolder();
  if (folder.empty()) return folder;
  if (mkdir(folder.c_str(), 0700) != 0 && errno == ENOENT) {
    TL_mkdir(folder.substr(0, folder.size() - (sizeof(kFolderName) - 1)).c_str());
    mkdir(folder.c_str(), 0700);
  }
  struct stat status;
  return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? folder : std::string();
}

}  // namespace pendrel
