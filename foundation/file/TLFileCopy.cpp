#include "file/TLFileCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "util/TLProcessList.h"

namespace pendrel {

namespace {

std::atomic<unsigned long> g_besideCounter{0};

constexpr char kBesidePrefix[] = ".tlcopy-";

std::string ParentOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Child(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() != '/' ? dir + "/" + name : dir + name;
}

int ErrnoOf(int result) { return result == 0 ? 0 : errno; }

// Makes a temporary entry in dst's folder with make(path) (0 or an errno), taking a new name
// while the one tried is taken.
template <class Make>
int MakeBeside(const std::string& dst, std::string& temp, Make make) {
  const std::string base = ParentOf(dst) + "/" + kBesidePrefix + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = base + std::to_string(++g_besideCounter);
    const int error = make(temp);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

int WriteAll(int fd, const char* data, ssize_t count) {
  while (count > 0) {
    const ssize_t n = write(fd, data, static_cast<size_t>(count));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    data += n;
    count -= n;
  }
  return 0;
}

int CopyData(int from, int to) {
  constexpr size_t kChunk = 1 << 16;
  const std::unique_ptr<char[]> buffer(new char[kChunk]);
  for (;;) {
    const ssize_t n = read(from, buffer.get(), kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (const int error = WriteAll(to, buffer.get(), n)) return error;
  }
}

int KeepTimes(const char* path, const struct stat& source) {
  const timespec times[2] = {source.st_atim, source.st_mtim};
  return ErrnoOf(utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW));
}

// Puts temp in dst's place; without overwrite, an existing dst is never replaced.
int PlaceFile(const std::string& temp, const std::string& dst, bool overwrite) {
  if (overwrite) return ErrnoOf(rename(temp.c_str(), dst.c_str()));
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  // A file system without the no-replace rename: a hard link is just as exclusive.
  if (link(temp.c_str(), dst.c_str()) != 0) return errno;
  unlink(temp.c_str());
  return 0;
}

int WriteTemp(int in, const struct stat& source, int out, bool preserve) {
  if (const int error = CopyData(in, out)) return error;
  if (preserve) {
    const timespec times[2] = {source.st_atim, source.st_mtim};
    if (fchmod(out, source.st_mode & 07777) != 0 || futimens(out, times) != 0) return errno;
  }
  return ErrnoOf(fsync(out));
}

int CopyRegular(const std::string& src, const std::string& dst, bool overwrite, bool preserve) {
  const int in = open(src.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat source;
  int error = ErrnoOf(fstat(in, &source));
  if (error == 0 && !S_ISREG(source.st_mode)) error = S_ISDIR(source.st_mode) ? EISDIR : ENOSYS;
  struct stat existing;
  if (error == 0 && !overwrite && lstat(dst.c_str(), &existing) == 0) error = EEXIST;
  std::string temp;
  int out = -1;
  if (error == 0) {
    error = MakeBeside(dst, temp, [&](const std::string& path) {
      out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, source.st_mode & 0777);
      return out < 0 ? errno : 0;
    });
  }
  if (out >= 0) {
    error = WriteTemp(in, source, out, preserve);
    if (close(out) != 0 && error == 0) error = errno;
    if (error == 0) error = PlaceFile(temp, dst, overwrite);
    if (error != 0) unlink(temp.c_str());
  }
  close(in);
  return error;
}

int CopySymlink(const std::string& src, const std::string& dst) {
  std::vector<char> target(4096);
  const ssize_t n = readlink(src.c_str(), target.data(), target.size() - 1);
  if (n < 0) return errno;
  target[static_cast<size_t>(n)] = '\0';
  std::string temp;
  int error = MakeBeside(dst, temp, [&](const std::string& path) {
    return ErrnoOf(symlink(target.data(), path.c_str()));
  });
  if (error == 0) {
    error = ErrnoOf(rename(temp.c_str(), dst.c_str()));
    if (error != 0) unlink(temp.c_str());
  }
  return error;
}

int CopyAny(const std::string& src, const std::string& dst, bool preserve);

std::vector<std::string> ChildNames(DIR* dir) {
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  return names;
}

int CopyChildren(const std::string& src, const std::string& dst, bool preserve) {
  DIR* dir = opendir(src.c_str());
  if (dir == nullptr) return errno;
  errno = 0;
  const std::vector<std::string> names = ChildNames(dir);
  int first = errno;
  closedir(dir);
  for (const std::string& name : names) {
    const int error = CopyAny(Child(src, name), Child(dst, name), preserve);
    if (first == 0) first = error;
  }
  return first;
}

// The final mode of a directory built with full owner rights: the source's mode when preserving,
// else the created mode without the owner bits the source lacks.
int SettleDirectory(const std::string& path, const struct stat& source, bool preserve) {
  if (preserve) {
    if (chmod(path.c_str(), source.st_mode & 07777) != 0) return errno;
    return KeepTimes(path.c_str(), source);
  }
  const mode_t lacking = 0700 & ~source.st_mode;
  if (lacking == 0) return 0;
  struct stat made;
  if (stat(path.c_str(), &made) != 0) return errno;
  return ErrnoOf(chmod(path.c_str(), made.st_mode & 07777 & ~lacking));
}

// Builds the copy beside dst and renames it into place, so dst never holds half a tree. The
// rename's own rules apply: it may replace an empty directory, never a full one or a file.
int CopyDirectoryAsWhole(const std::string& src, const struct stat& source, const std::string& dst,
                         bool preserve) {
  std::string temp;
  int error = MakeBeside(dst, temp, [&](const std::string& path) {
    return ErrnoOf(mkdir(path.c_str(), (source.st_mode & 0777) | 0700));
  });
  if (error != 0) return error;
  error = CopyChildren(src, temp, preserve);
  if (error == 0) error = SettleDirectory(temp, source, preserve);
  if (error == 0) error = ErrnoOf(rename(temp.c_str(), dst.c_str()));
  if (error != 0) TL_RemoveEntry(temp);
  return error;
}

int CopyDirectory(const std::string& src, const struct stat& source, const std::string& dst,
                  bool preserve) {
  struct stat existing;
  if (stat(dst.c_str(), &existing) != 0) return CopyDirectoryAsWhole(src, source, dst, preserve);
  if (!S_ISDIR(existing.st_mode)) return ENOTDIR;
  return CopyChildren(src, dst, preserve);
}

int CopyAny(const std::string& src, const std::string& dst, bool preserve) {
  struct stat source;
  if (lstat(src.c_str(), &source) != 0) return errno;
  if (S_ISLNK(source.st_mode)) return CopySymlink(src, dst);
  if (S_ISDIR(source.st_mode)) return CopyDirectory(src, source, dst, preserve);
  if (S_ISREG(source.st_mode)) return CopyRegular(src, dst, true, preserve);
  return ENOSYS;
}

// True when dst lies below the directory src, where a copy would copy itself without end.
bool LiesBelow(const std::string& dst, const std::string& src) {
  std::error_code ec;
  const std::string dir = std::filesystem::canonical(src, ec).string();
  if (ec) return false;
  const std::string target = std::filesystem::weakly_canonical(dst, ec).string();
  if (ec) return false;
  return target.size() > dir.size() && target.compare(0, dir.size(), dir) == 0 &&
         (dir == "/" || target[dir.size()] == '/');
}

int MoveByCopy(const std::string& src, const std::string& dst) {
  struct stat source;
  if (lstat(src.c_str(), &source) != 0) return errno;
  int error;
  if (S_ISLNK(source.st_mode)) {
    error = CopySymlink(src, dst);
  } else if (S_ISDIR(source.st_mode)) {
    error = CopyDirectoryAsWhole(src, source, dst, true);
  } else if (S_ISREG(source.st_mode)) {
    error = CopyRegular(src, dst, true, true);
  } else {
    error = ENOSYS;
  }
  return error != 0 ? error : TL_RemoveEntry(src);
}

// The file a write to path lands in: a symbolic link's target, else path itself.
std::string WriteTarget(const std::string& path) {
  struct stat entry;
  if (lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return path;
  std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
  return resolved != nullptr ? std::string(resolved.get()) : path;
}

int WriteNewContent(int out, const std::string& dst, const char* data, std::size_t length) {
  struct stat existing;
  if (stat(dst.c_str(), &existing) == 0 && fchmod(out, existing.st_mode & 07777) != 0) return errno;
  if (const int error = WriteAll(out, data, static_cast<ssize_t>(length))) return error;
  return ErrnoOf(fsync(out));
}

// The process that made a temporary name ".tlcopy-<pid>-<n>"; 0 for any other name.
unsigned int MakerOf(const char* name) {
  const std::size_t prefix = sizeof(kBesidePrefix) - 1;
  if (std::strncmp(name, kBesidePrefix, prefix) != 0) return 0;
  char* end = nullptr;
  errno = 0;
  const unsigned long pid = std::strtoul(name + prefix, &end, 10);
  if (errno != 0 || end == name + prefix || *end != '-' || pid > 0x7FFFFFFFul) return 0;
  return static_cast<unsigned int>(pid);
}

// Temporary files of writes killed midway: those of processes that have ended go. Each folder
// is looked through once per process, on its first write.
void RemoveStaleTemporaries(const std::string& folder) {
  static std::mutex swept;
  static std::set<std::string> folders;
  {
    std::lock_guard<std::mutex> lock(swept);
    if (!folders.insert(folder).second) return;
  }
  struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
  };
  const std::unique_ptr<DIR, CloseDir> dir(opendir(folder.c_str()));
  if (dir == nullptr) return;
  const unsigned int own = static_cast<unsigned int>(getpid());
  while (const dirent* entry = readdir(dir.get())) {
    const unsigned int maker = MakerOf(entry->d_name);
    if (maker == 0 || maker == own || !TL_ProcessIsTerminated(maker)) continue;
    struct stat status;
    if (fstatat(dirfd(dir.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(status.st_mode))
      unlinkat(dirfd(dir.get()), entry->d_name, 0);
  }
}

}  // namespace

int TL_ReplaceFileContent(const std::string& path, const char* data, std::size_t length) {
  const std::string dst = WriteTarget(path);
  RemoveStaleTemporaries(ParentOf(dst));
  std::string temp;
  int out = -1;
  int error = MakeBeside(dst, temp, [&](const std::string& name) {
    out = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return out < 0 ? errno : 0;
  });
  if (error != 0) return error;
  error = WriteNewContent(out, dst, data, length);
  if (close(out) != 0 && error == 0) error = errno;
  if (error == 0) error = PlaceFile(temp, dst, true);
  if (error != 0) unlink(temp.c_str());
  return error;
}

int TL_CopyRegularFile(const std::string& src, const std::string& dst, bool overwrite) {
  return CopyRegular(src, dst, overwrite, false);
}

int TL_CopyEntry(const std::string& src, const std::string& dst) {
  struct stat source;
  if (lstat(src.c_str(), &source) != 0) return errno;
  if (S_ISDIR(source.st_mode) && LiesBelow(dst, src)) return EINVAL;
  return CopyAny(src, dst, false);
}

int TL_MoveEntry(const std::string& src, const std::string& dst) {
  if (rename(src.c_str(), dst.c_str()) == 0) return 0;
  if (errno != EXDEV) return errno;
  return MoveByCopy(src, dst);
}

int TL_RemoveEntry(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  return ec ? ec.value() : 0;
}

}  // namespace pendrel
