#include "util/TLLogFolderBound.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace pendrel {

namespace {

constexpr std::size_t kDateTextLength = 12;  // YYYYMMDD_nnn

struct LogFile {
  std::string name;
  std::string date;  // the date text: sorts oldest first
  long long bytes;
};

// The day number of a "YYYYMMDD" text (days since 1970-01-01).
long DayNumber(const std::string& digits) {
  std::tm date{};
  date.tm_year = std::stoi(digits.substr(0, 4)) - 1900;
  date.tm_mon = std::stoi(digits.substr(4, 2)) - 1;
  date.tm_mday = std::stoi(digits.substr(6, 2));
  return static_cast<long>(timegm(&date) / 86400);
}

bool IsDateText(const std::string& text) {
  if (text.size() != kDateTextLength || text[8] != '_') return false;
  for (std::size_t i = 0; i < kDateTextLength; ++i) {
    if (i != 8 && std::isdigit(static_cast<unsigned char>(text[i])) == 0) return false;
  }
  return true;
}

// A channel's path cut around its date text.
struct ChannelName {
  std::string folder;
  std::string prefix;  // of the file name, before the date text
  std::string suffix;  // after it
  std::string own;     // the file name in use
};

bool CutName(const std::string& path, int dateOffset, ChannelName& name) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (dateOffset < 0 || static_cast<std::size_t>(dateOffset) < nameStart ||
      path.size() < static_cast<std::size_t>(dateOffset) + kDateTextLength)
    return false;
  name.folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  name.prefix = path.substr(nameStart, static_cast<std::size_t>(dateOffset) - nameStart);
  name.suffix = path.substr(static_cast<std::size_t>(dateOffset) + kDateTextLength);
  name.own = path.substr(nameStart);
  return IsDateText(path.substr(static_cast<std::size_t>(dateOffset), kDateTextLength));
}

// The channel's regular files but the one in use, oldest first.
std::vector<LogFile> ChannelFiles(const ChannelName& channel) {
  std::vector<LogFile> files;
  DIR* dir = opendir(channel.folder.c_str());
  if (dir == nullptr) return files;
  const std::size_t length = channel.prefix.size() + kDateTextLength + channel.suffix.size();
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == channel.own || name.size() != length || name.compare(0, channel.prefix.size(), channel.prefix) != 0 ||
        name.compare(length - channel.suffix.size(), channel.suffix.size(), channel.suffix) != 0)
      continue;
    const std::string date = name.substr(channel.prefix.size(), kDateTextLength);
    struct stat info {};
    if (IsDateText(date) && fstatat(dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      files.push_back({name, date, static_cast<long long>(info.st_size)});
  }
  closedir(dir);
  std::sort(files.begin(), files.end(), [](const LogFile& a, const LogFile& b) { return a.date < b.date; });
  return files;
}

long long OwnBytes(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

}  // namespace

int TL_BoundLogFiles(const char* path, int dateOffset, const char* today, const TLLogKeep& keep) {
  ChannelName channel;
  if (path == nullptr || today == nullptr || !IsDateText(std::string(today, strnlen(today, kDateTextLength))) ||
      !CutName(path, dateOffset, channel))
    return 0;
  const std::vector<LogFile> files = ChannelFiles(channel);
  const long oldestKept = DayNumber(today) - keep.days;
  long long bytes = OwnBytes(path);
  for (const LogFile& file : files) bytes += file.bytes;
  int deleted = 0;
  for (const LogFile& file : files) {
    if (DayNumber(file.date) >= oldestKept && bytes <= keep.bytes) break;
    if (unlink((channel.folder + '/' + file.name).c_str()) != 0) continue;
    bytes -= file.bytes;
    ++deleted;
  }
  return deleted;
}

}  // namespace pendrel
