#include "Platform/ProcessStarter.h"

#include <QProcess>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Marks every open file of this process above the standard three but the kept one to close when
// a program is run, and the kept one to stay open. A started program must not keep this one's
// sockets and pipes: the web engine's helpers wait on theirs, and would stay behind as long as
// the started program runs.
void closeOnExecAboveStandardFilesBut(int keptFile)
{
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return;
    const int own = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long fd = strtol(entry->d_name, &end, 10);
        if (*end != '\0' || end == entry->d_name || fd <= STDERR_FILENO || fd == own)
            continue;
        const int flags = fcntl(int(fd), F_GETFD);
        const int wanted = fd == keptFile ? flags & ~FD_CLOEXEC : flags | FD_CLOEXEC;
        if (flags >= 0 && wanted != flags)
            fcntl(int(fd), F_SETFD, wanted);
    }
    closedir(folder);
}

class DetachedProcessStarter final : public ProcessStarter
{
public:
    bool startDetached(const QString& program, const QStringList& arguments, int keptFile) override
    {
        closeOnExecAboveStandardFilesBut(keptFile);
        return QProcess::startDetached(program, arguments);
    }
};

} // namespace

ProcessStarter& ProcessStarter::sharedInstance()
{
    static auto* starter = new DetachedProcessStarter;
    return *starter;
}
