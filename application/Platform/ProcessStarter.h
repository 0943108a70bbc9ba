#pragma once

#include <QString>
#include <QStringList>

// Starts a program that outlives this one, from a program path and an argument list; no
// shell ever parses data handed in here. The program gets the standard input, output and error
// of this one and none of its other open files. Code takes a ProcessStarter* that defaults to
// sharedInstance(); tests hand in testing/RecordingProcessStarter.
class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;

    // True when the program started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;

    // Starts through QProcess; never destroyed.
    static ProcessStarter& sharedInstance();
};
