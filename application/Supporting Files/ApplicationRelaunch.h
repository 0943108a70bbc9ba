#pragma once

#include <QString>

#include <functional>

class ProcessStarter;

// Starts the program again after a delay, then ends this one (status 0). The new process is
// "/bin/sh" running a fixed script that waits and then runs the program; the delay and the
// program path are its arguments, never part of the script, so no path can inject commands.
// Under the run command (scripts/run) the new process also gets the run's lock, the open file
// that RunLockVariable numbers: the run keeps the fakes up until the last holder of it has ended.
class ApplicationRelaunch
{
public:
    static const QString Script;
    static const char RunLockVariable[];

    // Null starter: ProcessStarter::sharedInstance(); empty path: this program's file; no exit:
    // QCoreApplication::exit. Nothing ends when the start fails; false then.
    static bool relaunch(double delaySeconds, ProcessStarter* starter = nullptr, const QString& programPath = QString(),
                         const std::function<void(int)>& exit = {});
};
