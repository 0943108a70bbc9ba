/*
 * Restarts the program after a delay: a detached shell sleeps, then replaces itself with the
 * program plus "--relaunched", keeping the run-lock file open when one is named, and this process
 * then exits.
 */
#include "Supporting Files/ApplicationRelaunch.h"

#include "Platform/ProcessStarter.h"

#include <QCoreApplication>

#include <unistd.h>

// With "sh" as $0, $1 is the delay; shift drops it, so exec runs the program with "--relaunched".
const QString ApplicationRelaunch::Script = QStringLiteral("sleep \"$1\"; shift; exec \"$@\"");
const QString ApplicationRelaunch::RelaunchedArgument = QStringLiteral("--relaunched");
const char ApplicationRelaunch::RunLockVariable[] = "QOVAN_RUN_LOCK_FD";

namespace {

// Only a file above the standard three counts: those three are handed on anyway.
int runLock()
{
    bool named = false;
    const int file = qEnvironmentVariableIntValue(ApplicationRelaunch::RunLockVariable, &named);
    // A named file of 2 or less, or a value that is not an integer, keeps no file.
    return named && file > STDERR_FILENO ? file : ProcessStarter::NoKeptFile;
}

} // namespace

bool ApplicationRelaunch::relaunch(double delaySeconds, ProcessStarter* starter, const QString& programPath,
                                   const std::function<void(int)>& exit)
{
    ProcessStarter& start = starter ? *starter : ProcessStarter::sharedInstance();
    const QString program = programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath;
    // The delay is written with six decimals, so 1.5 becomes "1.500000".
    const QStringList arguments{QStringLiteral("-c"), Script, QStringLiteral("sh"),
                                QString::number(delaySeconds, 'f', 6), program, RelaunchedArgument};
    // When the shell cannot be started, this process keeps running and false is returned.
    if (!start.startDetached(QStringLiteral("/bin/sh"), arguments, runLock()))
        return false;
    // An injected exit replaces QCoreApplication::exit.
    if (exit)
        exit(0);
    else
        QCoreApplication::exit(0);
    return true;
}
