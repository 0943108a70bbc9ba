#pragma once

#include <QString>
#include <QStringList>

// Starts a program that outlives this one, from a program path and an argument list; no
// shell ever parses data handed in here. The program gets the standard input, output and error
// of this one and none of its other open files but the one it is told to keep. Code takes a
// ProcessStarter* that defaults to sharedInstance(); tests hand in testing/RecordingProcessStarter.
class ProcessStarter
{
public:
    static constexpr int NoKeptFile = -1;

    virtual ~ProcessStarter() = default;

    // True when the program started. keptFile, unless NoKeptFile, is an open file of this one
    // that the program gets too, under the same number.
    virtual bool startDetached(const QString& program, const QStringList& arguments, int keptFile) = 0;

    // Starts through QProcess; never destroyed.
    static ProcessStarter& sharedInstance();
};
