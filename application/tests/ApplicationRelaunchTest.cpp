#include "Supporting Files/ApplicationRelaunch.h"

#include "RecordingProcessStarter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ApplicationRelaunch, PassesThePathAsAnArgumentNeverAsCommandText)
{
    const QString path = QStringLiteral("/opt/Qovan \"Stock\" $HOME `id`; rm -rf x/QovanStock");
    for (const bool starts : {true, false}) {
        RecordingProcessStarter starter;
        starter.setSucceeds(starts);
        QList<int> exits;
        EXPECT_EQ(ApplicationRelaunch::relaunch(0.5, &starter, path, [&](int status) { exits.append(status); }), starts);
        ASSERT_EQ(starter.starts().size(), 1);
        EXPECT_EQ(starter.starts().first().program, QStringLiteral("/bin/sh"));
        const QStringList arguments = starter.starts().first().arguments;
        ASSERT_EQ(arguments.size(), 5);
        EXPECT_EQ(arguments[0], QStringLiteral("-c"));
        EXPECT_EQ(arguments[1], ApplicationRelaunch::Script);
        EXPECT_FALSE(arguments[1].contains(QStringLiteral("Qovan")));
        EXPECT_EQ(arguments[3].toDouble(), 0.5);
        EXPECT_EQ(arguments[4], path);
        EXPECT_EQ(exits, starts ? QList<int>{0} : QList<int>{});
    }
}

TEST(ApplicationRelaunch, TheScriptRunsAHostilePathVerbatim)
{
    // The fixed script, run for real with a program whose path would break a built command.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a b \"q\" $x `touch hacked`"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/prog");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), ApplicationRelaunch::Script, QStringLiteral("sh"),
                                            QStringLiteral("0"), program});
    ASSERT_TRUE(shell.waitForFinished(5000));
    EXPECT_EQ(shell.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/ran")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("hacked"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("hacked")));
}
