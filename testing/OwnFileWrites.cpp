// The C library's functions are defined here, so no header may wrap them in inline checks.
#undef _FORTIFY_SOURCE
#include "OwnFileWrites.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set on (released) after the folders, read (acquired) by every call.
std::atomic<bool> recording{false};
// The folder's cleaned absolute name; every recorded path is reported under it.
std::string watchedFolder;
std::string resolvedFolder;  // the folder with its links followed, when that differs

// Guards recorded, which calls on any thread append to and take() empties.
std::mutex recordedLock;
std::vector<std::string> recorded;

// A fork's child records nowhere: its parent never reads it, and a lock held by another thread at
// the fork would stay held.
void stopInChild()
{
    // Relaxed is enough here: after a fork the child runs only the thread that forked.
    recording.store(false, std::memory_order_relaxed);
}

// "." and ".." and repeated separators taken out of an absolute path.
std::string cleaned(const std::string& path)
{
    // Splits at each '/'; ".." drops the last kept part and never climbs above the root, and empty
    // and "." parts are dropped. For example, "/a/./b//../c" keeps a, then b, removes b, keeps c,
    // and gives "/a/c".
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs while start may equal the size, so the part after the last separator is taken; a
    // trailing '/' gives an empty part that is dropped.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += '/' + part;
    // An input with no parts left, such as "/" or "/..", gives "/".
    return result.empty() ? std::string("/") : result;
}

// The path as the call names it, made absolute against the folder of dirFd (or the working one).
std::string absolute(int dirFd, const char* path)
{
    // An absolute path ignores dirFd.
    if (path[0] == '/')
        return cleaned(path);
    char base[PATH_MAX];
    if (dirFd == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            return std::string();
    } else {
        // The kernel's link for an open descriptor names the folder it refers to.
        const std::string link = "/proc/self/fd/" + std::to_string(dirFd);
        // readlink writes no terminating zero, so one byte is kept for it; an empty string
        // returned here or above matches no folder, so such a call goes unrecorded.
        const ssize_t length = readlink(link.c_str(), base, sizeof base - 1);
        if (length <= 0)
            return std::string();
        base[length] = '\0';
    }
    return cleaned(std::string(base) + '/' + path);
}

bool isUnder(const std::string& path, const std::string& folder)
{
    // Matches the folder itself or a path below it at a separator, so "/home/ab" is not under
    // "/home/a". An empty folder, as resolvedFolder is when no link changes the name, matches
    // nothing.
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0
        && (path.size() == folder.size() || path[folder.size()] == '/');
}

void note(int dirFd, const char* path)
{
    // The acquire pairs with watch()'s release so both folder strings are complete before they are
    // read; null or empty paths are skipped.
    if (!recording.load(std::memory_order_acquire) || !path || !*path)
        return;
    std::string full = absolute(dirFd, path);
    // A path reached through the resolved folder is renamed onto the watched name: with "/home/u"
    // watched and "/data/u" resolved, "/data/u/x" is recorded as "/home/u/x".
    if (isUnder(full, resolvedFolder))
        full = watchedFolder + full.substr(resolvedFolder.size());
    else if (!isUnder(full, watchedFolder))
        return;
    const std::lock_guard<std::mutex> hold(recordedLock);
    recorded.push_back(std::move(full));
}

