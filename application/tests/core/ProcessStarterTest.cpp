#include "Platform/ProcessStarter.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What a program started with keptFile finds open of the pipe ends: "<fd> kept" or "<fd> closed"
// a line each, then "standard" when it has its standard error.
QByteArray openFilesOfAStartedProgram(int keptFile, const QList<int>& ends)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return "no folder";
    QString checks;
    for (const int end : ends)
        checks += QStringLiteral("{ [ -e /proc/$$/fd/%1 ] && echo '%1 kept' || echo '%1 closed'; }; ").arg(end);
    const QString report = folder.filePath(QStringLiteral("report"));
    const QString script = QStringLiteral("{ %1[ -e /proc/$$/fd/2 ] && echo standard; } > \"$1.new\"; mv \"$1.new\" \"$1\"")
                               .arg(checks);
    if (!ProcessStarter::sharedInstance().startDetached(
            QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), report}, keptFile))
        return "not started";
    if (!waitFor([&] { return QFile::exists(report); }))
        return "no report";
    QFile answer(report);
    return answer.open(QIODevice::ReadOnly) ? answer.readAll() : "unreadable report";
}

} // namespace

// The started program must not hold this one's pipes: a reader of such a pipe (a helper of this
// program) would otherwise never see it close. The one file it is told to keep it gets, even
// after an earlier start marked that file to close.
TEST(ProcessStarter, TheStartedProgramGetsNoneOfThisProgramsOtherOpenFilesButTheKeptOne)
{
    int other[2];
    int kept[2];
    ASSERT_EQ(pipe(other), 0);  // inherited by any started program unless marked
    ASSERT_EQ(pipe(kept), 0);
    const QByteArray otherClosed = QByteArray::number(other[1]) + " closed\n";
    const QList<int> ends{other[1], kept[1]};

    EXPECT_EQ(openFilesOfAStartedProgram(ProcessStarter::NoKeptFile, ends),
              otherClosed + QByteArray::number(kept[1]) + " closed\nstandard\n");
    EXPECT_EQ(openFilesOfAStartedProgram(kept[1], ends),
              otherClosed + QByteArray::number(kept[1]) + " kept\nstandard\n");
    // The pipes themselves stay usable here.
    EXPECT_EQ(write(other[1], "x", 1), 1);
    EXPECT_EQ(write(kept[1], "x", 1), 1);
    for (const int end : {other[0], other[1], kept[0], kept[1]})
        close(end);
}
