#include "Supporting Files/ApplicationRelaunch.h"

#include "Platform/ProcessStarter.h"

#include <QCoreApplication>

const QString ApplicationRelaunch::Script = QStringLiteral("sleep \"$1\"; exec \"$2\"");

bool ApplicationRelaunch::relaunch(double delaySeconds, ProcessStarter* starter, const QString& programPath,
                                   const std::function<void(int)>& exit)
{
    ProcessStarter& start = starter ? *starter : ProcessStarter::sharedInstance();
    const QString program = programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath;
    const QStringList arguments{QStringLiteral("-c"), Script, QStringLiteral("sh"),
                                QString::number(delaySeconds, 'f', 6), program};
    if (!start.startDetached(QStringLiteral("/bin/sh"), arguments))
        return false;
    if (exit)
        exit(0);
    else
        QCoreApplication::exit(0);
    return true;
}
