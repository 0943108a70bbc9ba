#include "Supporting Files/ApplicationRelaunch.h"

#include "RecordingProcessStarter.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <utility>

#include <signal.h>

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
        ASSERT_EQ(arguments.size(), 6);
        EXPECT_EQ(arguments[0], QStringLiteral("-c"));
        EXPECT_EQ(arguments[1], ApplicationRelaunch::Script);
        EXPECT_FALSE(arguments[1].contains(QStringLiteral("Qovan")));
        EXPECT_EQ(arguments[3].toDouble(), 0.5);
        EXPECT_EQ(arguments[4], path);
        EXPECT_EQ(arguments[5], ApplicationRelaunch::RelaunchedArgument);
        EXPECT_EQ(exits, starts ? QList<int>{0} : QList<int>{});
    }
}

namespace {

// Puts the variable back as the test found it.
class VariableRestore
{
public:
    explicit VariableRestore(const char* name)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
    }
    ~VariableRestore()
    {
        if (m_wasSet)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_value;
};

} // namespace

// Under the run command the new process gets the run's lock: the file above the standard three
// that the run's variable numbers, and nothing when there is none.
TEST(ApplicationRelaunch, HandsTheRunsLockOnToTheNewProcess)
{
    const VariableRestore restore(ApplicationRelaunch::RunLockVariable);
    const std::pair<const char*, int> cases[] = {{nullptr, ProcessStarter::NoKeptFile}, {"10", 10}, {"57", 57},
                                                 {"2", ProcessStarter::NoKeptFile}, {"ten", ProcessStarter::NoKeptFile},
                                                 {"", ProcessStarter::NoKeptFile}};
    for (const auto& [value, kept] : cases) {
        SCOPED_TRACE(value ? value : "unset");
        if (value)
            qputenv(ApplicationRelaunch::RunLockVariable, value);
        else
            qunsetenv(ApplicationRelaunch::RunLockVariable);
        RecordingProcessStarter starter;
        ApplicationRelaunch::relaunch(0.5, &starter, QStringLiteral("/opt/QovanStock"), [](int) {});
        ASSERT_EQ(starter.starts().size(), 1);
        EXPECT_EQ(starter.starts().first().keptFile, kept);
    }
}

TEST(ApplicationRelaunch, TheScriptRunsAHostilePathVerbatimWithTheRelaunchedArgument)
{
    // The fixed script, run for real with a program whose path would break a built command; the
    // program writes the arguments it got.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a b \"q\" $x `touch hacked`"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/prog");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/ran\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), ApplicationRelaunch::Script, QStringLiteral("sh"),
                                            QStringLiteral("0"), program, ApplicationRelaunch::RelaunchedArgument});
    ASSERT_TRUE(shell.waitForFinished(5000));
    EXPECT_EQ(shell.exitCode(), 0);
    QFile ran(folder + QStringLiteral("/ran"));
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(ran.readAll()).trimmed(), ApplicationRelaunch::RelaunchedArgument);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("hacked"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("hacked")));
}

namespace {

// The state and parent fields of /proc/<pid>/stat; empty for a process that is gone.
QList<QByteArray> statusOf(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ').mid(0, 2);
}

bool isRunning(const QString& pid)
{
    const QList<QByteArray> status = statusOf(pid);
    return !status.isEmpty() && status[0] != "Z";
}

// Processes whose command line names the text (the restart's shell waiting to start the
// program), with their children (its wait).
QStringList processesNaming(const QString& text)
{
    const QStringList all = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    QStringList found;
    for (const QString& pid : all) {
        QFile line(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (line.open(QIODevice::ReadOnly) && line.readAll().contains(text.toLocal8Bit()))
            found.append(pid);
    }
    for (const QString& pid : all) {
        const QList<QByteArray> status = statusOf(pid);
        if (status.size() == 2 && found.contains(QString::fromLatin1(status[1])))
            found.append(pid);
    }
    return found;
}

void endProcesses(const QStringList& pids)
{
    for (const QString& pid : pids)
        ::kill(pid.toInt(), SIGKILL);
}

} // namespace

// The first process showed a web page, then restarted: its pages went before the engine's
// profile, and once it has ended none of the engine's helpers it started is left, although the
// restart (here a stand-in that waits) runs on.
TEST(ApplicationRelaunch, ARestartAfterAWebPageLeavesNoWebEngineHelperOfTheFirstProcess)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString standIn = folder.filePath(QStringLiteral("restarted-program"));
    QProcess first;
    first.start(QCoreApplication::applicationDirPath() + QStringLiteral("/web_relaunch_probe"), {standIn});
    ASSERT_TRUE(first.waitForFinished(90000)) << "the first process did not end";
    const QStringList restart = processesNaming(standIn);
    const QString output = QString::fromLocal8Bit(first.readAllStandardOutput());
    const qsizetype at = output.indexOf(QStringLiteral("helpers: "));
    const QStringList helpers =
        at < 0 ? QStringList() : output.mid(at + 9).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);

    const QString errors = QString::fromLocal8Bit(first.readAllStandardError());
    EXPECT_EQ(first.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(helpers.isEmpty()) << output.toStdString();
    // The pages went before the engine let go of its profile.
    EXPECT_FALSE(errors.contains(QStringLiteral("WebEnginePage still not deleted"))) << errors.toStdString();
    EXPECT_FALSE(restart.isEmpty()) << "the restart did not start";
    const bool helpersEnded = waitFor([&] { return std::none_of(helpers.begin(), helpers.end(), isRunning); },
                                      std::chrono::seconds(10));
    QStringList left;
    std::copy_if(helpers.begin(), helpers.end(), std::back_inserter(left), isRunning);
    EXPECT_TRUE(helpersEnded) << "still running: " << left.join(QLatin1Char(' ')).toStdString();
    endProcesses(left + restart);
}