bool writes(int flags)
{
    // O_RDONLY is zero, so only these bits mark an open that may change the file, and any one of
    // them counts.
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

bool writes(const char* mode)
{
    // A mode not starting with 'r', such as "w" or "a", writes, and so does one holding '+', such
    // as "r+"; a null mode counts as no write.
    return mode && (mode[0] != 'r' || std::string(mode).find('+') != std::string::npos);
}

// The next definition of the function: the sanitizer's or the C library's.
template <typename Function>
Function next(const char* name)
{
    // RTLD_NEXT skips this object, so the wrapper reaches the next definition in load order
    // instead of calling itself.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// A function-local static, so each wrapper looks up its real function once, on its first call.
#define NEXT(name) static const auto real = next<decltype(&::name)>(#name)

mode_t modeOf(int flags, va_list arguments)
{
    // The mode argument is passed only with O_CREAT or O_TMPFILE, so it is read only then;
    // O_TMPFILE spans more than one bit, so the whole mask is compared. Without either flag the
    // mode is 0.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

// The result passed through; the path noted when the call succeeded.
template <typename Result>
Result noted(Result result, bool succeeded, int dirFd, const char* path)
{
    // A failed call changed nothing, so it is not recorded.
    if (succeeded)
        note(dirFd, path);
    return result;
}

} // namespace

extern "C" {

// Each wrapper calls the real function first with the same arguments, then records the path only
// when the call succeeded and could change the file.
int open(const char* path, int flags, ...)
{
    NEXT(open);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    // The mode goes on even when absent, as 0; the real function reads it only when the flags call
    // for it.
    const int fd = real(path, flags, mode);
    // A read-only open is not recorded.
    return noted(fd, fd >= 0 && writes(flags), AT_FDCWD, path);
}

int open64(const char* path, int flags, ...)
{
    NEXT(open64);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    const int fd = real(path, flags, mode);
    return noted(fd, fd >= 0 && writes(flags), AT_FDCWD, path);
}

int openat(int dirFd, const char* path, int flags, ...)
{
    NEXT(openat);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    const int fd = real(dirFd, path, flags, mode);
    return noted(fd, fd >= 0 && writes(flags), dirFd, path);
}

int openat64(int dirFd, const char* path, int flags, ...)
{
    NEXT(openat64);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    const int fd = real(dirFd, path, flags, mode);
    return noted(fd, fd >= 0 && writes(flags), dirFd, path);
}

int creat(const char* path, mode_t mode)
{
    NEXT(creat);
    const int fd = real(path, mode);
    // creat always opens for writing, so success alone counts.
    return noted(fd, fd >= 0, AT_FDCWD, path);
}

int creat64(const char* path, mode_t mode)
{
    NEXT(creat64);
    const int fd = real(path, mode);
    return noted(fd, fd >= 0, AT_FDCWD, path);
}

FILE* fopen(const char* path, const char* mode)
{
    NEXT(fopen);
    FILE* file = real(path, mode);
    // Read-only modes such as "r" and "rb" are not recorded.
    return noted(file, file && writes(mode), AT_FDCWD, path);
}

FILE* fopen64(const char* path, const char* mode)
{
    NEXT(fopen64);
    FILE* file = real(path, mode);
    return noted(file, file && writes(mode), AT_FDCWD, path);
}

FILE* freopen(const char* path, const char* mode, FILE* stream)
{
    NEXT(freopen);
    FILE* file = real(path, mode, stream);
    // With a null path freopen changes only the stream's mode; note() skips the null path.
    return noted(file, file && writes(mode), AT_FDCWD, path);
}

FILE* freopen64(const char* path, const char* mode, FILE* stream)
{
    NEXT(freopen64);
    FILE* file = real(path, mode, stream);
    return noted(file, file && writes(mode), AT_FDCWD, path);
}

int rename(const char* from, const char* to)
{
    NEXT(rename);
    const int result = real(from, to);
    // Both names are recorded: the old one disappears and the new one is created or replaced.
    noted(result, result == 0, AT_FDCWD, from);
    return noted(result, result == 0, AT_FDCWD, to);
}

int renameat(int fromFd, const char* from, int toFd, const char* to)
{
    NEXT(renameat);
    const int result = real(fromFd, from, toFd, to);
    // Each name is resolved against its own folder descriptor.
    noted(result, result == 0, fromFd, from);
    return noted(result, result == 0, toFd, to);
}

int renameat2(int fromFd, const char* from, int toFd, const char* to, unsigned int flags)
{
    NEXT(renameat2);
    const int result = real(fromFd, from, toFd, to, flags);
    noted(result, result == 0, fromFd, from);
    return noted(result, result == 0, toFd, to);
}

int unlink(const char* path)
{
    NEXT(unlink);
    const int result = real(path);
    return noted(result, result == 0, AT_FDCWD, path);
}

int unlinkat(int dirFd, const char* path, int flags)
{
    NEXT(unlinkat);
    const int result = real(dirFd, path, flags);
    // The flags pass through unchanged, so directories removed with AT_REMOVEDIR are recorded as
    // well.
    return noted(result, result == 0, dirFd, path);
}

int remove(const char* path)
{
    NEXT(remove);
    const int result = real(path);
    return noted(result, result == 0, AT_FDCWD, path);
}

int mkdir(const char* path, mode_t mode)
{
    NEXT(mkdir);
    const int result = real(path, mode);
    return noted(result, result == 0, AT_FDCWD, path);
}

int mkdirat(int dirFd, const char* path, mode_t mode)
{
    NEXT(mkdirat);
    const int result = real(dirFd, path, mode);
    return noted(result, result == 0, dirFd, path);
}

int rmdir(const char* path)
{
    NEXT(rmdir);
    const int result = real(path);
    return noted(result, result == 0, AT_FDCWD, path);
}

int link(const char* from, const char* to)
{
    NEXT(link);
    const int result = real(from, to);
    // Only the new name is recorded; the existing file it links to does not change.
    return noted(result, result == 0, AT_FDCWD, to);
}

int linkat(int fromFd, const char* from, int toFd, const char* to, int flags)
{
    NEXT(linkat);
    const int result = real(fromFd, from, toFd, to, flags);
    return noted(result, result == 0, toFd, to);
}

int symlink(const char* target, const char* path)
{
    NEXT(symlink);
    const int result = real(target, path);
    // The target is only text stored in the link, so only the link's own path is recorded.
    return noted(result, result == 0, AT_FDCWD, path);
}

int symlinkat(const char* target, int dirFd, const char* path)
{
    NEXT(symlinkat);
    const int result = real(target, dirFd, path);
    return noted(result, result == 0, dirFd, path);
}

int truncate(const char* path, off_t length)
{
    NEXT(truncate);
    const int result = real(path, length);
    return noted(result, result == 0, AT_FDCWD, path);
}

int truncate64(const char* path, off64_t length)
{
    NEXT(truncate64);
    const int result = real(path, length);
    return noted(result, result == 0, AT_FDCWD, path);
}

int chmod(const char* path, mode_t mode)
{
    NEXT(chmod);
    const int result = real(path, mode);
    // Permission changes count as changes of the path.
    return noted(result, result == 0, AT_FDCWD, path);
}

int fchmodat(int dirFd, const char* path, mode_t mode, int flags)
{
    NEXT(fchmodat);
    const int result = real(dirFd, path, mode, flags);
    return noted(result, result == 0, dirFd, path);
}

int utimensat(int dirFd, const char* path, const struct timespec times[2], int flags)
{
    NEXT(utimensat);
    const int result = real(dirFd, path, times, flags);
    // A null path makes this call act on dirFd itself; note() skips it, so that case is not
    // recorded.
    return noted(result, result == 0, dirFd, path);
}

} // extern "C"

void OwnFileWrites::watch(const QString& folder)
{
    // Recording stops before the strings change; the strings have no lock of their own, which is
    // why no file call may run on another thread meanwhile.
    recording.store(false);
    resolvedFolder.clear();
    watchedFolder = cleaned(folder.toStdString());
    char resolved[PATH_MAX];
    // realpath fails on a folder that does not exist, leaving only the name watched;
    // resolvedFolder is kept only when links make it differ from the name.
    if (realpath(watchedFolder.c_str(), resolved) && watchedFolder != resolved)
        resolvedFolder = resolved;
    // A function-local static, so the fork handler is registered once however often watch() runs.
    static const int childStops = pthread_atfork(nullptr, nullptr, stopInChild);
    (void)childStops;
    // The release publishes both folder strings to note()'s acquire.
    recording.store(true, std::memory_order_release);
}

QString OwnFileWrites::watched()
{
    return QString::fromStdString(watchedFolder);
}

QStringList OwnFileWrites::take()
{
    std::vector<std::string> taken;
    {
        const std::lock_guard<std::mutex> hold(recordedLock);
        // Swapping leaves recorded empty and holds the lock only for the swap, not for the
        // conversion below.
        taken.swap(recorded);
    }
    QStringList paths;
    for (const std::string& path : taken)
        paths.append(QString::fromStdString(path));
    return paths;
}
