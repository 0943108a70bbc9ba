#pragma once

#include <QString>

#include <functional>

class ProcessStarter;

// Starts the program again after a delay, then ends this one (status 0). The new process is
// "/bin/sh" running a fixed script that waits and then runs the program with RelaunchedArgument;
// the delay, the program path and that argument are the script's arguments, never part of it, so
// no path can inject commands. The program is started again only to show its login window to a
// user who asked for it, so RelaunchedArgument tells it not to log in by itself.
// Under the run command (scripts/run) the new process also gets the run's lock, the open file
// that RunLockVariable numbers: the run keeps the fakes up until the last holder of it has ended.
class ApplicationRelaunch
{
public:
    static const QString Script;
    static const QString RelaunchedArgument;
    static const char RunLockVariable[];

    // Null starter: ProcessStarter::sharedInstance(); empty path: this program's file; no exit:
    // QCoreApplication::exit. Nothing ends when the start fails; false then.
    static bool relaunch(double delaySeconds, ProcessStarter* starter = nullptr, const QString& programPath = QString(),
                         const std::function<void(int)>& exit = {});
};
